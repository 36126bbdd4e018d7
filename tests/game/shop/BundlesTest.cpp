/*
 * These tests drive the bundle offers of the shop through a booted game. Each fixture test puts a
 * JSON document into the remote config, boots to the lobby, and then asks the config, the bundle
 * service and the inventory services what followed from it. They cover document lookups, showcases
 * forced by lobby load count, price labels, ownership and grants. Config is read during boot, so
 * it must be in place before that point. One test needs no game and checks the pure rules
 * directly.
 */
#include "game/common/text/PriceFormatterUtility.h"
#include "game/config/BundlesConfig.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/economy/CurrencyService.h"
#include "game/shop/BundleService.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

// The rows differ on purpose: ninja_set has both price slots, robo_set leaves them out, and skin
// goat belongs to a disabled row followed by an enabled one. Count 3 appears in two bundles, and
// one list is null.
constexpr char Offers[] = R"({
  "Bundles": [
    { "Id": "ninja_set", "Enabled": true, "SkinId": "ninja", "PropIds": ["laser_glasses"], "SwagIds": ["gold_chain"],
      "RegularPriceIndex": 0, "DiscountPriceIndex": 1, "ForceShowAfterLobbyLoads": [3, 10], "ForceShowWithDiscountAfterLobbyLoads": [10] },
    { "Id": "robo_set", "Enabled": true, "SkinId": "robo", "ForceShowAfterLobbyLoads": [3, 20] },
    { "Id": "goat_old", "Enabled": false, "SkinId": "goat" },
    { "Id": "goat_new", "Enabled": true, "SkinId": "goat", "ForceShowAfterLobbyLoads": null } ],
  "Prices": [{ "Index": 0, "ProductId": "coins_pack_3" }, { "Index": 1, "ProductId": "coins_pack_2" }] })";

class BundlesTest : public GameTest {
protected:
    // The default unlock level of 0 opens the feature from the start. Other config keys must be
    // set in options before this call, because it ends by booting.
    void Start(const char* offers = Offers,
               const char* unlock = R"({"features": [{"feature": "Bundles", "unlock_level": 0}]})") {
        options.remoteConfig["skins_offer_settings"] = Json::parse(offers);
        options.remoteConfig["feature_unlock"] = Json::parse(unlock);
        BootToLobby();
    }

    BundleService& Bundles() { return Get<BundleService>(); }
    bool WidgetShown() { return Get<FragmentService>().IsFragmentRegistered(FragmentId::Bundles); }
};

TEST(BundleRules, ForceShowsAndDiscounts) {
    BundleEntry bundle;
    bundle.ForceShowAfterLobbyLoads = {3, 10};
    bundle.ForceShowWithDiscountAfterLobbyLoads = {10};
    using BundleForceShow::TryResolve;
    // The last argument is the count that last forced a show, and -1 means none has yet.
    EXPECT_EQ(TryResolve(&bundle, 3, -1), BundleShowcasePricing::Regular);
    EXPECT_EQ(TryResolve(&bundle, 10, 3), BundleShowcasePricing::Discount) << "a count in both lists is the discount";
    EXPECT_EQ(TryResolve(&bundle, 10, 10), std::nullopt) << "never twice for one count";
    EXPECT_EQ(TryResolve(&bundle, 4, -1), std::nullopt);
    EXPECT_EQ(TryResolve(nullptr, 3, -1), std::nullopt);

    // The percent is rounded, not cut off: 2.00 to 0.99 saves 50.5 percent and gives 51. Free,
    // negative, equal or higher discount prices give 0.
    const struct {
        double regular, discount;
        int percent;
    } prices[] = {{4.99, 2.49, 50}, {2.00, 0.99, 51}, {4.99, 4.99, 0}, {0, 0, 0}, {1, -1, 0}, {3, 4, 0}};
    for (const auto& p : prices)
        EXPECT_EQ(PriceFormatterUtility::GetDiscountPercent(p.regular, p.discount), p.percent)
            << p.regular << " " << p.discount;
}

// The pet screen's character switch shows once a bundle has given a skin of another character.
TEST_F(BundlesTest, OnlyAnOwnedSkinOfAnotherCharacterCountsAsTheOtherCharacter) {
    Start(R"({"Bundles": [{ "Id": "lost_set", "Enabled": true, "SkinId": "lost_skin" },
        { "Id": "robo_set", "Enabled": true, "SkinId": "robo" },
        { "Id": "goat_old", "Enabled": false, "SkinId": "goat" }]})");
    SkinsService& skins = Get<SkinsService>();
    // Checked after each step, so that the final change to true can come only from the goat skin.
    EXPECT_FALSE(Bundles().OwnsOtherCharacter());
    skins.ForceUnlock("lost_skin");
    skins.ForceUnlock("robo");
    EXPECT_FALSE(Bundles().OwnsOtherCharacter()) << "an unknown skin dresses as the default one";
    skins.ForceUnlock("goat");
    EXPECT_TRUE(Bundles().OwnsOtherCharacter()) << "even from a bundle switched off";
}

TEST_F(BundlesTest, TheDocumentsLookupsTakeTheFirstMatchAndHideTheSkinsOfDisabledBundles) {
    Start();
    const BundlesRemoteConfig& config = BundlesConfig::Current();
    EXPECT_EQ(config.GetById("ninja_set")->SkinId, "ninja");
    EXPECT_EQ(config.GetById("NINJA_SET"), nullptr);
    EXPECT_EQ(config.GetById(""), nullptr);
    // Two rows name this skin and the first one decides, so goat counts as disabled although
    // goat_new is enabled.
    EXPECT_EQ(config.GetBundleForSkin("goat")->Id, "goat_old") << "disabled, but still found";
    EXPECT_TRUE(config.IsSkinDisabled("goat"));
    EXPECT_FALSE(config.IsSkinDisabled("ninja"));
    EXPECT_EQ(config.FirstEnabled()->Id, "ninja_set");
    EXPECT_EQ(config.Enabled().size(), 3u);
    // The row names no price slots, so asking for the discount slot falls back to slot 0.
    EXPECT_EQ(config.GetById("robo_set")->PriceIndex(true), 0);
    EXPECT_TRUE(config.GetById("goat_new")->ForceShowAfterLobbyLoads.empty());
    EXPECT_FALSE(Get<SkinsService>().FindSkin("goat")) << "its bundle is off";

    int changes = 0;
    BundlesConfig::Changed().Subscribe(this, [&] { ++changes; });
    RemoteConfigLoader::ConfigsFetched().Raise();
    EXPECT_EQ(changes, 1);
    // Only the address of the earlier document is compared; nothing is read through the old
    // reference after the refetch.
    EXPECT_NE(&BundlesConfig::Current(), &config) << "read again";
    // The handler captures a local counter by reference, so it must not outlive this test body.
    BundlesConfig::Changed().Unsubscribe(this);
}

TEST_F(BundlesTest, AnEmptyDocumentKeepsEveryBundleDark) {
    Start(R"({"Bundles": [], "Prices": []})"); // over what the game ships
    EXPECT_EQ(BundlesConfig::Current().FirstEnabled(), nullptr);
    // With no bundle naming the skin, nothing can disable it.
    EXPECT_FALSE(BundlesConfig::Current().IsSkinDisabled("goat"));
    EXPECT_FALSE(Bundles().IsShowcaseOffered());
    EXPECT_FALSE(WidgetShown());
}

TEST_F(BundlesTest, ALobbyLoadForceShowsTheFirstUnownedHitOncePerCountAndPutsItOffDuringATutorial) {
    Start();
    EXPECT_TRUE(WidgetShown());
    // The result has three states: true for a discount show, false for a regular one, and nullopt
    // for no show. Comparing with false therefore also proves that a show happened.
    EXPECT_EQ(Bundles().TryForceShowcaseOnLobbyLoad(3, false), false) << "regular, and only the first bundle";
    EXPECT_EQ(Bundles().Data().lastForcedFlights, 3);
    EXPECT_EQ(Bundles().ForcedShows(), 1);
    EXPECT_EQ(Bundles().TryForceShowcaseOnLobbyLoad(3, false), std::nullopt);
    EXPECT_EQ(Bundles().TryForceShowcaseOnLobbyLoad(10, true), std::nullopt) << "a tutorial is up";
    // The tutorial call records the count although it shows nothing. The next call at 10 succeeds
    // only because the show was put off, as a plain repeat is refused.
    EXPECT_EQ(Bundles().Data().lastForcedFlights, 10);
    EXPECT_EQ(Bundles().TryForceShowcaseOnLobbyLoad(10, false), true) << "the deferred discount, at the same count";
    // The shows at 3 and 10 count; the refused repeat and the call during the tutorial do not.
    EXPECT_EQ(Bundles().ForcedShows(), 2);

    Bundles().ReportForceShown("");
    Bundles().ReportForceShown("");
    Game().Wait(1);
    // Two reports leave one event, and that total also covers the forced shows above.
    EXPECT_EQ(JournalEvents("bundle_showcase_force_shown").size(), 1u);

    // Owned, the first bundle no longer fires; the second does at its own count.
    Get<SkinsService>().ForceUnlock("ninja");
    Get<SwagBoxService>().GrantItem("gold_chain", "test");
    // The skin and the swag item are enough here, though the bundle also lists a prop that this
    // test never grants.
    EXPECT_TRUE(Bundles().IsOwned("ninja_set"));
    // Count 20 is listed only by robo_set.
    EXPECT_EQ(Bundles().TryForceShowcaseOnLobbyLoad(20, false), false);
    EXPECT_EQ(Bundles().Data().lastForcedFlights, 20);
}

TEST_F(BundlesTest, ALockedFeatureOrNothingForSaleOffersNoShowcase) {
    Start(R"({"Bundles": [{ "Id": "robo_set", "Enabled": true, "SkinId": "robo", "ForceShowAfterLobbyLoads": [3] }]})",
          R"({"features": [{"feature": "Bundles", "unlock_level": 30}]})");
    EXPECT_FALSE(WidgetShown());
    EXPECT_EQ(Bundles().TryForceShowcaseOnLobbyLoad(3, false), std::nullopt);
    // Unlike a tutorial, a locked feature does not use up the count: 3 is in the list, yet the
    // record stays at -1.
    EXPECT_EQ(Bundles().Data().lastForcedFlights, -1);
}

TEST_F(BundlesTest, TheDiscountViewNeedsTwoStorePricesThatMakeADiscount) {
    Start();
    EXPECT_EQ(Bundles().GetActivePriceLabel("ninja_set"), "$9.99");
    const std::optional<BundleBuyPriceView> view = Bundles().TryGetDiscountView("ninja_set");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->PayLabel, "$4.99");
    EXPECT_EQ(view->WasLabel, "$9.99");
    // From 9.99 to 4.99 saves about 50.05 percent, which rounds to 50.
    EXPECT_EQ(view->DiscountPercent, 50);
    EXPECT_FALSE(Bundles().TryGetDiscountView("robo_set")) << "both slots are the regular one";
    EXPECT_FALSE(Bundles().TryGetDiscountView("nothing"));
    EXPECT_EQ(Bundles().GetActivePriceLabel("nothing"), "");
}

TEST_F(BundlesTest, AGrantSelectsTheSkinAndWearsOnlyTheBundlesItems) {
    Start();
    Get<SwagBoxService>().GrantItem("iron_chain", "test");
    // Worn beforehand, so that the grant has something to take off.
    Get<SwagBoxService>().TryEquip("iron_chain");
    Bundles().Grant("ninja_set");
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "ninja");
    EXPECT_TRUE(Get<PropsService>().IsUnlocked("laser_glasses"));
    EXPECT_TRUE(Get<SwagBoxService>().IsEquipped("gold_chain"));
    EXPECT_FALSE(Get<SwagBoxService>().IsEquipped("iron_chain"));
    EXPECT_TRUE(Bundles().IsOwned("ninja_set"));
    // Ownership has to come back from saved data after the restart.
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Bundles().IsOwned("ninja_set"));
}

/// Its skin comes with its own swag item, or its item was owned before: granting still opens the inventory, and the
/// item owned already is no duplicate that pays rubies.
class OwnedBundleItemsTest : public BundlesTest, public testing::WithParamInterface<const char*> {};

TEST_P(OwnedBundleItemsTest, StillOpenTheInventoryAndPayNothing) {
    // Level 99 keeps the inventory from opening by level, so only the grant can open it.
    options.remoteConfig["swag_box"] = Json::parse(R"({"unlock_level": 99})");
    Start(R"({"Bundles": [
        { "Id": "robo_set", "Enabled": true, "SkinId": "robo", "SwagIds": ["skin_robo"] },
        { "Id": "chain_set", "Enabled": true, "SkinId": "ninja", "SwagIds": ["gold_chain"] } ]})");
    SwagBoxService& swag = Get<SwagBoxService>();
    swag.Grant({swag.Catalogue().GetById("gold_chain")}); // owned, but the inventory is still closed
    ASSERT_FALSE(swag.IsUnlocked());
    // Read after the setup grant, so that any later difference comes from the bundle.
    const double rubies = Get<CurrencyService>().GetBalance(Currency::Rubies);

    Bundles().Grant(GetParam());
    EXPECT_TRUE(swag.IsUnlocked());
    EXPECT_TRUE(Bundles().IsOwned(GetParam()));
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), rubies);
}

// With robo_set the item arrives with the skin during the grant; with chain_set the setup has
// already given it.
INSTANTIATE_TEST_SUITE_P(Bundles, OwnedBundleItemsTest, testing::Values("robo_set", "chain_set"));

} // namespace
} // namespace Vostrelin
