#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/config/RemoteConfigService.h"
#include "game/swag/SwagBoxRemoteConfig.h"
#include "game/swag/SwagBoxesConfig.h"

namespace Vostrelin {
class AnalyticsService;
class CurrencyService;
class LevelController;
class PigController;
class PropsService;
class SkinReferences;
class SkinsService;
struct PigFlightRuntimeConfig;

struct SwagBoxData {
    using Ids = std::vector<std::string>;

    /// An id that stands twice is a spare copy.
    Ids ownedIds;
    /// The pig's and the goat's, at most one for each wearer and slot.
    Ids equippedIds;
    bool hasNewItems = false;
    int boxesOpened = 0;
    bool unlockedByReward = false;
    Ids propItemsGiven;

    void Describe(Fields& f);
};

struct SwagBoxDrop {
    const SwagBoxItemConfig* Item = nullptr;
    bool IsNew = false;
    /// The set that it came with, if any.
    const SwagSetConfig* Set = nullptr;
};

struct SwagBoxRollResult {
    SwagBoxType BoxType = SwagBoxType::Swag;
    std::vector<SwagBoxDrop> Drops;

    bool Success() const { return !Drops.empty(); }
};

/// The player's swag: what is owned and worn, the boxes that it comes from, and what it does for the pig.
/// Questions about a slot look only at the items of the selected character.
class SwagBoxService : public RemoteConfigService<SwagBoxRemoteConfig, SwagBoxData> {
public:
    using Item = SwagBoxItemConfig;
    using Ids = SwagBoxData::Ids;

    SwagBoxService(const SwagBoxesConfig& config, IRemoteConfigProvider& remoteConfig, AnalyticsService& analytics,
                   Lazy<LevelController> levels, Lazy<SkinsService> skins, Lazy<PropsService> props,
                   Lazy<CurrencyService> currency);

    Task<> PostInitialize(CancellationToken ct) override;
    const SwagBoxesConfig& Catalogue() const { return _config; }

    // Ownership: SwagBoxService.cpp

    bool IsUnlocked() const;
    void UnlockByReward(const std::string& source);
    void RevalidateUnlock();

    const Ids& OwnedIds() const { return Data().ownedIds; }
    bool IsOwned(std::string_view id) const { return CopiesOf(id) > 0; }
    int CopiesOf(std::string_view id) const;
    void MarkSeen();
    /// Only while the feature is open.
    bool HasNewItems() const { return IsUnlocked() && Data().hasNewItems; }

    /// Unlocks the feature too. The drop has no item when the id is unknown.
    SwagBoxDrop GrantItem(std::string_view id, const std::string& source);
    /// Returns how many were new.
    int Grant(const SwagItems& items);
    /// An item bought in the daily shop, whose price is already taken: new, and worn when its slot is free.
    bool GrantPurchased(const Item* item);

    int GetSellRubies(SwagRarity rarity) const { return Configuration().GetSellRubies(rarity); }
    bool CanSell(std::string_view id) const;
    /// Sells one spare copy, and returns the rubies, which the caller pays.
    int Sell(std::string id);

    // Equipment: SwagBoxServiceEquipment.cpp

    const Ids& EquippedIds() const { return Data().equippedIds; }
    bool IsEquipped(std::string_view id) const;
    SkinCharacter SelectedCharacter() const;
    bool FitsSelectedCharacter(const Item& item) const { return item.Character() == SelectedCharacter(); }
    /// Null when the slot is free.
    const Item* GetEquipped(EquipSlot slot) const { return WornBy(SelectedCharacter(), slot); }
    int EquippedSlotCount() const;
    bool HasFreeSlot(SwagItemType itemType) const;
    std::optional<std::string> WornSkinIdOf(SkinCharacter character) const;

    bool IsBaseSkinItem(const Item& item) const;
    bool IsBaseSkin(std::string_view id) const;
    bool SkinResolves(const Item& item) const;
    const Item* SkinItemFor(const SkinConfig& skin) const;
    bool CanUnequip(std::string_view id) const;

    /// An automatic equip replaces nothing, and never changes the skin.
    bool TryEquip(std::string_view id, bool autoEquip = false);
    bool Unequip(EquipSlot slot);
    bool Unequip(std::string id, const char* reason = ReasonManual);
    /// Takes off all of that character's items but its skin and those in `keep`.
    void WearOnly(SkinCharacter character, const Ids& keep);
    /// A skin item selects its skin; taken off, the default skin comes back if its skin was the selected one.
    void PutOnSkin(const Item& item);
    void TakeOffSkin(const Item& item);

    // Boxes: SwagBoxServiceRolls.cpp

    /// All is owned, worn and saved when this returns, in one write with the rubies that the copies of owned items sell
    /// for; the result only says what happened, and the popup only shows it.
    SwagBoxRollResult OpenBox(SwagBoxType boxType = SwagBoxType::Swag, const SwagBoxOrigin& origin = {});
    /// As `OpenBox`, rolled from a seed saved with what owes the box: a kill before its write cannot change the prize.
    SwagBoxRollResult OpenBox(SwagBoxType boxType, const SwagBoxOrigin& origin, int64_t seed);
    bool CanOpenBox() const { return IsUnlocked() && HasDroppableItems(); }
    /// Opens the box that a completed city owes, in the write that settles the debt. Empty when none is owed or none
    /// can be opened; the debt is settled all the same.
    SwagBoxRollResult OpenCityBox();
    bool CanGrantRewardBox() const { return HasDroppableItems(); }
    bool HasDroppableItems() const;

    static SwagRarity RollRarity(const SwagDropSlot& chances);
    bool IsSigmaModifier(const Item& item) const;
    /// The skins that boxes give, owned or not.
    SwagItems BoxSkins(SwagRarity rarity) const;
    SwagItems GetUnownedDroppable(SwagRarity rarity) const;
    static AnalyticsParams ItemReceivedParams(const std::string& itemName, const std::string& itemRarity, bool isNew,
                                              const std::string& boxType, const SwagBoxOrigin& origin);

    // Bonuses and models: SwagBoxServiceDressing.cpp

    void ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const;
    /// The share of an effect's value that counts in flight.
    static float FlightValue(const Item& item, const LevelEffect& effect);

    /// These two keep the rig dressed as the equipment changes.
    void ApplyToPig(PigController& pig);
    void ApplyToTamagochi(SkinReferences& rig);
    /// Dresses a rig once, in what the player wears.
    void DressPreview(SkinReferences& rig, SkinCharacter character) const;
    /// Dresses a rig once, in any items.
    void DressLook(SkinReferences& rig, SkinCharacter character, const Ids& ids) const;

    // For developers
    /// Grants every catalogue item not yet owned, and answers how many.
    int GrantAllItems();
    /// Takes back every item but the base skin's, takes off what was worn and locks the skins of the items taken.
    void ResetAllItems();

    Event<> OnEquippedChanged;
    Event<> OnOwnedChanged;
    /// For each item of a box, and whether it is new.
    Event<const Item&, bool> OnBoxOpened;
    Event<bool> OnUnlockStateChanged;

private:
    static constexpr char ReasonManual[] = "manual";
    static constexpr char ReasonSwap[] = "swap";
    static constexpr char ReasonBoxDrop[] = "box_drop";
    static constexpr char ReasonSkinSync[] = "skin_sync";
    static constexpr char ReasonPropItem[] = "prop_item";
    static constexpr char ReasonBundle[] = "bundle";
    static constexpr char ReasonDev[] = "dev";

    struct DressedView {
        Ref<SkinReferences> rig;
        std::vector<Ref<Node>> visuals;
    };

    /// False when it was owned already.
    bool Own(const Item& item);
    void UnlockSkinOf(const Item& item);
    void OwnItemsOfUnlockedSkins();
    void HandOverPropItems();
    static AnalyticsParams ItemParams(const Item& item);

    const Item* WornBy(SkinCharacter character, EquipSlot slot) const;
    void DropExtraEquips();
    void OnSkinChanged(const SkinConfig& skin);
    void SyncSkinSlot(const SkinConfig& selected);
    void SendEquipChange(const Item& item, bool putIn, std::string_view reason);

    bool IsBoxSkinKind(const Item& item) const;
    /// Of box-skin kind and not owned: an owned skin never drops again.
    bool IsBoxSkin(const Item& item) const;
    bool IsDroppable(const Item& item) const;
    const Item* Roll(const SwagDropSlot& chances, const std::vector<SwagBoxDrop>& taken) const;
    /// The whole catalogue, in order.
    void FillWholePool(SwagItems& pool) const;
    /// Leaves only what may drop from a box.
    void DropSlotless(SwagItems& pool) const;
    /// Removes one entry of each taken item.
    static void DropTaken(SwagItems& pool, const std::vector<SwagBoxDrop>& taken);
    /// A Sigma box's own reward: the items of one set, each with the set, or one modifier.
    std::vector<std::pair<const Item*, const SwagSetConfig*>> PickSigmaReward() const;
    SwagBoxDrop Take(const Item& item, const SwagSetConfig* set = nullptr);
    void AnnounceDrop(const SwagBoxDrop& drop, SwagBoxType boxType, const SwagBoxOrigin& origin);

    void RespawnEquippedVisuals();
    void Redress(DressedView& view) const;
    void DressNew(DressedView& view, const Ref<SkinReferences>& rig) const;
    Ids WornIds() const { return IsUnlocked() ? EquippedIds() : Ids{}; }
    std::vector<Ref<Node>> SpawnVisuals(SkinReferences& rig, SkinCharacter character, const Ids& ids) const;
    std::vector<Ref<Node>> HoldersFor(const SkinReferences& rig, const Item& item, size_t& nextHolder) const;

    const SwagBoxesConfig& _config;
    AnalyticsService& _analytics;
    /// The one pool that every roll fills and empties, so that a roll makes no list of its own.
    mutable SwagItems _rollBuffer;
    Lazy<LevelController> _levels;
    Lazy<SkinsService> _skins;
    Lazy<PropsService> _props;
    Lazy<CurrencyService> _currency;

    DressedView _pigView;
    DressedView _tamagochiView;
    bool _wasUnlocked = false;
    SkinCharacter _wornCharacter = SkinCharacter::Pig;
};

} // namespace Vostrelin
