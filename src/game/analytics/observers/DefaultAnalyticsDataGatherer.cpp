/*
 * Takes a snapshot of the save, the card levels and the chosen character as one parameter list.
 * Save fields are read directly, while the card levels and the character go through helpers that
 * turn an exception into a default, so a failing service costs one value and not the whole list.
 */
#include "game/analytics/observers/DefaultAnalyticsDataGatherer.h"

#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/progress/CityEntry.h"
#include "game/saving/SaveController.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

AnalyticsParams DefaultAnalyticsDataGatherer::GatherDefaultAnalyticsData() const {
    const RazUvorOziz& data = _saveController.GameData();
    return {{"level_index", data.currentLevel},
            {"frontier_level_index", data.ProgressLevel()},
            {"city_replay", data.IsVisitingCity() || CityEntry::IsOnPassedLastCity(data)},
            {"pig_card_level", CardLevel(UpgradeCategory::Pig)},
            {"slingshot_card_level", CardLevel(UpgradeCategory::Slingshot)},
            {"income_card_level", CardLevel(UpgradeCategory::Income)},
            {"tamagochi_level", int64_t{data.tamagotchi.currentLevel}},
            {"character", Character()}};
}

int DefaultAnalyticsDataGatherer::CurrentLevel() const {
    return _saveController.GameData().currentLevel;
}

// Gives 0 both when the category has no track and when the lookup throws, so a 0 in the data can
// also mean that the level was not known.
int DefaultAnalyticsDataGatherer::CardLevel(UpgradeCategory category) const {
    try {
        const auto* track = _upgrades->GetTrackByCategory(category);
        return track ? _upgrades->GetPigLevel(*track) : 0;
    } catch (const std::exception& error) {
        Log::Warning("[DefaultAnalyticsDataGatherer] Could not resolve {} card level: {}", EnumName(category),
                     error.what());
        return 0;
    }
}

AnalyticsValue DefaultAnalyticsDataGatherer::Character() const {
    // The service is reached inside the try, so a failure on the way to it is caught as well, and
    // the parameter goes out with an empty value.
    try {
        return _skins->SelectedCharacter();
    } catch (const std::exception& error) {
        Log::Warning("[DefaultAnalyticsDataGatherer] Could not resolve the selected character: {}", error.what());
        return {};
    }
}

} // namespace Vostrelin
