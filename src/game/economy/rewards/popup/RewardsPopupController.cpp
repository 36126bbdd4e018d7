/*
 * Shows a list of rewards and grants them in two ways. `OnShow` resolves each reward into an
 * `Entry` and gives it a cell where it can; on the claim, `Fly` credits the currency entries, and
 * `OnHide` grants whatever is left, including everything when no claim was made. The `granted`
 * flag in the entry is shared by both ways and is set before the grant begins, which keeps a
 * reward from being paid twice.
 */
#include "game/economy/rewards/popup/RewardsPopupController.h"

#include "engine/platform/Preferences.h"
#include "engine/ui/controls/Button.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/RewardService.h"
#include "game/economy/rewards/popup/RewardStage.h"
#include "game/economy/rewards/popup/RewardsPopupItemView.h"
#include "game/economy/rewards/popup/RewardsPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(RewardsPopupController);

constexpr float AfterAcquireDelay = 0.85f;

void RewardsPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_rubyIconScale", _rubyIconScale);
    f("_coinsIconScale", _coinsIconScale);
}

RewardsPopupView& RewardsPopupController::View() const {
    return GetView<RewardsPopupView>();
}

Task<> RewardsPopupController::OnShow(CancellationToken) {
    RewardStage& stage = View().Stage();
    stage.SetLines(_setup.mainLine, _setup.additionalLine, _setup.longAdditionalLine);
    stage.SetBox(_setup.showBox);
    // The original is kept beside the resolved reward because `Granted` must report the object
    // that the owner passed in.
    for (const RewardPtr& reward : _setup.rewards)
        if (RewardPtr resolved = Resolve(reward)) AddCell(_entries.emplace_back(Entry{reward, std::move(resolved)}));
    // Must follow the loop above, since it reads the `fliesFrom` that `AddCell` fills in.
    DropIdleCounters();
    View().ClaimButton().clicked.Subscribe(this, [this] { ClaimAsync().Forget(); });
    stage.ShowItemsAsync().Forget();
    return {};
}

// Working out the formula once, here, makes the amount shown the same as the amount granted. Null,
// tickets and amounts of zero or less give null, so they get no entry and `Granted` is not raised
// for them.
RewardPtr RewardsPopupController::Resolve(const RewardPtr& reward) const {
    const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
    if (!money) return reward;
    if (money->Currency == Currency::Tickets) return nullptr;
    const double amount = _resolver->AmountOf(*money).value_or(0);
    return amount > 0 ? MakeReward(money->Currency, amount) : nullptr;
}

void RewardsPopupController::AddCell(Entry& entry) {
    const IReward& reward = *entry.resolved;
    Sprite icon = _setup.icon ? _setup.icon(reward) : Sprite();
    if (!icon) icon = _resolver->IconOf(reward);
    // A reward without an icon takes no place in the grid. Without a cell, for this reason or
    // because the grid is full, the entry stays in `_entries` and is granted by `OnHide`.
    const Ref<RewardsPopupItemView> cell = icon ? View().Stage().AddItem() : nullptr;
    if (!cell) return;

    const auto* money = reward.As<CurrencyReward>();
    cell->Setup(icon, reward.GetAmount() > 0 ? PriceFormatterUtility::ToKiloFormat(reward.GetAmount()) : "",
                money ? IconScaleOf(money->Currency) : 1);
    // Leaving `fliesFrom` empty is what marks an entry for `OnHide` instead of `Fly`.
    if (!money || !Flies(money->Currency)) return;
    entry.fliesFrom = cell;
    cell->ParticlesRequested.Subscribe(this, [this, &entry] { Fly(entry); });
}

float RewardsPopupController::IconScaleOf(Currency currency) const {
    if (currency == Currency::Coins) return _coinsIconScale;
    return currency == Currency::Rubies ? _rubyIconScale : 1;
}

// With the popup's own counters, a currency flies only if one of them shows it. With the screen's
// counters, everything but nitro does.
bool RewardsPopupController::Flies(Currency currency) const {
    if (!_setup.useOwnCurrencyCounters) return currency != Currency::Nitro;
    return std::ranges::any_of(View().CurrencyDisplays(),
                               [&](const auto& counter) { return counter->GetCurrency() == currency; });
}

void RewardsPopupController::DropIdleCounters() {
    for (const Ref<CurrencyDisplay>& counter : View().CurrencyDisplays()) {
        const auto landsHere = [&](const Entry& entry) {
            return entry.fliesFrom && entry.resolved->As<CurrencyReward>()->Currency == counter->GetCurrency();
        };
        // A counter stays only if some entry will fly to it. When the screen's counters are used,
        // all of the popup's go.
        if (_setup.useOwnCurrencyCounters && std::ranges::any_of(_entries, landsHere)) continue;
        _currencyDisplayService->Unregister(*counter);
        counter->GetNode().Destroy();
    }
}

Task<> RewardsPopupController::ClaimAsync() {
    // A second click finds the flag set and leaves before it creates the scope guard, so it can't
    // close the popup early.
    if (std::exchange(_claimStarted, true)) co_return;
    const CancellationToken ct = DestroyToken();
    // Whatever fails, the popup must go: its claim button is locked, and hiding grants the rest.
    const ScopeExit close([this] {
        if (!IsDestroyed()) Close();
    });
    View().LockClaim();
    View().ShowCurrencies();
    co_await View().Stage().AcquireItemsAsync();
    // Catches the cells whose clip did not raise its event; for the others `Fly` returns at once.
    for (Entry& entry : _entries)
        if (entry.fliesFrom) Fly(entry);
    // Waits for the flights begun by the clips as well as those begun just above, as `Fly` adds
    // each to the same list.
    co_await WhenAll(_flights);
    co_await Delay(AfterAcquireDelay, ct);
}

void RewardsPopupController::Fly(Entry& entry) {
    if (std::exchange(entry.granted, true)) return;
    const CurrencyReward& money = *entry.resolved->As<CurrencyReward>();
    // The credit and what the owner records of it land together: a kill between them would pay it twice.
    Preferences::Batch batch;
    _flights.push_back(_currencyDisplayService->AddCurrencyVisualized(
        money.Currency, money.Amount, {.SpawnWorldPosition = entry.fliesFrom->GetNode().Position()}, _setup.source));
    Granted.Raise(entry.original);
    batch.Commit();
}

Task<> RewardsPopupController::OnPreHide(CancellationToken) {
    // Without counters of its own the popup keeps none to slide away.
    if (_claimStarted && _setup.useOwnCurrencyCounters) View().HideCurrencies();
    return {};
}

Task<> RewardsPopupController::OnHide(CancellationToken) {
    View().ClaimButton().clicked.Unsubscribe(this);
    // Counters destroyed by `DropIdleCounters` are already unregistered, hence the check.
    for (const Ref<CurrencyDisplay>& counter : View().CurrencyDisplays())
        if (counter) _currencyDisplayService->Unregister(*counter);
    for (Entry& entry : _entries) {
        // The flag is set before the attempt, so a grant that throws is logged and not repeated,
        // and the loop goes on to the next entry.
        if (std::exchange(entry.granted, true)) continue;
        try {
            Task<> grant;
            {
                // A handler applies its reward before its first wait, so together with what the owner records.
                Preferences::Batch batch;
                grant = _rewardService->AcquireReward(entry.resolved, {}, _setup.source,
                                                      [this, &entry] { Granted.Raise(entry.original); });
                batch.Commit();
            }
            // Awaited after the commit, so the batch is not held open while the handler waits.
            co_await grant;
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
}

} // namespace Vostrelin
