/*
 * Turns the shop's layout document into typed objects and back, and pairs field names with members
 * for the layout and its templates. On reading, an element's "Type" picks a factory, the factory
 * makes an empty object of the right class, and that object's Describe then fills it. On writing,
 * Type() gives the "Type" member and the same Describe lists the rest, so one field list serves
 * both directions. The codecs at the end tie this to lists of shared pointers; the daily shop also
 * works out its slot weights and prices here.
 */
#include "game/shop/NewShopConfig.h"

#include "engine/core/Strings.h"

namespace Vostrelin {

namespace {

constexpr std::string_view TypeMember = "Type";

// Gives an empty string when "Type" is absent or not a string, so such an element takes the same
// path as one of an unknown type.
std::string TypeOf(const Json& description) {
    const auto type = description.find(TypeMember);
    return type != description.end() && type->is_string() ? type->get<std::string>() : std::string();
}

template <class Base>
using Factory = std::shared_ptr<Base> (*)();

// Returning the base pointer gives every instantiation for one Base the same signature, which lets
// different classes sit in one table of factories.
template <class Base, class Derived>
std::shared_ptr<Base> Make() {
    return std::make_shared<Derived>();
}

// Case is ignored, so "nitro" finds "Nitro". A null result means no match, and callers must test
// it before calling.
template <class Base>
Factory<Base> Find(const std::vector<std::pair<std::string_view, Factory<Base>>>& table, std::string_view type) {
    const auto found =
        std::ranges::find_if(table, [&](const auto& entry) { return Strings::EqualsIgnoreCase(entry.first, type); });
    return found == table.end() ? nullptr : found->second;
}

std::shared_ptr<NewShopItemInfo> CreateItem(const Json& description) {
    using F = Factory<NewShopItemInfo>;
    // Several names may share a class: the box names all make a ShopSwagBoxItemInfo and differ
    // only in TypeName and the fields read later.
    static const std::vector<std::pair<std::string_view, F>> kinds{
        {"IAPItemBlue", &Make<NewShopItemInfo, NewShopIAPItemInfo>},
        {"IAPItemPurple", &Make<NewShopItemInfo, NewShopIAPItemInfo>},
        {"NoAds", &Make<NewShopItemInfo, NewShopNoAdsItemInfo>},
        {"BonusPromo", &Make<NewShopItemInfo, BonusPromoShopItemInfo>},
        {"FreeResourcesYellow", &Make<NewShopItemInfo, ShopFreeResourceItemInfo>},
        {"FreeResourcesBlue", &Make<NewShopItemInfo, ShopFreeResourceItemInfo>},
        {"SwagBox", &Make<NewShopItemInfo, ShopSwagBoxItemInfo>},
        {"MogBoxRv", &Make<NewShopItemInfo, ShopSwagBoxItemInfo>},
        {"SigmaBoxRv", &Make<NewShopItemInfo, ShopSwagBoxItemInfo>},
        {"Nitro", &Make<NewShopItemInfo, NewShopItemInfo>}};
    const std::string type = TypeOf(description);
    if (const F make = Find(kinds, type)) {
        auto item = make();
        // Keeps the document's spelling, not the table's. Template keys are matched exactly, so
        // "swagbox" is accepted here but looks for a template under "swagbox". NoAds and
        // BonusPromo override Type() and are unaffected.
        item->TypeName = type;
        return item;
    }
    // Reached only after the table fails, so a known kind never becomes a currency item even if it
    // has a "Price". An element with a price and no "Type" is accepted too, with an empty
    // TypeName.
    if (description.contains("Price")) {
        auto item = std::make_shared<NewShopCurrencyItemInfo>();
        item->TypeName = type;
        return item;
    }
    Log::Warning("[NewShopItemInfoConverter] Unknown item type '{}'.", type);
    return nullptr;
}

// Unlike items, sub-categories have no fallback: a name outside the table always gives null.
std::shared_ptr<NewShopSubCategoryInfo> CreateSubCategory(const Json& description) {
    using F = Factory<NewShopSubCategoryInfo>;
    static const std::vector<std::pair<std::string_view, F>> kinds{
        {"SmallItemsGrid", &Make<NewShopSubCategoryInfo, NewShopGridSubCategoryInfo>},
        {"LongElementsGroup", &Make<NewShopSubCategoryInfo, NewShopLongElementsSubCategoryInfo>},
        {"ThinElementsGrid", &Make<NewShopSubCategoryInfo, NewShopThinElementsGridSubcategoryInfo>},
        {"ShopFreeResources", &Make<NewShopSubCategoryInfo, ShopFreeResourcesSubCategoryInfo>},
        {"DailyShop", &Make<NewShopSubCategoryInfo, DailyShopSubCategoryInfo>}};
    const std::string type = TypeOf(description);
    if (const F make = Find(kinds, type)) return make();
    Log::Warning("[NewShopSubCategoryInfoConverter] Unknown sub-category type '{}'.", type);
    return nullptr;
}

std::shared_ptr<NewShopItemEnhancementInfo> CreateEnhancement(const Json& description) {
    using F = Factory<NewShopItemEnhancementInfo>;
    // "BonusPromo" is an item kind as well; the separate tables keep the two meanings apart.
    static const std::vector<std::pair<std::string_view, F>> kinds{
        {"FirstPurchaseMult", &Make<NewShopItemEnhancementInfo, NewShopFirstPurchaseMultEnhancementInfo>},
        {"MoreBadge", &Make<NewShopItemEnhancementInfo, NewShopMoreBadgeEnhancementInfo>},
        {"BonusPromo", &Make<NewShopItemEnhancementInfo, BonusPromoEnhancementInfo>}};
    const std::string type = TypeOf(description);
    if (const F make = Find(kinds, type)) return make();
    Log::Warning("[NewShopEnhancementConverter] Unknown enhancement type '{}'.", type);
    return nullptr;
}

template <class Base>
void ReadKind(const Reader& reader, std::shared_ptr<Base>& value, std::shared_ptr<Base> (*create)(const Json&)) {
    // Assigned even when null, so an earlier value does not survive a null or unknown element. The
    // object must exist before its fields are read, since its class decides which fields there
    // are.
    value = reader.IsNull() ? nullptr : create(reader.Value());
    if (value) reader.ReadRecord(value.get(), Detail::DescribeRecord<Base>, TypeMember);
}

template <class Base>
void WriteKind(Writer& writer, const std::shared_ptr<Base>& value) {
    // A null element has no Type() to write, so nothing is emitted for it.
    if (!value) return;
    writer.BeginObject();
    // Written by hand because the polymorphic Describe methods do not list "Type". An item read as
    // "noads" is written as "NoAds", since that class returns a fixed name.
    writer.AddMember(TypeMember).SetString(value->Type());
    writer.WriteRecord(value.get(), Detail::DescribeRecord<Base>);
}

} // namespace

// Derived items call this first and then add their own fields; an override that left the call out
// would lose the icon, rewards and enhancements.
void NewShopItemInfo::Describe(Fields& f) {
    f("Icon", Icon);
    f("Rewards", Rewards);
    f("Enhancements", Enhancements);
}

void NewShopCurrencyItemInfo::Describe(Fields& f) {
    NewShopItemInfo::Describe(f);
    f("PriceCurrency", PriceCurrency);
    f("Price", Price);
}

void NewShopIAPItemInfo::Describe(Fields& f) {
    NewShopItemInfo::Describe(f);
    f("ProductId", ProductId);
}

void ShopFreeResourceItemInfo::Describe(Fields& f) {
    NewShopItemInfo::Describe(f);
    f("UniqueId", UniqueId);
}

// Builds on the free resource's fields, so a box also carries a UniqueId. The box is told by
// "BoxType", not worked out from the item's type name.
void ShopSwagBoxItemInfo::Describe(Fields& f) {
    ShopFreeResourceItemInfo::Describe(f);
    f("BoxType", BoxType);
}

void NewShopSubCategoryInfo::Describe(Fields& f) {
    f("Items", Items);
    f("Spacing", Spacing);
}

void DailyShopSubCategoryInfo::Describe(Fields& f) {
    NewShopSubCategoryInfo::Describe(f);
    // Read over the defaults: a price named here replaces that rarity's alone.
    if (f.IsReading()) {
        // Starts empty so that only the document's entries are copied over. With {Rare: 60} the
        // prices become Common 10, Rare 60, Legendary 100 and Modifier 200.
        OrderedMap<SwagRarity, int> given;
        f("prices_rubies", given);
        for (const auto& [rarity, price] : given)
            PricesRubies[rarity] = price;
    } else {
        f("prices_rubies", PricesRubies);
    }
    f("third_slot_rare_chance", ThirdSlotRareChance);
    f("third_slot_legendary_chance", ThirdSlotLegendaryChance);
    f("third_slot_modifier_chance", ThirdSlotModifierChance);
    f("refresh_period_hours", RefreshPeriodHours);
    f("refresh_offset_hours", RefreshOffsetHours);
}

// The first two slots have Common as their sole choice. The third takes its weights from the
// configuration as they stand: by default 50 for Rare, 50 for Legendary and 0 for Modifier.
std::vector<SwagDropSlot> DailyShopSubCategoryInfo::SlotChances() const {
    return {{{SwagRarity::Common, 1}},
            {{SwagRarity::Common, 1}},
            {{SwagRarity::Rare, ThirdSlotRareChance},
             {SwagRarity::Legendary, ThirdSlotLegendaryChance},
             {SwagRarity::Modifier, ThirdSlotModifierChance}}};
}

// A rarity without a price and one with a negative price both give 0, so a caller cannot tell them
// apart from a configured 0. The stored value is left as it was read.
int DailyShopSubCategoryInfo::GetPrice(SwagRarity rarity) const {
    const int* price = PricesRubies.Find(rarity);
    return price ? std::max(0, *price) : 0;
}

bool FeatureConstraintEnhancementInfo::IsKnown() const {
    return Strings::EqualsIgnoreCase(Type, "FeatureConstraint");
}

void FeatureConstraintEnhancementInfo::Describe(Fields& f) {
    f("Type", Type);
    f("Feature", Feature);
    // Must follow the reading of "Type", which IsKnown checks. The entry is kept after the
    // warning, so code that applies constraints has to ask IsKnown itself.
    if (f.IsReading() && !IsKnown())
        Log::Warning("[NewShopCategoryEnhancementConverter] Unknown category enhancement type '{}'.", Type);
}

void NewShopCategoryInfo::Describe(Fields& f) {
    f("Name", Name);
    f("Enabled", Enabled);
    f("SubCategories", SubCategories);
    f("Enhancements", Enhancements);
}

// The leading underscores belong to the document's keys, though the members have none.
void NewShopLocalConfig::Describe(Fields& f) {
    f("_defaultCategoryPrefab", DefaultCategoryPrefab);
    f("_miscellaneousCategoryPrefab", MiscellaneousCategoryPrefab);
    f("_subCategoryPrefabs", SubCategoryPrefabs);
    f("_itemPrefabs", ItemPrefabs);
    f("_enhancementSubViewPrefabs", EnhancementSubViewPrefabs);
}

} // namespace Vostrelin

using namespace Vostrelin;

// Codec is a template of Engine, so its members are defined outside Vostrelin; the using directive
// above lets the short names and the helpers resolve here.
void Engine::Codec<ShopItemPtr>::Read(const Reader& reader, ShopItemPtr& item) {
    ReadKind<NewShopItemInfo>(reader, item, &CreateItem);
}
void Engine::Codec<ShopItemPtr>::Write(Writer& writer, const ShopItemPtr& item) {
    WriteKind(writer, item);
}
void Engine::Codec<std::shared_ptr<NewShopSubCategoryInfo>>::Read(const Reader& reader,
                                                                  std::shared_ptr<NewShopSubCategoryInfo>& info) {
    ReadKind<NewShopSubCategoryInfo>(reader, info, &CreateSubCategory);
}
void Engine::Codec<std::shared_ptr<NewShopSubCategoryInfo>>::Write(
    Writer& writer, const std::shared_ptr<NewShopSubCategoryInfo>& info) {
    WriteKind(writer, info);
}
void Engine::Codec<std::shared_ptr<NewShopItemEnhancementInfo>>::Read(
    const Reader& reader, std::shared_ptr<NewShopItemEnhancementInfo>& info) {
    ReadKind<NewShopItemEnhancementInfo>(reader, info, &CreateEnhancement);
}
void Engine::Codec<std::shared_ptr<NewShopItemEnhancementInfo>>::Write(
    Writer& writer, const std::shared_ptr<NewShopItemEnhancementInfo>& info) {
    WriteKind(writer, info);
}
