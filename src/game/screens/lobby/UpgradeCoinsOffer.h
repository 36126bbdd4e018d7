#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AnalyticsService;
class LevelController;
class RvConfigHolder;
class SaveController;
class TimeService;
class UpgradeCoinsRvWidget;
class UpgradeCoinsWindow;
class UpgradeController;

/// In the lobby, for a short while: a video for about two upgrades' worth of coins. Its time stands still while the
/// player is away or busy with a popup or a tutorial.
class UpgradeCoinsOffer final : public Component {
public:
    /// Once the lobby is ready.
    void SetupUpgradeCoinsRv();
    void TeardownUpgradeCoinsRv();
    void Describe(Fields& f) override;

private:
    void Construct() override;
    UpgradeCoinsWindow Window() const;
    bool IsLobbyUiFree() const;
    bool ShouldShowUpgradeCoinsRv() const;
    std::optional<double> TryGetUpgradeCoinsRvReward() const;
    void RefreshUpgradeCoinsRv();
    void UpdateUpgradeCoinsRvGate();
    void OnUpgradeCoinsRvFinished(bool rewarded);

    Ref<UpgradeCoinsRvWidget> _upgradeCoinsRvWidget;
    Injected<RvConfigHolder> _rvConfig{*this};
    Injected<LevelController> _levels{*this};
    Injected<UpgradeController> _upgrades{*this};
    Injected<SaveController> _save{*this};
    Injected<TimeService> _time{*this};
    Injected<AnalyticsService> _analytics{*this};
    double _upgradeCoinsRvRewardAmount = 0;
};

} // namespace Vostrelin
