/*
 * Decides which items a box gives and hands them out. OpenBox picks a Sigma box's own reward
 * first, then rolls one item for each drop slot: RollRarity chooses a rarity by weight and Roll an
 * item of it that this box hasn't given yet. Each pick is owned at once through Take, so later
 * rolls see it. Duplicates are then paid in rubies, the drops announced and new items put on where
 * a slot is free. The seeded overload and OpenCityBox wrap the same path.
 */
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/CurrencySource.h"
#include "game/levels/LevelController.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinConfig.h"

namespace Vostrelin {
namespace {

namespace Property = AnalyticsConstants::Properties::Swag;

/// One of those for which `uncollected` holds; when there is none, one of all.
template <class T, class Predicate>
T PickUncollectedFirst(const std::vector<T>& pool, Predicate uncollected) {
    std::vector<T> candidates;
    std::ranges::copy_if(pool, std::back_inserter(candidates), uncollected);
    if (candidates.empty()) candidates = pool;
    return candidates[Random::Index(candidates.size())];
}

} // namespace

bool SwagBoxService::IsSigmaModifier(const Item& item) const {
    return Contains(_config.SigmaModifiers(), &item);
}

// Tells whether boxes may give this skin at all, owned or not: league skins, skins with an unlock
// level above zero, the base skin and skins that don't resolve are out. IsBoxSkin adds the
// ownership test.
bool SwagBoxService::IsBoxSkinKind(const Item& item) const {
    return item.IsSkinItem() && !item.leagueExclusive && item.skin->UnlockTamagochiLevel() <= 0 &&
           !IsBaseSkinItem(item) && SkinResolves(item);
}

bool SwagBoxService::IsBoxSkin(const Item& item) const {
    return IsBoxSkinKind(item) && !IsOwned(item.id);
}

bool SwagBoxService::IsDroppable(const Item& item) const {
    if (item.leagueExclusive || !item.Slot() || IsSigmaModifier(item)) return false;
    // Anything else may drop again, as a duplicate; a skin drops once.
    return item.itemType != SwagItemType::Skin || IsBoxSkin(item);
}

void SwagBoxService::FillWholePool(SwagItems& pool) const {
    pool.clear();
    for (const Item& item : _config.Items())
        pool.push_back(&item);
}

// Removes whatever IsDroppable rejects, not just items without a slot: league items, Sigma
// modifiers and owned skins go too.
void SwagBoxService::DropSlotless(SwagItems& pool) const {
    std::erase_if(pool, [this](const Item* item) { return !item || !IsDroppable(*item); });
}

// A taken item that isn't in the pool, such as a Sigma modifier, is passed over.
void SwagBoxService::DropTaken(SwagItems& pool, const std::vector<SwagBoxDrop>& taken) {
    for (const SwagBoxDrop& drop : taken)
        if (const auto found = std::ranges::find(pool, drop.Item); found != pool.end()) pool.erase(found);
}

bool SwagBoxService::HasDroppableItems() const {
    return std::ranges::any_of(_config.Items(), [this](const Item& item) { return IsDroppable(item); });
}

SwagItems SwagBoxService::BoxSkins(SwagRarity rarity) const {
    return _config.ItemsWhere(
        [&](const Item& item) { return item.rarity == rarity && IsBoxSkinKind(item) && !IsSigmaModifier(item); });
}

SwagItems SwagBoxService::GetUnownedDroppable(SwagRarity rarity) const {
    return _config.ItemsWhere([&](const Item& item) {
        // IsDroppable rejects Sigma modifiers, so their rarity needs its own test or its list
        // would lack them.
        const bool offered = rarity == SwagRarity::Modifier ? IsSigmaModifier(item) : IsDroppable(item);
        return item.rarity == rarity && offered && !IsOwned(item.id);
    });
}

// Subtracts the weights in turn from a random draw until it falls below zero. With Common 70, Rare
// 25 and Legendary 5, a draw of 80 leaves 10 after Common and -15 after Rare, so Rare it is.
// Should the draw equal the total, the last rarity with a positive weight stands. With no weight
// at all the result is Common.
SwagRarity SwagBoxService::RollRarity(const SwagDropSlot& chances) {
    SwagRarity rolled = SwagRarity::Common;
    const float total = SwagBoxRemoteConfig::TotalWeight(chances);
    if (total <= 0) return rolled;

    float left = Random::Range(0.0f, total);
    for (const auto& [rarity, weight] : chances) {
        if (weight <= 0) continue;
        rolled = rarity;
        if ((left -= weight) < 0) break;
    }
    return rolled;
}

const SwagBoxItemConfig* SwagBoxService::Roll(const SwagDropSlot& chances,
                                              const std::vector<SwagBoxDrop>& taken) const {
    if (_config.Items().empty()) return nullptr;
    const SwagRarity rarity = RollRarity(chances);
    // The buffer is a member shared by all rolls, so its contents last just until the next one.
    _rollBuffer.clear();
    for (const Item& item : _config.Items())
        if (item.rarity == rarity) _rollBuffer.push_back(&item);
    DropSlotless(_rollBuffer);
    DropTaken(_rollBuffer, taken);
    // With nothing left of the rolled rarity, any droppable item not yet taken will do, so the
    // item's rarity can differ from the roll. Null means that even this pool is empty, and the
    // slot gives nothing.
    if (_rollBuffer.empty()) {
        FillWholePool(_rollBuffer);
        DropSlotless(_rollBuffer);
        DropTaken(_rollBuffer, taken);
    }
    return _rollBuffer.empty() ? nullptr : _rollBuffer[Random::Index(_rollBuffer.size())];
}

// Gives either one whole set or one modifier, and nothing if the catalogue has neither. Without
// modifiers a set is certain, and without sets a modifier is.
std::vector<std::pair<const SwagBoxItemConfig*, const SwagSetConfig*>> SwagBoxService::PickSigmaReward() const {
    const auto unowned = [this](const Item* item) { return !IsOwned(item->id); };
    const SwagItems& modifiers = _config.SigmaModifiers();
    std::vector<const SwagSetConfig*> sets;
    for (const SwagSetConfig& set : _config.SigmaSets())
        if (!set.items.empty()) sets.push_back(&set);

    std::vector<std::pair<const Item*, const SwagSetConfig*>> reward;
    // With both on offer and a SigmaSetChance of 0.3, a draw of 0.2 gives a set and 0.5 a
    // modifier.
    if (!sets.empty() && (modifiers.empty() || Random::Value() < Configuration().SigmaSetChance)) {
        // One unowned item makes a set uncollected. The set is still given whole, so its owned
        // items come as duplicates.
        const SwagSetConfig* set = PickUncollectedFirst(
            sets, [&](const auto* candidate) { return std::ranges::any_of(candidate->items, unowned); });
        for (const Item* item : set->items)
            reward.emplace_back(item, set);
    } else if (!modifiers.empty()) {
        reward.emplace_back(PickUncollectedFirst(modifiers, unowned), nullptr);
    }
    return reward;
}

SwagBoxDrop SwagBoxService::Take(const Item& item, const SwagSetConfig* set) {
    const bool isNew = Own(item);
    // Or-ing keeps the flag set when a duplicate follows a new item.
    Data().hasNewItems |= isNew;
    return {&item, isNew, set};
}

SwagBoxRollResult SwagBoxService::OpenBox(SwagBoxType boxType, const SwagBoxOrigin& origin) {
    if (!IsUnlocked()) return {};
    Preferences::Batch batch; // the items and what their copies sell for, or neither

    // A Sigma box's own reward is decided first, so that no slot repeats it, and is shown last.
    std::vector<SwagBoxDrop> drops;
    if (boxType == SwagBoxType::Sigma)
        for (const auto& [item, set] : PickSigmaReward())
            drops.push_back(Take(*item, set));
    const auto sigmaCount = std::ssize(drops);
    for (const SwagDropSlot& slot : Configuration().GetDropSlots(boxType))
        if (const Item* item = Roll(slot, drops)) drops.push_back(Take(*item));
    // Moves the Sigma reward behind the slot items: S1, S2, A, B becomes A, B, S1, S2. For other
    // boxes the count is 0 and nothing moves.
    std::ranges::rotate(drops, drops.begin() + sigmaCount);

    if (drops.empty()) {
        Log::Warning("[SwagBoxService] OpenBox failed: no swag items configured for the {} box.", EnumName(boxType));
        return {};
    }
    // Counted before the drops are announced, because AnnounceDrop sends this number; all drops of
    // one box share it.
    ++Data().boxesOpened;
    Save();
    int rubies = 0;
    for (const SwagBoxDrop& drop : drops)
        if (!drop.IsNew) rubies += GetSellRubies(drop.Item->rarity);
    if (rubies > 0) _currency->Add(Currency::Rubies, rubies, false, CurrencySource::SwagDuplicate);
    for (const SwagBoxDrop& drop : drops)
        AnnounceDrop(drop, boxType, origin);
    if (std::ranges::any_of(drops, &SwagBoxDrop::IsNew)) OnOwnedChanged.Raise();
    // Runs in the order shown, so of two new items for the same free slot the earlier is worn and
    // the later refused.
    for (const SwagBoxDrop& drop : drops)
        if (drop.IsNew) TryEquip(drop.Item->id, true);
    batch.Commit();
    return {boxType, std::move(drops)};
}

// Swaps the shared generator for a seeded one while the box opens. The guard puts the running one
// back on every way out, so later draws go on where they had stopped. The drops also depend on
// what is owned, so the seed alone doesn't fix them.
SwagBoxRollResult SwagBoxService::OpenBox(SwagBoxType boxType, const SwagBoxOrigin& origin, int64_t seed) {
    RandomGenerator running = std::exchange(Random::Shared(), RandomGenerator(seed));
    const ScopeExit resume([&running] { Random::Shared() = running; });
    return OpenBox(boxType, origin);
}

SwagBoxRollResult SwagBoxService::OpenCityBox() {
    if (!_levels->CityBoxOwed()) return {};
    Preferences::Batch batch; // the items and the settled debt, or neither
    SwagBoxRollResult rolled;
    // The seed is read before the debt is settled. If no box can be opened now, the debt is
    // settled all the same and the result is empty.
    if (CanOpenBox()) rolled = OpenBox(SwagBoxType::Swag, {CurrencySource::LevelReward}, _levels->CityBoxSeed());
    _levels->SettleCityBox();
    batch.Commit();
    return rolled;
}

// Called for duplicates too, which reach listeners with IsNew false.
void SwagBoxService::AnnounceDrop(const SwagBoxDrop& drop, SwagBoxType boxType, const SwagBoxOrigin& origin) {
    const Item& item = *drop.Item;
    UnlockSkinOf(item);
    Log::Info("[SwagBoxService] {}", Format("Opened {0} box: {1} ({2}), isNew={3}", EnumName(boxType), item.id,
                                            EnumName(item.rarity), drop.IsNew));
    AnalyticsParams params = ItemReceivedParams(item.id, EnumName(item.rarity), drop.IsNew, EnumName(boxType), origin);
    params[Property::ItemType] = item.itemType;
    params[Property::BoxIndex] = static_cast<int64_t>(Data().boxesOpened);
    _analytics.TrySendEvent(AnalyticsConstants::Events::Swag::BoxItemReceived, std::move(params));
    OnBoxOpened.Raise(item, drop.IsNew);
}

AnalyticsParams SwagBoxService::ItemReceivedParams(const std::string& itemName, const std::string& itemRarity,
                                                   bool isNew, const std::string& boxType,
                                                   const SwagBoxOrigin& origin) {
    return {{Property::BoxType, boxType},      {Property::IsNew, isNew},
            {Property::ItemName, itemName},    {Property::ItemRarity, itemRarity},
            {Property::Source, origin.Source}, {Property::Campaign, origin.Campaign},
            {Property::Kind, origin.Kind}};
}

} // namespace Vostrelin
