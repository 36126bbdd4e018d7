/*
 * Drives the swag popups, wardrobe, info bubble and their effects in a booted lobby, by tapping,
 * waiting on shown text and reading nodes back. Most popup tests prepare a modal, set up its
 * controller, open it and then claim or close it, while ownership and rubies live in services
 * shared with the game. Rubies are compared before and after, because paying belongs to the roll,
 * grant or sale and not to the popup that shows it. Loose views are put on the modal layer by
 * hand. Timings are in game seconds, so the waits are part of what is tested.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Format.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/Rewards.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxPopupController.h"
#include "game/swag/SwagEyeLasers.h"
#include "game/swag/SwagItemRevealPopupController.h"
#include "game/swag/equipment/SwagEquipmentFragment.h"
#include "game/swag/equipment/SwagInventoryItemView.h"
#include "game/swag/info/SwagBoxInfoButton.h"
#include "game/swag/info/SwagBoxInfoCard.h"
#include "game/swag/info/SwagBoxInfoRow.h"
#include "game/swag/popups/SwagBoxGlowVolume.h"
#include "game/swag/popups/SwagBoxRevealVfx.h"
#include "game/swag/popups/SwagItemBounds.h"
#include "game/swag/popups/SwagItemPreviewPopupController.h"
#include "game/swag/popups/SwagItemPreviewPopupView.h"
#include "game/swag/popups/SwagLegendaryDrummer.h"
#include "game/swag/popups/SwagPopupItemEffectVisual.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {

// Base of the lobby tests: it boots the game once per test and offers short ways to look up items,
// open a popup, host a layout and claim a reward.
class SwagPopupsTest : public GameTest {
protected:
    // The chance has to be set before the boot. At 1 a Sigma box is sure to end with a set, which
    // the test that opens one relies on.
    void SetUp() override {
        options.remoteConfig["swag_box"] = ParseJson(R"({"sigma_set_chance": 1})");
        BootToLobby();
    }

    // The pointer leads into the catalogue, so tests compare items by address with what the
    // services return.
    const SwagBoxItemConfig* Item(const char* id) { return Get<SwagBoxService>().Catalogue().GetById(id); }
    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }

    // Setup runs between preparing and opening, so the popup has its content before it first
    // shows. The call returns once the opening is done; a test that needs the controller or the
    // moments before that does these steps itself.
    template <class Controller, class... Args>
    PopupHandle Open(const Args&... args) {
        const auto popup = Get<PopupService>().PrepareModal<Controller>();
        popup.controller->Setup(args...);
        Await(Get<PopupService>().OpenPreparedModal(popup.controller));
        return popup.handle;
    }

    // The node stays under the modal layer when the helper returns, so repeated calls in one test
    // leave several instances side by side.
    Node& Host(const char* layout) {
        return *Get<Container>().Instantiate(Template(layout), Get<UILayerProvider>().GetLayer(UILayerType::Modal));
    }

    // Quotes make the wait look for shown text and not for a node's name. The pause lets the claim
    // become tappable before the tap, which would otherwise be lost.
    void Claim(const std::string& name) {
        Game().WaitFor('"' + name + '"');
        Game().Wait(0.8);
        Game().Tap("ClaimSwag");
    }
};

// The roll paid for what was owned already; the popup shows each reward in turn, and pays nothing again.
TEST_F(SwagPopupsTest, ABoxShowsItsRewardsInTurnAndWhatWasOwnedIsPaidOnce) {
    const SwagSetConfig& set = Get<SwagBoxService>().Catalogue().SigmaSets().front();
    // The silver medal is a copy and the gold chain is new. The set added next has its first part
    // owned and the rest new, so both ways of owning something are in one roll.
    SwagBoxRollResult roll{SwagBoxType::GigaMog, {{Item("silver_medal"), false}, {Item("gold_chain"), true}}};
    for (const SwagBoxItemConfig* part : set.items)
        roll.Drops.push_back({part, part != set.items.front(), &set});
    // The roll is made by hand, so nothing has paid for it; the test credits the rubies itself, 3
    // for the medal and the price of the set's owned part.
    const double before = Rubies();
    // As the roll credits them.
    Get<CurrencyService>().Add(Currency::Rubies, 3 + Get<SwagBoxService>().GetSellRubies(set.items.front()->rarity));
    const double paid = Rubies();

    const PopupHandle popup = Open<SwagBoxPopupController>(roll, SwagBoxOrigin());
    // The dividers beside the tap captions take the box's own colour.
    for (const char* divider : {"OpenBox/LeftDivider", "ClaimSwag/RightDivider"})
        EXPECT_EQ(Game().Find(divider).front()->Require<Image>().GetColor(), Color::FromRgb(0xffb8f0)) << divider;
    Game().Tap("OpenBox");
    Claim("Silver Medal");
    Game().WaitFor("Drummer");
    // Looks at the balance in the middle of the show, after the copy was claimed, so a payment
    // made by the claim would be seen here.
    Game().Wait(2);
    EXPECT_EQ(Rubies(), paid);
    Claim("Gold Chain");
    // The set's parts are claimed together, so the popup closes after three claims however many
    // drops the roll holds.
    Claim("NEW SET");
    Await(popup.Closed());
    EXPECT_EQ(Rubies(), paid);
    EXPECT_EQ(paid, before + 3 + Get<SwagBoxService>().GetSellRubies(set.items.front()->rarity));
}

// A reward's rubies are a copy's price, turned into rubies as it is claimed, unless it is a set that brings something
// new: then they pay for the parts that were owned, and the set stays.
TEST_F(SwagPopupsTest, ARewardPaysForACopyOrForASetsOwnedParts) {
    const SwagSetConfig& set = Get<SwagBoxService>().Catalogue().SigmaSets().front();
    struct Case {
        bool isNew;
        const SwagSetConfig* set;
        int duplicate, ownedParts;
    };
    // With a price of 7, a new item pays nothing and a copy pays 7 as a duplicate. A set with
    // something new pays the 7 for its owned parts, and a set with nothing new counts as a plain
    // duplicate.
    for (const Case& c :
         {Case{true, nullptr, 0, 0}, Case{false, nullptr, 7, 0}, Case{true, &set, 0, 7}, Case{false, &set, 7, 0}}) {
        const SwagReward reward(Item("silver_medal"), c.isNew, Color::White, 7, c.set);
        EXPECT_EQ(reward.DuplicateRubies, c.duplicate) << c.isNew << " " << c.set;
        EXPECT_EQ(reward.OwnedPartsRubies, c.ownedParts) << c.isNew << " " << c.set;
    }

    // The rarest part stands for the set, the first of equals; what is owned of it adds up.
    const auto popup = Get<PopupService>().PrepareModal<SwagBoxPopupController>();
    SwagBoxService& swag = Get<SwagBoxService>();
    // The chain is common and the other two are rare, so the medal, first of the two rare ones,
    // stands for the set. Both rare parts are owned, which makes two rare prices.
    const std::vector<SwagBoxDrop> parts{
        {Item("iron_chain"), true, &set}, {Item("silver_medal"), false, &set}, {Item("ruby_ring"), false, &set}};
    const SwagReward reward = popup.controller->SetReward(set, parts);
    EXPECT_EQ(reward.Item, Item("silver_medal"));
    EXPECT_EQ(reward.RarityColor, swag.Catalogue().GetBackgroundColor(SwagRarity::Rare));
    EXPECT_EQ(reward.OwnedPartsRubies, 2 * swag.GetSellRubies(SwagRarity::Rare));
    EXPECT_EQ(reward.DuplicateRubies, 0);
    EXPECT_EQ(reward.Outfit, (std::vector<std::string>{"iron_chain", "silver_medal", "ruby_ring"}));
    // This popup was prepared but not opened, so the test has to close it itself.
    popup.handle.Close();
}

// The box's lamp is dark until the popup shows, brightens as the box bursts open with motes of the reward's rarity,
// goes out while the drummer plays before a legendary reward, with every part of the box, and the claim closes the
// popup.
TEST_F(SwagPopupsTest, TheBoxIsLitWhileItShowsAndHiddenWhileTheDrummerPlays) {
    const SwagBoxRollResult roll{SwagBoxType::GigaMog, {{Item("iron_chain"), true}, {Item("gold_chain"), true}}};
    // Prepared by hand and not through Open, because the lamp has to be read before the popup is
    // set up and shown.
    const auto popup = Get<PopupService>().PrepareModal<SwagBoxPopupController>();
    Node& root = popup.controller->GetNode();
    Light& lamp = root.FindDescendant("GigaMog")->Find("Lamp")->Require<Light>();
    EXPECT_EQ(lamp.intensity, 0);
    EXPECT_FALSE(root.FindDescendant("Swag")->Find("Lamp")->IsActive()) << "only the box shown has its lamp";
    popup.controller->Setup(roll, SwagBoxOrigin());
    Await(Get<PopupService>().OpenPreparedModal(popup.controller));
    // Time for the lamp to rise from 0 to its resting 0.8.
    Game().Wait(0.6);
    EXPECT_NEAR(lamp.intensity, 0.8f, 1e-4f);
    EXPECT_EQ(root.FindDescendant("ClaimSwag")->Find("Label")->Require<Text>().GetText(), "Tap for next");

    const auto& motes = root.FindDescendant("RarityBackground")->Require<ParticleSystem>();
    EXPECT_EQ(motes.ParticleCount(), 0) << "a closed box keeps its rarity to itself";

    Game().Tap("OpenBox");
    // The iron chain is shown under the name Gate Chain. Its claim waits for the reveal, so the
    // lamp has reached 1.3 by the next line.
    Claim("Gate Chain");
    EXPECT_NEAR(lamp.intensity, 1.3f, 1e-4f);
    EXPECT_GT(motes.ParticleCount(), 0) << "motes of the reward's rarity drift behind it";
    EXPECT_EQ(motes.settings.color, Get<SwagBoxService>().Catalogue().GetBackgroundColor(SwagRarity::Common));
    // The list is checked for being empty first, since all_of is true of an empty range and would
    // report a box that has no renderers as shown.
    const auto boxShows = [&] {
        const auto renderers = root.FindDescendant("GigaMog")->Find("Bounce")->GetAllInChildren<Renderer>();
        EXPECT_FALSE(renderers.empty());
        return std::ranges::all_of(renderers, &Renderer::IsEnabled);
    };
    Game().WaitFor("Drummer");
    EXPECT_FALSE(boxShows());
    EXPECT_FALSE(lamp.IsEnabled());
    // Waits up to ten seconds, because the drummer's act of more than four comes before the name.
    Game().WaitFor("\"Gold Chain\"", 10);
    EXPECT_TRUE(boxShows());
    EXPECT_TRUE(lamp.IsEnabled());
    EXPECT_EQ(root.FindDescendant("ClaimSwag")->Find("Label")->Require<Text>().GetText(), "Tap to claim");

    Claim("Gold Chain");
    Await(popup.handle.Closed());
}

// Whatever a box gives of what was owned already is paid in rubies as it is rolled, before any popup shows it.
TEST_F(SwagPopupsTest, ABoxPaysForItsCopiesOfOwnedItemsAsItIsRolled) {
    SwagBoxService& swag = Get<SwagBoxService>();
    // Boxes have to be unlocked before CanOpenBox lets the loop run at all.
    swag.UnlockByReward("test");
    int copies = 0;
    // Thirty boxes are enough for the rolls to start repeating items; the loop stops early if no
    // more can be opened.
    for (int box = 0; box < 30 && swag.CanOpenBox(); ++box) {
        const double before = Rubies();
        const SwagBoxRollResult rolled = swag.OpenBox(SwagBoxType::Swag, {"test"});
        double owed = 0;
        for (const SwagBoxDrop& drop : rolled.Drops)
            if (!drop.IsNew) {
                owed += swag.GetSellRubies(drop.Item->rarity);
                ++copies;
            }
        // Compared after each box, so a wrong payment is pinned to the box that made it and cannot
        // cancel out against a later one.
        EXPECT_EQ(Rubies(), before + owed) << box;
    }
    // Without a single copy the loop would have compared only unchanged balances and proved
    // nothing about payment.
    EXPECT_GT(copies, 0) << "no box gave a copy";
}

// Opens the popup with a box type and not a finished roll, so the popup itself has the box rolled
// while it is opening.
TEST_F(SwagPopupsTest, ASigmaBoxIsRolledAsItShowsAndEndsWithAWholeSet) {
    SwagBoxService& swag = Get<SwagBoxService>();
    swag.UnlockByReward("test");
    std::vector<const SwagBoxItemConfig*> dropped;
    // Subscribed before the popup opens, since the items are granted during the opening and would
    // be missed afterwards.
    swag.OnBoxOpened.Subscribe(this, [&](const SwagBoxItemConfig& item, bool) { dropped.push_back(&item); });

    const PopupHandle popup = Open<SwagBoxPopupController>(SwagBoxType::Sigma, SwagBoxOrigin("shop"));
    // An assertion that stops the test, because the code below takes the front of the list and
    // skips its first entry.
    ASSERT_EQ(dropped.size(), 4u) << "one slot and a set of three, granted before the first tap";
    const auto& sets = swag.Catalogue().SigmaSets();
    // The slot's item comes first, so the remaining three are compared with each set, part by part
    // and in the set's order.
    const auto set = std::ranges::find_if(sets, [&](const SwagSetConfig& candidate) {
        return std::ranges::equal(candidate.items, std::span(dropped).subspan(1));
    });
    ASSERT_NE(set, sets.end());
    EXPECT_TRUE(std::ranges::all_of(dropped, [&](const auto* item) { return swag.IsOwned(item->id); }));

    Game().WaitFor("\"SIGMA BOX\"");
    Game().Tap("OpenBox");
    // The slot is claimed under its own item's name, and the three parts after it under the name
    // of the set.
    Claim(dropped.front()->displayName);
    Game().WaitFor("\"NEW SET\"");
    Claim(set->displayName);
    Await(popup.Closed());
}

// The grant pays for a copy; the reveal only shows the rubies, and pays nothing again.
TEST_F(SwagPopupsTest, ARevealedItemPaysOnlyAsADuplicate) {
    // The order of the two turns matters: the first grant makes the medal owned, so the second one
    // is a copy.
    for (const bool isNew : {true, false}) {
        const double before = Rubies();
        const SwagBoxDrop drop = Get<SwagBoxService>().GrantItem("silver_medal", "test");
        ASSERT_EQ(drop.IsNew, isNew);
        // The balance is read before the popup opens and again after it closes; the same figure
        // both times, 0 or 3, shows that the reveal adds nothing.
        EXPECT_EQ(Rubies() - before, isNew ? 0 : 3) << "paid with the grant";
        const PopupHandle popup = Open<SwagItemRevealPopupController>(*Item("silver_medal"), isNew);
        Claim("Silver Medal");
        Game().TapAt({0.5f, 0.5f});
        Await(popup.Closed());
        EXPECT_EQ(Rubies() - before, isNew ? 0 : 3);
    }
}

// A new common item pops in after the popup's fade and its anticipation, and can be claimed two seconds after it
// starts to show. A rarity with no preset of its own, as a modifier, takes the defaults: it just appears.
TEST_F(SwagPopupsTest, ACommonItemIsRevealedAtSevenTenthsAndClaimableAtTwoSeconds) {
    // Times count from just before the opening. The common item pops at 0.7 s and can be claimed
    // at 2.0 s, the modifier at 0.8 s and 2.1 s, so the claim follows the pop by 1.3 s in both.
    const struct {
        const char* item;
        float reveal, claim;
        const char* state;
    } cases[] = {{"iron_chain", 0.7f, 2.0f, "SwagItemRevealCommon"}, {"halo", 0.8f, 2.1f, "Rest"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const auto popup = Get<PopupService>().PrepareModal<SwagItemRevealPopupController>();
        popup.controller->Setup(*Item(c.item), true);
        Node& root = popup.controller->GetNode();
        const Node& lift = *root.FindDescendant("Lift");
        const Node& item = *lift.Find("Item");
        const Animator& stage = root.FindDescendant("Stage")->Require<Animator>();
        const CanvasGroup& claim = root.FindDescendant("ClaimSwag")->Require<CanvasGroup>();
        const float start = Time::Now();
        // Left running and not awaited, because waiting for the popup to finish opening could run
        // past the moments measured below.
        Get<PopupService>().OpenPreparedModal(popup.controller).Forget();
        Game().Wait(0.2);
        EXPECT_FALSE(item.IsActiveSelf()) << "hidden until it pops in";
        Game().WaitUntil([&] { return item.IsActiveSelf(); }, "the pop");
        // The tolerance of 0.05 s is three frames at sixty a second, as the wait can notice the
        // pop only on a frame.
        EXPECT_NEAR(Time::Now() - start, c.reveal, 0.05f);
        EXPECT_TRUE(stage.IsInState(c.state));
        // Read right at the pop: a growing reveal is still under half size, while an item in the
        // Rest state already stands at its size.
        EXPECT_EQ(lift.LocalScale().x < 0.5f, c.state != std::string("Rest")) << "a reveal grows it from nothing";
        // The claim counts as ready when its group takes taps, not when it becomes visible.
        Game().WaitUntil([&] { return claim.BlocksRaycasts(); }, "the claim");
        EXPECT_NEAR(Time::Now() - start, c.claim, 0.05f);
        Game().Tap("ClaimSwag");
        Await(popup.handle.Closed());
    }
}

// The single item's badge pulses gently, whichever it shows; a plain skin is captioned as new or not; and a copy's
// counter comes in while the item shrinks, before the rubies fly.
TEST_F(SwagPopupsTest, ARevealedItemsBadgePulsesAndItsCopyShowsTheCounterAsItShrinks) {
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew);
        const PopupHandle popup = Open<SwagItemRevealPopupController>(*Item("skin_pig"), isNew);
        // Open returns just the handle, so the popup's nodes are reached from the modal layer,
        // through the badge to the frame around it.
        Node& frame = *Get<UILayerProvider>().GetLayer(UILayerType::Modal)->FindDescendant("Badge")->Parent();
        Node& badge = *frame.FindDescendant(isNew ? "New" : "Duplicate");
        float rest = badge.LocalScale().x, peak = rest;
        // Samples the scale for 1.5 s at twenty readings a second and keeps the least and the
        // greatest.
        for (int step = 0; step < 30; ++step) {
            Game().Wait(0.05);
            rest = std::min(rest, badge.LocalScale().x);
            peak = std::max(peak, badge.LocalScale().x);
        }
        // The ratio of peak to rest does not depend on the badge's authored size: a pulse from 1
        // to 1.05 and one from 2 to 2.1 both give 1.05.
        EXPECT_NEAR(peak / rest, 1.05f, 0.005f);
        EXPECT_TRUE(Game().IsVisible(isNew ? "\"NEW SKIN\"" : "\"SKIN\""));

        Claim("Snoutly");
        if (!isNew) {
            // Comes to 0.7 s after the claim. Later the item would be gone, and the check would no
            // longer show that the counter overlaps the shrinking.
            Game().Wait(0.35 + 0.2 + 0.15);
            EXPECT_GT(frame.FindDescendant("Rubies")->Get<CanvasGroup>()->Alpha(), 0.2f) << "while the item shrinks";
        }
        Await(popup.Closed());
    }
}

// A reward that gives an item already owned pays its copy in the reward's own write: a kill while its reveal shows
// finds the rubies paid.
TEST_F(SwagPopupsTest, AKillDuringADuplicatesRevealKeepsItsRubies) {
    // Makes the medal owned, so the reward below is a copy. The balance is taken after it and
    // holds nothing of this first grant.
    Get<SwagBoxService>().GrantItem("silver_medal", "test");
    const double before = Rubies();
    auto reward = std::make_shared<SwagItemReward>();
    reward->ItemId = "silver_medal";
    // Not awaited, since the grant goes on into a reveal that waits for a tap, and the test wants
    // to stop the game during it.
    Get<RewardGrant>().GrantAsync({reward}, {}).Forget();
    // The name on screen shows that the reveal has begun, so the rubies must have been written
    // before this point.
    Game().WaitFor("\"Silver Medal\"");
    Game().KillAndRestart();
    Game().WaitForBoot();
    // Rubies asks for the currency service again, so the figure comes from the restarted game and
    // what it loaded. No service reference is kept across the restart.
    EXPECT_EQ(Rubies(), before + 3);
}

TEST_F(SwagPopupsTest, TheWardrobeEquipsAndSpareCopiesSellDownToOne) {
    SwagBoxService& swag = Get<SwagBoxService>();
    for (const char* id : {"iron_chain", "gold_chain", "cowboy_hat", "halo", "gent_tailcoat"})
        swag.GrantItem(id, "test");
    // Two more entries make three chains in all. The sale in the preview brings them to two and
    // the sale in the wardrobe to one.
    swag.Data().ownedIds.insert(swag.Data().ownedIds.end(), 2, "gold_chain");
    swag.TryEquip("iron_chain");
    const double before = Rubies();

    // This sale happens before the wardrobe exists, so the x2 below is what the grid reads from
    // the inventory as it is made.
    const PopupHandle preview = Open<SwagItemPreviewPopupController>(*Item("gold_chain"));
    Game().Tap("Sell");
    Await(preview.Closed());

    const Node& wardrobe = Host("ui/swag/equipment");
    Game().Wait(0.5);
    const auto count = [&](const char* cell) { return wardrobe.FindDescendant(cell)->Find("Content/Count"); };
    EXPECT_EQ(count("gold_chain")->Require<Text>().GetText(), "x2");
    EXPECT_TRUE(count("gold_chain")->IsActive());
    EXPECT_FALSE(count("iron_chain")->IsActive()) << "a single copy shows no count";
    Game().Tap("gold_chain/Content");
    Game().Wait(0.1);
    Game().Tap("Sell");
    // Checked with no wait after the tap: the button has to go at once with the last spare copy,
    // or a quick second tap could sell the one that should stay.
    EXPECT_FALSE(wardrobe.FindDescendant("Sell")->IsActive());
    Game().Wait(0.1);
    EXPECT_FALSE(count("gold_chain")->IsActive()) << "one copy left";
    // The balance was read before the preview, so the 10 covers both sales, 5 for each chain.
    EXPECT_EQ(Rubies(), before + 10);
    Game().Tap("Equip");
    // The iron chain was worn at the neck until now, so equipping the gold one replaces it without
    // taking it off first.
    EXPECT_EQ(swag.GetEquipped(EquipSlot::Neck), Item("gold_chain"));
    EXPECT_TRUE(wardrobe.FindDescendant("Inventory")->IsActive());
}

// The row shows what the selected character wears, never the default skin, and a prop shown in a slot left empty;
// only a slot with an item in it opens the details.
TEST_F(SwagPopupsTest, TheWardrobeRowCountsWornItemsAndShownPropsButNotTheDefaultSkin) {
    SwagBoxService& swag = Get<SwagBoxService>();
    // No equip call follows, yet the chain shows as worn below: an item granted into an empty slot
    // is put on.
    swag.GrantItem("gold_chain", "test");
    Node& wardrobe = Host("ui/swag/equipment");
    Game().Wait(0.2);
    const auto text = [&](const char* node, const char* path) {
        return wardrobe.FindDescendant(node)->Find(path)->Require<Text>().GetText();
    };
    const auto worn = [&](const char* slot) { return wardrobe.FindDescendant(slot)->Find("Worn")->IsActive(); };
    EXPECT_EQ(text("Counter", "Label"), "1 / 5");
    EXPECT_TRUE(worn("Neck"));
    EXPECT_TRUE(wardrobe.FindDescendant("Neck")->Find("Worn/Caption")->IsActive());
    EXPECT_FALSE(worn("Skin")) << "the default skin never shows as worn";
    EXPECT_TRUE(wardrobe.FindDescendant("Skin")->Find("Empty")->IsActive());
    EXPECT_EQ(text("Skin", "Title"), "SKIN");
    EXPECT_EQ(text("gold_chain", "Content/Slot"), "N");
    EXPECT_EQ(wardrobe.FindDescendant("skin_pig"), nullptr) << "skins stay out of the grid";

    // The goat has to be unlocked before it is selected, as a skin that is not owned is not worn.
    Get<SkinsService>().ForceUnlock("goat");
    Get<SkinsService>().Select("goat");
    Get<PropsService>().UnlockProp("laser_glasses");
    Game().Wait(0.1);
    EXPECT_EQ(text("Skin", "Title"), "GLASSES");
    EXPECT_TRUE(worn("Skin"));
    EXPECT_FALSE(worn("Neck")) << "the pig's chain is not the goat's";
    // Still one, but a different one: the pig's chain no longer counts and the glasses in the skin
    // slot do.
    EXPECT_EQ(text("Counter", "Label"), "1 / 5");
    EXPECT_NE(text("Skin", "Worn/Caption").find("+3%"), std::string::npos);
    Game().Tap("Skin");
    EXPECT_FALSE(wardrobe.FindDescendant("Detail")->IsActive()) << "a prop opens no details";
}

// By type the grid lists chains, paw items, head items, then jackets; by rarity the rarest first. Equals keep the order
// in which they were gained, and a copy, a skin, a mouth item or a missing item takes no cell.
TEST_F(SwagPopupsTest, TheWardrobeGridSortsByTypeOrByRarityKeepingTheOrderOfGain) {
    // Eight entries for five cells. The null, the second iron ring and the goat skin are mixed in
    // among the others, so dropping them must not disturb the order of the rest.
    const SwagItems owned = {Item("iron_ring"), Item("gold_chain"), nullptr,           Item("cowboy_hat"),
                             Item("ruby_ring"), Item("skin_goat"),  Item("iron_ring"), Item("punk_cuff")};
    const auto ids = [](const SwagItems& items) {
        std::vector<std::string> result;
        for (const SwagBoxItemConfig* item : items)
            result.push_back(item->id);
        return result;
    };
    // The order of gain does not settle everything within a type: the iron ring was gained before
    // the ruby ring and still comes after it.
    EXPECT_EQ(ids(SwagEquipmentFragment::SortedForGrid(owned, false)),
              (std::vector<std::string>{"gold_chain", "ruby_ring", "punk_cuff", "iron_ring", "cowboy_hat"}));
    // Against the order by type just the last two change places, the hat now standing before the
    // iron ring though it was gained later.
    EXPECT_EQ(ids(SwagEquipmentFragment::SortedForGrid(owned, true)),
              (std::vector<std::string>{"gold_chain", "ruby_ring", "punk_cuff", "cowboy_hat", "iron_ring"}));
    // Chains and jackets are the two ends of the order by type, 0 and 3, with paw and head items
    // between them.
    EXPECT_EQ(SwagEquipmentFragment::SlotOrder(*Item("gold_chain")), 0);
    EXPECT_EQ(SwagEquipmentFragment::SlotOrder(*Item("gent_tailcoat")), 3);
}

// A grid that does not fit its own width fills three rows of five, and then whole rows.
TEST_F(SwagPopupsTest, TheWardrobeGridFillsThreeRowsOfFiveThenCompletesItsLastRow) {
    // Holds nothing but the content node and the cell's prefab, so the fragment has to work
    // without the buttons, counter and details of the full layout.
    const Json layout = ParseJson(R"({ "name": "Wardrobe", "UiRect": {},
        "SwagEquipmentFragment": { "_inventoryContent": "Content", "_itemViewPrefab": "ui/swag/cell" },
        "children": [ { "name": "Content", "UiRect": {} } ] })");
    Node& wardrobe =
        *Get<Container>().Instantiate(Template::FromJson(layout), Get<UILayerProvider>().GetLayer(UILayerType::Modal));
    Game().Wait(0.1);
    const Node& grid = *wardrobe.Find("Content");
    // Counts the active cells, and among them those whose Content is on; an empty cell is active
    // but has its Content off.
    const auto cells = [&] {
        int total = 0, filled = 0;
        for (const Ref<Node>& cell : grid.Children())
            if (cell->IsActiveSelf()) {
                ++total;
                filled += cell->Find("Content")->IsActiveSelf();
            }
        return std::pair(total, filled);
    };
    // With nothing owned the grid still shows its three rows of five, as empty cells.
    EXPECT_EQ(cells(), std::pair(15, 0));

    SwagBoxService& swag = Get<SwagBoxService>();
    const std::vector<std::string> pigItems = {
        "iron_chain", "daisy_chain",  "cowboy_bandana", "gent_bowtie",  "silver_medal",  "gold_chain",
        "iron_ring",  "candy_ring",   "ruby_ring",      "diamond_ring", "bead_bracelet", "punk_cuff",
        "gold_watch", "farm_wellies", "bunny_slippers", "cowboy_boots", "gold_sandals"};
    for (size_t i = 0; i < 6; ++i)
        swag.GrantItem(pigItems[i], "test");
    // Read straight after the grants, with no frame between, so the grid has to refresh as each
    // item is gained. Six items fit the fifteen cells and leave nine empty.
    EXPECT_EQ(cells(), std::pair(15, 6));
    for (size_t i = 6; i < pigItems.size(); ++i)
        swag.GrantItem(pigItems[i], "test");
    // Seventeen items need a fourth row, which is filled up to 20 cells with three of them empty.
    EXPECT_EQ(cells(), std::pair(20, 17));
}

// A cell offers equip while the item may be worn and is not, unequip while it is worn and may come off, the slots-full
// mark while neither, and selling only when it was given a way to sell; an empty cell forgets what it did.
TEST_F(SwagPopupsTest, AnItemViewOffersWhatTheItemAllowsAndAnEmptyCellDoesNothing) {
    // A cell with a node for each part the view can be given, so every one of its choices can be
    // read from whether that node is on.
    const Json layout = ParseJson(R"({ "name": "Cell", "UiRect": {},
        "SwagInventoryItemView": { "_contentObject": "Content", "_emptyObject": "Empty", "_previewButton": "Content",
          "_slotText": "Slot", "_countText": "Count", "_equipButton": "Equip", "_unequipButton": "Unequip",
          "_slotsFullObject": "Full", "_sellButton": "Sell", "_sellPriceText": "Price", "_equippedBadge": "Worn" },
        "children": [ { "name": "Content", "UiRect": {}, "Button": {}, "children": [
          { "name": "Slot", "UiRect": {}, "Text": {} }, { "name": "Count", "UiRect": {}, "Text": {} },
          { "name": "Equip", "UiRect": {}, "Button": {} }, { "name": "Unequip", "UiRect": {}, "Button": {} },
          { "name": "Full", "UiRect": {} }, { "name": "Sell", "UiRect": {}, "Button": {} },
          { "name": "Price", "UiRect": {}, "Text": {} }, { "name": "Worn", "UiRect": {} } ] },
          { "name": "Empty", "UiRect": {} } ] })");
    Node& node =
        *Get<Container>().Instantiate(Template::FromJson(layout), Get<UILayerProvider>().GetLayer(UILayerType::Modal));
    auto& view = node.Require<SwagInventoryItemView>();
    Game().Wait(0.1);
    const auto shown = [&](const char* name) { return node.FindDescendant(name)->IsActiveSelf(); };
    // The first four flags go into the view and the last four are what it should show. In the
    // second case the item is worn and may not come off: no button appears, but no slots-full mark
    // either, since that mark is for items not worn.
    const struct {
        bool equipped, canEquip, canUnequip, sellable;
        bool equip, unequip, full, sell;
    } cases[] = {{false, true, true, true, true, false, false, true},
                 {true, true, false, true, false, false, false, true},
                 {true, true, true, false, false, true, false, false},
                 {false, false, true, true, false, false, true, true}};
    // The same view is set up again for each case, so whatever the last case switched on has to be
    // switched off by the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.equipped << c.canEquip << c.canUnequip << c.sellable);
        // Just the sale is given a callback, and a null one when the case is not sellable. That is
        // what hides the Sell button, while the price is written in any case.
        view.Setup({.Item = Item("gold_chain"),
                    .RarityColor = Color::White,
                    .Equipped = c.equipped,
                    .CanEquip = c.canEquip,
                    .CanUnequip = c.canUnequip,
                    .SlotTitle = "NECK",
                    .Copies = 3,
                    .SellRubies = 10},
                   {.sell = c.sellable ? std::function<void()>([] {}) : nullptr});
        EXPECT_EQ(shown("Equip"), c.equip) << "shown even with nothing to call";
        EXPECT_EQ(shown("Unequip"), c.unequip);
        EXPECT_EQ(shown("Full"), c.full);
        EXPECT_EQ(shown("Sell"), c.sell);
        EXPECT_EQ(shown("Worn"), c.equipped);
        EXPECT_EQ(node.FindDescendant("Price")->Require<Text>().GetText(), "10");
    }

    int previews = 0;
    // Copies is left at its default here, which is why no count is shown.
    view.Setup({.Item = Item("gold_chain"),
                .RarityColor = Color::White,
                .Equipped = false,
                .CanEquip = true,
                .CanUnequip = true},
               {.preview = [&] { ++previews; }});
    EXPECT_FALSE(shown("Count")) << "a single copy shows no count";
    node.FindDescendant("Content")->Require<Button>().clicked.Raise();
    EXPECT_EQ(previews, 1);
    view.SetupEmpty();
    EXPECT_FALSE(shown("Content"));
    EXPECT_TRUE(shown("Empty"));
    // Raised on the button itself, since a hidden button could not be tapped. The count stays at 1
    // just if SetupEmpty dropped the callback, not merely the picture.
    node.FindDescendant("Content")->Require<Button>().clicked.Raise();
    EXPECT_EQ(previews, 1);
}

// The drummer's poses are laid on the pig as it was placed, and leave it so: it rises, plays, and drops out of sight in
// 4.37 s, the box called back as it starts to leave.
TEST_F(SwagPopupsTest, TheDrummerPlaysOnThePigAsPlacedAndLeavesItSo) {
    Node& drummer = Host("ui/swag/drummer");
    Node& pig = *drummer.FindDescendant("Player");
    // None of these is a default value, so a pose that overwrote the placement and did not restore
    // it would show in the checks at the end.
    const Vector3 position{0.1f, 0.2f, -0.1f}, scale{1.5f, 1.5f, 1.5f};
    const Quaternion rotation = Euler(0, 30, 0);
    pig.SetLocalPosition(position);
    pig.SetLocalRotation(rotation);
    pig.SetLocalScale(scale);

    const float start = Time::Now();
    // Stays at -1 if the callback does not come, which then fails the time check below.
    float wentDown = -1;
    // Kept as a task so that the pig can be looked at halfway. The callback writes to locals of
    // this test, and the task is awaited before they go.
    Task<> roll = drummer.Require<SwagLegendaryDrummer>().PlayAsync({}, [&] { wentDown = Time::Now() - start; });
    Game().Wait(2);
    // The pig was placed at 1.5. A pose that started from a scale of 1 would stay near 1, under
    // the limit of 1.2.
    EXPECT_GT(pig.LocalScale().y, 1.2f) << "a pose scales the pig as placed, not from 1";
    Await(std::move(roll));
    const float took = Time::Now() - start;
    // The callback comes about 0.22 s before the end, so the box can return while the drummer is
    // still dropping out of sight.
    EXPECT_NEAR(wentDown, 4.15f, 0.1f);
    EXPECT_NEAR(took, 4.37f, 0.1f);
    EXPECT_FALSE(drummer.IsActive());
    EXPECT_LT(Distance(pig.LocalPosition(), position), 1e-4f);
    EXPECT_LT(Distance(pig.LocalScale(), scale), 1e-4f);
    // The absolute value is needed because a quaternion and its negative are the same rotation,
    // with a dot product of -1.
    EXPECT_GT(std::abs(Dot(pig.LocalRotation(), rotation)), 0.99999f);
}

// Cancelled in the middle of its roll, the drummer hides at once with every bone at rest and the drum at its size.
TEST_F(SwagPopupsTest, ADrummerCancelledMidRollLeavesEveryBoneAtRest) {
    Node& drummer = Host("ui/swag/drummer");
    // Rest rotations are taken before the play starts, as they are what the bones must return to.
    std::vector<std::pair<Node*, Quaternion>> bones;
    for (const char* name :
         {"leftFrontLeg", "leftFrontShin", "rightFrontShin", "neck", "head", "jaw", "snout", "leftEar", "rightEar"}) {
        Node* bone = drummer.FindDescendant(name).Get();
        ASSERT_NE(bone, nullptr) << name;
        bones.emplace_back(bone, bone->LocalRotation());
    }
    Node& drum = *drummer.FindDescendant("Drum");
    const Vector3 drumScale = drum.LocalScale();
    CancellationSource cancel;
    bool wentDown = false;
    Task<> roll = drummer.Require<SwagLegendaryDrummer>().PlayAsync(cancel.Token(), [&] { wentDown = true; });
    Game().Wait(2);
    // The first bone has to be off its rest by now. Otherwise the checks after the cancel would
    // pass for a drummer that had not moved at all.
    EXPECT_GT(std::abs(1 - std::abs(Dot(bones[0].first->LocalRotation(), bones[0].second))), 1e-6f)
        << "the sticks move during the roll";
    cancel.Cancel();
    Game().Wait(0.1);
    EXPECT_FALSE(drummer.IsActive());
    // A cancelled play does not call back, so whoever cancels has to bring the box back without
    // waiting for that call.
    EXPECT_FALSE(wentDown);
    // The bones are named in the failure, since one that was left out of the reset would be hard
    // to find otherwise.
    for (const auto& [bone, rest] : bones)
        EXPECT_GT(std::abs(Dot(bone->LocalRotation(), rest)), 0.99999f) << bone->Name();
    EXPECT_LT(Distance(drum.LocalScale(), drumScale), 1e-4f);
}

// The burst needs a box that opens and the halo an item to follow; the glow inside the box rises with the rattle and
// ends 1.25 s into the reveal, while the halo stays.
TEST_F(SwagPopupsTest, ARevealBurstsOnlyFromABoxAndHaloesOnlyAnItem) {
    Node& frame = Host("ui/swag/reveal_frame");
    auto& vfx = frame.FindDescendant("Glows")->Require<SwagBoxRevealVfx>();
    Node& box = Host("ui/swag/box");
    box.SetActive(true);
    Ref<SwagBoxGlowVolume> volume = box.FindDescendant("Glow")->Require<SwagBoxGlowVolume>();
    const auto& motes = box.FindDescendant("Motes")->Require<ParticleSystem>();
    const auto alpha = [&](const char* name) { return frame.FindDescendant(name)->Require<CanvasGroup>().Alpha(); };
    const Ref<Node> item = frame.FindDescendant("Stage");

    // One effect object goes through all four combinations, so Configure also has to clear what
    // the previous reveal left, such as the halo that stays on.
    for (const bool opens : {false, true})
        for (const bool shown : {false, true}) {
            SCOPED_TRACE(std::string(opens ? "a box" : "no box") + (shown ? ", an item" : ", no item"));
            vfx.Configure(opens ? Ref<Node>(box) : Ref<Node>(), shown ? item : Ref<Node>(), Color::White, Color::Red,
                          volume, 0);
            // Checked after Configure and before the reveal: the motes are still and the halo is
            // back to its small starting scale.
            EXPECT_FALSE(motes.IsPlaying());
            EXPECT_EQ(frame.FindDescendant("Halo")->LocalScale().x, 0.01f);
            vfx.PlayReveal();
            EXPECT_TRUE(motes.IsPlaying());
            Game().Wait(0.7);
            // Comparing the condition with the flag tests both ways at once: the burst must show
            // with a box and must not show without one.
            EXPECT_EQ(alpha("Burst") > 0.5f, opens);
            EXPECT_EQ(alpha("Halo") > 0.99f, shown);
            // Brings the time to 1.4 s, past the 1.25 s at which the motes stop.
            Game().Wait(0.7);
            EXPECT_FALSE(motes.IsPlaying());
            EXPECT_EQ(alpha("Burst"), 0);
            EXPECT_EQ(alpha("Halo") > 0.99f, shown);
        }
}

TEST_F(SwagPopupsTest, ARevealFadesOutEvenlyOverItsTimeAndAtOnceWhenGivenNone) {
    Node& frame = Host("ui/swag/reveal_frame");
    auto& vfx = frame.FindDescendant("Glows")->Require<SwagBoxRevealVfx>();
    const auto& halo = frame.FindDescendant("Halo")->Require<CanvasGroup>();
    // Called before anything plays. If it were remembered, the halo would already be fading when
    // it is checked below.
    vfx.FadeOut(1);
    // Has an item and no box, so the halo is the one thing to watch, and it would stay lit without
    // a fade.
    vfx.Configure({}, frame.FindDescendant("Stage"), Color::White, Color::Red);
    vfx.PlayReveal();
    Game().Wait(1);
    ASSERT_FLOAT_EQ(halo.Alpha(), 1) << "an idle reveal does not fade";
    vfx.FadeOut(2);
    Game().Wait(0.5);
    // Half a second of a two-second fade takes a quarter away: 1 - 0.5 / 2 = 0.75.
    EXPECT_NEAR(halo.Alpha(), 0.75f, 0.01f);
    // Ends 2.05 s after the fade began, just past its length.
    Game().Wait(1.55);
    EXPECT_EQ(halo.Alpha(), 0) << "faded out, it rests";

    // Played again without a new Configure, so a faded effect must be ready for reuse and the fade
    // must not carry over.
    vfx.PlayReveal();
    Game().Wait(1);
    vfx.FadeOut(0);
    // One frame is allowed, as a fade of no length takes effect on the next update and not inside
    // the call.
    Game().Wait(1.0 / 60);
    EXPECT_EQ(halo.Alpha(), 0);
}

// Uses no fixture, because the tint depends on nothing but its arguments.
TEST(SwagBoxRevealVfx, AGlowTakesAPalerBrighterFormOfItsColourUnlessExact) {
    const Color rare = Color::FromRgb(0x2060c0);
    EXPECT_EQ(SwagBoxRevealVfx::TintColor(rare, true), rare);
    const Color red = SwagBoxRevealVfx::TintColor(Color::Red, false);
    EXPECT_NEAR(red.r, 1, 1e-5f);
    // Pure red keeps its full red, while green and blue rise from 0 to 0.2 + 0.8 * 0.18 = 0.344,
    // which makes it paler.
    EXPECT_NEAR(red.g, 0.2f + 0.8f * 0.18f, 1e-5f);
    EXPECT_NEAR(red.b, red.g, 1e-5f);
    // Compared as hue and value, since a paler colour changes all its channels but must still read
    // as the same colour.
    const Hsv pale = SwagBoxRevealVfx::TintColor(rare, false).ToHsv();
    EXPECT_NEAR(pale.h, rare.ToHsv().h, 1e-3f);
    EXPECT_GT(pale.v, rare.ToHsv().v);
    // Gray has no hue to keep, so raising its brightness to the full leaves plain white.
    EXPECT_EQ(SwagBoxRevealVfx::TintColor(Color::Gray, false), Color::White);
}

TEST(SwagPopupItemEffectVisual, AValueIsSignedRoundedAndColoured) {
    // Zero takes a plus sign, a negative number keeps its own minus, and fractions are cut to at
    // most two digits without trailing zeros: 1.23456 gives 1.23 and 1.5 stays 1.5. The colour is
    // the same for gains and losses.
    const struct {
        EffectValueType type;
        float value;
        const char* shown;
    } cases[] = {{EffectValueType::Additional, 12, "+12"},       {EffectValueType::Percent, 2.5f, "+2.5%"},
                 {EffectValueType::Additional, 0, "+0"},         {EffectValueType::Additional, -5, "-5"},
                 {EffectValueType::Percent, 1.23456f, "+1.23%"}, {EffectValueType::Additional, 1.5f, "+1.5"}};
    for (const auto& each : cases)
        EXPECT_EQ(SwagPopupItemEffectVisual::FormatValue({UpgradeEffectType::BaseLift, each.type, each.value}),
                  std::string("<color=#42FB38>") + each.shown + "</color>");
}

TEST_F(SwagPopupsTest, ACaptionPutsABonussNameInItsOwnLabelWhenItHasOne) {
    const LevelEffect lift{UpgradeEffectType::BaseLift, EffectValueType::Additional, 3};
    // Taken from the formatter itself, so this test is about which label gets the text and does
    // not depend on the colour or the sign.
    const std::string value = SwagPopupItemEffectVisual::FormatValue(lift);
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "with a name label" : "a value label alone");
        Json caption =
            ParseJson(R"({ "name": "Caption", "UiRect": {}, "SwagPopupItemEffectVisual": { "_valueText": "Value" },
            "children": [ { "name": "Name", "UiRect": {}, "Text": {} }, { "name": "Value", "UiRect": {}, "Text": {} } ] })");
        // The Name node is in the tree in both turns, but the view learns of it only through this
        // field. Without it that label has to stay empty.
        if (named) caption["SwagPopupItemEffectVisual"]["_nameText"] = "Name";
        Node& node = *Instantiate(Template::FromJson(caption), Get<UILayerProvider>().GetLayer(UILayerType::Modal));
        auto& visual = node.Require<SwagPopupItemEffectVisual>();
        const Text& nameLabel = node.FindDescendant("Name")->Require<Text>();
        const Text& valueLabel = node.FindDescendant("Value")->Require<Text>();

        // Hidden first, so that a Setup which switched the labels on would be caught.
        visual.SetVisible(false);
        visual.Setup(lift);
        EXPECT_FALSE(valueLabel.GetNode().IsActiveSelf()) << "setting a bonus up shows nothing";
        // Without a name label the name goes before the value in one text, as Base Lift and then
        // the coloured +3.
        EXPECT_EQ(valueLabel.GetText(), named ? value : "Base Lift " + value);
        EXPECT_EQ(nameLabel.GetText(), named ? "Base Lift" : "");

        visual.SetVisible(true);
        visual.ShowCaption("NEW SKIN");
        const Text& target = named ? nameLabel : valueLabel;
        EXPECT_TRUE(target.GetNode().IsActiveSelf());
        EXPECT_EQ(target.GetText(), "NEW SKIN");
        EXPECT_EQ(valueLabel.GetNode().IsActiveSelf(), !named) << "a value beside the caption would be stale";
        // Removed before the next turn makes its own caption on the same layer.
        node.Destroy();
    }
}

TEST_F(SwagPopupsTest, ThePreviewFramesTheModelWithoutEverEnlargingIt) {
    const auto popup = Get<PopupService>().PrepareModal<SwagItemPreviewPopupController>();
    popup.controller->Setup(*Item("gent_tailcoat"));
    Await(Get<PopupService>().OpenPreparedModal(popup.controller));
    auto& view = popup.controller->GetNode().Require<SwagItemPreviewPopupView>();
    Node& holder = *view.GetNode().FindDescendant("Turntable");
    Node& model = *holder.ChildList().front();
    const Vector2 box = UiRect::Of(*view.GetNode().FindDescendant("Showcase")).Size();

    // At its authored size the model fits; made far larger, it is shrunk until its wider side fills 85 % of the box.
    for (const float authored : {1.0f, 20.0f}) {
        // The factors multiply what is there: the first turn leaves the holder as authored and the
        // second makes it twenty times larger.
        holder.SetLocalScale(holder.LocalScale() * authored);
        view.FitIntoPreview(model);
        // Measured with the holder's turn and scale but at position zero, so the centre is
        // relative to the holder and should come out near 0.
        const Bounds framed =
            *SwagItemBounds::TryMeasure(model, Trs(VectorZero, holder.LocalRotation(), holder.LocalScale()));
        // Extents are half sizes, so they are doubled before they are divided by the box; the
        // larger share belongs to the side that limits the fit.
        const float share = std::max(2 * framed.extents.x / box.x, 2 * framed.extents.y / box.y);
        EXPECT_LE(model.LocalScale().x, 1);
        EXPECT_LE(share, 0.851f);
        // A model that was shrunk has to fill the 85 %, not just stay under it. One at scale 1 may
        // be smaller, as it is not enlarged.
        if (model.LocalScale().x < 1) EXPECT_NEAR(share, 0.85f, 0.001f);
        EXPECT_NEAR(framed.center.x, 0, 0.01f);
        EXPECT_NEAR(framed.center.y, 0, 0.01f);
    }
    // A model whose template is turned is framed unturned.
    view.SpawnItem(Template::FromJson(ParseJson(R"({"rotation": [0, 90, 0], "model": "swag/ball_cap"})")), {});
    const Node& turned = *holder.ChildList().back();
    EXPECT_GT(std::abs(Dot(turned.LocalRotation(), NoRotation)), 0.99999f);
    popup.handle.Close();
}

// A single copy offers no sale, yet the caption tells its price; a spare one sells once, however often it is tapped,
// and the popup can be closed only once the rubies have landed and a moment has passed.
TEST_F(SwagPopupsTest, ThePreviewSellsASpareCopyOnceAndClosesAfterTheRubiesLand) {
    SwagBoxService& swag = Get<SwagBoxService>();
    swag.GrantItem("gold_chain", "test");
    const int price = swag.GetSellRubies(Item("gold_chain")->rarity);
    // A price of 0 would make the balance check after the sale pass whether or not anything was
    // paid.
    ASSERT_GE(price, 1);
    // Without a source it uses the shorter Setup, whose own default is then read from the second
    // event. The whole popup is returned, because the tests below need its controller as well as
    // its handle.
    const auto open = [&](std::optional<std::string> source) {
        auto popup = Get<PopupService>().PrepareModal<SwagItemPreviewPopupController>();
        if (source)
            popup.controller->Setup(*Item("gold_chain"), *source);
        else
            popup.controller->Setup(*Item("gold_chain"));
        Await(Get<PopupService>().OpenPreparedModal(popup.controller));
        return popup;
    };

    auto preview = open("daily_shop");
    Node& root = preview.controller->GetNode();
    EXPECT_FALSE(root.FindDescendant("Sell")->IsActiveSelf());
    EXPECT_EQ(root.FindDescendant("Sell")->Find("Label")->Require<Text>().GetText(), Format("SELL FOR {0}", price));
    EXPECT_EQ(root.FindDescendant("Category")->Require<Text>().GetText(), "NECK");
    preview.handle.Close();
    Await(preview.handle.Closed());
    // The event reaches the journal some time after the popup opens, so it has to be waited for
    // before it is read.
    Game().WaitUntil([] { return !JournalEvents("swag_item_preview_open").empty(); }, "the event");
    const Json opened = JournalEvents("swag_item_preview_open").at(0)["params"];
    EXPECT_EQ(opened["itemName"], "gold_chain");
    EXPECT_EQ(opened["source"], "daily_shop");

    // Added straight to the saved list, which gives a second copy without a grant and whatever
    // that would bring.
    swag.Data().ownedIds.push_back("gold_chain");
    const double before = Rubies();
    preview = open(std::nullopt);
    auto& view = preview.controller->GetNode().Require<SwagItemPreviewPopupView>();
    ASSERT_TRUE(preview.controller->GetNode().FindDescendant("Sell")->IsActiveSelf());
    Game().Tap("Sell");
    // Calls the handler directly, since a second tap might not reach a button that is already
    // switched off. The sale must be guarded in the view itself.
    view.HandleSellClicked();
    Game().Wait(0.2);
    EXPECT_FALSE(view.CanCloseNow()) << "the close controls are stilled while the rubies fly";
    // Nothing asks the popup to close here, so it has to close on its own when the sale is done.
    Await(preview.handle.Closed());
    EXPECT_EQ(swag.CopiesOf("gold_chain"), 1) << "one sale";
    EXPECT_EQ(Rubies(), before + price);
    // The journal still holds the event of the first popup, so the new one is the second entry.
    Game().WaitUntil([] { return JournalEvents("swag_item_preview_open").size() == 2; }, "the second event");
    EXPECT_EQ(JournalEvents("swag_item_preview_open").at(1)["params"]["source"], "inventory");
}

TEST_F(SwagPopupsTest, TheInfoBubbleListsTheChancesOfEachItem) {
    auto& button = Host("ui/swag/info_button").Require<SwagBoxInfoButton>();
    auto& bubble = Host("ui/swag/info_bubble").Require<SwagBoxInfoBubble>();
    // Without a box type the button has nothing to tell and hides itself. The bubble given here is
    // kept, as the next Bind leaves it out.
    button.Bind(std::nullopt, Get<SwagBoxService>(), bubble);
    EXPECT_FALSE(button.GetNode().IsActive());
    button.Bind(SwagBoxType::GigaMog, Get<SwagBoxService>());
    Game().Tap("InfoButton");
    for (const char* text : {"\"3 ITEMS INSIDE\"", "\"70%\"", "\"100%\"", "\"GUARANTEED\""})
        Game().WaitFor(text);
    // Lets the opening movement finish, so that the scale is exactly 1.
    Game().Wait(0.5);
    const Node& background = *bubble.GetNode().FindDescendant("Background");
    EXPECT_EQ(background.LocalScale().x, 1);
    // A tap away from the bubble closes it.
    Game().TapAt({0.5f, 0.1f});
    Game().Wait(0.3);
    EXPECT_FALSE(bubble.GetNode().FindDescendant("Bubble")->IsActive());

    // Near the right edge the bubble opens to the left, its background mirrored, and keeps clear of the edge.
    button.GetNode().SetPosition({Screen::Size().x - 40, Screen::Size().y / 2, 0});
    Game().Tap("InfoButton");
    Game().Wait(0.5);
    // A negative scale mirrors the background alone; the text is not part of it and stays
    // readable.
    EXPECT_EQ(background.LocalScale().x, -1);
    // The corner compared is the bubble's right one, which may touch the edge of the screen but
    // not pass it.
    EXPECT_LE(UiRect::Of(*bubble.GetNode().FindDescendant("Bubble")).WorldCorners()[2].x, Screen::Size().x);
}

// A guaranteed legendary shows the skins it may be in a strip under the card, leaving out any without a picture; the
// strip and its gap add to the card's height.
TEST_F(SwagPopupsTest, AChanceShowsOnlyTheExamplesThatHaveAPicture) {
    // Two copies that differ just in the icon, so nothing else can decide which of them is shown.
    // The cards get pointers to them, so they live as long as the loop.
    SwagBoxItemConfig pictured = *Item("gold_chain"), blank = pictured;
    blank.icon = {};
    ASSERT_TRUE(pictured.icon);
    // The first list names the same item twice around one without a picture and gives 2, so
    // repeated examples are not merged. A list of blanks alone counts the same as an empty list.
    for (const auto& [examples, pictures] :
         std::vector<std::pair<SwagItems, int>>{{{&pictured, &blank, &pictured}, 2}, {{&blank}, 0}, {{}, 0}}) {
        auto& card = Host("ui/swag/info_card").Require<SwagBoxInfoCard>();
        card.Bind({SwagRarity::Legendary, 100, examples}, false, Get<SwagBoxService>().Catalogue());
        Node& strip = *card.GetNode().FindDescendant("Examples");
        EXPECT_EQ(strip.ChildCount(), pictures);
        EXPECT_EQ(strip.IsActiveSelf(), pictures > 0);
        EXPECT_TRUE(card.GetNode().FindDescendant("Icon")->IsActiveSelf()) << "the mystery icon stays";
        // Without pictures the extra height is 0, not the gap alone, so a plain card keeps its
        // size.
        EXPECT_FLOAT_EQ(card.ExtraHeight(), pictures > 0 ? UiRect::Of(strip).Size().y + SwagBoxInfoCard::SkinsGap : 0);
    }
}

// The row of a guaranteed legendary grows by its strip, and the same row bound again for a box without one shrinks
// back to its own height, however often it is bound.
TEST_F(SwagPopupsTest, ARowGrowsByTheStripUnderItsCards) {
    auto& button = Host("ui/swag/info_button").Require<SwagBoxInfoButton>();
    auto& bubble = Host("ui/swag/info_bubble").Require<SwagBoxInfoBubble>();
    // Inactive rows are included, because the heights are also read while the bubble is closed.
    const auto heights = [&] {
        std::vector<float> all;
        for (SwagBoxInfoRow* row : bubble.GetNode().GetAllInChildren<SwagBoxInfoRow>(Search::IncludeInactive))
            all.push_back(UiRect::Of(row->GetNode()).Size().y);
        return all;
    };
    button.Bind(SwagBoxType::GigaMog, Get<SwagBoxService>(), bubble);
    // If no legendary skins were to be had, the third row would have no strip and the comparison
    // below would fail for the wrong reason.
    ASSERT_FALSE(Get<SwagBoxService>().BoxSkins(SwagRarity::Legendary).empty());
    // Opened twice, so that the rows are bound again while they already have their extra height.
    for (int opening = 0; opening < 2; ++opening) {
        Game().Tap("InfoButton");
        Game().WaitFor("\"3 ITEMS INSIDE\"");
        const std::vector<float> grown = heights();
        ASSERT_EQ(grown.size(), 3u);
        EXPECT_EQ(grown[0], grown[1]);
        EXPECT_GT(grown[2], grown[0]) << "the third item is a guaranteed legendary";
        Game().TapAt({0.5f, 0.1f});
        Game().Wait(0.3);
    }
    // The first row has no strip, so its height is what a row measures by itself.
    const float own = heights()[0];
    button.Bind(SwagBoxType::Swag, Get<SwagBoxService>());
    Game().Tap("InfoButton");
    Game().WaitFor("\"1 ITEM INSIDE\"");
    EXPECT_EQ(heights()[0], own);
}

// The bubble keeps what it has made: a later box of fewer items hides the rows it does not need, and a card that
// stood for the modifiers goes back to the template's wording and keeps its pictures for the next examples.
TEST_F(SwagPopupsTest, TheInfoBubbleReusesItsRowsAndCardsAndACardForgetsWhatItLastShowed) {
    auto& button = Host("ui/swag/info_button").Require<SwagBoxInfoButton>();
    auto& bubble = Host("ui/swag/info_bubble").Require<SwagBoxInfoBubble>();
    // With false it counts every row that was made, with true just those switched on.
    const auto rows = [&](bool active) {
        int count = 0;
        for (SwagBoxInfoRow* row : bubble.GetNode().GetAllInChildren<SwagBoxInfoRow>(Search::IncludeInactive))
            count += !active || row->GetNode().IsActiveSelf();
        return count;
    };
    button.Bind(SwagBoxType::GigaMog, Get<SwagBoxService>(), bubble);
    Game().Tap("InfoButton");
    Game().WaitFor("\"3 ITEMS INSIDE\"");
    Game().TapAt({0.5f, 0.1f});
    Game().Wait(0.3);
    button.Bind(SwagBoxType::Swag, Get<SwagBoxService>());
    Game().Tap("InfoButton");
    Game().WaitFor("\"1 ITEM INSIDE\"");
    // Three rows were made for the first box. The box of one item uses the first again and hides
    // two, so none is made or destroyed.
    EXPECT_EQ(rows(false), 3) << "made once";
    EXPECT_EQ(rows(true), 1);

    const SwagBoxItemConfig* pictured = Item("gold_chain");
    auto& card = Host("ui/swag/info_card").Require<SwagBoxInfoCard>();
    const SwagBoxesConfig& catalogue = Get<SwagBoxService>().Catalogue();
    const auto guaranteed = [&] { return card.GetNode().FindDescendant("Guaranteed")->Require<Text>().GetText(); };
    // Counts the pictures that are switched on; the number of children alone would also count
    // those kept for later.
    const auto pictures = [&] {
        int count = 0;
        for (int i = 0; i < card.GetNode().FindDescendant("Examples")->ChildCount(); ++i)
            count += card.GetNode().FindDescendant("Examples")->Child(i)->IsActiveSelf();
        return count;
    };
    card.Bind({SwagRarity::Modifier, 100, {pictured, pictured, pictured}}, false, catalogue);
    EXPECT_EQ(guaranteed(), "GUARANTEED\nMODIFIER");
    EXPECT_EQ(pictures(), 3);
    // The same card goes from three pictures to one, and from the modifier's wording back to the
    // plain one, which would stay if Bind wrote it just for modifiers.
    card.Bind({SwagRarity::Legendary, 100, {pictured}}, false, catalogue);
    EXPECT_EQ(guaranteed(), "GUARANTEED");
    EXPECT_EQ(pictures(), 1);
    EXPECT_EQ(card.GetNode().FindDescendant("Examples")->ChildCount(), 3) << "kept for later";

    const Text& chance = card.GetNode().FindDescendant("Percent")->Require<Text>();
    card.Bind({SwagRarity::Rare, 12.5f, {}}, true, catalogue);
    EXPECT_EQ(chance.GetText(), "12.5%") << "a bound card reads its chance";
    // The zero has to be there as soon as Reveal returns, before a frame runs, or the final chance
    // would flash up first. The count is back at 12.5 % within a second.
    const Tween reveal = card.Reveal();
    EXPECT_EQ(chance.GetText(), "0%") << "and its reveal counts up from nothing";
    Game().Wait(1);
    EXPECT_EQ(chance.GetText(), "12.5%");
}

// On the lobby's pig the beams move onto the laser mounts of its eyes and the glasses onto its head, where the face
// holder is; when the prop goes, they go with it.
TEST_F(SwagPopupsTest, LaserGlassesMoveTheirBeamsOntoTheEyesAndTheGlassesBetweenThem) {
    Get<PropsService>().UnlockProp("laser_glasses");
    Game().Wait(0.2);
    SwagEyeLasers* lasers = nullptr;
    // Lasers may also stand in the scene away from a skin, so the one wanted is the one with a
    // skin's references above it.
    for (SwagEyeLasers* found : Scene::Current().FindAll<SwagEyeLasers>())
        if (found->GetNode().GetInParent<SkinReferences>()) lasers = found;
    ASSERT_NE(lasers, nullptr);
    Node& rig = lasers->GetNode().GetInParent<SkinReferences>()->GetNode();
    const Ref<Node> left = rig.FindDescendant("LeftBeam"), glasses = rig.FindDescendant("Glasses");
    ASSERT_TRUE(left && glasses);
    EXPECT_EQ(left->Parent()->Name(), "leftEye Laser");
    EXPECT_EQ(left->LocalPosition(), Vector3(0)) << "at the mount's origin";
    EXPECT_EQ(rig.FindDescendant("RightBeam")->Parent()->Name(), "rightEye Laser");
    EXPECT_EQ(glasses->Parent()->Name(), "head");
    const Node& face = *rig.FindDescendant("face");
    // The allowed distance is 2 % of the face's own scale, so the check holds whatever size the
    // pig has in the lobby.
    EXPECT_LT(Distance(glasses->Position(), face.Position()), 0.02f * face.WorldScale().x);
    // The beams look where the head looks, and fire along it.
    EXPECT_GT(std::abs(Dot(left->Rotation(), rig.FindDescendant("head")->Rotation())), 0.9999f);
    // The beam is off between bolts, so the test waits for one, up to five seconds, before it
    // reads the line's points.
    Game().WaitUntil([&] { return left->IsActive() && left->Require<LineRenderer>().IsEnabled(); }, "a bolt", 5);
    EXPECT_GT(left->Require<LineRenderer>().points.at(1).z, 0) << "fired forward from the eye";

    Get<PropsService>().LockProp("laser_glasses");
    // Beams and glasses hang on the rig's bones by now, outside the prop's own node, so removing
    // that node alone would leave them behind.
    Game().Wait(0.1);
    EXPECT_FALSE(rig.FindDescendant("LeftBeam"));
    EXPECT_FALSE(rig.FindDescendant("Glasses"));
}

TEST_F(SwagPopupsTest, LaserGlassesFireInVolleysUnlessToldToHold) {
    // Made by itself, with no rig above it, so the firing is tested apart from the mounting on the
    // eyes.
    const auto lasers = Instantiate<SwagEyeLasers>(Template("actors/laser_glasses"));
    const auto* beam = lasers->GetNode().GetInChildren<LineRenderer>(Search::IncludeInactive);
    // Counts the frames on which the beam goes from off to on. The exchange stores the present
    // state and gives back the previous one, so off, on, on, off, on makes two bolts and a long
    // bolt is not counted twice.
    const auto boltsIn = [&](int frames) {
        int bolts = 0;
        for (bool wasOn = false; frames-- > 0; Runtime::Current().RunFrame())
            bolts += !std::exchange(wasOn, beam->IsEnabled()) && beam->IsEnabled();
        return bolts;
    };
    // Three bolts in 180 frames, which is three seconds at sixty a second.
    EXPECT_EQ(boltsIn(180), 3);
    lasers->HoldFire = true;
    // The count starts from off, so a beam still lit at this moment would count as a bolt; zero
    // means that it is dark from the first frame on.
    EXPECT_EQ(boltsIn(180), 0);
}

} // namespace Vostrelin
