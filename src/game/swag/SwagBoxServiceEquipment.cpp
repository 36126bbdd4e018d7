/*
 * Keeps the saved list of equipped ids in step with the skin chosen in _skins. TryEquip and
 * Unequip edit the list, save it, pass a skin item's change on to _skins, respawn the visuals,
 * report to analytics and raise OnEquippedChanged. OnSkinChanged carries a change the other way,
 * from the chosen skin into the list. DropExtraEquips repairs a list that holds unknown ids or two
 * items for one character's slot.
 */
#include "engine/core/Random.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {
namespace {

constexpr char InventorySource[] = "inventory";

/// Of two items in one slot, the greater stays.
std::pair<SwagRarity, float> Worth(const SwagBoxItemConfig* item) {
    float total = 0;
    for (const LevelEffect& effect : item->effects)
        total += effect.value;
    return {item->rarity, total};
}

} // namespace

bool SwagBoxService::IsEquipped(std::string_view id) const {
    return Contains(EquippedIds(), id);
}

SkinCharacter SwagBoxService::SelectedCharacter() const {
    return _skins->SelectedCharacter();
}

// Ids that the catalogue no longer knows are skipped. The character need not be the selected one.
const SwagBoxItemConfig* SwagBoxService::WornBy(SkinCharacter character, EquipSlot slot) const {
    for (const std::string& id : EquippedIds())
        if (const Item* item = _config.GetById(id); item && item->Slot() == slot && item->Character() == character)
            return item;
    return nullptr;
}

// Counts filled slots, not ids, so a stale id in the list adds nothing.
int SwagBoxService::EquippedSlotCount() const {
    return static_cast<int>(
        std::ranges::count_if(EquipSlots::All, [this](EquipSlot slot) { return GetEquipped(slot); }));
}

// False as well for an item type that has no slot.
bool SwagBoxService::HasFreeSlot(SwagItemType itemType) const {
    const std::optional<EquipSlot> slot = EquipSlots::Of(itemType);
    return slot && !GetEquipped(*slot);
}

std::optional<std::string> SwagBoxService::WornSkinIdOf(SkinCharacter character) const {
    for (const std::string& id : EquippedIds())
        if (const Item* item = _config.GetById(id); item && item->IsSkinItem() && item->Character() == character)
            return item->skin->skinId;
    return std::nullopt;
}

bool SwagBoxService::IsBaseSkinItem(const Item& item) const {
    return item.IsSkinItem() && item.skin->skinId == _skins->GetDefaultSkin().skinId;
}

bool SwagBoxService::IsBaseSkin(std::string_view id) const {
    const Item* item = _config.GetById(id);
    return item && IsBaseSkinItem(*item);
}

// The base skin passes even if GetAllSkins doesn't list it.
bool SwagBoxService::SkinResolves(const Item& item) const {
    return IsBaseSkinItem(item) ||
           (item.IsSkinItem() && std::ranges::count(_skins->GetAllSkins(), item.skin->skinId, &SkinConfig::skinId) > 0);
}

const SwagBoxItemConfig* SwagBoxService::SkinItemFor(const SkinConfig& skin) const {
    for (const Item& item : _config.Items())
        if (item.IsSkinItem() && item.skin->skinId == skin.skinId) return &item;
    return nullptr;
}

// The base skin can't be taken off, but TryEquip may still swap it for another skin.
bool SwagBoxService::CanUnequip(std::string_view id) const {
    return !IsBaseSkin(id);
}

bool SwagBoxService::TryEquip(std::string_view id, bool autoEquip) {
    const Item* item = _config.GetById(id);
    if (!item || !IsOwned(id) || !FitsSelectedCharacter(*item)) return false;
    // Already worn counts as success, with no save, event or respawn.
    if (IsEquipped(id)) return true;
    if (!item->Slot()) return false;
    if (item->IsSkinItem() && !SkinResolves(*item)) {
        Log::Warning(
            "[SwagBoxService] Skin item '{}' points at skin '{}' unknown to the SkinsDatabase — cannot be worn.", id,
            item->skin->skinId);
        return false;
    }
    const Item* worn = GetEquipped(*item->Slot());
    // An automatic equip fills an empty slot; it neither replaces what is worn nor changes the
    // skin.
    if (autoEquip && (worn || item->IsSkinItem())) return false;
    if (worn) {
        std::erase(Data().equippedIds, worn->id);
        SendEquipChange(*worn, false, ReasonSwap);
    }

    // The list is changed and saved before the skin is selected, so a SyncSkinSlot set off by that
    // selection finds the new item already in it.
    Data().equippedIds.push_back(item->id);
    Save();
    PutOnSkin(*item);
    RespawnEquippedVisuals();
    SendEquipChange(*item, true, autoEquip ? ReasonBoxDrop : ReasonManual);
    OnEquippedChanged.Raise();
    return true;
}

bool SwagBoxService::Unequip(EquipSlot slot) {
    const Item* worn = GetEquipped(slot);
    return worn && Unequip(worn->id);
}

// The id is a copy, because std::erase shifts the list's strings and a reference to one of them
// would change midway. An id unknown to the catalogue is still removed and saved, but without a
// skin change or analytics.
bool SwagBoxService::Unequip(std::string id, const char* reason) {
    if (!CanUnequip(id) || std::erase(Data().equippedIds, id) == 0) return false;
    Save();
    const Item* item = _config.GetById(id);
    if (item) TakeOffSkin(*item);
    RespawnEquippedVisuals();
    if (item) SendEquipChange(*item, false, reason);
    OnEquippedChanged.Raise();
    return true;
}

void SwagBoxService::WearOnly(SkinCharacter character, const Ids& keep) {
    // Loops over a copy, since Unequip erases from the list.
    for (const std::string& id : Ids(EquippedIds())) {
        const Item* item = _config.GetById(id);
        if (item && item->Character() == character && !item->IsSkinItem() && !Contains(keep, id))
            Unequip(id, ReasonBundle);
    }
}

void SwagBoxService::PutOnSkin(const Item& item) {
    if (item.IsSkinItem()) _skins->Select(item.skin->skinId, InventorySource);
}

// Leaves _skins alone if another skin has been selected meanwhile; otherwise falls back to the
// default one.
void SwagBoxService::TakeOffSkin(const Item& item) {
    if (item.IsSkinItem() && item.skin->skinId == _skins->SelectedSkinId())
        _skins->Select(_skins->GetDefaultSkin().skinId, InventorySource);
}

// Ranks the items best first and keeps the first for each pair of character and slot. Unknown ids
// and slotless items don't enter the ranking and so drop out too: of five ids, one unknown and two
// sharing a slot, three are kept and two dropped.
void SwagBoxService::DropExtraEquips() {
    SwagItems ranked;
    for (const std::string& id : EquippedIds())
        if (const Item* item = _config.GetById(id); item && item->Slot()) ranked.push_back(item);
    Random::Shared().Shuffle(ranked); // Breaks ties.
    // The sort must be stable, or the shuffled order of equals would not be what decides.
    std::ranges::stable_sort(ranked, std::greater{}, Worth);

    Ids kept;
    std::set<std::pair<SkinCharacter, EquipSlot>> taken;
    for (const Item* item : ranked)
        if (taken.emplace(item->Character(), *item->Slot()).second) kept.push_back(item->id);

    const size_t dropped = EquippedIds().size() - kept.size();
    if (dropped == 0) return;
    Data().equippedIds = std::move(kept);
    Save();
    Log::Info("[SwagBoxService] Dropped {} equipped item(s) with no slot or a taken one.", dropped);
}

void SwagBoxService::OnSkinChanged(const SkinConfig& skin) {
    SyncSkinSlot(skin);
    // Another character wears other items from the same list, so listeners are told even when the
    // list did not change. The exchange stores the new character and yields the old one for the
    // comparison.
    if (std::exchange(_wornCharacter, SelectedCharacter()) != SelectedCharacter()) OnEquippedChanged.Raise();
}

// Leaves the skin slot empty when the selected skin has no item or its item isn't owned. It
// doesn't call Select, because the skin is already chosen.
void SwagBoxService::SyncSkinSlot(const SkinConfig& selected) {
    const Item* wanted = SkinItemFor(selected);
    if (wanted && !IsOwned(wanted->id)) wanted = nullptr;
    const Item* current = GetEquipped(EquipSlot::Skin);
    if (current == wanted) return;

    if (current) {
        std::erase(Data().equippedIds, current->id);
        SendEquipChange(*current, false, ReasonSkinSync);
    }
    if (wanted) {
        Data().equippedIds.push_back(wanted->id);
        SendEquipChange(*wanted, true, ReasonSkinSync);
    }
    Save();
    OnEquippedChanged.Raise();
}

void SwagBoxService::SendEquipChange(const Item& item, bool putIn, std::string_view reason) {
    namespace Property = AnalyticsConstants::Properties::Swag;
    AnalyticsParams params = ItemParams(item);
    params[Property::PutIn] = putIn;
    // Swaps, bundles and manual changes count as not automatic.
    params[Property::AutoEquip] = reason == ReasonBoxDrop || reason == ReasonSkinSync;
    params[Property::Reason] = reason;
    _analytics.TrySendEvent(AnalyticsConstants::Events::Swag::ItemEquipChange, std::move(params));
}

} // namespace Vostrelin
