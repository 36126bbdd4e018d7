#pragma once

#include "game/common/Currency.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/economy/rewards/IReward.h"
#include "game/swag/SwagBoxRemoteConfig.h"
#include "game/ui/icons/IconData.h"

namespace Vostrelin {

// The shop's layout, the remote document "new_shop": categories of sub-categories of items. Each element of a
// list is chosen by its "Type"; one of an unknown type is warned of and stands as null, which the shop skips.

struct NewShopItemEnhancementInfo {
    virtual ~NewShopItemEnhancementInfo() = default;
    virtual std::string Type() const = 0;
    virtual void Describe(Fields&) {}
};

/// A paid offer's first purchase multiplies its currency.
struct NewShopFirstPurchaseMultEnhancementInfo final : NewShopItemEnhancementInfo {
    float Multiplier = 0;
    std::string Type() const override { return "FirstPurchaseMult"; }
    void Describe(Fields& f) override { f("Multiplier", Multiplier); }
};

struct NewShopMoreBadgeEnhancementInfo final : NewShopItemEnhancementInfo {
    float MorePercent = 0;
    std::string Type() const override { return "MoreBadge"; }
    void Describe(Fields& f) override { f("MorePercent", MorePercent); }
};

struct BonusPromoEnhancementInfo final : NewShopItemEnhancementInfo {
    std::string Type() const override { return "BonusPromo"; }
};

/// Hides a category while its feature is locked: the one kind of category enhancement.
struct FeatureConstraintEnhancementInfo {
    std::string Type;
    Vostrelin::Feature Feature = Vostrelin::Feature::PiggyBank;

    /// An entry of another type is warned of as it is read, and hides nothing.
    bool IsKnown() const;
    void Describe(Fields& f);
};

struct NewShopItemInfo {
    virtual ~NewShopItemInfo() = default;
    /// The template's key: the document's own spelling for most kinds.
    virtual std::string Type() const { return TypeName; }
    virtual void Describe(Fields& f);

    std::string TypeName;
    IconData Icon;
    RewardList Rewards;
    std::vector<std::shared_ptr<NewShopItemEnhancementInfo>> Enhancements;
};

/// Bought with coins or rubies. Any "Type" outside the known kinds names one, when it has a "Price".
struct NewShopCurrencyItemInfo final : NewShopItemInfo {
    Currency PriceCurrency = Currency::Rubies;
    double Price = 0;
    void Describe(Fields& f) override;
};

/// Sold for money, through the store: "ProductId" names its product.
struct NewShopIAPItemInfo : NewShopItemInfo {
    std::string ProductId;
    void Describe(Fields& f) override;
};

struct NewShopNoAdsItemInfo final : NewShopIAPItemInfo {
    std::string Type() const override { return "NoAds"; }
};

/// A free resource of "rv", by its id.
struct ShopFreeResourceItemInfo : NewShopItemInfo {
    std::string UniqueId;
    void Describe(Fields& f) override;
};

struct ShopSwagBoxItemInfo final : ShopFreeResourceItemInfo {
    SwagBoxType BoxType = SwagBoxType::Swag;
    void Describe(Fields& f) override;
};

struct BonusPromoShopItemInfo final : NewShopItemInfo {
    std::string Type() const override { return "BonusPromo"; }
};

using ShopItemPtr = std::shared_ptr<NewShopItemInfo>;

struct NewShopSubCategoryInfo {
    virtual ~NewShopSubCategoryInfo() = default;
    virtual std::string Type() const = 0;
    virtual void Describe(Fields& f);

    std::vector<ShopItemPtr> Items;
    std::optional<float> Spacing;
};

struct NewShopGridSubCategoryInfo final : NewShopSubCategoryInfo {
    std::string Type() const override { return "SmallItemsGrid"; }
};
struct NewShopLongElementsSubCategoryInfo final : NewShopSubCategoryInfo {
    std::string Type() const override { return "LongElementsGroup"; }
};
struct NewShopThinElementsGridSubcategoryInfo final : NewShopSubCategoryInfo {
    std::string Type() const override { return "ThinElementsGrid"; }
};
struct ShopFreeResourcesSubCategoryInfo final : NewShopSubCategoryInfo {
    std::string Type() const override { return "ShopFreeResources"; }
};

/// The daily offer of swag items for rubies.
struct DailyShopSubCategoryInfo final : NewShopSubCategoryInfo {
    OrderedMap<SwagRarity, int> PricesRubies{
        {SwagRarity::Common, 10}, {SwagRarity::Rare, 50}, {SwagRarity::Legendary, 100}, {SwagRarity::Modifier, 200}};
    float ThirdSlotRareChance = 50;
    float ThirdSlotLegendaryChance = 50;
    float ThirdSlotModifierChance = 0;
    double RefreshPeriodHours = 24;
    double RefreshOffsetHours = 0;

    std::string Type() const override { return "DailyShop"; }
    void Describe(Fields& f) override;
    /// One weight map for each slot.
    std::vector<SwagDropSlot> SlotChances() const;
    int GetPrice(SwagRarity rarity) const;
};

struct NewShopCategoryInfo {
    std::optional<std::string> Name;
    bool Enabled = true;
    std::vector<std::shared_ptr<NewShopSubCategoryInfo>> SubCategories;
    std::vector<std::optional<FeatureConstraintEnhancementInfo>> Enhancements;

    void Describe(Fields& f);
};

struct NewShopRemoteConfig {
    std::vector<std::optional<NewShopCategoryInfo>> Categories;

    void Describe(Fields& f) { f("Categories", Categories); }
};

class NewShopRemoteConfigHolder final : public RemoteConfigHolderBase<NewShopRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return "new_shop"; }
    const NewShopRemoteConfig& GetShopConfig() const { return GetRemoteConfig(); }
};

/// The shop's templates: frames, a layout for each sub-category type, a card for each item type, and the views of
/// enhancements. Keys are matched exactly.
struct NewShopLocalConfig {
    Template DefaultCategoryPrefab;
    Template MiscellaneousCategoryPrefab;
    OrderedMap<std::string, Template> SubCategoryPrefabs;
    OrderedMap<std::string, Template> ItemPrefabs;
    OrderedMap<std::string, Template> EnhancementSubViewPrefabs;

    /// Null when the key is missing or names no template.
    const Template* TryGetSubCategoryPrefab(const std::string& type) const {
        return IfSet(SubCategoryPrefabs.Find(type));
    }
    const Template* TryGetItemPrefab(const std::string& type) const { return IfSet(ItemPrefabs.Find(type)); }
    const Template* TryGetEnhancementSubViewPrefab(const std::string& key) const {
        return IfSet(EnhancementSubViewPrefabs.Find(key));
    }
    void Describe(Fields& f);

private:
    static const Template* IfSet(const Template* found) { return found && *found ? found : nullptr; }
};

} // namespace Vostrelin

template <>
struct Engine::Codec<std::shared_ptr<Vostrelin::NewShopItemInfo>> {
    static void Read(const Reader& reader, std::shared_ptr<Vostrelin::NewShopItemInfo>& item);
    static void Write(Writer& writer, const std::shared_ptr<Vostrelin::NewShopItemInfo>& item);
};

template <>
struct Engine::Codec<std::shared_ptr<Vostrelin::NewShopSubCategoryInfo>> {
    static void Read(const Reader& reader, std::shared_ptr<Vostrelin::NewShopSubCategoryInfo>& info);
    static void Write(Writer& writer, const std::shared_ptr<Vostrelin::NewShopSubCategoryInfo>& info);
};

template <>
struct Engine::Codec<std::shared_ptr<Vostrelin::NewShopItemEnhancementInfo>> {
    static void Read(const Reader& reader, std::shared_ptr<Vostrelin::NewShopItemEnhancementInfo>& info);
    static void Write(Writer& writer, const std::shared_ptr<Vostrelin::NewShopItemEnhancementInfo>& info);
};
