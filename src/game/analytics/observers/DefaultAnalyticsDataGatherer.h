/*
 * Declares the gatherer of the default analytics parameters, which holds the save by reference and
 * reaches the upgrade and skin services through Lazy handles, used only when a card level or the
 * character is read.
 */
#pragma once

#include "game/analytics/AnalyticsDataGatherer.h"
#include "game/analytics/AnalyticsParams.h"
#include "game/common/Game.h"

namespace Vostrelin {

class SaveController;
class SkinsService;
class UpgradeController;
enum class UpgradeCategory;

/// Reads the player's standing, which every analytics event carries.
class DefaultAnalyticsDataGatherer final : public AnalyticsDataGatherer {
public:
    DefaultAnalyticsDataGatherer(SaveController& saveController, Lazy<UpgradeController> upgrades,
                                 Lazy<SkinsService> skins)
        : _saveController(saveController), _upgrades(upgrades), _skins(skins) {}

    AnalyticsParams GatherDefaultAnalyticsData() const override;
    int CurrentLevel() const override;

private:
    int CardLevel(UpgradeCategory category) const;
    AnalyticsValue Character() const;

    // Not owned: the save controller must outlive this object.
    SaveController& _saveController;
    Lazy<UpgradeController> _upgrades;
    Lazy<SkinsService> _skins;
};

} // namespace Vostrelin
