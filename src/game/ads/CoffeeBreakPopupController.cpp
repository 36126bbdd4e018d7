/*
 * Runs the coffee break from reward to close. OnShow() works out the reward and gives it to the
 * view; OnPostShow() waits out the delay, shows the interstitial, pays the stored reward and
 * closes the popup.
 */
#include "game/ads/CoffeeBreakPopupController.h"

#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/CoffeeBreakPopupView.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/ads/IAdService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

REGISTER_COMPONENT(CoffeeBreakPopupController);

namespace {
constexpr char Source[] = "coffee_break";
}

RewardPtr CoffeeBreakPopupController::Inflate(const RewardPtr& configured, double incomeMultiplier) {
    // A null reward, another kind of reward or another currency is returned as configured. Of 25
    // coins, a multiplier of 1.5 makes 37.5, paid as 38, and 2.5 makes 62.5, paid as 62.
    const auto* coins = configured ? configured->As<CurrencyReward>() : nullptr;
    if (!coins || coins->Currency != Currency::Coins) return configured;
    return MakeReward(Currency::Coins, RoundHalfEven(coins->Amount * incomeMultiplier));
}

Task<> CoffeeBreakPopupController::OnShow(CancellationToken ct) {
    // Not awaited, so the counter comes in while the rest of the popup is being set up.
    GetView<CoffeeBreakPopupView>().ShowCurrencyDisplayAsync(ct).Forget();
    // Kept in a field so that the amount shown is the amount paid, even if the multiplier changes
    // during the ad.
    _reward = Inflate(_config->CoffeeBreakReward(), _economy->CurrentIncomeMultiplier());
    GetView<CoffeeBreakPopupView>().Setup(_reward);
    _analytics->TrySendEvent("coffee_break_shown");
    return {};
}

Task<> CoffeeBreakPopupController::OnPostShow(CancellationToken ct) {
    if (const float delay = _config->CoffeeBreakInterstitialDelaySec(); delay > 0) co_await Delay(delay, ct);
    co_await _ads->ShowInterstitialAsync(AdPlacement::InterstitialPlacementCoffeeBreak);
    if (_reward) {
        co_await AcquireEffectiveReward(ct);
        _analytics->TrySendEvent("coffee_break_claimed_reward");
    }
    co_await GetView<CoffeeBreakPopupView>().HideViewAsync(ct);
    Close();
}

Task<> CoffeeBreakPopupController::AcquireEffectiveReward(CancellationToken ct) {
    const auto* currency = _reward->As<CurrencyReward>();
    const std::optional<Vector3> spawn = GetView<CoffeeBreakPopupView>().RewardSpawnPoint();
    // Without a currency or a starting point there is nothing to fly, so the reward is granted
    // directly and the counter is put away.
    if (!currency || !spawn) {
        co_await _rewards->AcquireReward(_reward, ct, Source);
        co_await GetView<CoffeeBreakPopupView>().HideCurrencyDisplayAsync(ct);
        co_return;
    }
    // The coins fly from the reward into the popup's own counter, which stays.
    const VisualizationPayload flight{.SpawnWorldPosition = *spawn, .ParticleLifetime = 1};
    co_await _currencyDisplay->AddCurrencyVisualized(currency->Currency, currency->Amount, flight, Source);
}

} // namespace Vostrelin
