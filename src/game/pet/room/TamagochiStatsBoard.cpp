/*
 * Writes the whole text anew from the pet controller on each Update, so the board follows changes
 * of level, age and feeding without subscribing to events.
 */
#include "game/pet/room/TamagochiStatsBoard.h"

#include "engine/ui/Text.h"
#include "game/pet/TamagochiController.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiStatsBoard);

void TamagochiStatsBoard::Update() {
    const TamagochiController& pet = *_pet;
    const int level = pet.CurrentLevel();
    // Fractions are cut off: a bonus of 12.9 shows as +12.
    std::string text =
        fmt::format("AGE {} DAYS\n+{} coins a flight", pet.GetPigAgeDays(), FloorToInt(pet.GetAdditionalMoney()));
    if (level > 0)
        text += fmt::format("\n+{} speed\n+{} nitro", FloorToInt(pet.GetMaxSpeedBonus()),
                            FloorToInt(pet.GetNitroPowerBonus()));
    if (pet.IsSatiated()) text += "\nWELL FED";
    _text->SetText(text);
}

} // namespace Vostrelin
