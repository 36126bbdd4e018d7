#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class DiceRoll;
class FlagRecord;
class LineRecord;
class PigController;
class RecordChest;
class SimpleChest;
class SlingshotController;
class TextRecord;

/// The actors that live once in the main scene, and that each loaded level borrows.
class LevelActors final : public Component {
public:
    const Ref<PigController>& Pig() const { return _pig; }
    const Ref<SlingshotController>& Slingshot() const { return _slingshot; }
    const Ref<FlagRecord>& GetFlagRecord() const { return _flagRecord; }
    const Ref<TextRecord>& GetTextRecord() const { return _textRecord; }
    const Ref<LineRecord>& GetLineRecord() const { return _lineRecord; }
    // These may be absent.
    const Ref<SimpleChest>& GetSimpleChest() const { return _simpleChest; }
    const Ref<RecordChest>& GetRecordChest() const { return _recordChest; }
    const Ref<DiceRoll>& GetDiceRoll() const { return _diceRoll; }
    /// The pig that a race's bots fly; unset where no race is flown.
    const Template& RaceBotPigPrefab() const { return _raceBotPigPrefab; }

    void Describe(Fields& f) override;

private:
    Ref<PigController> _pig;
    Ref<SlingshotController> _slingshot;
    Ref<FlagRecord> _flagRecord;
    Ref<TextRecord> _textRecord;
    Ref<LineRecord> _lineRecord;
    Ref<SimpleChest> _simpleChest;
    Ref<RecordChest> _recordChest;
    Ref<DiceRoll> _diceRoll;
    Template _raceBotPigPrefab;
};

/// Marks the node under which levels are instantiated.
class LevelsParent final : public Component {};

} // namespace Vostrelin
