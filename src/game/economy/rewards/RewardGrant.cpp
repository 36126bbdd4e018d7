#include "game/economy/rewards/RewardGrant.h"

#include "engine/platform/Preferences.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

namespace {

/// Coins and rubies are credited here and flown by the display; nitro is charges, which its handler adds.
bool CreditedHere(const CurrencyReward& reward) {
    return reward.Currency != Currency::Nitro && reward.Currency != Currency::Tickets;
}

} // namespace

Task<> RewardGrant::GrantAsync(RewardList rewards, RewardShow show, std::function<void()> record) {
    // A coroutine, so that a batch the disk refuses fails the task that it returns, before its first wait.
    AppliedRewards applied = Apply(rewards, show.currencySource, record);
    co_await ShowAsync(std::move(applied), std::move(show));
}

AppliedRewards RewardGrant::Apply(const RewardList& rewards, const std::string& currencySource,
                                  const std::function<void()>& record, const std::string& acquireSource) {
    AppliedRewards applied;
    Preferences::Batch batch;
    for (const RewardPtr& reward : rewards) {
        if (!reward) continue;
        const CurrencyReward* currency = reward->As<CurrencyReward>();
        if (!currency || !CreditedHere(*currency)) {
            // A handler applies its reward before its first wait, so inside the batch.
            applied.shows.push_back(_rewards.AcquireReward(reward, {}, acquireSource));
            continue;
        }
        const double amount = std::trunc(_resolver.AmountOf(*currency).value_or(0));
        if (amount <= 0) continue;
        // No counter may jump to the new balance before the icons land.
        _display.BeginAnimation(currency->Currency);
        applied.credits.push_back({currency->Currency, amount, _currency.GetBalance(currency->Currency)});
        _currency.Add(currency->Currency, amount, false, currencySource);
    }
    try {
        if (record) record();
        batch.Commit();
    } catch (...) {
        // Nothing was paid: the held counters show the balance again.
        for (const CurrencyCredit& credit : applied.credits)
            _display.EndAnimation(credit.currency);
        throw;
    }
    return applied;
}

Task<> RewardGrant::ShowAsync(AppliedRewards applied, RewardShow show) {
    const std::vector<CurrencyCredit> credits = applied.credits;
    const ScopeExit ended([this, credits] {
        for (const CurrencyCredit& credit : credits)
            _display.EndAnimation(credit.currency);
    });
    for (const CurrencyCredit& credit : credits) {
        VisualizationPayload payload{.FakeBalance = credit.before};
        if (show.spawn)
            payload.SpawnWorldPosition = *show.spawn;
        else
            payload.ScreenCenterOffset = VectorZero;
        co_await _display.AddCurrencyVisualized(credit.currency, credit.amount, payload, show.currencySource)
            .WithCancellation(show.ct);
    }
    for (Task<>& shown : applied.shows)
        co_await shown.WithCancellation(show.ct);
}

} // namespace Vostrelin
