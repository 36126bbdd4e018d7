/*
 * Hands out resources that the player claims for free or by watching a video, a limited number of
 * times before a cooldown. Initialize copies the configuration into a map by id, which
 * PostInitialize already needs, and the player's level picks the band of parameters within an
 * entry. Remaining claims and the reset deadline sit in saved entries that TryGetEntry creates on
 * first use. A claim runs through TryPurchase, from the attempt type over the video to the grant
 * and CountClaim, while ticks and level changes refill or realign the entries.
 */
#include "game/shop/FreeResourcesService.h"

#include "game/ads/AdService.h"
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/common/Collections.h"
#include "game/common/ads/SkipitWrite.h"
#include "game/device/time/TimeService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/levels/LevelController.h"

namespace Vostrelin {

// One id that is configured, enabled and has parameters for the level is enough. Claims left do
// not matter, so a cooldown does not switch the kind off.
bool IFreeResourceTypeHandler::CheckIsActive(const OrderedMap<std::string, FreeResourceConfigEntry>& configMap,
                                             int currentLevel) const {
    return std::ranges::any_of(GetUniqueIds(), [&](const std::string& id) {
        const FreeResourceConfigEntry* entry = configMap.Find(id);
        return entry && entry->IsEnabled && entry->GetActiveParams(currentLevel);
    });
}

FreeResourcesService::FreeResourcesService(AdService& ads, TimeService& time, RvConfigHolder& rvConfig,
                                           RewardGrant& grant, Lazy<LevelController> levels, EconomyService& economy,
                                           RvCardsRewardCalculator& calculator,
                                           std::vector<IFreeResourceTypeHandler*> typeHandlers)
    : AbstractService("ShopFreeResources"), _ads(ads), _time(time), _rvConfig(rvConfig), _grant(grant), _levels(levels),
      _economyService(economy), _rvCardsRewardCalculator(calculator), _typeHandlers(std::move(typeHandlers)) {}

Task<> FreeResourcesService::Initialize(CancellationToken) {
    _configuration = _rvConfig.FreeResources();
    // Entries without an id stay in _configuration but cannot be found by id. If an id occurs
    // twice, the later entry replaces the earlier one in the map.
    for (const FreeResourceConfigEntry& entry : _configuration.Entries)
        if (!entry.UniqueId.empty()) _configMap[entry.UniqueId] = entry;
    return {};
}

Task<> FreeResourcesService::PostInitialize(CancellationToken) {
    if (!std::exchange(_tickSubscribed, true)) _time.OnSecondsPassed.Subscribe(this, &FreeResourcesService::OnTick);
    // Catches up with the present level and with the time that passed while the game was closed,
    // without raising events.
    AlignAll(false);
    RefreshActiveTypes();
    _levels->OnLevelChanged.Subscribe(this, [this] {
        AlignAll(true);
        RefreshActiveTypes();
    });
    return {};
}

// Points into _configMap, which Initialize fills and no later method here writes, so the pointer
// still holds after a wait.
const FreeResourceConfigEntry* FreeResourcesService::ConfigOf(const std::string& id) const {
    return id.empty() ? nullptr : _configMap.Find(id);
}

int FreeResourcesService::CurrentLevel() const {
    return _levels->ProgressLevelIndex();
}

DateTime FreeResourcesService::Now() const {
    return _time.GetCurrentTimeUtc();
}

bool FreeResourcesService::HasConfig(const std::string& id) const {
    return ConfigOf(id) != nullptr;
}

bool FreeResourcesService::IsUnlocked(const std::string& id) const {
    const FreeResourceConfigEntry* cfg = ConfigOf(id);
    // Stricter than GetActiveParams, which returns the parameters of a disabled entry too.
    return cfg && cfg->IsEnabled && cfg->GetActiveParams(CurrentLevel());
}

std::vector<const FreeResourceConfigEntry*> FreeResourcesService::GetShopEntries() const {
    std::vector<const FreeResourceConfigEntry*> entries;
    for (const FreeResourceConfigEntry& entry : _configuration.Entries)
        if (entry.IsShopEntry()) entries.push_back(&entry);
    return entries;
}

const FreeResourceParams* FreeResourcesService::GetActiveParams(const std::string& id) const {
    const FreeResourceConfigEntry* cfg = ConfigOf(id);
    return cfg ? cfg->GetActiveParams(CurrentLevel()) : nullptr;
}

int FreeResourcesService::GetMaxPurchases(const std::string& id) const {
    const FreeResourceParams* band = GetActiveParams(id);
    return band ? band->MaxPurchases() : 0;
}

const RewardList* FreeResourcesService::GetRewards(const std::string& id) const {
    const FreeResourceParams* band = GetActiveParams(id);
    return band ? &band->Rewards : nullptr;
}

FreeResourceEntry* FreeResourcesService::FindSaved(const std::string& id) {
    const auto found = std::ranges::find(Data().Entries, id, &FreeResourceEntry::Id);
    return found == Data().Entries.end() ? nullptr : &*found;
}

const FreeResourceEntry* FreeResourcesService::FindSaved(const std::string& id) const {
    const auto found = std::ranges::find(Data().Entries, id, &FreeResourceEntry::Id);
    return found == Data().Entries.end() ? nullptr : &*found;
}

// Asking about a configured id creates its record, which is why the queries that go through here
// are not const. Adding an entry may move the others, so don't use a pointer from an earlier call
// after one for another id.
FreeResourceEntry* FreeResourcesService::TryGetEntry(const std::string& id) {
    if (!ConfigOf(id)) {
        Log::Error("[FreeResources] No remote config entry for id '{}'.", id);
        return nullptr;
    }
    if (FreeResourceEntry* saved = FindSaved(id)) return saved;
    const FreeResourceParams* band = GetActiveParams(id);
    FreeResourceEntry& entry = Data().Entries.emplace_back();
    entry.Id = id;
    // At least one claim, even with no band or a band of none. LastMaxPurchases keeps the band's
    // own number, and a 0 there tells ApplyLevelChange that it has no baseline yet.
    entry.RemainingPurchases = band ? std::max(1, band->MaxPurchases()) : 1;
    entry.LastMaxPurchases = band ? band->MaxPurchases() : 0;
    entry.LastResetSeconds = band ? band->ResetTimeSeconds : 0;
    Save();
    return &entry;
}

// A deadline of 0 means that no cooldown runs. Callers that loop over the entries pass save as
// false and write once at the end.
bool FreeResourcesService::TryRefill(FreeResourceEntry& entry, bool save) {
    if (entry.ResetTimeTicks == 0) return false;
    // With claims in hand there is nothing to wait for, so the deadline is dropped early.
    if (entry.RemainingPurchases >= 1) {
        entry.ResetTimeTicks = 0;
    } else {
        // The claims come back all at once: with a maximum of 3, the entry goes from 0 to 3 when
        // the deadline is reached.
        if (Now().Ticks() < entry.ResetTimeTicks) return false;
        const FreeResourceParams* band = GetActiveParams(entry.Id);
        entry.RemainingPurchases = band ? std::max(1, band->MaxPurchases()) : 1;
        entry.ResetTimeTicks = 0;
        // The new claims already follow this band, so the baseline moves with them; otherwise
        // ApplyLevelChange could add the same difference again.
        if (band) {
            entry.LastMaxPurchases = band->MaxPurchases();
            entry.LastResetSeconds = band->ResetTimeSeconds;
        }
    }
    if (save) Save();
    return true;
}

bool FreeResourcesService::ApplyLevelChange(FreeResourceEntry& entry) {
    const FreeResourceParams* band = GetActiveParams(entry.Id);
    // With no band at this level the entry keeps its figures, to be compared at a level that has
    // one.
    if (!band) return false;
    bool changed = false;
    const int claims = band->MaxPurchases();
    // No baseline yet: record one and leave the claims alone, since there is no older number to
    // take a difference from.
    if (entry.LastMaxPurchases <= 0) {
        entry.LastMaxPurchases = claims;
        entry.LastResetSeconds = band->ResetTimeSeconds;
        changed = true;
    } else if (claims > entry.LastMaxPurchases) {
        // The player keeps what is left and gains the difference: from 3 to 5 with 1 left gives 3.
        // With 0 left and a cooldown running, the 2 new claims also end the cooldown.
        entry.RemainingPurchases += claims - entry.LastMaxPurchases;
        entry.LastMaxPurchases = claims;
        if (entry.RemainingPurchases > 0 && entry.ResetTimeTicks != 0) entry.ResetTimeTicks = 0;
        changed = true;
    } else if (claims < entry.LastMaxPurchases) {
        // A lower maximum takes no claims away; NextAttemptType copes with more claims than the
        // band has.
        entry.LastMaxPurchases = claims;
        changed = true;
    }
    if (entry.ResetTimeTicks != 0 && band->ResetTimeSeconds < entry.LastResetSeconds) {
        // A shorter reset pulls a running deadline forward: from 3600 to 1800 seconds it comes
        // 1800 seconds sooner. It is held at 1 or more, because 0 would mean that no cooldown runs
        // and TryRefill would never give the claims back.
        const int64_t earlier = TimeSpan::FromSeconds(entry.LastResetSeconds - band->ResetTimeSeconds).Ticks();
        entry.ResetTimeTicks = std::max<int64_t>(1, entry.ResetTimeTicks - earlier);
        changed = true;
    }
    // A longer reset is just recorded, so a running cooldown keeps its deadline. This must follow
    // the step above, which needs the old figure.
    if (band->ResetTimeSeconds != entry.LastResetSeconds) {
        entry.LastResetSeconds = band->ResetTimeSeconds;
        changed = true;
    }
    return changed;
}

// Ids are gathered first and the events raised after the loop and the save, as a listener may call
// back in here and add an entry to the list being walked.
void FreeResourcesService::AlignAll(bool raiseEvents) {
    std::vector<std::string> changed;
    for (FreeResourceEntry& entry : Data().Entries) {
        const bool aligned = ApplyLevelChange(entry);
        // TryRefill stands on the left so that it runs for a realigned entry too, whose deadline
        // may just have moved into the past.
        if (TryRefill(entry, false) || aligned) changed.push_back(entry.Id);
    }
    if (changed.empty()) return;
    Save();
    if (raiseEvents)
        for (const std::string& id : changed)
            OnEntryChanged.Raise(id);
}

void FreeResourcesService::OnTick(int) {
    std::vector<std::string> changed;
    for (FreeResourceEntry& entry : Data().Entries)
        if (TryRefill(entry, false)) changed.push_back(entry.Id);
    if (changed.empty()) return;
    Save();
    for (const std::string& id : changed)
        OnEntryChanged.Raise(id);
}

int FreeResourcesService::GetRemaining(const std::string& id) {
    FreeResourceEntry* entry = TryGetEntry(id);
    if (!entry) return 0;
    // Refilled first, so that an expired cooldown counts at once and not at the next tick.
    TryRefill(*entry);
    return entry->RemainingPurchases;
}

bool FreeResourcesService::IsOnCooldown(const std::string& id) {
    FreeResourceEntry* entry = TryGetEntry(id);
    // An open tutorial claim overrides the cooldown, just as TryPurchase honours it before looking
    // at the claims.
    if (!entry || entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimOffered) return false;
    TryRefill(*entry);
    return entry->RemainingPurchases <= 0 && entry->ResetTimeTicks != 0;
}

FreeResourceAttemptType FreeResourcesService::NextAttemptType(const FreeResourceEntry& entry,
                                                              const FreeResourceParams& band) const {
    // The number of claims spent is the index of the next one: with 3 in the band, 3 left gives 0
    // and 1 left gives 2. Claims above the band's number are held to index 0. With none left the
    // index is 3, past the end, and the answer is RV.
    const int index = std::max(0, band.MaxPurchases() - entry.RemainingPurchases);
    return index < band.MaxPurchases() ? band.AttemptTypes[static_cast<size_t>(index)] : FreeResourceAttemptType::RV;
}

bool FreeResourcesService::IsNextPurchaseFree(const std::string& id) {
    FreeResourceEntry* entry = TryGetEntry(id);
    if (!entry) return false;
    if (entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimOffered) return true;
    const FreeResourceParams* band = GetActiveParams(id);
    if (!band) return false;
    // An entry whose claims are spent would answer RV, so an expired cooldown has to be refilled
    // before the lookup.
    TryRefill(*entry);
    return NextAttemptType(*entry, *band) == FreeResourceAttemptType::Free;
}

// Neither creates an entry nor refills one, so an expired deadline gives zero while the record
// still waits for TryRefill.
TimeSpan FreeResourcesService::GetTimeUntilReset(const std::string& id) const {
    const FreeResourceEntry* entry = FindSaved(id);
    if (!entry || entry->ResetTimeTicks == 0 || entry->ResetTimeTicks <= Now().Ticks()) return TimeSpan(0);
    return TimeSpan(entry->ResetTimeTicks - Now().Ticks());
}

// Reads the record without creating one, like the three queries below; an id with no record
// answers false.
bool FreeResourcesService::HasTutorialFreeClaim(const std::string& id) const {
    const FreeResourceEntry* entry = FindSaved(id);
    return entry && entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimOffered;
}

bool FreeResourcesService::IsTutorialFreeClaimTaken(const std::string& id) const {
    const FreeResourceEntry* entry = FindSaved(id);
    return entry && entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimTaken;
}

bool FreeResourcesService::IsFirstRvBonusPending(const std::string& id) const {
    const FreeResourceEntry* entry = FindSaved(id);
    return entry && entry->FirstRvBonusPending;
}

bool FreeResourcesService::WasEverPurchased(const std::string& id) const {
    const FreeResourceEntry* entry = FindSaved(id);
    return entry && entry->EverPurchased;
}

// The calculator's result wins when there is one. Otherwise the configured amount is scaled by the
// income multiplier, and a half goes to the even number: 25 at 2.5 is 62.5 and gives 62.
double FreeResourcesService::CoinsFrom(const std::string& formula, const char* fallback, bool useBalance,
                                       double configured) const {
    if (const std::optional<double> coins = _rvCardsRewardCalculator.TryCalculate(formula, fallback, useBalance))
        return *coins;
    return RoundHalfEven(configured * _economyService.CurrentIncomeMultiplier());
}

double FreeResourcesService::GetEffectiveRewardAmount(const IReward* reward, const FreeResourceConfigEntry& cfg,
                                                      RewardMode mode) const {
    if (!reward) return 0;
    if (!cfg.IsShopEntry()) return reward->GetAmount();
    double amount = reward->GetAmount();
    if (const auto* currency = reward->As<CurrencyReward>(); currency && currency->Currency == Currency::Coins) {
        if (mode == RewardMode::TutorialFree)
            return CoinsFrom(cfg.TutorialRewardFormula, FreeResourceConfigEntry::DefaultTutorialRewardFormula,
                             cfg.TutorialUseBalance, currency->Amount);
        amount = CoinsFrom(cfg.RewardFormula.value_or(""), FreeResourceConfigEntry::DefaultRewardFormula,
                           cfg.UseBalance, currency->Amount);
    }
    // The bonus multiplies the amount after the formula and is rounded down: 25 at a multiplier of
    // 1.5 gives 37.
    if (mode == RewardMode::FirstRvBonus && cfg.FirstRvMultiplier > 1)
        amount = std::floor(amount * cfg.FirstRvMultiplier);
    return amount;
}

// Shows the band's first reward in the mode that a claim would use: an open tutorial offer goes
// first, and a pending bonus counts just when the next attempt is a video.
double FreeResourcesService::GetDisplayRewardAmount(const std::string& id) {
    const FreeResourceConfigEntry* cfg = ConfigOf(id);
    const FreeResourceParams* band = GetActiveParams(id);
    FreeResourceEntry* entry = cfg ? TryGetEntry(id) : nullptr;
    if (!band || !entry || band->Rewards.empty()) return 0;
    RewardMode mode = RewardMode::Regular;
    if (entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimOffered)
        mode = RewardMode::TutorialFree;
    else if (entry->FirstRvBonusPending && NextAttemptType(*entry, *band) == FreeResourceAttemptType::RV)
        mode = RewardMode::FirstRvBonus;
    return GetEffectiveRewardAmount(band->Rewards.front().get(), *cfg, mode);
}

// Here 0 stands for nothing to cross out: unlike in CoinsFrom, no configured amount steps in when
// the formula gives no result.
double FreeResourcesService::GetCrossedOutDisplayAmount(const std::string& id) const {
    const FreeResourceConfigEntry* cfg = ConfigOf(id);
    if (!cfg || !cfg->IsShopEntry()) return 0;
    return _rvCardsRewardCalculator
        .TryCalculate(cfg->CrossedOutFormula, FreeResourceConfigEntry::DefaultCrossedOutFormula, false)
        .value_or(0);
}

bool FreeResourcesService::AreAllItemsOnCooldown(FreeResourceType type) {
    const auto handler = std::ranges::find(_typeHandlers, type, &IFreeResourceTypeHandler::Type);
    if (handler == _typeHandlers.end()) return false;
    // A kind with nothing unlocked does not count as on cooldown.
    bool anyUnlocked = false;
    for (const std::string& id : (*handler)->GetUniqueIds()) {
        if (!IsUnlocked(id)) continue;
        anyUnlocked = true;
        if (!IsOnCooldown(id)) return false;
    }
    return anyUnlocked;
}

void FreeResourcesService::RefreshActiveTypes() {
    const int level = CurrentLevel();
    for (IFreeResourceTypeHandler* handler : _typeHandlers) {
        const bool active = handler->CheckIsActive(_configMap, level);
        // _activeTypes remembers which kinds are on, and the two helpers tell whether the list
        // changed, so a handler is called on a switch and not at each refresh.
        if (active && AddDistinct(_activeTypes, handler->Type())) {
            handler->OnActivated();
        } else if (!active && RemoveFirst(_activeTypes, handler->Type())) {
            handler->OnDeactivated();
        }
    }
}

// Currency rewards are rebuilt with the amount for the mode, cut to a whole number. Other rewards
// are passed on as they are, and null ones are dropped.
RewardList FreeResourcesService::ResolveRewards(const FreeResourceParams& band, const FreeResourceConfigEntry& cfg,
                                                RewardMode mode) const {
    RewardList rewards;
    for (const RewardPtr& reward : band.Rewards) {
        if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr)
            rewards.push_back(
                MakeReward(currency->Currency, std::trunc(GetEffectiveRewardAmount(currency, cfg, mode))));
        else if (reward)
            rewards.push_back(reward);
    }
    return rewards;
}

// The cooldown starts with the last claim: from 3 to 2 sets no deadline, from 1 to 0 sets it to
// now plus the band's reset time. A reset of 0 gives a deadline of now, so the next TryRefill
// fills up again. The caller saves.
void FreeResourcesService::CountClaim(FreeResourceEntry& entry, const FreeResourceParams& band) {
    entry.EverPurchased = true;
    if (--entry.RemainingPurchases <= 0)
        entry.ResetTimeTicks = (Now() + TimeSpan::FromSeconds(std::max(0, band.ResetTimeSeconds))).Ticks();
}

Task<bool> FreeResourcesService::TryPurchase(std::string id, RVPlacement placement, CancellationToken ct,
                                             std::optional<Vector3> spawnOrigin, std::optional<RvRestoreInfo> restore) {
    if (id.empty()) {
        Log::Warning("[FreeResources] TryPurchase called with empty id.");
        co_return false;
    }
    FreeResourceEntry* entry = TryGetEntry(id);
    const FreeResourceConfigEntry* cfg = ConfigOf(id);
    if (!entry || !cfg) {
        Log::Error("[FreeResources] TryPurchase: no remote config entry for id '{}'.", id);
        co_return false;
    }
    if (!cfg->IsEnabled) {
        Log::Info("[FreeResources] '{}' is disabled in config – purchase rejected.", id);
        co_return false;
    }
    const FreeResourceParams* band = cfg->GetActiveParams(CurrentLevel());
    if (!band) {
        Log::Info("[FreeResources] '{}' has no active params for current level – purchase rejected.", id);
        co_return false;
    }
    const RewardShow show{spawnOrigin, CurrencySource::FreeResource, ct};

    if (entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimOffered) {
        // The tutorial claim arms the bonus for the first video, but just where
        // GetEffectiveRewardAmount would apply it.
        const bool bonus = cfg->IsShopEntry() && cfg->FirstRvMultiplier > 1;
        Log::Info("[FreeResources] '{}' tutorial FREE claim granted; first RV bonus pending = {}.", id,
                  bonus ? "True" : "False");
        // RemainingPurchases and the deadline stay untouched: this claim comes on top of the
        // band's. The callback refers to locals of this coroutine, so the grant has to be awaited
        // before returning.
        const Task<> granted = _grant.GrantAsync(ResolveRewards(*band, *cfg, RewardMode::TutorialFree), show, [&] {
            entry->TutorialFreeClaimState = FreeResourceEntry::TutorialClaimTaken;
            entry->FirstRvBonusPending = bonus;
            entry->EverPurchased = true;
            Save();
        });
        OnEntryChanged.Raise(id);
        co_await granted;
        co_return true;
    }

    // Refilled before the test, so that an expired cooldown does not refuse the claim, and before
    // the attempt type is chosen, which depends on the claims left.
    TryRefill(*entry);
    if (entry->RemainingPurchases <= 0) {
        Log::Info("[FreeResources] '{}' is on cooldown – purchase denied.", id);
        co_return false;
    }
    RewardMode mode = RewardMode::Regular;
    const bool video = NextAttemptType(*entry, *band) == FreeResourceAttemptType::RV;
    // A Skipit and the claim that it pays land in one write.
    SkipitWrite write(video && _ads.HasSkipits());
    if (video) {
        const Task<bool> shown = _ads.ShowRvAsync(placement, restore.value_or(RvRestoreInfo::FreeResource(id)));
        write.Started(shown);
        if (!co_await shown) {
            Log::Info("[FreeResources] '{}' RV not rewarded – purchase cancelled.", id);
            co_return false;
        }
        // The wait may have outlived the entry's place in the record, and the band.
        entry = TryGetEntry(id);
        band = GetActiveParams(id);
        if (!entry || !band) co_return false;
        // A free attempt never gets here, so it leaves the bonus pending for the first video.
        if (entry->FirstRvBonusPending) {
            mode = RewardMode::FirstRvBonus;
            Log::Info("[FreeResources] '{}' first RV bonus applied.", id);
        }
    }
    // The flag is cleared by the mode, so it goes just when the bonus was part of these rewards,
    // and in the same save that counts the claim.
    const Task<> granted = _grant.GrantAsync(ResolveRewards(*band, *cfg, mode), show, [&] {
        if (mode == RewardMode::FirstRvBonus) entry->FirstRvBonusPending = false;
        CountClaim(*entry, *band);
        Save();
    });
    write.Commit();
    OnEntryChanged.Raise(id);
    co_await granted;
    co_return true;
}

// May be repeated: an open offer answers true with no save or event, and a claim once taken is
// refused. The configuration is tested first because TryGetEntry logs an error for an unknown id.
bool FreeResourcesService::OfferTutorialFreeClaim(const std::string& id) {
    if (!ConfigOf(id)) return false;
    FreeResourceEntry* entry = TryGetEntry(id);
    if (!entry || entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimTaken) return false;
    if (entry->TutorialFreeClaimState == FreeResourceEntry::TutorialClaimOffered) return true;
    entry->TutorialFreeClaimState = FreeResourceEntry::TutorialClaimOffered;
    Save();
    OnEntryChanged.Raise(id);
    return true;
}

// Books the claim and returns the rewards, by the band of the present level, for the caller to
// pay; nothing is granted here.
RewardList FreeResourcesService::TakeRestoredRvPurchase(const std::string& id) {
    const FreeResourceConfigEntry* cfg = ConfigOf(id);
    const FreeResourceParams* band = GetActiveParams(id);
    FreeResourceEntry* entry = cfg && band ? TryGetEntry(id) : nullptr;
    if (!entry) return {};
    TryRefill(*entry);
    // Read before the flag is cleared, since the mode of the returned rewards depends on it. The
    // flags are saved apart from the count, because counting is skipped when no claim is left.
    const bool bonus = entry->FirstRvBonusPending;
    if (bonus || !entry->EverPurchased) {
        entry->FirstRvBonusPending = false;
        entry->EverPurchased = true;
        Save();
        OnEntryChanged.Raise(id);
    }
    // With no claim left nothing is counted, and the video still pays.
    if (entry->RemainingPurchases > 0) {
        CountClaim(*entry, *band);
        Save();
        OnEntryChanged.Raise(id);
    }
    return ResolveRewards(*band, *cfg, bonus ? RewardMode::FirstRvBonus : RewardMode::Regular);
}

void FreeResourcesService::ResetCooldown(const std::string& id) {
    // The developer panel offers the reset for every box, also for one that remote config gives no free claims.
    if (!HasConfig(id)) return;
    FreeResourceEntry* entry = TryGetEntry(id);
    if (!entry) return;
    entry->RemainingPurchases = std::max(1, GetMaxPurchases(id));
    entry->ResetTimeTicks = 0;
    Save();
    OnEntryChanged.Raise(id);
}

void FreeResourcesService::ResetTutorialFreeClaim(const std::string& id) {
    // Does not create a record where there is none. The three flags go back together:
    // OfferTutorialFreeClaim refuses a claim marked as taken, and a bonus left pending would still
    // raise the next video's reward.
    FreeResourceEntry* entry = FindSaved(id);
    if (!entry) return;
    entry->TutorialFreeClaimState = FreeResourceEntry::TutorialClaimNone;
    entry->FirstRvBonusPending = false;
    entry->EverPurchased = false;
    Save();
    OnEntryChanged.Raise(id);
}

} // namespace Vostrelin
