#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AnalyticsService;
class CurrencyService;
class EconomyService;
class GameEvents;
class LevelController;
class PopupService;
class SaveController;
class TutorialButton;
class TutorialService;
class TutorialSetup;
class UpgradeController;
struct TutorialGate;

/// The first city's starter coins, the hint at the pig card, and the call to try the second wing.
class FirstMapOnboardingController final : public IDisposable {
public:
    FirstMapOnboardingController(SaveController& save, CurrencyService& currency, UpgradeController& upgrades,
                                 LevelController& levels, TutorialService& tutorial, TutorialSetup& setup,
                                 TutorialGate& gate, PopupService& popups, EconomyService& economy,
                                 GameEvents& gameEvents, AnalyticsService& analytics);

    void OnLobbyReady();
    /// Decided once for each save.
    void TryGrantStarterCoins();
    /// Also ends a running call to try the wings; its clean-up still runs.
    void Dispose() override;

private:
    bool HasTwoWings() const;
    void TryShowPigCardHint();
    bool IsStallLaunchEligible() const;
    void TryStartStallLaunchStep();
    Task<> RunStallLaunchStepAsync(CancellationToken ct);
    Task<> PointAtLaunchAsync(Ref<TutorialButton> button, CancellationToken ct);

    SaveController& _save;
    CurrencyService& _currency;
    UpgradeController& _upgrades;
    LevelController& _levels;
    TutorialService& _tutorial;
    TutorialSetup& _setup;
    TutorialGate& _gate;
    PopupService& _popups;
    EconomyService& _economy;
    GameEvents& _gameEvents;
    AnalyticsService& _analytics;
    CancellationSource _cts;
    bool _stallLaunchRunning = false;
    bool _launchRequested = false;
};

} // namespace Vostrelin
