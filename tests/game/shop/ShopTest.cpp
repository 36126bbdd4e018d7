#include "engine/animation/Animator.h"
#include "engine/core/Build.h"
#include "engine/core/NumberFormat.h"
#include "engine/json/Json.h"
#include "engine/platform/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "game/ads/banner/BannerAd.h"
#include "game/common/ads/AdInProgressMarker.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/flight/nitro/NitroService.h"
#include "game/shop/FreeResourcesService.h"
#include "game/shop/NewShopEnhancements.h"
#include "game/shop/NewShopItems.h"
#include "game/shop/NewShopPopup.h"
#include "game/shop/NewShopSubCategories.h"
#include "game/shop/ShopCardWidthSwitch.h"
#include "game/shop/ShopNitroItem.h"
#include "game/shop/daily/DailyShopService.h"
#include "game/swag/SwagBoxService.h"
#include "game/tutorial/TutorialButton.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/OfflineLock.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {

namespace {

class ShopTest : public GameTest {
protected:
    void OpenShop() {
        Game().Tap("ShopButton");
        Game().WaitFor("\"FREE STUFF\"", 10);
        Game().Wait(1);
    }

    /// Down to the coins and the nitro.
    void Scroll() {
        Game().Drag({0.5f, 0.85f}, {0.5f, 0.35f}, 0.6);
        Game().Wait(1);
    }

    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }
    void SetBalance(Currency currency, double amount) { Get<CurrencyService>().SetBalance(currency, amount); }
    Text& Label(std::string_view path) { return Game().Find(path).at(0)->Require<Text>(); }
};

// The popup's layer stands above the banner, so the list needs no room below until it reaches under the banner.
TEST_F(ShopTest, TheListEndsWithRoomForTheBannerOnceItReachesUnderIt) {
    options.remoteConfig["ad_settings"] =
        ParseJson(R"({"banner_config": {"isEnabled": true, "frequency": [{"fromLevel": 1}]}})");
    BootToLobby();
    Game().Wait(1);
    OpenShop();
    ASSERT_TRUE(Get<BannerAd>().IsBannerVisible());
    Node& content = *Game().Find("Frame/Body/Scroll/Content").at(0);
    Node& last = *content.Child(content.ChildCount() - 1);
    EXPECT_EQ(last.Name(), "BannerSpacer");
    const UiRect& viewport = last.GetInParent<ScrollView>()->Viewport();
    const float inset = Get<BannerAd>().GetBannerInsetPx();
    ASSERT_GT(viewport.WorldCorners()[0].y, inset);
    EXPECT_TRUE(last.Require<LayoutElement>().IsIgnored()) << "no room, not even the list's spacing";

    UiRect& list = UiRect::Of(*Game().Find("Frame/Body/Scroll").at(0));
    list.SetAnchoredPosition(list.AnchoredPosition() - Vector2(0, 300));
    Game().Wait(0.2);
    const float covered = inset - viewport.WorldCorners()[0].y;
    ASSERT_GT(covered, 0);
    EXPECT_NEAR(UiRect::Of(last).Height(), covered / std::abs(content.WorldScale().y) + 12, 1);
}

TEST_F(ShopTest, OpensAtTheTopWithoutTheCategoriesOfLockedFeatures) {
    BootToLobby();
    OpenShop();
    EXPECT_TRUE(Game().IsVisible("\"FREE COINS\""));
    EXPECT_FALSE(Game().IsVisible("\"DAILY SHOP\"")) << "the daily shop opens with the second city";
    EXPECT_FALSE(Game().IsVisible("SwagBoxCard")) << "so do the boxes";
    EXPECT_TRUE(Game().IsVisible("\"COINS\""));
}

// The shop grows in through its animator from the start at each opening, and fades out into its closed state.
TEST_F(ShopTest, OpensAndClosesThroughItsAnimator) {
    BootToLobby();
    const auto animator = [&] { return Ref<Animator>(Get<PopupService>().TopPopup()->GetNode().Get<Animator>()); };
    for (int opening = 0; opening < 2; ++opening) {
        OpenShop();
        const Ref<Animator> shop = animator();
        ASSERT_TRUE(shop);
        EXPECT_TRUE(shop->IsInState("Open")) << "opening " << opening;
        Game().Tap("Frame/CloseButton");
        Game().WaitUntil([&] { return !shop || shop->IsInState("Closed"); }, "the shop's closing");
        Game().Wait(0.5);
    }
}

// An item of the daily shop opens its sheet over the shop, whose title already carries the ruby counter: the sheet
// adds none of its own while it offers no sale.
TEST_F(ShopTest, TheDailyShopsItemSheetAddsNoSecondRubyCounter) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 1, 5);
    PlaySteps("lobby");
    OpenShop();
    const size_t counters = Game().Find("RubyCounter").size();
    Game().Tap("DailyItem/Back");
    Game().WaitFor("Showcase", 10);
    Game().Wait(1);
    EXPECT_EQ(Game().Find("RubyCounter").size(), counters);
}

// The free coins' title and amount, however long, give way to the button beside them, in each of its looks.
TEST_F(ShopTest, TheFreeCoinsTextsStayOffTheirButton) {
    BootToLobby();
    OpenShop();
    Node& card = *Game().Find("FreeCoins").at(0);
    const auto box = [&](const char* name) {
        const auto corners = UiRect::Of(*card.FindDescendant(name)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    for (const char* text : {"Title", "Amount"})
        for (const char* button : {"Active", "Bonus", "Cooldown"})
            EXPECT_FALSE(box(text).Overlaps(box(button))) << text << " on " << button;
}

// The title and the cart that leans out of it sit below the counters at the top of the screen.
TEST_F(ShopTest, TheTitleAndItsCartStayOffTheCounters) {
    BootToLobby();
    OpenShop();
    const auto box = [](Node& node) {
        const auto corners = UiRect::Of(node).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    for (const char* part : {"Frame/Title", "Frame/Title/Cart"}) {
        Node& drawn = *Game().Find(part).at(0);
        for (const char* counter : {"CoinCounter", "RubyCounter"})
            for (Node* node : Game().Find(counter))
                EXPECT_FALSE(box(drawn).Overlaps(box(*node))) << part << " on " << counter;
    }
}

TEST_F(ShopTest, PricesThatTheBalanceCannotPayAreTintedAndRecolourAsItChanges) {
    BootToLobby();
    SetBalance(Currency::Rubies, 19);
    OpenShop();
    Scroll();
    Text& price = Label("CoinPackCard/Buy/Label");
    EXPECT_EQ(price.GetColor(), UnaffordablePriceColor);
    SetBalance(Currency::Rubies, 0);
    Get<CurrencyService>().Add(Currency::Rubies, 20);
    EXPECT_NE(price.GetColor(), UnaffordablePriceColor);

    const double coins = Balance(Currency::Coins);
    Game().Tap("CoinPackCard/Buy");
    Game().Wait(3);
    EXPECT_EQ(Balance(Currency::Rubies), 0);
    EXPECT_EQ(Balance(Currency::Coins), coins + 1500);
    EXPECT_EQ(price.GetColor(), UnaffordablePriceColor);
    Game().Tap("CoinPackCard/Buy");
    Game().Wait(1);
    EXPECT_EQ(Balance(Currency::Coins), coins + 1500) << "an unaffordable pack pays nothing";
}

// A hidden card takes no claim from any of its buttons, its bonus video button included, until it shows again.
TEST_F(ShopTest, AFreeCoinsCardClaimsOnlyWhileShown) {
    BootToLobby();
    OpenShop();
    Node& card = *Game().Find("FreeCoins").at(0);
    Button& bonus = card.FindDescendant("Bonus")->FindDescendant("VideoButton")->Require<Button>();
    const int remaining = Get<FreeResourcesService>().GetRemaining("ShopCoins");
    card.SetActive(false);
    bonus.clicked.Raise();
    Game().Wait(0.5);
    EXPECT_EQ(Get<FreeResourcesService>().GetRemaining("ShopCoins"), remaining);
    card.SetActive(true);
    bonus.clicked.Raise();
    Game().Wait(0.5);
    EXPECT_EQ(Get<FreeResourcesService>().GetRemaining("ShopCoins"), remaining - 1);
}

// The free claim gives way to its video button in the same place: a quick finger's second tap starts no video.
TEST_F(ShopTest, ADoubleTapOnTheFreeCoinsClaimsThemOnceAndStartsNoVideo) {
    BootToLobby();
    OpenShop();
    auto& free = Get<FreeResourcesService>();
    const int remaining = free.GetRemaining(FreeResourceConfigEntry::ShopCoinsId);
    const double coins = Balance(Currency::Coins);
    Game().DoubleTap("FreeCoins/Active/Free");
    Game().Wait(3);
    EXPECT_FALSE(Game().IsVisible("CloseAd")) << "the second tap started a video";
    EXPECT_EQ(free.GetRemaining(FreeResourceConfigEntry::ShopCoinsId), remaining - 1);
    EXPECT_GT(Balance(Currency::Coins), coins);
    EXPECT_TRUE(Game().CanTap("FreeCoins/Active/VideoButton"));
}

// A tutorial that points at the free coins lifts their whole card above its dim, not the button alone.
TEST_F(ShopTest, ATutorialOnTheFreeCoinsLiftsTheirWholeCard) {
    BootToLobby();
    OpenShop();
    Node& card = *Game().Find("FreeCoins").at(0);
    Node& free = *Game().Find("FreeCoins/Active/Free").at(0);
    TutorialButton& target = free.Require<TutorialButton>();
    EXPECT_EQ(target.ButtonId(), "shop_free_" + std::string(FreeResourceConfigEntry::ShopCoinsId));
    ASSERT_EQ(card.Get<Canvas>(), nullptr);
    target.SetOverlay(true);
    const Canvas* lifted = card.Get<Canvas>();
    ASSERT_TRUE(lifted) << "the card stays under the dim";
    EXPECT_TRUE(lifted->overrideSorting);
    EXPECT_EQ(free.Get<Canvas>(), nullptr);
    target.SetOverlay(true);
    EXPECT_EQ(card.GetAll<Canvas>().size(), 1u);
    target.SetOverlay(false);
    EXPECT_EQ(card.Get<Canvas>(), nullptr) << "the card keeps a canvas of its own";
}

TEST_F(ShopTest, ClosingTheShopAsThePurchaseFliesLosesNothing) {
    BootToLobby();
    SetBalance(Currency::Rubies, 20);
    const double coins = Balance(Currency::Coins);
    OpenShop();
    Scroll();
    Game().Tap("CoinPackCard/Buy");
    Game().Tap("Frame/CloseButton");
    Game().WaitUntil([&] { return !Game().IsVisible("\"COINS\""); }, "the shop to close");
    EXPECT_EQ(Balance(Currency::Coins), coins + 1500);
    Game().KillAndRestart();
    PlaySteps("lobby");
    EXPECT_EQ(Balance(Currency::Coins), coins + 1500);
    EXPECT_EQ(Balance(Currency::Rubies), 0);
}

// A pack's amount is a whole balance with dots, never the short form of a price.
TEST_F(ShopTest, CoinPacksShowTheirWholeAmounts) {
    BootToLobby();
    OpenShop();
    Scroll();
    for (const char* amount : {"\"x5.000\"", "\"x1.500\"", "\"x8.000\""})
        EXPECT_TRUE(Game().IsVisible(amount)) << amount;
    EXPECT_EQ(Label("CoinPackCard/Amount").GetText(), "x1.500");
}

// A first purchase's bonus is written as the pack's amount under it is, with full stops between the groups.
TEST_F(ShopTest, AFirstPurchaseBonusWritesItsAmountAsThePackDoes) {
    BootToLobby();
    OpenShop();
    Scroll();
    EXPECT_TRUE(Game().IsVisible("\"+5.000 Bonus!\""));
    EXPECT_TRUE(Game().IsVisible("\"+80 Bonus!\""));
}

// A remote document that raises a pack past ten thousand still gets its whole amount, not a short one.
TEST_F(ShopTest, ARaisedCoinPackShowsItsWholeAmount) {
    Json shop = ParseJson(*Files::Read(Build::SourceDir() / "content/config/remote/new_shop.json"));
    Json& pack = shop["Categories"][2]["SubCategories"][0]["Items"][1];
    ASSERT_EQ(pack["Type"], "CoinPack");
    pack["Rewards"][0]["Amount"] = 12500;
    options.remoteConfig["new_shop"] = shop;
    BootToLobby();
    OpenShop();
    Scroll();
    EXPECT_EQ(Label("CoinPackCard/Amount").GetText(), "x12.500");
    EXPECT_TRUE(Game().IsVisible("\"x12.500\""));
    EXPECT_TRUE(Game().IsVisible("\"x5.000\"")) << "the other packs keep theirs";
}

// In the first city a box won as a reward opens the boxes before the sigma box's level: the two that are offered
// share the row between them and show their wide look. From the second city all three stand narrow.
TEST_F(ShopTest, TheBoxesTurnWideWhileTwoShareTheirRow) {
    BootToLobby();
    Get<SwagBoxService>().UnlockByReward("chapter");
    OpenShop();
    EXPECT_TRUE(Game().Find("SigmaBoxCard").empty());
    for (const char* name : {"SwagBoxCard", "MogBoxCard"}) {
        Node& card = *Game().Find(name).at(0);
        EXPECT_NEAR(UiRect::Of(card).Width(), (960 - 30) / 2.0f, 0.5f) << name;
        EXPECT_TRUE(card.Require<ShopCardWidthSwitch>().IsWide()) << name;
        EXPECT_TRUE(card.Find("Wide/Title")->IsActive()) << name;
        EXPECT_FALSE(card.Find("Narrow")->IsActive()) << name;
    }
    EXPECT_TRUE(Game().IsVisible("\"GIGAMOG BOX\""));
}

// A video box claim leaves a marker that a killed launch turns back into that very box.
TEST_F(ShopTest, AVideoBoxLeavesTheBoxInItsAdMarker) {
    BootToLobby();
    Get<SwagBoxService>().UnlockByReward("chapter");
    OpenShop();
    Game().Tap("MogBoxCard/Active/VideoButton");
    Game().WaitFor("\"Reward earned!\"");
    const Json marker = ParseJson(Files::Read(Files::DataPath(AdInProgressMarker::FileName)).value_or("null"));
    EXPECT_EQ(marker["kind"], "swag_box");
    EXPECT_EQ(marker["amount"], static_cast<int>(SwagBoxType::GigaMog));
    EXPECT_EQ(marker["key"], "ShopMogBox");
}

// The card decides the box: the layout's kind for it, a plain swag box when it names none, opened as the shop's.
class ShopBoxCardTest : public ShopTest, public testing::WithParamInterface<const char*> {};

TEST_P(ShopBoxCardTest, AClaimOpensTheKindOfBoxTheLayoutNames) {
    const std::string named = GetParam();
    Json shop = ParseJson(*Files::Read(Build::SourceDir() / "content/config/remote/new_shop.json"));
    Json& box = shop["Categories"][0]["SubCategories"][1]["Items"][0];
    ASSERT_EQ(box["UniqueId"], "ShopSwagBox");
    if (named.empty())
        box.erase("BoxType");
    else
        box["BoxType"] = named;
    options.remoteConfig["new_shop"] = shop;
    BootToLobby();
    Get<SwagBoxService>().UnlockByReward("chapter");
    OpenShop();
    Game().Tap("SwagBoxCard/Active/Free");
    Game().WaitFor("OpenBox", 10);
    Game().Tap("OpenBox");
    Game().Wait(1);
    const std::vector<Json> items = JournalEvents("swag_box_item_received");
    ASSERT_FALSE(items.empty());
    for (const Json& item : items) {
        EXPECT_EQ(item["params"]["boxType"], named.empty() ? "Swag" : named);
        EXPECT_EQ(item["params"]["source"], "shop");
    }
    EXPECT_TRUE(Get<FreeResourcesService>().IsOnCooldown("ShopSwagBox"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShopBoxCardTest, testing::Values("Sigma", ""));

TEST_F(ShopTest, TheBoxesStandNarrowThreeToARow) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 1, 5);
    PlaySteps("lobby");
    OpenShop();
    for (const char* name : {"SwagBoxCard", "MogBoxCard", "SigmaBoxCard"}) {
        Node& card = *Game().Find(name).at(0);
        EXPECT_NEAR(UiRect::Of(card).Width(), 300, 0.5f) << name;
        EXPECT_FALSE(card.Require<ShopCardWidthSwitch>().IsWide()) << name;
        EXPECT_TRUE(card.Find("Narrow/Label")->IsActive()) << name;
        EXPECT_FALSE(card.Find("Wide")->IsActive()) << name;
    }
    EXPECT_TRUE(Game().IsVisible("\"SIGMA\""));
}

TEST_F(ShopTest, NitroChargesComeThroughThePurchase) {
    BootToLobby();
    SetBalance(Currency::Rubies, 25);
    const int before = Get<NitroService>().Charges();
    OpenShop();
    Scroll();
    Game().Tap("NitroCard/Buy");
    Game().Wait(2);
    EXPECT_EQ(Get<NitroService>().Charges(), before + 5);
    EXPECT_EQ(Balance(Currency::Rubies), 15);
    EXPECT_EQ(Label("NitroCard/Owned/Label").GetText(), std::to_string(before + 5));
}

// A press still held when the purchase ends is let go: the button does not stay pushed in.
TEST_F(ShopTest, ThePurchaseLetsGoOfTheButtonItEnds) {
    BootToLobby();
    SetBalance(Currency::Rubies, 25);
    OpenShop();
    Scroll();
    Node& card = *Game().Find("NitroCard").at(0);
    Button& buy = Game().Find("NitroCard/Buy").at(0)->Require<Button>();
    buy.OnPointerDown({});
    ASSERT_EQ(buy.CurrentState(), SelectionState::Pressed);
    card.Require<ShopNitroItem>().TriggerPurchase();
    Game().Wait(2);
    EXPECT_EQ(buy.CurrentState(), SelectionState::Normal);
    EXPECT_TRUE(buy.Interactable());
}

// A card sold for money needs the store: offline it is greyed, and a tap says why instead of opening the sheet.
TEST_F(ShopTest, PaidCardsAreLockedWhileTheGamePlaysOffline) {
    BootToLobby();
    Get<UserService>().Data().NoAdsPlayOffline = true;
    Game().SetNetwork(false);
    Game().WaitUntil([&] { return Get<OfflineBlocker>().PlaysOffline(); }, "offline play");
    OpenShop();
    const Node& paid = *Game().Find("PaidCard").at(0);
    const OfflineLock* lock = paid.Get<OfflineLock>();
    ASSERT_TRUE(lock);
    Game().WaitUntil([&] { return lock->IsLocked(); }, "the paid card's lock");
    EXPECT_FALSE(Game().Find("CoinPackCard").at(0)->Get<OfflineLock>()) << "coins and rubies need no store";
    Game().Tap("PaidCard/OfflineLockCatcher");
    Game().Wait(0.5);
    EXPECT_TRUE(Game().IsVisible("\"Requires an internet connection\""));
    EXPECT_FALSE(Game().IsVisible("StoreSheet"));

    Game().SetNetwork(true);
    Game().WaitUntil([&] { return !Get<OfflineBlocker>().PlaysOffline() && !lock->IsLocked(); }, "the lock's release");
}

// A layout that gives a card another kind of item leaves the card out, and says which card took what.
TEST_F(ShopTest, ACardGivenAnotherKindOfItemWarnsAndIsLeftOut) {
    BootToLobby();
    const auto host = [&](const char* card) -> NewShopItemBase& {
        return Get<Container>()
            .Instantiate(Template(card), Get<UILayerProvider>().GetLayer(UILayerType::Modal))
            ->Require<NewShopItemBase>();
    };
    const auto promo = std::make_shared<BonusPromoShopItemInfo>();
    EXPECT_FALSE(host("ui/shop/cards/currency").Setup(promo, {}));
    EXPECT_TRUE(GameLog().Has("[NewShop] Item NewShopCurrencyItem expected NewShopCurrencyItemInfo but received "
                              "BonusPromoShopItemInfo."));
    const auto pack = std::make_shared<NewShopCurrencyItemInfo>();
    pack->TypeName = "CoinPack";
    pack->Price = 10;
    EXPECT_FALSE(host("ui/shop/cards/free_yellow").Setup(pack, {}));
    EXPECT_TRUE(GameLog().Has(
        "[NewShop] Item ShopFreeResourceItem expected ShopFreeResourceItemInfo but received NewShopCurrencyItemInfo."));
}

// An enhancement handed the entry of another kind says so and leaves the card as it is.
TEST_F(ShopTest, AnEnhancementGivenAnotherKindOfEntryWarnsAndLeavesTheCard) {
    BootToLobby();
    NewShopItemBase& card =
        Get<Container>()
            .Instantiate(Template("ui/shop/cards/currency"), Get<UILayerProvider>().GetLayer(UILayerType::Modal))
            ->Require<NewShopItemBase>();
    NewShopMoreBadgeController badge;
    badge.Initialize(std::make_shared<NewShopFirstPurchaseMultEnhancementInfo>(),
                     std::make_shared<NewShopCurrencyItemInfo>(), Get<NewShopLocalConfig>(), card, Get<Container>());
    badge.PostSetup();
    EXPECT_FALSE(badge.IsActive());
    EXPECT_FALSE(card.GetNode().GetInChildren<NewShopItemEnhancementBase>(Search::IncludeInactive));
    EXPECT_TRUE(GameLog().Has("[Enhancement] Controller NewShopMoreBadgeController expected "
                              "NewShopMoreBadgeEnhancementInfo but received NewShopFirstPurchaseMultEnhancementInfo."));
}

// The first purchase's bonus: its label and its grant round halves to even, and a multiplier of 0 or less leaves the
// grant alone.
TEST_F(ShopTest, AFirstPurchaseBonusLabelsAndMultipliesTheCurrencyOfThePack) {
    BootToLobby();
    struct Case {
        float multiplier;
        RewardPtr reward;
        std::string label;
        double credited;
    };
    const std::vector<Case> cases{{2, MakeReward(Currency::Coins, 1000), "+1.000 Bonus!", 2000},
                                  {1.5f, MakeReward(Currency::Rubies, 5), "+2 Bonus!", 8},
                                  {1, MakeReward(Currency::Rubies, 5), "", 5},
                                  {0, MakeReward(Currency::Rubies, 5), "", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        NewShopItemBase& card =
            Get<Container>()
                .Instantiate(Template("ui/shop/cards/currency"), Get<UILayerProvider>().GetLayer(UILayerType::Modal))
                ->Require<NewShopItemBase>();
        auto info = std::make_shared<NewShopFirstPurchaseMultEnhancementInfo>();
        info->Multiplier = c.multiplier;
        auto item = std::make_shared<NewShopIAPItemInfo>();
        item->ProductId = "never_bought_pack";
        item->Rewards = {c.reward};
        NewShopFirstPurchaseMultController bonus;
        bonus.Initialize(info, item, Get<NewShopLocalConfig>(), card, Get<Container>());
        bonus.PostSetup();
        ASSERT_TRUE(bonus.IsActive());
        const auto* view = card.GetNode().GetInChildren<NewShopFirstPurchaseMultItemEnhancement>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->GetNode().FindDescendant("Label")->Require<Text>().GetText(), c.label);

        const std::string said =
            fmt::format("[Enhancement:FirstPurchaseMult] Rewards multiplied by {}x.", FormatNumber(c.multiplier));
        const int before = GameLog().Count(said);
        auto skin = std::make_shared<SkinReward>();
        skin->SkinId = "ninja";
        RewardList rewards{item->Rewards.front(), skin};
        bonus.OnPreObtainRewards(rewards);
        EXPECT_DOUBLE_EQ(rewards[0]->GetAmount(), c.credited);
        EXPECT_EQ(rewards[1], skin) << "only currencies are multiplied";
        EXPECT_DOUBLE_EQ(item->Rewards.front()->GetAmount(), c.reward->GetAmount()) << "the card keeps its own";
        EXPECT_EQ(GameLog().Count(said) - before, c.multiplier > 0 ? 1 : 0);
        card.GetNode().Destroy();
    }
}

using ShopEnhancements = EngineTest;

TEST_F(ShopEnhancements, AViewGivenTheInfoOfAnotherEnhancementWarnsAndLeavesItsText) {
    auto& badge = Spawn(R"({"children": [{"name": "More", "Text": {"text": "-"}}],
        "NewShopMoreBadgeEnhancement": {"_moreText": "More"}})")
                      ->Require<NewShopMoreBadgeEnhancement>();
    const Text& text = badge.GetNode().FindDescendant("More")->Require<Text>();
    NewShopMoreBadgeEnhancementInfo more;
    more.MorePercent = 20;
    badge.Initialize(more, NewShopItemInfo{});
    EXPECT_EQ(text.GetText(), "20%\nMore");
    badge.Initialize(NewShopFirstPurchaseMultEnhancementInfo{}, NewShopItemInfo{});
    EXPECT_EQ(text.GetText(), "20%\nMore");
    EXPECT_TRUE(log.Has("[Enhancement SubView] NewShopMoreBadgeEnhancement expected NewShopMoreBadgeEnhancementInfo "
                        "but received NewShopFirstPurchaseMultEnhancementInfo."));
}

TEST_F(ShopEnhancements, AFirstPurchaseViewWithoutItsTextShowsNothing) {
    auto& view =
        Spawn(R"({"NewShopFirstPurchaseMultItemEnhancement": {}})")->Require<NewShopFirstPurchaseMultItemEnhancement>();
    NewShopFirstPurchaseMultEnhancementInfo info;
    info.Multiplier = 2;
    NewShopItemInfo item;
    item.Rewards = {MakeReward(Currency::Coins, 1000)};
    view.Initialize(info, item);
    EXPECT_FALSE(view.GetNode().GetInChildren<Text>(Search::IncludeInactive));
}

using ShopLayouts = EngineTest;

// Each grid reads the spacing of its own kind of sub-category; given another kind it keeps the template's spacing.
TEST_F(ShopLayouts, EachGridTakesOnlyItsOwnKindOfSubCategory) {
    const auto grid = [&](const char* layout) -> NewShopSubCategoryBase& {
        return Spawn(fmt::format(R"({{"use": "{}"}})", layout))->Require<NewShopSubCategoryBase>();
    };
    auto thin = std::make_shared<NewShopThinElementsGridSubcategoryInfo>();
    thin->Spacing = 12;
    NewShopSubCategoryBase& thinGrid = grid("ui/shop/grid_thin");
    thinGrid.Setup(thin);
    EXPECT_EQ(thinGrid.GetNode().Require<GridLayoutGroup>().Spacing(), Vector2(12, 12));
    EXPECT_FALSE(log.Has("[NewShop]"));

    NewShopSubCategoryBase& smallGrid = grid("ui/shop/grid");
    smallGrid.Setup(thin);
    EXPECT_EQ(smallGrid.GetNode().Require<GridLayoutGroup>().Spacing(), Vector2(30, 30));
    EXPECT_TRUE(log.Has("[NewShop] SubCategory NewShopGridSubCategory expected NewShopGridSubCategoryInfo but "
                        "received NewShopThinElementsGridSubcategoryInfo. Using defaults."));
}

} // namespace
} // namespace Vostrelin
