/*
 * Saves up a share of reported coin amounts in a stored balance and pays it out as coins in one
 * claim, within the iterations of a live event. A starting iteration sets the threshold that
 * counts as full; deposits raise the balance, fly coins to the widget and, once the threshold is
 * reached, schedule the popup. Claiming empties the balance and blocks further deposits until a
 * new iteration starts. Balance, threshold and flags live in Data() and are saved by the methods
 * that change them. A threshold of 0 means unknown, and AddBalanceFromUserWinning ignores amounts
 * until it is known.
 */
#include "game/liveops/piggy/PiggyBankService.h"

#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/light/LightOverride.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/display/CurrencyAnimationService.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/liveops/piggy/PiggyBankFragment.h"
#include "game/liveops/piggy/PiggyBankPopupController.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupService.h"

#include <cmath>

namespace Vostrelin {

// Named just as a template argument for the popup's allowed state, so the declaration is enough.
class LobbyState;

void PiggyBankConfig::Describe(Fields& f) {
    f.Optional("_particleEmitterTemplate", ParticleEmitterTemplate);
    f.Optional("_lightOverrides", LightOverrides);
    f("_piggyFragmentSprites", PiggyFragmentSprites);
}

void PiggyBankData::Describe(Fields& f) {
    LiveOpsServiceData::Describe(f);
    f("StoredBalance", StoredBalance);
    // Clamped on reading alone: a stored value out of range is corrected on load, while writing
    // leaves the live balance untouched.
    if (f.IsReading()) StoredBalance = ClampBalance(Currency::Coins, StoredBalance, "piggy bank");
    f("piggyBankThreshold", piggyBankThreshold);
    f("fullPopupShown", fullPopupShown);
    f("isPiggyPopupOpened", isPiggyPopupOpened);
    f("isClaimed", isClaimed);
}

PiggyBankService::PiggyBankService(const PiggyBankConfig& config, FeatureUnlockService& features,
                                   FragmentService& fragments, CurrencyAnimationService& currencyAnimation,
                                   PopupService& popups, CurrencyService& currency,
                                   IRemoteConfigProvider& remoteConfigProvider, CurrencyDisplayService& currencyDisplay,
                                   AnalyticsService& analytics, ScreenService& screenService,
                                   LiveOpsController& liveOpsController, TimeService& timeService, Container& resolver)
    : LiveOpsEventService("PiggyBank", RemoteConfigKeys::PiggyBank, remoteConfigProvider, screenService,
                          liveOpsController, timeService),
      _localConfig(config), _features(features), _fragments(fragments), _currencyAnimation(currencyAnimation),
      _popups(popups), _currency(currency), _currencyDisplay(currencyDisplay), _analytics(analytics),
      _resolver(resolver) {
    _features.OnFeatureUnlocked.Subscribe(this, &PiggyBankService::HandleFeatureUnlocked);
    _features.OnFeatureRelocked.Subscribe(this, &PiggyBankService::HandleFeatureRelocked);
}

Task<> PiggyBankService::PostInitialize(CancellationToken ct) {
    co_await LiveOpsEventService::PostInitialize(ct);
    co_await CheckIterationAtStartUp();
}

// Looked up at each call, so constructing this service does not yet need an UpgradeController.
UpgradeController& PiggyBankService::UpgradeCtrl() const {
    return _resolver.Resolve<UpgradeController>();
}

bool PiggyBankService::IsActive() const {
    return _features.IsFeatureUnlocked(Feature::PiggyBank);
}

double PiggyBankService::ComputeThreshold() const {
    return UpgradeCtrl().ComputeNextUpgradesCostSum(Configuration().UpgradeCount);
}

Task<> PiggyBankService::StartIterationInternal() {
    PiggyBankData& data = Data();
    // Priced once, from the upgrades next in line now, and then kept: upgrades bought during the
    // iteration do not move the goal.
    data.piggyBankThreshold = ComputeThreshold();
    Log::Info("[PiggyBankService] Threshold is {}", data.piggyBankThreshold);
    data.StoredBalance = 0;
    data.isClaimed = false;
    data.fullPopupShown = false;
    Save();
    // A locked feature still gets its iteration and threshold; just the widget is held back.
    if (IsActive()) _fragments.RegisterFragment(FragmentId::PiggyBank);
    _analytics.TrySendEvent(AnalyticsConstants::Events::PiggyBank::IterationStarted);
    OnStoredBalanceChanged.Raise(data.StoredBalance);
    return {};
}

Task<> PiggyBankService::RestoreIterationInternal() {
    // isClaimed is part of the saved data, so a bank that was already broken stays without its
    // widget in a restored iteration.
    if (!Data().isClaimed && IsActive()) _fragments.RegisterFragment(FragmentId::PiggyBank);
    return {};
}

Task<> PiggyBankService::FinishIterationInternal() {
    PiggyBankData& data = Data();
    // Read before the reset below, because the analytics event has to report it.
    const bool wasClaimed = data.isClaimed;
    data.StoredBalance = 0;
    data.piggyBankThreshold = 0;
    data.isClaimed = false;
    data.fullPopupShown = false;
    Save();
    _analytics.TrySendEvent(AnalyticsConstants::Events::PiggyBank::IterationFinished, {{"was_purchased", wasClaimed}});
    _fragments.UnregisterFragment(FragmentId::PiggyBank);
    OnStoredBalanceChanged.Raise(data.StoredBalance);
    return {};
}

// Fills in a threshold that is still 0 and leaves a known one alone. The event goes out although
// the balance is the same, because the progress shown depends on both numbers.
void PiggyBankService::RefreshThresholdIfNeeded() {
    if (!IterationActive() || Data().piggyBankThreshold != 0) return;
    Data().piggyBankThreshold = ComputeThreshold();
    Log::Info("[PiggyBankService] Threshold is {}", Data().piggyBankThreshold);
    Save();
    OnStoredBalanceChanged.Raise(Data().StoredBalance);
}

Task<> PiggyBankService::AddBalanceFromUserWinning(double winningAmount, Ref<Node> spawnIcon, Task<> popupShowGate) {
    PiggyBankData& data = Data();
    if (!IsActive() || !IterationActive() || data.isClaimed || data.piggyBankThreshold == 0) co_return;
    // At a rate of 0.2, an amount of 1234 gives 246.8 and adds 247, while an amount of 2 gives
    // 0.4, rounds to 0 and ends here without a save.
    const double added = std::nearbyint(static_cast<double>(Configuration().ConversionRate) * winningAmount);
    if (added == 0) co_return;
    const double oldBalance = data.StoredBalance;
    const double newBalance = oldBalance + added;
    // Stored and saved before the first wait, so a flight that is cut short costs the animation
    // and not the coins.
    data.StoredBalance = newBalance;
    Save();

    const Ref<PiggyBankFragment> widget = _fragments.TryGetFragment<PiggyBankFragment>(FragmentId::PiggyBank);
    // The flight needs both ends. Its callback then requests the count-up; without an icon or a
    // widget the request is raised at once.
    if (spawnIcon && widget) {
        // A card late on costs more coins than an int counts: the particles stop at the top of its range.
        const int particles = std::max(1, RoundToInt(static_cast<float>(newBalance - oldBalance)));
        co_await _currencyAnimation.AnimateCurrencyFlight(
            Currency::Coins, widget->FlightTarget(),
            {.SpawnWorldPosition = spawnIcon->Position(), .ExactParticleCount = particles},
            [this, oldBalance, newBalance] { OnBalanceTweenRequested.Raise(oldBalance, newBalance); });
    } else {
        OnBalanceTweenRequested.Raise(oldBalance, newBalance);
    }
    // Other code may run during the waits, so the threshold is read afresh and OpenPopupIfFull
    // checks everything again after the gate: a bank claimed meanwhile holds 0 and opens nothing.
    if (newBalance >= Data().piggyBankThreshold) {
        co_await popupShowGate;
        OpenPopupIfFull();
    }
}

std::optional<PopupHandle> PiggyBankService::OpenPopupIfFull() {
    PiggyBankData& data = Data();
    if (!IsActive() || data.piggyBankThreshold == 0 || data.StoredBalance < data.piggyBankThreshold ||
        data.fullPopupShown)
        return std::nullopt;
    // Set and saved before scheduling, so later deposits above the threshold do not schedule a
    // second popup. Starting, finishing and claiming clear the flag.
    data.fullPopupShown = true;
    Save();
    return _popups.ShowScheduled<PiggyBankPopupController>(PopupShowData().AddAllowedState<LobbyState>());
}

double PiggyBankService::ClaimStoredReward() {
    if (!IsActive()) return 0;
    // Copied before the action below sets the balance to 0; the grant, the log and the return
    // value use this copy.
    const double amount = Data().StoredBalance;
    if (amount == 0) return 0;
    // The bank's record and the coins are saved as one: a kill never pays twice or empties the bank for nothing.
    const bool saved = SaveAsOneAction([&] {
        PiggyBankData& data = Data();
        data.StoredBalance = 0;
        data.fullPopupShown = false;
        // Stops further deposits and keeps RestoreIterationInternal from bringing the widget back.
        data.isClaimed = true;
        Save();
        _currency.Add(Currency::Coins, amount, false, CurrencySource::PiggyBank);
        return true;
    });
    // Returns 0, as for an empty bank, and leaves the widget and the last claimed amount as they
    // were.
    if (!saved) return 0;
    _fragments.UnregisterFragment(FragmentId::PiggyBank);
    OnStoredBalanceChanged.Raise(0);
    _lastClaimedAmount = amount;
    Log::Info("[PiggyBankService] Granted {} coins from piggy bank", amount);
    CheckIterationInternal().Forget();
    return amount;
}

Task<> PiggyBankService::VisualizeClaim(CurrencyDisplayService& displayService, double amount,
                                        Vector3 spawnWorldPosition) {
    if (amount == 0) co_return;
    CurrencyDisplay* display = displayService.TryGetDisplay(Currency::Coins);
    if (!display) co_return;
    // The coins are already in the balance, so the amount is taken off again to get the starting
    // value: a balance of 1300 after a claim of 300 gives 1000.
    co_await _currencyDisplay.AddCurrencyVisualized(Currency::Coins, amount,
                                                    {.SpawnWorldPosition = spawnWorldPosition,
                                                     .CustomParticlesPrefab = _localConfig.ParticleEmitterTemplate,
                                                     .FakeBalance = _currency.GetBalance(Currency::Coins) - amount},
                                                    CurrencySource::PiggyBank);
}

void PiggyBankService::MarkPopupOpened() {
    if (Data().isPiggyPopupOpened) return;
    Data().isPiggyPopupOpened = true;
    Save();
}

// A balance of 150 at a threshold of 600 gives 0.25, and 900 is cut to 1. The check for 0 keeps an
// unknown threshold out of the division.
float PiggyBankService::GetVisualProgress() const {
    if (Threshold() == 0) return 0;
    return std::clamp(static_cast<float>(StoredBalance() / Threshold()), 0.0f, 1.0f);
}

int PiggyBankService::GetPigSize() const {
    if (Threshold() == 0) return 0;
    // Each started fifth is one size up: half full gives 2.5 and size 3, while 0.7 gives 3.5 and
    // already the largest size, 4. Only an empty bank, or one without a threshold, has size 0.
    const auto progress = static_cast<float>(StoredBalance() / Threshold());
    // A bank goes on filling past its threshold until it is broken, to any multiple of it.
    return std::clamp(CeilToInt(progress / 0.2f), 0, 4);
}

std::string PiggyBankService::GetFormattedTimeRemaining() const {
    return IterationActive() ? FormatTimeRemaining(TimeUntilEnd()) : "";
}

// Picks the format by the largest unit left: 1 day, 2 hours and 3 minutes give "1d 02h", 2 hours,
// 5 minutes and 9 seconds give "2:05:09", and 75 seconds give "01:15". Time that has run out gives
// "00:00".
std::string PiggyBankService::FormatTimeRemaining(TimeSpan left) {
    if (left.TotalSeconds() <= 0) return "00:00";
    if (left.TotalDays() >= 1) return fmt::format("{}d {:02}h", left.Days(), left.Hours());
    if (left.TotalHours() >= 1)
        return fmt::format("{}:{:02}:{:02}", static_cast<int>(left.TotalHours()), left.Minutes(), left.Seconds());
    return fmt::format("{:02}:{:02}", left.Minutes(), left.Seconds());
}

// Raises no event and opens no popup, so listeners learn of the new balance with the next change
// that does.
void PiggyBankService::AddCoins() {
    if (!IterationActive() || Data().isClaimed) return;
    Data().StoredBalance += DeveloperDeposit;
    Save();
}

void PiggyBankService::HandleFeatureUnlocked(Feature feature) {
    if (feature != Feature::PiggyBank) return;
    Log::Info("[PiggyBankService] Feature unlocked");
    CheckIterationInternal().Forget();
}

// Balance and threshold stay stored; while the feature is locked, IsActive keeps deposits and
// claims from doing anything.
void PiggyBankService::HandleFeatureRelocked(Feature feature) {
    if (feature != Feature::PiggyBank) return;
    _fragments.UnregisterFragment(FragmentId::PiggyBank);
    Log::Info("[PiggyBankService] Feature relocked — fragment unregistered");
}

} // namespace Vostrelin
