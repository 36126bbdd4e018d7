#include "engine/render/effects/LineRenderer.h"
#include "game/economy/CurrencyService.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagEyeLasers.h"
#include "game/swag/SwagItemRevealPopupController.h"
#include "game/swag/info/SwagBoxInfoButton.h"
#include "game/swag/popups/SwagItemPreviewPopupController.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

class SwagPopupsTest : public GameTest {
protected:
    void SetUp() override {
        options.remoteConfig["swag_box"] = ParseJson(R"({"sigma_set_chance": 1})");
        BootToLobby();
    }

    const SwagBoxItemConfig* Item(const char* id) { return Get<SwagBoxService>().Catalogue().GetById(id); }
    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }

    template <class Controller, class... Args>
    PopupHandle Open(const Args&... args) {
        const auto popup = Get<PopupService>().PrepareModal<Controller>();
        popup.controller->Setup(args...);
        Await(Get<PopupService>().OpenPreparedModal(popup.controller));
        return popup.handle;
    }

    Node& Host(const char* layout) {
        return *Get<Container>().Instantiate(Template(layout), Get<UILayerProvider>().GetLayer(UILayerType::Modal));
    }

    void Claim(const std::string& name) {
        Game().WaitFor('"' + name + '"');
        Game().Wait(0.8);
        Game().Tap("ClaimSwag");
    }
};

TEST_F(SwagPopupsTest, ABoxShowsItsRewardsInTurnAndPaysForWhatWasOwned) {
    const SwagSetConfig& set = Get<SwagBoxService>().Catalogue().SigmaSets().front();
    SwagBoxRollResult roll{SwagBoxType::GigaMog, {{Item("silver_medal"), false}, {Item("gold_chain"), true}}};
    for (const SwagBoxItemConfig* part : set.items)
        roll.Drops.push_back({part, part != set.items.front(), &set});
    const double before = Rubies();

    const PopupHandle popup = Open<SwagBoxPopupController>(roll, SwagBoxOrigin());
    Game().Tap("OpenBox");
    Claim("Silver Medal");
    Game().WaitFor("Drummer");
    Game().Wait(2);
    EXPECT_EQ(Rubies(), before + 3);
    Claim("Gold Chain");
    Claim("NEW SET");
    Await(popup.Closed());
    EXPECT_EQ(Rubies(), before + 3 + Get<SwagBoxService>().GetSellRubies(set.items.front()->rarity));
}

TEST_F(SwagPopupsTest, ASigmaBoxIsRolledAsItShowsAndEndsWithAWholeSet) {
    SwagBoxService& swag = Get<SwagBoxService>();
    swag.UnlockByReward("test");
    std::vector<const SwagBoxItemConfig*> dropped;
    swag.OnBoxOpened.Subscribe(this, [&](const SwagBoxItemConfig& item, bool) { dropped.push_back(&item); });

    const PopupHandle popup = Open<SwagBoxPopupController>(SwagBoxType::Sigma, SwagBoxOrigin("shop"));
    ASSERT_EQ(dropped.size(), 4u) << "one slot and a set of three, granted before the first tap";
    const auto& sets = swag.Catalogue().SigmaSets();
    const auto set = std::ranges::find_if(sets, [&](const SwagSetConfig& candidate) {
        return std::ranges::equal(candidate.items, std::span(dropped).subspan(1));
    });
    ASSERT_NE(set, sets.end());
    EXPECT_TRUE(std::ranges::all_of(dropped, [&](const auto* item) { return swag.IsOwned(item->id); }));

    Game().WaitFor("\"SIGMA BOX\"");
    Game().Tap("OpenBox");
    Claim(dropped.front()->displayName);
    Game().WaitFor("\"NEW SET\"");
    Claim(set->displayName);
    Await(popup.Closed());
}

TEST_F(SwagPopupsTest, ARevealedItemPaysOnlyAsADuplicate) {
    for (const bool isNew : {true, false}) {
        const double before = Rubies();
        const PopupHandle popup = Open<SwagItemRevealPopupController>(*Item("silver_medal"), isNew);
        Claim("Silver Medal");
        Game().TapAt({0.5f, 0.5f});
        Await(popup.Closed());
        EXPECT_EQ(Rubies() - before, isNew ? 0 : 3);
    }
}

TEST_F(SwagPopupsTest, TheWardrobeEquipsAndSpareCopiesSellDownToOne) {
    SwagBoxService& swag = Get<SwagBoxService>();
    for (const char* id : {"iron_chain", "gold_chain", "cowboy_hat", "halo", "gent_tailcoat"})
        swag.GrantItem(id, "test");
    swag.Data().ownedIds.insert(swag.Data().ownedIds.end(), 2, "gold_chain");
    swag.TryEquip("iron_chain");
    const double before = Rubies();

    const PopupHandle preview = Open<SwagItemPreviewPopupController>(*Item("gold_chain"));
    Game().Tap("Sell");
    Await(preview.Closed());

    const Node& wardrobe = Host("ui/swag/equipment");
    Game().Wait(0.5);
    Game().Tap("gold_chain/Content");
    Game().Wait(0.1);
    Game().Tap("Sell");
    EXPECT_FALSE(wardrobe.FindDescendant("Sell")->IsActive());
    EXPECT_EQ(Rubies(), before + 10);
    Game().Tap("Equip");
    EXPECT_EQ(swag.GetEquipped(EquipSlot::Neck), Item("gold_chain"));
    EXPECT_TRUE(wardrobe.FindDescendant("Inventory")->IsActive());
}

TEST_F(SwagPopupsTest, TheInfoBubbleListsTheChancesOfEachItem) {
    auto& button = Host("ui/swag/info_button").Require<SwagBoxInfoButton>();
    auto& bubble = Host("ui/swag/info_bubble").Require<SwagBoxInfoBubble>();
    button.Bind(std::nullopt, Get<SwagBoxService>(), bubble);
    EXPECT_FALSE(button.GetNode().IsActive());
    button.Bind(SwagBoxType::GigaMog, Get<SwagBoxService>());
    Game().Tap("InfoButton");
    for (const char* text : {"\"3 ITEMS INSIDE\"", "\"70%\"", "\"100%\"", "\"GUARANTEED\""})
        Game().WaitFor(text);
    Game().Wait(0.5);
    Game().TapAt({0.5f, 0.1f});
    Game().Wait(0.3);
    EXPECT_FALSE(bubble.GetNode().FindDescendant("Bubble")->IsActive());
}

TEST_F(SwagPopupsTest, LaserGlassesFireInVolleysUnlessToldToHold) {
    const auto lasers = Instantiate<SwagEyeLasers>(Template("actors/laser_glasses"));
    const auto* beam = lasers->GetNode().GetInChildren<LineRenderer>();
    const auto boltsIn = [&](int frames) {
        int bolts = 0;
        for (bool wasOn = false; frames-- > 0; Runtime::Current().RunFrame())
            bolts += !std::exchange(wasOn, beam->IsEnabled()) && beam->IsEnabled();
        return bolts;
    };
    EXPECT_EQ(boltsIn(180), 3);
    lasers->HoldFire = true;
    EXPECT_EQ(boltsIn(180), 0);
}

} // namespace Vostrelin
