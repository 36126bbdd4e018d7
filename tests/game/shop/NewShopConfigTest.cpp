#include "game/shop/NewShopConfig.h"

#include "engine/json/Fields.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {

namespace {

using NewShopConfigTest = EngineTest;

NewShopRemoteConfig Read(std::string_view text) {
    return FromJsonText<NewShopRemoteConfig>(text);
}

// Kinds are told by "Type" whatever its case, yet an item's card is found by its own spelling and a layout's by the
// kind's; any other item with a "Price" is sold for currency, and anything else is dropped with a warning.
TEST_F(NewShopConfigTest, KindsAreToldByTheirTypeAndTheUnknownAreDropped) {
    const NewShopRemoteConfig config = Read(R"({"Categories": [{"Name": "Goods", "SubCategories": [
        {"Type": "smallitemsgrid", "Spacing": 12, "Items": [
            {"Type": "nitro"},
            {"Type": "GoldHeap", "Price": 500, "PriceCurrency": "Rubies"},
            {"Type": "GoldHeap"},
            null,
            {"Type": "NoAds"}]},
        {"Type": "Carousel"},
        null]}]})");
    ASSERT_EQ(config.Categories.size(), 1u);
    const NewShopCategoryInfo& category = config.Categories[0].value();
    ASSERT_EQ(category.SubCategories.size(), 3u);
    const auto& grid = category.SubCategories[0];
    ASSERT_TRUE(dynamic_cast<const NewShopGridSubCategoryInfo*>(grid.get()));
    EXPECT_EQ(grid->Type(), "SmallItemsGrid");
    EXPECT_EQ(grid->Spacing, 12.0f);
    EXPECT_EQ(category.SubCategories[1], nullptr);
    EXPECT_EQ(category.SubCategories[2], nullptr) << "a null stays in the list, for the shop to skip";
    EXPECT_TRUE(log.Has("[NewShopSubCategoryInfoConverter] Unknown sub-category type 'Carousel'."));

    const std::vector<ShopItemPtr>& items = grid->Items;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->Type(), "nitro");
    const auto* heap = dynamic_cast<const NewShopCurrencyItemInfo*>(items[1].get());
    ASSERT_TRUE(heap);
    EXPECT_EQ(heap->Type(), "GoldHeap");
    EXPECT_EQ(heap->Price, 500);
    EXPECT_EQ(heap->PriceCurrency, Currency::Rubies);
    EXPECT_EQ(items[2], nullptr);
    EXPECT_TRUE(log.Has("[NewShopItemInfoConverter] Unknown item type 'GoldHeap'."));
    EXPECT_EQ(items[3], nullptr);
    ASSERT_TRUE(dynamic_cast<const NewShopNoAdsItemInfo*>(items[4].get()));

    // Written back, each element names its kind first and reads the same again.
    const NewShopRemoteConfig again = Read(ToJsonText(config));
    const auto& written = again.Categories.at(0)->SubCategories.at(0);
    EXPECT_EQ(written->Type(), "SmallItemsGrid");
    EXPECT_EQ(written->Items.at(0)->Type(), "nitro");
    EXPECT_EQ(written->Items.at(1)->Type(), "GoldHeap");
    EXPECT_EQ(ToJson(config)["Categories"][0]["SubCategories"][0].begin().key(), "Type");
}

// Absent and null keys keep their defaults; the daily shop's prices read over the built-in ones rarity by rarity.
TEST_F(NewShopConfigTest, DefaultsStandWhereTheDocumentIsSilent) {
    const NewShopRemoteConfig config = Read(R"({"Categories": [
        {"Enhancements": [{"Type": "FeatureConstraint"}]},
        {"Enabled": null, "SubCategories": [{"Type": "DailyShop", "prices_rubies": {"Legendary": -5}}]},
        {"Enabled": false}]})");
    ASSERT_EQ(config.Categories.size(), 3u);
    EXPECT_TRUE(config.Categories[0]->Enabled);
    EXPECT_FALSE(config.Categories[0]->Name.has_value());
    EXPECT_EQ(config.Categories[0]->Enhancements.at(0)->Feature, Feature::PiggyBank);
    EXPECT_TRUE(config.Categories[1]->Enabled);
    EXPECT_FALSE(config.Categories[2]->Enabled);

    const auto* daily = dynamic_cast<const DailyShopSubCategoryInfo*>(config.Categories[1]->SubCategories.at(0).get());
    ASSERT_TRUE(daily);
    const struct {
        SwagRarity rarity;
        int price;
    } prices[] = {{SwagRarity::Common, 10},
                  {SwagRarity::Rare, 50},
                  {SwagRarity::Legendary, 0},
                  {SwagRarity::Modifier, 200},
                  {SwagRarity::Promo, 0}};
    for (const auto& [rarity, price] : prices)
        EXPECT_EQ(daily->GetPrice(rarity), price) << EnumName(rarity);

    const std::vector<SwagDropSlot> slots = daily->SlotChances();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], (SwagDropSlot{{SwagRarity::Common, 1}}));
    EXPECT_EQ(slots[1], (SwagDropSlot{{SwagRarity::Common, 1}}));
    EXPECT_EQ(slots[2], (SwagDropSlot{{SwagRarity::Rare, 50}, {SwagRarity::Legendary, 50}, {SwagRarity::Modifier, 0}}));
}

// A template is found by its exact key, and only when the key names one.
TEST_F(NewShopConfigTest, TemplatesAreFoundOnlyUnderTheirExactKeyAndWhenSet) {
    NewShopLocalConfig local;
    local.ItemPrefabs["Nitro"] = Template("ui/shop/cards/nitro");
    local.ItemPrefabs["CoinPack"] = Template();
    local.SubCategoryPrefabs["SmallItemsGrid"] = Template();
    local.EnhancementSubViewPrefabs["MoreBadge"] = Template();
    ASSERT_TRUE(local.TryGetItemPrefab("Nitro"));
    EXPECT_EQ(local.TryGetItemPrefab("Nitro")->Path(), "ui/shop/cards/nitro");
    EXPECT_FALSE(local.TryGetItemPrefab("nitro"));
    EXPECT_FALSE(local.TryGetItemPrefab("CoinPack"));
    EXPECT_FALSE(local.TryGetSubCategoryPrefab("SmallItemsGrid"));
    EXPECT_FALSE(local.TryGetEnhancementSubViewPrefab("MoreBadge"));
}

} // namespace
} // namespace Vostrelin
