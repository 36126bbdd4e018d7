/*
 * Registers both scene components and ties each actor reference to its serialized key. The keys
 * have to match the scene data, so renaming one means changing both.
 */
#include "game/levels/LevelActors.h"

#include "game/chests/RecordChest.h"
#include "game/chests/SimpleChest.h"
#include "game/chests/dice/DiceRoll.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/markers/FlagRecord.h"
#include "game/levels/markers/LineRecord.h"
#include "game/levels/markers/TextRecord.h"

namespace Vostrelin {

REGISTER_COMPONENT(LevelActors);
REGISTER_COMPONENT(LevelsParent);

void LevelActors::Describe(Fields& f) {
    f("_pig", _pig);
    f("_slingshot", _slingshot);
    f("_flagRecord", _flagRecord);
    f("_textRecord", _textRecord);
    f("_lineRecord", _lineRecord);
    // From here on a scene may leave the reference out, so users have to test it: FlightDice, for
    // one, takes a missing dice roll to mean that dice are off.
    f.Optional("_simpleChest", _simpleChest);
    f.Optional("_recordChest", _recordChest);
    f.Optional("_diceRoll", _diceRoll);
    f.Optional("_raceBotPigPrefab", _raceBotPigPrefab);
}

} // namespace Vostrelin
