/*
 * Exercises the swag boxes, the items worn from them and the props, for the greater part in a
 * booted game: a test calls SwagBoxService or PropsService, then checks ownership, the models hung
 * on a rig and the flight figures that result. The order of calls matters: remote config goes into
 * options before Boot(), and LoadCity() must run before the current pig is asked for. Tests of
 * parsing and slot mapping need no game, and PropsService is also tried alone on a small database.
 * Several checks read the log, so the wording of those messages is part of what is tested.
 */
#include "engine/platform/Preferences.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxRemoteConfig.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class Swag : public GameTest {
protected:
    SwagBoxService& Boxes() { return Get<SwagBoxService>(); }

    // Waits for the boot to end and half a second more, then blocks until the level has loaded.
    // ModelsOn() reads the current pig, so it depends on this call, which has to be repeated after
    // a restart.
    void LoadCity() {
        Game().WaitForBoot();
        Game().Wait(0.5);
        Await(Get<LevelController>().LoadLevel());
    }

    // Runs one frame before counting, so that a change just made has had a frame to settle. The
    // count covers direct children only, and the holder must exist on the pig because the search
    // result is used unchecked.
    int ModelsOn(std::string_view holder) {
        Game().GetRuntime().RunFrame();
        return Get<LevelController>().CurrentPig()->GetNode().FindDescendant(holder)->ChildCount();
    }

    const PigFlightRuntimeConfig& Flight() { return *Get<UpgradeController>().CurrentPigRuntime(); }
};

// The document's prices go over the built-in ones: a rarity it names takes its price, one it gives as null or leaves
// out keeps the built-in price.
TEST(SwagBoxConfig, ANullPriceKeepsTheBuiltInOne) {
    using enum SwagRarity;
    const auto config = FromJsonText<SwagBoxRemoteConfig>(R"({"sell_rubies": {"Common": 2, "Legendary": null}})",
                                                          JsonForm::General, "swag_box");
    // Common's 2 comes from the document. Rare and Modifier are left out and Legendary is null, so
    // 3, 5 and 5 are the built-in prices.
    EXPECT_EQ(config.GetSellRubies(Common), 2);
    EXPECT_EQ(config.GetSellRubies(Rare), 3);
    EXPECT_EQ(config.GetSellRubies(Legendary), 5);
    EXPECT_EQ(config.GetSellRubies(Modifier), 5);
}

TEST_F(Swag, RollsFollowTheWeightsAndABoxNeverRepeatsAnItem) {
    using enum SwagRarity;
    // A chance of 1 makes the sigma set certain, so the last check of this test does not depend on
    // luck.
    options.remoteConfig["swag_box"] = ParseJson(R"({"sell_rubies":{"Common":2},"sigma_set_chance":1})");
    Boot();
    EXPECT_FALSE(Boxes().OpenBox().Success()) << "locked in the first city";
    EXPECT_EQ(Boxes().GetSellRubies(Common), 2);
    EXPECT_EQ(Boxes().GetSellRubies(Rare), 3);

    std::map<SwagRarity, int> rolled;
    // A negative weight counts as nothing, so the rest add up to 100 and Common's 70 gives 70,000
    // of 100,000 rolls. Were -9 summed in, the total would be 91 and Common would come near
    // 76,900, far outside the margin.
    for (int i = 0; i < 100'000; ++i)
        ++rolled[SwagBoxService::RollRarity({{Legendary, 5}, {Promo, -9}, {Rare, 25}, {Common, 70}})];
    // The margins are a little over four standard deviations: about 145 for Common, the root of
    // 100,000 * 0.7 * 0.3, and about 69 for Legendary.
    EXPECT_NEAR(rolled[Common], 70'000, 600);
    EXPECT_NEAR(rolled[Legendary], 5'000, 300);
    EXPECT_EQ(rolled[Promo], 0);

    Boxes().UnlockByReward("test");
    // The rarities that the catalogue's boxes really give, against the configured slot.
    constexpr int Opened = 2'000;
    std::map<SwagRarity, int> dropped;
    for (int i = 0; i < Opened; ++i)
        ++dropped[Boxes().OpenBox().Drops.at(0).Item->rarity];
    for (const auto& [rarity, percent] :
         SwagBoxRemoteConfig::GetChances(Boxes().Configuration().GetDropSlots(SwagBoxType::Swag).at(0))) {
        // The chance is in percent: 25 would expect 500 of the 2,000 boxes.
        const double expected = Opened * percent / 100;
        // The margin grows with the root of the expected count: 500 expected allows about 90
        // either way. The added 1 leaves some room where the expected count is close to 0.
        EXPECT_NEAR(dropped[rarity], expected, 4 * std::sqrt(expected) + 1) << EnumName(rarity);
    }
    // Indexing the map adds a zero for a rarity that never came, so the check also holds when
    // there is no entry.
    EXPECT_EQ(dropped[Modifier], 0) << "a sigma modifier comes only from a Sigma box";

    for (int i = 0; i < 40; ++i) {
        const std::vector<SwagBoxDrop> drops = Boxes().OpenBox(SwagBoxType::GigaMog).Drops;
        ASSERT_EQ(drops.size(), 3u);
        EXPECT_NE(drops[0].Item, drops[1].Item);
        EXPECT_EQ(drops[2].Item->rarity, Legendary);
        for (const SwagBoxDrop& drop : drops) {
            // An item may already have come from the boxes opened above; a repeated drop must not
            // add a second copy.
            EXPECT_EQ(Boxes().CopiesOf(drop.Item->id), 1);
            EXPECT_TRUE(drop.IsNew || !drop.Item->IsSkinItem()) << "a skin drops once";
        }
    }
    const std::vector<SwagBoxDrop> sigma = Boxes().OpenBox(SwagBoxType::Sigma).Drops;
    // Front and back would be the same drop in a box of one, and the check would fail, so it also
    // proves that there are at least two.
    EXPECT_TRUE(!sigma.front().Set && sigma.back().Set);
}

TEST(EquipSlots, EachSlotHasItsCaptionAndTheGoatWearsGlassesForASkin) {
    const std::vector<std::pair<EquipSlot, std::string>> captions{
        {EquipSlot::Paw, "PAWS"},      {EquipSlot::Cap, "HEAD"},  {EquipSlot::Neck, "NECK"},
        {EquipSlot::Jacket, "JACKET"}, {EquipSlot::Skin, "SKIN"}, {EquipSlot::Glasses, "GLASSES"}};
    for (const auto& [slot, caption] : captions)
        EXPECT_EQ(EquipSlots::Title(slot), caption);
    EXPECT_EQ(EquipSlots::ForCharacter(EquipSlot::Skin, SkinCharacter::Goat), EquipSlot::Glasses);
    EXPECT_EQ(EquipSlots::ForCharacter(EquipSlot::Skin, SkinCharacter::Pig), EquipSlot::Skin);
    EXPECT_EQ(EquipSlots::Of(SwagItemType::Shoes), EquipSlot::Paw);
    // A type without a slot gives an empty optional, which a caller has to test before use.
    EXPECT_EQ(EquipSlots::Of(SwagItemType::Mouth), std::nullopt);
}

TEST_F(Swag, WornItemsAndPropsShowChangeTheFlightAndSurviveARestart) {
    Boot();
    LoadCity();
    // Copied before anything is granted, these are the bare pig's figures that the later checks
    // compare with.
    const float lift = Flight().liftK, gravity = Flight().gravityScale;

    // The first gift goes on by itself because the slot is empty. The second finds it taken and is
    // only owned, so the cape needs TryEquip().
    Boxes().GrantItem("life_vest", "test");
    Boxes().GrantItem("hero_cape", "test");
    EXPECT_EQ(Boxes().GetEquipped(EquipSlot::Jacket)->id, "life_vest") << "a gift replaces nothing";
    EXPECT_TRUE(Boxes().TryEquip("hero_cape"));
    Get<PropsService>().UnlockProp("balloon");

    // After a kill the state can come only from what was already saved, so the checks below also
    // prove that the equipping and the prop had been written by then.
    Game().KillAndRestart();
    LoadCity();
    // A single model here means that the vest, still owned, is not worn along with the cape.
    EXPECT_EQ(ModelsOn("JacketHolder"), 1);
    EXPECT_EQ(ModelsOn("back"), 1);
    EXPECT_FLOAT_EQ(Flight().liftK, lift * 1.05f) << "half of the 10% shown";
    EXPECT_LT(Flight().gravityScale, gravity);

    // The cape belongs to the pig: with the goat selected its model goes and the lift falls back
    // to the bare figure.
    Get<SkinsService>().Select("goat");
    Get<LevelController>().ApplySelectedSkin();
    EXPECT_EQ(ModelsOn("JacketHolder"), 0);
    EXPECT_FLOAT_EQ(Flight().liftK, lift);
}

// A look puts a shoe on every paw, several items of one type on its holders in turn, and nothing of another character.
TEST_F(Swag, ALookShoesEveryPawAndTakesTurnsOnTheHoldersOfAType) {
    Boot();
    // Nothing has been granted in this test: DressLook() works from the ids it is given, whoever
    // owns them.
    const SwagBoxService& swag = Boxes();
    const Ref<Node> rig = Game().Services().Instantiate(Template("skins/pig"));
    swag.DressLook(*rig->Get<SkinReferences>(), SkinCharacter::Pig,
                   {"iron_ring", "candy_ring", "farm_wellies", "kazoo"});
    EXPECT_EQ(rig->FindDescendant("RingHolder")->ChildCount(), 2) << "one holder takes both rings";
    // The one pair of shoes in the list gives four models, one for each paw.
    for (const char* paw : {"feet_f_left", "feet_f_right", "feet_b_left", "feet_b_right"})
        EXPECT_EQ(rig->FindDescendant(paw)->ChildCount(), 1) << paw;
    // The count stays at 2 because the goat's look neither adds the ring nor takes off what the
    // rig already wears.
    swag.DressLook(*rig->Get<SkinReferences>(), SkinCharacter::Goat, {"iron_ring"});
    EXPECT_EQ(rig->FindDescendant("RingHolder")->ChildCount(), 2) << "a pig's ring is not for a goat";
    rig->Destroy();

    // The share of the shown percent that reaches the flight differs: 2 gives 1 and 10 gives 5, a
    // half, but 17 gives 7. That is why FlightValue() takes the item as well as its effect.
    const std::tuple<const char*, size_t, float> cases[] = {
        // item, effect, in flight
        {"iron_ring", 0, 1},       // 2 % on a Common item
        {"diamond_pendant", 0, 7}, // 17 % on a Modifier
        {"diamond_ring", 1, 5},    // 10 % on a Legendary
    };
    for (const auto& [id, effect, inFlight] : cases) {
        const SwagBoxItemConfig& item = *swag.Catalogue().GetById(id);
        EXPECT_NEAR(SwagBoxService::FlightValue(item, item.effects.at(effect)), inFlight, 1e-5f) << id;
    }
}

// A new skin for the pet is dressed without touching the models of the one it replaced, which go with it; the same
// skin dressed again keeps a single set.
TEST_F(Swag, ANewSkinIsDressedWithoutStrippingTheOldOneAndARedressKeepsOneSet) {
    Boot();
    Boxes().GrantItem("iron_ring", "test");
    ASSERT_TRUE(Boxes().TryEquip("iron_ring"));
    // Two rigs alive together stand for the moment when a new skin is in place and the old one has
    // not gone yet.
    const Ref<Node> old = Game().Services().Instantiate(Template("skins/pig"));
    const Ref<Node> fresh = Game().Services().Instantiate(Template("skins/pig"));
    Boxes().ApplyToTamagochi(*old->Get<SkinReferences>());
    Boxes().ApplyToTamagochi(*fresh->Get<SkinReferences>());
    Game().GetRuntime().RunFrame();
    EXPECT_EQ(old->FindDescendant("RingHolder")->ChildCount(), 1);
    // Were the first ring left on, this second dressing would give a count of 2.
    Boxes().ApplyToTamagochi(*fresh->Get<SkinReferences>());
    Game().GetRuntime().RunFrame();
    EXPECT_EQ(fresh->FindDescendant("RingHolder")->ChildCount(), 1);
    old->Destroy();
    fresh->Destroy();
}

TEST_F(Swag, APropGoesOnceOnARigWhateverItsCaseAndAnEmptyIdIsPassedOverQuietly) {
    Boot();
    LoadCity();
    const SkinReferences& rig = *Get<LevelController>().CurrentPig()->SkinRefs();
    // Both starting counts are taken after the load, which may itself place props and write to the
    // log.
    const int before = ModelsOn("back"), logged = GameLog().Count("[Props]");
    // The second pass finds the balloon already on the rig, so two passes add one model. The
    // unchanged log count shows that the empty id is skipped without a message.
    for (int pass = 0; pass < 2; ++pass)
        Get<PropsService>().ApplyProps(rig, {"", "BALLOON"});
    EXPECT_EQ(ModelsOn("back"), before + 1);
    EXPECT_EQ(GameLog().Count("[Props]"), logged);
    // An id that is not empty but has no entry in the props database is reported by name.
    Get<PropsService>().ApplyProps(rig, {"kazoo"});
    EXPECT_EQ(GameLog().Count("[Props] No PropConfig found for 'kazoo'."), 1);
}

TEST_F(Swag, TheDevelopersGrantMarksNothingNewWhileABoughtItemIsNewAndPutOn) {
    Boot();
    ASSERT_FALSE(Boxes().IsUnlocked());
    // The result is the number of items added, so the same call gives 0 once everything is owned.
    EXPECT_GT(Boxes().GrantAllItems(), 0);
    EXPECT_FALSE(Boxes().IsUnlocked()) << "owning is not a reward";
    EXPECT_TRUE(GameLog().Has("[SwagBoxService] GrantAllItems: +"));
    EXPECT_EQ(Boxes().GrantAllItems(), 0);
    // Clears the grant, so that the cap below goes to a player who does not own it yet.
    Boxes().ResetAllItems();

    const SwagBoxItemConfig* cap = Boxes().Catalogue().GetById("ball_cap");
    EXPECT_TRUE(Boxes().GrantPurchased(cap));
    EXPECT_FALSE(Boxes().GrantPurchased(cap)) << "owned";
    EXPECT_FALSE(Boxes().GrantPurchased(nullptr));
    EXPECT_TRUE(Boxes().IsEquipped("ball_cap"));
    // The mark for a new item is kept from the purchase but not shown while the boxes are locked;
    // unlocking them brings it out with no further grant.
    EXPECT_FALSE(Boxes().HasNewItems()) << "not while the feature is locked";
    Boxes().UnlockByReward("test");
    EXPECT_TRUE(Boxes().HasNewItems());
}

using PropsTest = EngineTest;

// A prop without a model, or one worn as a swag item, is passed over; a placed one comes off when it is taken back.
TEST_F(PropsTest, OnlyAPropWithAModelIsPlacedAndLockingTakesItOff) {
    // All props share one holder, so a single count of the hat's children covers every case.
    const auto prop = [](std::string id, Template model, bool worn) {
        return PropConfig{.Prop = std::move(id), .Holder = "hat", .Prefab = std::move(model), .WornAsSwagItem = worn};
    };
    const Template box("actors/shoes/classic");
    // One prop for each case: bare has no model, vest has one but is worn as a swag item, and
    // crown is the one to be placed.
    const PropsDatabase database{{prop("bare", {}, false), prop("vest", box, true), prop("crown", box, false)}};
    PropsService props(database);
    const auto rig = Spawn(R"({"skin": "goat"})");
    auto& skin = rig->Require<SkinReferences>();
    Node& hat = *skin.GetPropHolderById("hat");
    const int before = hat.ChildCount();

    // Nothing is unlocked yet, so this places nothing, but it gives the service the rig on which
    // the later unlocks put their models.
    props.ApplyToTamagochi(skin);
    // The second crown must neither place another model nor add the id to the list again.
    for (const std::string id : {"bare", "vest", "crown", "crown"})
        props.UnlockProp(id);
    EXPECT_EQ(log.Count("[Props] Prop 'bare' has no model template assigned."), 1);
    EXPECT_EQ(hat.ChildCount(), before + 1);
    ASSERT_TRUE(hat.Find("crown"));
    // Unlocking is recorded even for props that cannot be placed.
    EXPECT_EQ(props.UnlockedProps(), (std::vector<std::string>{"bare", "vest", "crown"}));

    props.LockProp("crown");
    EXPECT_FALSE(hat.Find("crown"));
    // ApplyProps() goes by the ids it is given, so the crown returns although it is locked again.
    props.ApplyProps(skin, {"crown"});
    EXPECT_TRUE(hat.Find("crown")) << "placed again at once";
}

TEST_F(Swag, AnUntidyRecordKeepsTheBestItemOfEachSlotAndSellsOnlySpares) {
    // The record has to be written after the launch and before the boot ends, so that the service
    // loads this text and has to tidy it.
    Launch();
    Preferences::SetString("SwagBoxes", R"({"ownedIds":["ball_cap","cowboy_hat","cowboy_hat"],
        "equippedIds":["ball_cap","lost_hat","cowboy_hat","goat_alpine_hat"]})");
    Game().WaitForBoot();
    // Of four equipped ids two stay. The two dropped are ball_cap, which loses its slot to the
    // better hat, and lost_hat.
    EXPECT_TRUE(Boxes().IsEquipped("cowboy_hat") && Boxes().IsEquipped("goat_alpine_hat"));
    EXPECT_TRUE(GameLog().Has("Dropped 2 equipped item(s)"));
    // Two copies are owned, so one is a spare and sells for 3 rubies. The last copy is not for
    // sale and gives 0.
    EXPECT_EQ(Boxes().Sell("cowboy_hat"), 3);
    EXPECT_EQ(Boxes().Sell("cowboy_hat"), 0);
    // The skin slot refuses to be emptied, so the character is not left without a skin.
    EXPECT_FALSE(Boxes().Unequip(EquipSlot::Skin));
}

TEST_F(Swag, TheDevelopersResetTakesBackAllButTheBaseSkinAndLocksTheSkinsItTook) {
    Boot();
    LoadCity();
    Boxes().GrantItem("life_vest", "test");
    Boxes().GrantItem("life_vest", "test");
    Boxes().GrantItem("skin_robo", "test");
    ASSERT_TRUE(Boxes().TryEquip("skin_robo"));
    // Wearing the item skin_robo also selects the skin robo, so the reset has a selection to undo
    // as well as an item to take.
    ASSERT_EQ(Get<SkinsService>().SelectedSkinId(), "robo");
    EXPECT_EQ(ModelsOn("JacketHolder"), 1);

    Boxes().ResetAllItems();
    EXPECT_FALSE(Boxes().IsOwned("life_vest")) << "both copies go";
    EXPECT_FALSE(Boxes().IsOwned("skin_robo"));
    EXPECT_FALSE(Get<SkinsService>().IsUnlocked("robo"));
    EXPECT_EQ(Get<SkinsService>().SelectedSkinId(), "pig");
    // The base skin is the one item left in both lists, which is the 1 and 1 that the log line
    // reports.
    EXPECT_EQ(Boxes().OwnedIds(), SwagBoxService::Ids{"skin_pig"});
    EXPECT_EQ(Boxes().EquippedIds(), SwagBoxService::Ids{"skin_pig"});
    EXPECT_EQ(ModelsOn("JacketHolder"), 0) << "the worn models are dressed anew";
    EXPECT_TRUE(GameLog().Has("[SwagBoxService] ResetAllItems: owned now 1, equipped 1."));
}

} // namespace
} // namespace Vostrelin
