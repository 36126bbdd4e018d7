#pragma once

#include "engine/core/DateTime.h"
#include "engine/platform/Preferences.h"
#include "game/saving/AbstractService.h"
#include "game/swag/SwagBoxRemoteConfig.h"
#include "game/swag/SwagBoxesConfig.h"

namespace Vostrelin {

class AnalyticsService;
class CurrencyService;
class SwagBoxService;
class TimeService;

struct DailyShopSlot {
    SwagRarity rarity = SwagRarity::Common;
    /// Empty when the slot found nothing to offer.
    std::optional<std::string> itemId;

    void Describe(Fields& f) {
        f("rarity", rarity);
        f("itemId", itemId);
    }
};

using SlotPtr = std::shared_ptr<DailyShopSlot>;

struct DailyShopData {
    /// The period for which the slots were rolled; -1 for never.
    int64_t day = -1;
    int64_t shownPeriod = -1;
    /// Shared, so that a card keeps the slot it shows even across a roll.
    std::vector<std::shared_ptr<DailyShopSlot>> slots;

    void Describe(Fields& f) {
        f("day", day);
        f("shownPeriod", shownPeriod);
        f("slots", slots);
    }
};

/// A few unowned swag items for rubies, one a slot, rolled afresh for everybody at the same instant of each period.
class DailyShopService final : public AbstractService<DailyShopData> {
public:
    DailyShopService(SwagBoxService& swag, const SwagBoxesConfig& catalogue, CurrencyService& currency,
                     TimeService& time, AnalyticsService& analytics);

    bool IsAvailable() const;
    DateTime Now() const;
    int64_t CurrentPeriod() const;
    TimeSpan TimeUntilRefresh() const;
    bool IsStale() const { return Data().day != CurrentPeriod(); }
    void SetSchedule(double periodHours, double offsetHours);

    /// Rolls when stale, and repairs slots whose item is gone or owned; the slots that have one.
    std::vector<SlotPtr> GetVisibleSlots(const std::vector<SwagDropSlot>& slotChances);
    void Roll(const std::vector<SwagDropSlot>& slotChances);
    const SwagBoxItemConfig* GetItem(const DailyShopSlot* slot) const;
    bool CanAfford(int price) const;
    /// The item, now the player's; null, with nothing spent, when it cannot be bought.
    const SwagBoxItemConfig* TryBuy(const SlotPtr& slot, int price, const std::vector<SwagDropSlot>& slotChances);
    void ReportShown(const std::vector<SlotPtr>& visible);
    void ForceRefresh();

private:
    std::optional<std::string> PickItem(SwagRarity rarity, const DailyShopSlot* slot);
    bool SharesModelWithEarlier(size_t index, const SwagBoxItemConfig& item) const;
    static bool SameModel(const SwagBoxItemConfig* a, const SwagBoxItemConfig* b);

    SwagBoxService& _swag;
    const SwagBoxesConfig& _catalogue;
    CurrencyService& _currency;
    TimeService& _time;
    AnalyticsService& _analytics;
    TimeSpan _period = TimeSpan::FromDays(1);
    TimeSpan _offset{0};
};

} // namespace Vostrelin
