/*
 * Runs a rotating shop whose slots are kept in saved data and sold for rubies. GetVisibleSlots is
 * the entry point: it rolls a new set when the old one is stale, repairs slots whose item can no
 * longer be offered and returns those that have one. TryBuy sells a slot and refills it at once.
 * Rolling, repairing and refilling all use PickItem, which keeps a model already offered in
 * another slot out of the draw. The period number that dates a roll depends on SetSchedule.
 */
#include "game/shop/daily/DailyShopService.h"

#include "engine/core/Random.h"
#include "game/analytics/AnalyticsService.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {

namespace {

std::string RarityNames(const std::vector<SlotPtr>& slots) {
    std::vector<std::string> names;
    for (const SlotPtr& slot : slots)
        names.emplace_back(EnumName(slot->rarity));
    return fmt::format("{}", fmt::join(names, ","));
}

/// Recolours of one model share it: "swag/cap" and "swag/cap band=#f00".
std::string_view ModelKey(const SwagBoxItemConfig& item) {
    const std::string& path = item.pigPrefab.Path();
    // Without a prefab path the item's own id is the key. The returned view points into the item,
    // so it must not outlive it.
    if (path.empty()) return item.id;
    return std::string_view(path).substr(0, path.find(' '));
}

} // namespace

DailyShopService::DailyShopService(SwagBoxService& swag, const SwagBoxesConfig& catalogue, CurrencyService& currency,
                                   TimeService& time, AnalyticsService& analytics)
    : AbstractService("DailyShop"), _swag(swag), _catalogue(catalogue), _currency(currency), _time(time),
      _analytics(analytics) {}

bool DailyShopService::IsAvailable() const {
    return _swag.IsUnlocked();
}

DateTime DailyShopService::Now() const {
    return _time.GetCurrentTimeUtc();
}

int64_t DailyShopService::CurrentPeriod() const {
    // Periods are numbered from the offset. With 24 hours and an offset of 5, 04:00 on day N gives
    // (24N + 4 - 5) / 24 = N - 1, and 05:00 gives N.
    return (Now().Ticks() - _offset.Ticks()) / _period.Ticks();
}

TimeSpan DailyShopService::TimeUntilRefresh() const {
    // Start of the next period minus now. In the same schedule, 04:00 on day N leaves 5 + 24N -
    // (24N + 4) = 1 hour; exactly on a boundary a full period is left.
    return TimeSpan(_offset.Ticks() + _period.Ticks() * (CurrentPeriod() + 1) - Now().Ticks());
}

void DailyShopService::SetSchedule(double periodHours, double offsetHours) {
    // A zero or negative length would break the division in CurrentPeriod, so it becomes one day.
    _period = periodHours > 0 ? TimeSpan::FromHours(periodHours) : TimeSpan::FromDays(1);
    // Needs the new _period, so it comes second. An offset of 30 hours in a 24-hour period becomes
    // 6; a negative one keeps its sign.
    _offset = TimeSpan(TimeSpan::FromHours(offsetHours).Ticks() % _period.Ticks());
}

const SwagBoxItemConfig* DailyShopService::GetItem(const DailyShopSlot* slot) const {
    return slot && slot->itemId && !slot->itemId->empty() ? _catalogue.GetById(*slot->itemId) : nullptr;
}

bool DailyShopService::SameModel(const SwagBoxItemConfig* a, const SwagBoxItemConfig* b) {
    // A missing item matches nothing, so empty slots never block a pick.
    if (!a || !b) return false;
    return a == b || ModelKey(*a) == ModelKey(*b);
}

// Looks only at lower indexes, so when two slots share a model the first keeps its item and the
// later one is picked again.
bool DailyShopService::SharesModelWithEarlier(size_t index, const SwagBoxItemConfig& item) const {
    for (size_t i = 0; i < index && i < Data().slots.size(); ++i)
        if (SameModel(GetItem(Data().slots[i].get()), &item)) return true;
    return false;
}

std::optional<std::string> DailyShopService::PickItem(SwagRarity rarity, const DailyShopSlot* slot) {
    SwagItems pool = _swag.GetUnownedDroppable(rarity);
    // Removes whatever shares a model with another slot: if one holds "swag/cap", "swag/cap
    // band=#f00" goes too. The slot being filled is left out of the comparison, so its present
    // item does not count against it.
    std::erase_if(pool, [&](const SwagBoxItemConfig* candidate) {
        return std::ranges::any_of(Data().slots, [&](const SlotPtr& other) {
            return other.get() != slot && SameModel(GetItem(other.get()), candidate);
        });
    });
    // Nothing left in this rarity: the slot keeps its rarity but has no item.
    if (pool.empty()) return std::nullopt;
    return pool[static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())))]->id;
}

void DailyShopService::Roll(const std::vector<SwagDropSlot>& slotChances) {
    Data().day = CurrentPeriod();
    Data().slots.clear();
    Data().slots.reserve(slotChances.size());
    for (const SwagDropSlot& chances : slotChances) {
        // Added to the list before its item is picked, so each later pick sees the slots already
        // filled.
        const SlotPtr slot = Data().slots.emplace_back(std::make_shared<DailyShopSlot>());
        slot->rarity = SwagBoxService::RollRarity(chances);
        slot->itemId = PickItem(slot->rarity, slot.get());
    }
    Save();
    std::vector<std::string> described;
    for (const SlotPtr& slot : Data().slots)
        described.push_back(fmt::format("{}:{}", EnumName(slot->rarity), slot->itemId.value_or("")));
    Log::Info("[DailyShopService] Rolled period {}: {}", Data().day, fmt::join(described, ", "));
}

std::vector<SlotPtr> DailyShopService::GetVisibleSlots(const std::vector<SwagDropSlot>& slotChances) {
    if (IsStale()) Roll(slotChances);
    bool changed = false;
    for (size_t i = 0; i < Data().slots.size(); ++i) {
        DailyShopSlot& slot = *Data().slots[i];
        const SwagBoxItemConfig* item = GetItem(&slot);
        // A slot is kept while its item exists, is not owned and does not repeat an earlier slot's
        // model. Otherwise it gets a new item of the same rarity.
        if (item && !_swag.IsOwned(item->id) && !SharesModelWithEarlier(i, *item)) continue;
        std::optional<std::string> picked = PickItem(slot.rarity, &slot);
        // A slot that was empty and stays empty is no change, so repeated calls do not save each
        // time.
        if (picked != slot.itemId) {
            slot.itemId = std::move(picked);
            changed = true;
        }
    }
    if (changed) Save();
    std::vector<SlotPtr> visible;
    // Slots without an item are hidden, not removed, so the others keep their index and a later
    // call can fill them.
    for (const SlotPtr& slot : Data().slots)
        if (GetItem(slot.get())) visible.push_back(slot);
    return visible;
}

bool DailyShopService::CanAfford(int price) const {
    return _currency.GetBalance(Currency::Rubies) >= price;
}

const SwagBoxItemConfig* DailyShopService::TryBuy(const SlotPtr& slot, int price,
                                                  const std::vector<SwagDropSlot>& slotChances) {
    const SwagBoxItemConfig* item = GetItem(slot.get());
    if (!item || _swag.IsOwned(item->id)) return nullptr;
    // The index pairs the slot with its chances. It is -1 when the caller holds a slot from an
    // earlier roll, which can still be bought but keeps its rarity.
    const auto found = std::ranges::find(Data().slots, slot);
    const int index = found == Data().slots.end() ? -1 : static_cast<int>(found - Data().slots.begin());
    {
        // The rubies, the item and the slot's new roll are saved together.
        Preferences::Batch batch;
        // Spending comes first, so a refusal leaves the slot and its item as they were.
        if (!_currency.TrySpend(Currency::Rubies, price, CurrencySource::DailyShop)) return nullptr;
        if (index >= 0 && index < static_cast<int>(slotChances.size()))
            slot->rarity = SwagBoxService::RollRarity(slotChances[static_cast<size_t>(index)]);
        // Emptied before the grant, so code that runs during it does not find the sold item still
        // on offer.
        slot->itemId.reset();
        Save();
        _swag.GrantPurchased(item);
        // Picked after the grant, so the item just bought is no longer among the unowned ones. If
        // a GetVisibleSlots call during the grant has already filled the slot, that pick stays.
        if (!slot->itemId) {
            slot->itemId = PickItem(slot->rarity, slot.get());
            Save();
        }
        batch.Commit();
    }
    using namespace AnalyticsConstants::Properties::Swag;
    // Slots are reported from 1, so 0 means the slot was not in the current list.
    _analytics.TrySendEvent(AnalyticsConstants::Events::Swag::DailyShopPurchase, {{ItemName, item->id},
                                                                                  {ItemRarity, EnumName(item->rarity)},
                                                                                  {ItemType, EnumName(item->itemType)},
                                                                                  {Rubies, int64_t{price}},
                                                                                  {Slot, int64_t{index + 1}}});
    Log::Info("[DailyShopService] Bought {} ({}) for {} rubies, slot rerolled to {} ({}).", item->id,
              EnumName(item->rarity), price, slot->itemId.value_or(""), EnumName(slot->rarity));
    return item;
}

void DailyShopService::ReportShown(const std::vector<SlotPtr>& visible) {
    // Sends one report for each rolled period. An empty shop does not use it up, so a later call
    // with visible slots still reports.
    if (visible.empty() || Data().shownPeriod == Data().day) return;
    Data().shownPeriod = Data().day;
    Save();
    std::vector<std::string> ids;
    for (const SlotPtr& slot : visible)
        ids.push_back(slot->itemId.value_or(""));
    using namespace AnalyticsConstants::Properties::Swag;
    _analytics.TrySendEvent(AnalyticsConstants::Events::Swag::DailyShopShown,
                            {{Items, fmt::format("{}", fmt::join(ids, ","))},
                             {Rarities, RarityNames(visible)},
                             {Count, static_cast<int64_t>(visible.size())}});
}

void DailyShopService::ForceRefresh() {
    // No present-day period has the number -1, so the saved slots no longer match the current one.
    // ReportShown stays silent until a roll sets the day again, then reports anew.
    Data().day = -1;
    Data().shownPeriod = -1;
    Save();
}

} // namespace Vostrelin
