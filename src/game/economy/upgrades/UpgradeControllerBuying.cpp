// Prices and purchases: for coins, for rubies and for rewarded videos.
#include "engine/animation/Tweens.h"
#include "engine/ui/Image.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/CameraController.h"
#include "game/common/Collections.h"
#include "game/common/TournamentMode.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/PiggyBankShare.h"
#include "game/economy/upgrades/UpgradeCard.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/saving/SaveController.h"
#include "game/ui/UiInteractionLock.h"

namespace Vostrelin {

namespace {

/// A purchase reaches the pig while the card's animation, or the camera's heroic move, is under way.
constexpr float RebuildDelaySeconds = 1;

// Names the spending source that TrySpend receives. A category without a source of its own falls
// under the general upgrade source.
std::string_view SpendSourceOf(UpgradeCategory category) {
    switch (category) {
    case UpgradeCategory::Slingshot: return CurrencySource::UpgradeSlingshot;
    case UpgradeCategory::Pig: return CurrencySource::UpgradePig;
    case UpgradeCategory::Income: return CurrencySource::UpgradeIncome;
    default: return CurrencySource::Upgrade;
    }
}

} // namespace

// Prices by level alone, with no track to choose a category's own price list;
// ComputeNextUpgradesCostSum relies on it.
double UpgradeController::GetUpgradeCostAtLevel(int level) const {
    return _economy.GetUpgradeCost(EconomyGameLevel(), level);
}

double UpgradeController::GetUpgradeCostAtLevel(const Track& track, int level) const {
    switch (track.category) {
    case UpgradeCategory::Slingshot: return _economy.GetSlingshotUpgradeCost(EconomyGameLevel(), level);
    case UpgradeCategory::Income: return _economy.GetIncomeUpgradeCost(EconomyGameLevel(), level);
    default: return _economy.GetPigUpgradeCost(EconomyGameLevel(), level);
    }
}

// Sums the price of the next `count` upgrades, starting from the highest level among all tracks.
// With tracks at 4 and 7 and a count of 3, it adds the costs at levels 7, 8 and 9. With no levels
// yet, or a count of 0 or less, the sum is 0.
double UpgradeController::ComputeNextUpgradesCostSum(int count) const {
    if (_pigLevels.empty()) return 0;
    const int highest = std::ranges::max_element(_pigLevels, {}, &std::pair<std::string, int>::second)->second;
    double sum = 0;
    for (int i = 0; i < count; ++i)
        sum += GetUpgradeCostAtLevel(highest + i);
    return sum;
}

bool UpgradeController::CanAfford(const Track& track) const {
    return _currency.GetBalance(Currency::Coins) >= GetUpgradeCost(track);
}

// The price depends on the city and on how many ruby upgrades were already bought, not on the
// track or its level.
uint64_t UpgradeController::GetRubyUpgradeCost() const {
    return _economy.GetRubyUpgradeCost(GameData().RubyPriceCity(), _rubyUpgradeCount);
}

bool UpgradeController::CanAffordRubies() const {
    return _currency.GetBalance(Currency::Rubies) >= static_cast<double>(GetRubyUpgradeCost());
}

// The income multiplier is worked out again after the reload, so that it follows the new config;
// listeners hear of it last, when both are up to date.
void UpgradeController::ReloadEconomy() {
    _economy.ReloadConfig();
    _economy.UpdateIncomeMultiplier(GetIncomeLevel());
    OnPremiumChanged.Raise();
}

// Keeps the delta-limited cards close together: a card may rise only while its new level is at
// most `limit` above the best of the other limited cards. With a limit of 3 and the others at 5
// and 2, the best is 5, so a card at 7 may go to 8 (8 - 5 = 3), but a card at 8 must wait (9 - 5 =
// 4). A limit below 1 switches the rule off, and categories outside the list are free of it.
bool UpgradeController::CanUpgradeByDelta(const Track& track) const {
    const int limit = _economy.CardDeltaLimit();
    if (limit < 1 || !Contains(DeltaLimitedCards, track.category)) return true;

    // Stays empty when the pig has no other limited card, and then nothing holds this one back. An
    // empty optional compares lower than any level, so std::max takes the first level found, even
    // 0.
    std::optional<int> bestOther;
    for (const UpgradeCategory category : DeltaLimitedCards)
        if (category != track.category && GetTrackByCategory(category))
            bestOther = std::max(bestOther, std::optional(GetCardLevel(category)));
    return !bestOther || GetPigLevel(track) + 1 - *bestOther <= limit;
}

// Checks everything but the price. A Pig track must belong to the current pig, while tracks of
// other categories are not tied to one.
bool UpgradeController::CanStartUpgrade(const Track& track) const {
    if (!_currentPigConfig) {
        Log::Warning("No pig is currently set");
        return false;
    }
    if (track.category == UpgradeCategory::Pig && track.assignedPig != _currentPigConfig.Get()) {
        Log::Warning("This track is for {}, but current pig is {}", track.assignedPig ? track.assignedPig->pigName : "",
                     _currentPigConfig->pigName);
        return false;
    }
    return CanUpgradeByDelta(track);
}

// Buys one level for coins. The result is false when the track may not rise or the coins fall
// short, and neither case raises the level or feeds the piggy bank.
bool UpgradeController::TryUpgrade(const Track& track, UpgradeCard* card) {
    // Read before the level rises, so the payment, the bank's share and the analytics event all
    // carry the same amount.
    const double cost = GetUpgradeCost(track);
    const CompletionSource<> animation;
    const Ref<Node> coinsOrigin = card ? Ref<Node>(card->MainImage().GetNode()) : Ref<Node>();
    // The bank's share is saved before the deposit's first wait, so it joins the purchase: a kill keeps both or
    // neither. The bank keeps city coins: what the tournament's wallet pays puts nothing aside.
    const auto deposit = [&] {
        if (!_tournament->IsActive())
            _piggyBank->AddBalanceFromUserWinning(cost, coinsOrigin, animation.GetTask()).Forget();
    };
    // The order matters: the track is checked before any coins are spent, and PayAndRaiseLevel
    // runs the deposit only after the payment has gone through.
    if (!CanStartUpgrade(track) || !PayAndRaiseLevel(track, Currency::Coins, cost, deposit)) return false;
    CommitUpgrade(track, card, cost, "coins", animation);
    return true;
}

bool UpgradeController::TryUpgradeWithRubies(const Track& track, UpgradeCard* card) {
    const auto cost = static_cast<double>(GetRubyUpgradeCost());
    if (!CanStartUpgrade(track) || !PayAndRaiseLevel(track, Currency::Rubies, cost)) return false;
    // GetRubyUpgradeCost prices by this count, so it grows only after a successful payment; the
    // cost reported below was taken before that.
    ++_rubyUpgradeCount;
    CommitUpgrade(track, card, cost, "rubies", {});
    return true;
}

// Spends, raises the level and runs `alongside` as one saved action. The payment comes first: when
// it fails, the lambda leaves before the level or the extra step is touched. `alongside` may be
// empty, as it is for rubies.
bool UpgradeController::PayAndRaiseLevel(const Track& track, Currency currency, double cost,
                                         const std::function<void()>& alongside) {
    return SaveAsOneAction([&] {
        if (!_currency.TrySpend(currency, cost, SpendSourceOf(track.category))) return false;
        RaiseLevel(track);
        if (alongside) alongside();
        return true;
    });
}

// Raises two counters together: the global level of the category and the pig's own level of this
// track. Payments and rewarded videos both come through here, so they must have passed their
// checks already.
void UpgradeController::RaiseLevel(const Track& track) {
    _economy.SetGlobalLevel(track.category, GetGlobalLevel(track) + 1);
    ++_pigLevels[track.trackName];
    SaveUpgrades();
}

// Does what follows a raised level, whatever paid for it: the delayed rebuild, analytics,
// listeners and the card's animation. Call it after RaiseLevel, since it reads the new level from
// the track.
void UpgradeController::CommitUpgrade(const Track& track, UpgradeCard* card, double executedCost,
                                      std::string_view currencyType, CompletionSource<> animation) {
    using namespace AnalyticsConstants;
    // This is the level after the purchase. Going from 4 to 5 gives 5 here, and the next cost in
    // the event is then the one at level 5.
    const int level = GetPigLevel(track);
    Tweens::DelayedCall(RebuildDelaySeconds, [this] { ApplyAllUpgradesToRuntime(); });

    _analytics.TrySendEvent(Events::Gameplay::UpgradeCard,
                            {{Properties::Gameplay::CityLevel, GameData().currentLevel},
                             {Properties::Gameplay::CardLevel, level},
                             {Properties::Gameplay::CardType, track.category},
                             {Properties::Gameplay::UpgradeCost, executedCost},
                             {Properties::Gameplay::NextUpgradeCost, GetUpgradeCostAtLevel(track, level)},
                             {"currency_type", currencyType}});
    OnUpgradeApplied.Raise(track, GetGlobalLevel(track), level);
    // One raised card can lock itself and free the others, so all limited cards are checked again,
    // with events.
    EvaluateCardLockStates(true);
    if (track.category == UpgradeCategory::Income) _analytics.SetAccumulatedIncomeLevel(level);

    // The lock is taken before the card starts, so the UI is already held when a heroic animation
    // begins. Without a card nothing would complete the source, hence the direct TrySetResult
    // below; otherwise the lock and the deposit would wait forever.
    if (Track::IsHeroicLevel(level)) HoldUiLockUntil(animation.GetTask()).Forget();
    if (card)
        card->OnUpgradePurchased(animation, level);
    else
        animation.TrySetResult();
}

// The lease lives in the coroutine's frame, so the UI stays locked until the awaited animation
// ends.
Task<> UpgradeController::HoldUiLockUntil(Task<> animation) {
    const auto lease = _uiLock->Acquire();
    co_await animation;
}

// Compares each limited card with its remembered state and reports only changes. Pass false to
// refresh the states silently. A category without a track counts as unlocked.
void UpgradeController::EvaluateCardLockStates(bool fireEvents) {
    using namespace AnalyticsConstants;
    for (const UpgradeCategory category : DeltaLimitedCards) {
        const Track* track = GetTrackByCategory(category);
        const bool locked = track && !CanUpgradeByDelta(*track);
        // std::exchange must stand before `fireEvents`: with the two swapped, a silent pass would
        // skip the store, and a later pass would report a stale change.
        if (std::exchange(_cardLockStates[category], locked) != locked && fireEvents)
            _analytics.TrySendEvent(locked ? Events::Gameplay::CardLocked : Events::Gameplay::CardUnlocked,
                                    {{Properties::Gameplay::CardType, category}});
    }
}

void UpgradeController::RegisterPig(PigController& pig) {
    _activePig = pig;
}

void UpgradeController::PlayHeroicEffect(UpgradeCategory category) const {
    if (_activePig) _activePig->PlayHeroicEffect(category);
}

Task<> UpgradeController::WaitForHeroicAnimationAsync() const {
    return _camera ? _camera->WaitForHeroicMoveAsync() : Task<>{};
}

int UpgradeController::RvUpgradeLimit() const {
    return _economy.RvUpgradeLimit();
}

// Never below zero, even if the limit drops under what was already used: 5 used with a limit of 3
// leaves 0.
int UpgradeController::RvUpgradesRemaining() const {
    return std::max(0, RvUpgradeLimit() - GameData().rvUpgradesUsed);
}

// Zero ticks mean that no restore is scheduled. Once the moment has passed the result turns
// negative, and TryRestoreRvSlots uses that as the overdue time.
TimeSpan UpgradeController::RvRestoreRemaining() const {
    const int64_t ticks = GameData().rvNextRestoreTicks;
    return ticks == 0 ? TimeSpan() : DateTime(ticks) - _time.GetCurrentTimeUtc();
}

// The cooldown blocks even unlimited upgrades; being unlimited only lifts the slot count.
bool UpgradeController::CanRvUpgrade() const {
    return !IsRvOnCooldown() && (IsRvUnlimited() || RvUpgradesRemaining() > 0);
}

bool UpgradeController::ApplyRvUpgrade(const Track& track, UpgradeCard* card) {
    if (!_currentPigConfig || !CanRvUpgrade() || !CanUpgradeByDelta(track)) return false;
    RazUvorOziz& data = GameData();
    ++data.rvUpgradesUsed;
    // Only the first used slot starts the timer. Later ones leave it alone, or each video would
    // push the restore further away.
    if (data.rvNextRestoreTicks == 0) data.rvNextRestoreTicks = RvRestoreTicksAfter(_time.GetWallClockTimeUtc());
    RaiseLevel(track);
    CommitUpgrade(track, card, 0, "rv", {});
    OnPremiumChanged.Raise();
    return true;
}

// Gives back the slots whose time has come, including those that fell due while nobody called
// this.
void UpgradeController::TryRestoreRvSlots() {
    RazUvorOziz& data = GameData();
    if (data.rvNextRestoreTicks == 0) return;
    // No slot is in use, so a leftover timer has nothing to restore and is cleared.
    if (data.rvUpgradesUsed < 1) {
        data.rvNextRestoreTicks = 0;
        return _save.SaveGame();
    }
    const double period = _economy.RvRestoreSeconds();
    // A period under one second is not processed, which also keeps the division below away from
    // zero.
    if (period < 1 || IsRvOnCooldown()) return;

    const double overdue = -RvRestoreRemaining().TotalSeconds();
    // The first period is complete as soon as the timer runs out, hence the + 1. With a period of
    // 600 s and 1300 s overdue, floor(2.17) + 1 gives 3 periods. At one slot each, 5 used become
    // 2. Each period restores at least one slot, so more periods than used slots are never needed.
    const double periods = std::min<double>(data.rvUpgradesUsed, std::floor(overdue / period) + 1);
    const double restored = periods * std::max(1, _economy.RvRestoreAmount());
    data.rvUpgradesUsed = static_cast<int>(std::max(0.0, data.rvUpgradesUsed - restored));
    // Moves on from the old deadline, not from now, so time already waited counts. In the example
    // above it shifts by 1800 s, leaving 500 s to the next slot. With no slots in use the timer
    // stops.
    data.rvNextRestoreTicks =
        data.rvUpgradesUsed > 0 ? DateTime(data.rvNextRestoreTicks).AddSeconds(periods * period).Ticks() : 0;
    _save.SaveGame();
    OnPremiumChanged.Raise();
}

int64_t UpgradeController::RvRestoreTicksAfter(DateTime moment) const {
    return moment.AddSeconds(std::max(0, _economy.RvRestoreSeconds())).Ticks();
}

// Marks the whole limit as used and starts a fresh restore timer, so the waiting state can be
// reached without watching videos.
void UpgradeController::ResetRvUpgradeLimit() {
    GameData().rvUpgradesUsed = RvUpgradeLimit();
    GameData().rvNextRestoreTicks = RvRestoreTicksAfter(_time.GetCurrentTimeUtc());
    _save.SaveGame();
    OnPremiumChanged.Raise();
    Log::Info("[Cheat] RV upgrade limit depleted; next slot restores in {}s.", _economy.RvRestoreSeconds());
}

void UpgradeController::RestoreRvUpgradeLimit() {
    GameData().rvUpgradesUsed = 0;
    GameData().rvNextRestoreTicks = 0;
    _save.SaveGame();
    OnPremiumChanged.Raise();
    Log::Info("[Cheat] RV upgrade limit fully restored.");
}

} // namespace Vostrelin
