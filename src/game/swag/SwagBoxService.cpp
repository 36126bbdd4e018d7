/*
 * Keeps the player's owned swag and decides when the feature is open. Grants and sales change the
 * id list in the saved data and raise events so that others can follow. Skins and props are
 * unlocked in services of their own, so `PostInitialize` catches up with them once and subscribes
 * to later unlocks. Changes of the open state go through `RevalidateUnlock`, which compares
 * against the last known state.
 */
#include "game/swag/SwagBoxService.h"

#include "engine/core/Format.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/CurrencyService.h"
#include "game/levels/LevelController.h"
#include "game/saving/ProgressRecords.h"
#include "game/swag/PropsService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

namespace Property = AnalyticsConstants::Properties::Swag;

void SwagBoxData::Describe(Fields& f) {
    f("ownedIds", ownedIds);
    f("equippedIds", equippedIds);
    f("hasNewItems", hasNewItems);
    f("boxesOpened", boxesOpened);
    // The count is held to its bounds only on reading; writing leaves it alone.
    if (f.IsReading()) boxesOpened = HeldToCountBounds("boxes opened", boxesOpened);
    f("unlockedByReward", unlockedByReward);
    f("propItemsGiven", propItemsGiven);
}

SwagBoxService::SwagBoxService(const SwagBoxesConfig& config, IRemoteConfigProvider& remoteConfig,
                               AnalyticsService& analytics, Lazy<LevelController> levels, Lazy<SkinsService> skins,
                               Lazy<PropsService> props, Lazy<CurrencyService> currency)
    : RemoteConfigService("SwagBoxes", RemoteConfigKeys::SwagBox, remoteConfig), _config(config), _analytics(analytics),
      _levels(levels), _skins(skins), _props(props), _currency(currency) {}

Task<> SwagBoxService::PostInitialize(CancellationToken) {
    _levels->OnLevelChanged.Subscribe(this, [this] { RevalidateUnlock(); });
    // Taken as the starting state, so that `RevalidateUnlock` raises its event only for changes
    // from here on.
    _wasUnlocked = IsUnlocked();
    _skins->OnSkinChanged.Subscribe(this, &SwagBoxService::OnSkinChanged);
    _skins->OnSkinUnlocked.Subscribe(this, [this] {
        OwnItemsOfUnlockedSkins();
        SyncSkinSlot(_skins->GetSelectedSkin());
    });
    _wornCharacter = SelectedCharacter();
    _props->OnPropUnlocked.Subscribe(this, [this] { HandOverPropItems(); });

    DropExtraEquips();
    // These calls cover skins and props unlocked before the subscriptions above, for which no
    // event will come.
    OwnItemsOfUnlockedSkins();
    HandOverPropItems();
    SyncSkinSlot(_skins->GetSelectedSkin());
    Log::Info("[SwagBoxService] {}",
              Format("Initialized. Unlocked={0} Enabled={1} UnlockLevel={2} Owned={3}", IsUnlocked(),
                     Configuration().Enabled, Configuration().UnlockLevel, OwnedIds().size()));
    return {};
}

// A reward unlock outranks both the switch and the level. Without one, `UnlockLevel` 1 keeps the
// feature closed at progress index 0 and opens it at 1.
bool SwagBoxService::IsUnlocked() const {
    const SwagBoxRemoteConfig& config = Configuration();
    return Data().unlockedByReward ||
           (config.Enabled && config.UnlockLevel >= 0 && _levels->ProgressLevelIndex() >= config.UnlockLevel);
}

// The flag is set and saved before `RevalidateUnlock`, which then finds the feature open and tells
// the listeners. When it is open already, nothing is written or sent.
void SwagBoxService::UnlockByReward(const std::string& source) {
    if (IsUnlocked()) return;
    Data().unlockedByReward = true;
    Save();
    Log::Info("[SwagBoxService] Unlocked by a reward box from '{}'.", source);
    _analytics.TrySendEvent("swag_unlocked_by_reward",
                            {{Property::Source, source}, {"level", _levels->CurrentLevelIndex()}});
    RevalidateUnlock();
}

// The exchange stores the new state and yields the old one, so the event fires only on a
// difference and already carries the new state.
void SwagBoxService::RevalidateUnlock() {
    if (std::exchange(_wasUnlocked, IsUnlocked()) != IsUnlocked()) OnUnlockStateChanged.Raise(_wasUnlocked);
}

int SwagBoxService::CopiesOf(std::string_view id) const {
    return static_cast<int>(std::ranges::count(OwnedIds(), id));
}

void SwagBoxService::MarkSeen() {
    if (std::exchange(Data().hasNewItems, false)) Save();
}

// Neither saves nor raises an event, so that callers can add many items and do both once.
bool SwagBoxService::Own(const Item& item) {
    if (IsOwned(item.id)) return false;
    Data().ownedIds.push_back(item.id);
    return true;
}

void SwagBoxService::UnlockSkinOf(const Item& item) {
    if (!item.IsSkinItem()) return;
    _skins->ForceUnlock(item.skin->skinId);
    SyncSkinSlot(_skins->GetSelectedSkin());
}

// An unknown id returns before `UnlockByReward`, so it cannot open the feature. The drop's `IsNew`
// then decides between paying rubies for a copy and the full path with skin, event and automatic
// equip.
SwagBoxDrop SwagBoxService::GrantItem(std::string_view id, const std::string& source) {
    const Item* item = _config.GetById(id);
    if (!item) return {};
    UnlockByReward(source);
    const SwagBoxDrop drop = Take(*item);
    if (!drop.IsNew) {
        // A copy pays what it sells for in the write of the grant that gave it; its popup only shows the rubies.
        _currency->Add(Currency::Rubies, GetSellRubies(item->rarity), false, CurrencySource::SwagDuplicate);
        return drop;
    }

    Save();
    UnlockSkinOf(*item);
    Log::Info("[SwagBoxService] Granted {} ({}) from '{}'.", id, EnumName(item->rarity), source);
    OnOwnedChanged.Raise();
    TryEquip(id, true);
    return drop;
}

// Nulls, empty ids and owned items are passed over. An item listed twice counts once, because
// `Own` finds the first: for A, A, null with A not owned the result is 1. The whole batch shares
// one save and one event.
int SwagBoxService::Grant(const SwagItems& items) {
    int granted = 0;
    for (const Item* item : items) {
        if (!item || item->id.empty() || !Own(*item)) continue;
        UnlockSkinOf(*item);
        ++granted;
    }
    if (granted > 0) {
        Save();
        OnOwnedChanged.Raise();
    }
    Log::Info("[SwagBoxService] GrantAllItems: +{}, owned total: {}", granted, OwnedIds().size());
    return granted;
}

bool SwagBoxService::GrantPurchased(const Item* item) {
    if (!item || item->id.empty() || IsOwned(item->id)) return false;
    // Set before `Grant`, whose save then writes the flag together with the item.
    Data().hasNewItems = true;
    Grant({item});
    TryEquip(item->id, true);
    return true;
}

// Two copies are needed so that one always stays with the player. Skin items cannot be sold at
// all.
bool SwagBoxService::CanSell(std::string_view id) const {
    const Item* item = _config.GetById(id);
    return item && !item->IsSkinItem() && CopiesOf(id) >= 2;
}

// The id is taken by value: a reference into `ownedIds` would no longer name the sold item after
// the erase. Only the first matching entry goes.
int SwagBoxService::Sell(std::string id) {
    if (!CanSell(id)) return 0;
    Data().ownedIds.erase(std::ranges::find(Data().ownedIds, id));
    Save();

    // `CanSell` has found this item already, so the lookup does not give null here.
    const Item& item = *_config.GetById(id);
    const int rubies = GetSellRubies(item.rarity);
    Log::Info("[SwagBoxService] Sold {} ({}) for {} rubies.", id, EnumName(item.rarity), rubies);
    AnalyticsParams params = ItemParams(item);
    params[Property::Rubies] = static_cast<int64_t>(rubies);
    _analytics.TrySendEvent(AnalyticsConstants::Events::Swag::ItemSold, std::move(params));
    OnOwnedChanged.Raise();
    return rubies;
}

// `Own` stands last in the condition because it changes the list; it must run only for a skin item
// whose skin resolves and is unlocked.
void SwagBoxService::OwnItemsOfUnlockedSkins() {
    int owned = 0;
    for (const Item& item : _config.Items())
        if (item.IsSkinItem() && SkinResolves(item) && _skins->IsUnlocked(item.skin->skinId) && Own(item)) ++owned;
    if (owned == 0) return;
    Save();
    Log::Info("[SwagBoxService] Owned {} skin item(s) for unlocked skins.", owned);
    OnOwnedChanged.Raise();
}

// Each item is handed over once. `propItemsGiven` remembers that apart from ownership, so an item
// that was later taken back is not given again on the next call.
void SwagBoxService::HandOverPropItems() {
    for (const Item& item : _config.Items()) {
        const PropConfig* prop = _props->GetPropConfig(item.prop);
        if (!prop || !_props->IsUnlocked(prop->Prop) || Contains(Data().propItemsGiven, item.id)) continue;

        UnlockByReward("prop:" + item.prop);
        Data().propItemsGiven.push_back(item.id);
        Take(item);
        // The slot is tested first because an item may have none. A slot in use is left as it is,
        // and the item is then only owned.
        const bool worn = item.Slot() && !WornBy(item.Character(), *item.Slot());
        if (worn) Data().equippedIds.push_back(item.id);
        // Comes after the mark and the equip, so that one write holds both.
        Save();
        Log::Info("[SwagBoxService] {}",
                  Format("Gave {0} for the owned prop '{1}' (worn: {2}).", item.id, item.prop, worn));
        OnOwnedChanged.Raise();
        // Ownership changed in either case, but models, analytics and the equip event matter only
        // for an item put on.
        if (!worn) continue;

        RespawnEquippedVisuals();
        SendEquipChange(item, true, ReasonPropItem);
        OnEquippedChanged.Raise();
    }
}

AnalyticsParams SwagBoxService::ItemParams(const Item& item) {
    return {{Property::ItemName, item.id}, {Property::ItemRarity, item.rarity}, {Property::ItemType, item.itemType}};
}

int SwagBoxService::GrantAllItems() {
    return Grant(_config.ItemsWhere([](const Item&) { return true; }));
}

void SwagBoxService::ResetAllItems() {
    // Walks a copy, since the loop erases from the real list. Each round removes one entry, so an
    // id that stands twice takes two rounds.
    for (const std::string& id : Ids(OwnedIds())) {
        if (IsBaseSkin(id)) continue;
        const Item* item = _config.GetById(id);
        if (IsEquipped(id)) Unequip(id, ReasonDev);
        // The entry is looked up afresh after `Unequip`, and nothing is erased if it is gone by
        // then.
        if (const auto copy = std::ranges::find(Data().ownedIds, id); copy != Data().ownedIds.end())
            Data().ownedIds.erase(copy);
        if (item && item->IsSkinItem()) _skins->Lock(item->skin->skinId);
    }
    Save();
    RespawnEquippedVisuals();
    OnOwnedChanged.Raise();
    Log::Info("[SwagBoxService] ResetAllItems: owned now {}, equipped {}.", OwnedIds().size(), EquippedIds().size());
}

} // namespace Vostrelin
