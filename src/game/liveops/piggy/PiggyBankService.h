#pragma once

#include "game/economy/upgrades/PiggyBankShare.h"
#include "game/liveops/LiveOpsEventService.h"
#include "game/liveops/piggy/PiggyBankConfig.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class AnalyticsService;
class CurrencyAnimationService;
class CurrencyDisplayService;
class CurrencyService;
class FeatureUnlockService;
class FragmentService;
class PopupService;
class UpgradeController;
enum class Feature;

/// The "piggy_bank" document.
struct PiggyBankRemoteConfig {
    /// Share of each coin-paid upgrade that goes into the bank.
    float ConversionRate = 0.2f;
    /// How many next upgrade levels of the current pig make the bank full.
    int UpgradeCount = 10;

    void Describe(Fields& f) {
        f("ConversionRate", ConversionRate);
        f("UpgradeCount", UpgradeCount);
    }
};

struct PiggyBankData : LiveOpsServiceData {
    double StoredBalance = 0;
    /// 0 while none is known.
    double piggyBankThreshold = 0;
    bool fullPopupShown = false;
    /// Ever; never reset.
    bool isPiggyPopupOpened = false;
    bool isClaimed = false;

    void Describe(Fields& f);
};

/// While its live event runs, a share of the coins spent on upgrades is saved up, to be taken all at once by breaking
/// the bank. What the bank holds when the iteration ends is lost.
class PiggyBankService final : public LiveOpsEventService<PiggyBankRemoteConfig, PiggyBankData>, public PiggyBankShare {
public:
    static constexpr double DeveloperDeposit = 100;

    PiggyBankService(const PiggyBankConfig& config, FeatureUnlockService& features, FragmentService& fragments,
                     CurrencyAnimationService& currencyAnimation, PopupService& popups, CurrencyService& currency,
                     IRemoteConfigProvider& remoteConfigProvider, CurrencyDisplayService& currencyDisplay,
                     AnalyticsService& analytics, ScreenService& screenService, LiveOpsController& liveOpsController,
                     TimeService& timeService, Container& resolver);

    Task<> PostInitialize(CancellationToken ct) override;

    double StoredBalance() const { return Data().StoredBalance; }
    double Threshold() const { return Data().piggyBankThreshold; }
    bool WasPopupEverOpened() const { return Data().isPiggyPopupOpened; }
    const PiggyBankConfig& LocalConfig() const { return _localConfig; }
    double LastClaimedAmount() const { return _lastClaimedAmount; }

    Task<> AddBalanceFromUserWinning(double winningAmount, Ref<Node> spawnIcon, Task<> popupShowGate = {}) override;
    void RefreshThresholdIfNeeded() override;
    std::optional<PopupHandle> OpenPopupIfFull();
    /// Grants the whole balance as coins; what was granted, 0 for nothing.
    double ClaimStoredReward();
    /// Flies an amount that was already granted from a place in the world to the coin counter.
    Task<> VisualizeClaim(CurrencyDisplayService& displayService, double amount, Vector3 spawnWorldPosition);
    void MarkPopupOpened();

    float GetVisualProgress() const;
    /// 0 to 4: how full the bank looks.
    int GetPigSize() const;
    /// Empty while no iteration runs.
    std::string GetFormattedTimeRemaining() const;
    static std::string FormatTimeRemaining(TimeSpan left);
    void AddCoins();

    Event<double> OnStoredBalanceChanged;
    /// Once a deposit, when the widget should show the new balance.
    Event<double, double> OnBalanceTweenRequested;

private:
    std::string LiveOpsKey() const override { return "piggy_bank"; }
    std::string DebugKey() const override { return "PiggyBank"; }
    bool UpdateEachSecond() const override { return false; }
    bool IsActive() const override;
    bool CanStartIterationInternal() const override { return true; }
    bool IsIterationFinished() const override { return false; }
    Task<> StartIterationInternal() override;
    Task<> RestoreIterationInternal() override;
    Task<> FinishIterationInternal() override;

    double ComputeThreshold() const;
    void HandleFeatureUnlocked(Feature feature);
    void HandleFeatureRelocked(Feature feature);
    UpgradeController& UpgradeCtrl() const;

    const PiggyBankConfig& _localConfig;
    FeatureUnlockService& _features;
    FragmentService& _fragments;
    CurrencyAnimationService& _currencyAnimation;
    PopupService& _popups;
    CurrencyService& _currency;
    CurrencyDisplayService& _currencyDisplay;
    AnalyticsService& _analytics;
    Container& _resolver;
    double _lastClaimedAmount = 0;
};

} // namespace Vostrelin
