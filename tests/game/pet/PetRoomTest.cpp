#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Format.h"
#include "engine/core/Palette.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/TamagochiCameraPoint.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/LevelEffect.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/food/FoodController.h"
#include "game/pet/FoodExplosion.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/food/TamagochiFreeResourceFragment.h"
#include "game/pet/room/TamagochiBurgerSpawner.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/pet/room/TamagochiScreen.h"
#include "game/pet/room/TamagochiSkinsRow.h"
#include "game/saving/SaveController.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/SwagEyeLasers.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinsDatabase.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class PetRoomTest : public GameTest {
protected:
    TamagochiController& Pet() { return Get<TamagochiController>(); }
    void SetFood(double points) { Get<CurrencyService>().SetBalance(Currency::Food, points); }

    /// Opens the pet room from the lobby with that much food, once its pile has dropped and settled.
    TamagochiRoom& EnterRoom(double food) {
        LaunchAsReturningPlayer();
        PlaySteps("lobby");
        Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
        SetFood(food);
        Game().WaitFor("TamagochiFragment");
        Game().Tap("TamagochiFragment");
        Game().WaitForState("TamagochiState");
        Game().WaitFor("BackButton");
        _room = Get<TamagochiRoomFactory>().CurrentRoom;
        Game().WaitUntil([&] { return Pile().PendingDropCount() == 0; }, "the drops");
        return *_room;
    }
    TamagochiBurgerSpawner& Pile() { return *_room->BurgerSpawner(); }
    Animator& Moves() { return *_room->GetNode().GetInChildren<Animator>(); }
    Node& PigRoot() { return *_room->GetNode().Find("Pet/PigRoot"); }
    Node& PetNode() { return *_room->GetNode().Find("Pet"); }
    void WaitForState(std::string_view state) {
        Game().WaitUntil([&] { return Moves().IsInState(state); }, state, 2);
    }
    /// A real tap on the pet's body, through the camera.
    void TapPet() {
        const Vector3 at = Camera::Main()->WorldToViewportPoint(PetNode().Position() + Vector3(Axis::Up) * 0.8f);
        Game().TapAt(Vector2(at.x, 1 - at.y));
    }
    long Heard(std::string_view sound) { return std::ranges::count(Audio::History(), sound); }
    /// A line of the sign beside the sty.
    std::string Sign(std::string_view line) {
        return _room->GetNode().Find(fmt::format("Board/Sign/{}", line))->Require<Text>().GetText();
    }
    TamagochiScreen& Screen() { return Game().Find("TamagochiScreen").at(0)->Require<TamagochiScreen>(); }
    /// Feeds through the screen until the pet has eaten what its level costs.
    void FeedToGrow() {
        while (!Pet().CanUpgrade()) {
            const uint64_t fed = Pet().FoodProgress();
            Game().Tap("FeedButton");
            Game().WaitUntil([&] { return Pet().FoodProgress() > fed; }, "a feed");
        }
    }

    /// The screen height of the sign's top edge, the higher of its two ends.
    float SignTop() {
        const Node& board = *_room->GetNode().Find("Board");
        const Bounds sign = board.Require<MeshRenderer>().LocalBounds();
        float top = 0;
        for (const float x : {sign.Min().x, sign.Max().x})
            top = std::max(
                top, Camera::Main()->WorldToScreenPoint(board.TransformPoint({x, sign.Max().y, sign.center.z})).y);
        return top;
    }

    Ref<TamagochiRoom> _room;
};

TEST(TamagochiRoomStatsTest, AStatReadsItsValueAndUnitWithTheFirstEatingBonusOfItsEffect) {
    using enum UpgradeEffectType;
    const std::vector<LevelEffect> bonuses = {{.effectType = BoostCapacity, .value = 10},
                                              {.effectType = BoostPower, .value = -5},
                                              {.effectType = GravityScale, .value = 0},
                                              {.effectType = BoostCapacity, .value = 50}};
    struct Case {
        std::string_view label;
        float value;
        std::string_view format;
        bool eating;
        const std::vector<LevelEffect>* bonuses;
        UpgradeEffectType effect;
        std::string_view unit;
        std::string_view text;
    };
    const Case cases[] = {
        {"WEIGHT", 0.854f, "F2", false, &bonuses, GravityScale, "", "WEIGHT: 0.85"},
        // The first bonus of the effect counts, not a later one.
        {"NITRO capacity", 5, "F1", true, &bonuses, BoostCapacity, "",
         "NITRO capacity: 5.0 <color=#00FF00>+10%</color>"},
        {"NITRO capacity", 5, "F1", false, &bonuses, BoostCapacity, "", "NITRO capacity: 5.0"},
        {"", 90, "F1", true, &bonuses, BoostPower, "", "90.0 <color=#00FF00>-5%</color>"},
        {"WEIGHT", 1, "F2", true, &bonuses, GravityScale, "", "WEIGHT: 1.00"}, // a bonus of 0 adds nothing
        {"", 25, "F1", true, &bonuses, MaxFlightSpeed, "mph", "25.0 mph"},     // no bonus of that effect
        {"", 25, "F1", true, nullptr, BoostCapacity, "", "25.0"},
        {"", 30, "F1", true, &bonuses, BoostPower, "km/h", "30.0 km/h <color=#00FF00>-5%</color>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TamagochiRoom::BuildStatText(c.label, c.value, c.format, c.eating, c.bonuses, c.effect, c.unit),
                  c.text)
            << c.label << " " << c.value;
}

TEST_F(PetRoomTest, TheSignShowsThePetsNameAgeCoinsWeightAndNitroWithTheBonusesOfEatingAndFollowsItsLevel) {
    TamagochiRoom& room = EnterRoom(20);
    const auto flight = [&] { return *Get<UpgradeController>().CurrentPigRuntime(); };
    EXPECT_EQ(Sign("Name"), Get<SkinsService>().GetSelectedSkin().displayName);
    EXPECT_FALSE(Sign("Name").empty());
    EXPECT_EQ(Sign("Age"), "AGE: 0 days");
    EXPECT_EQ(Sign("Money"), Format("money: +{0:F0} coins", Pet().GetAdditionalMoney()));
    EXPECT_EQ(Sign("Weight"), "WEIGHT: " + FormatNumber(flight().gravityScale, "F2"));
    EXPECT_EQ(Sign("Nitro"), "NITRO capacity: " + FormatNumber(flight().nitroCapacity, "F1"));
    EXPECT_TRUE(Game().IsVisible(fmt::format("\"{}\"", FormatNumber(flight().nitroPower, "F1"))));
    const Image& hunger = Screen().GetNode().Find("Satiety/Indicator")->Require<Image>();
    EXPECT_EQ(hunger.GetColor().a, 0); // neither eating nor starving

    // While a burger goes down its bonuses show in green beside what they add to.
    Game().Tap("FeedButton");
    Game().WaitUntil([&] { return Pet().IsEating(); }, "the eating");
    Game().Wait(0.1);
    EXPECT_EQ(Sign("Nitro"),
              "NITRO capacity: " + FormatNumber(flight().nitroCapacity, "F1") + " <color=#00FF00>+10%</color>");
    EXPECT_EQ(Sign("Weight"), "WEIGHT: " + FormatNumber(flight().gravityScale, "F2")); // eating does not help it
    EXPECT_TRUE(Game().IsVisible(fmt::format("\"{} +5%\"", FormatNumber(flight().nitroPower, "F1"))));
    EXPECT_EQ(hunger.GetColor(), Color(0, 1, 0, 1)); // the light is green

    // A level and two days later.
    const float moneyBefore = Pet().GetAdditionalMoney();
    Pet().CheatSetLevel(3);
    Game().SkipTime(49 * 3600.0);
    Game().Wait(0.1);
    EXPECT_EQ(Sign("Age"), "AGE: 2 days");
    EXPECT_EQ(Sign("Money"), Format("money: +{0:F0} coins", Pet().GetAdditionalMoney()));
    EXPECT_GT(Pet().GetAdditionalMoney(), moneyBefore);
    EXPECT_TRUE(Game().IsVisible("\"LV 3\""));
    (void)room;
}

TEST_F(PetRoomTest, TheWardrobeTabOpensOnlyOnceTheLooksBoxesAreUnlockedAndTheGrowTabBringsTheFeedingBack) {
    EnterRoom(20);
    ASSERT_FALSE(Get<SwagBoxService>().IsUnlocked());
    Screen().ShowWardrobeTab();
    Game().Wait(0.1);
    EXPECT_TRUE(Game().IsVisible("FeedButton"));
    EXPECT_FALSE(Game().IsVisible("Wardrobe"));
    EXPECT_FALSE(Game().IsVisible("WardrobeTab"));

    Get<SwagBoxService>().UnlockByReward("test");
    Game().WaitFor("WardrobeTab", 2);
    Game().Tap("WardrobeTab");
    Game().Wait(0.1);
    EXPECT_TRUE(Game().IsVisible("Wardrobe"));
    EXPECT_FALSE(Game().IsVisible("FeedButton"));
    Game().Tap("GrowTab");
    Game().Wait(0.1);
    EXPECT_TRUE(Game().IsVisible("FeedButton"));
    EXPECT_FALSE(Game().IsVisible("Wardrobe"));
}

// With every look owned, each card's boost and name read on a phone: none shrinks under 14 px of a 720x1280 screen.
TEST_F(PetRoomTest, TheRowOfLooksReadsOnAPhoneWithEveryLookOwned) {
    EnterRoom(20);
    Get<SwagBoxService>().UnlockByReward("test");
    Get<SwagBoxService>().GrantAllItems();
    Game().WaitFor("WardrobeTab", 2);
    Game().Tap("WardrobeTab");
    Game().WaitFor("\"Tusker\"", 5);
    Game().Wait(0.5);
    const Ref<Node> skins = Screen().GetNode().Find("Skins");
    int boosts = 0;
    for (const Ui::VisibleText& text : Ui::VisibleTexts()) {
        if (!text.node->IsChildOf(*skins)) continue;
        boosts += text.node->Name() == "Boost";
        EXPECT_GE(text.size * 720 / Engine::Screen::Size().x, 14) << text.text;
    }
    EXPECT_GE(boosts, 3);
}

// A look tried on in the wardrobe: one still to be won shows the put-on button locked, says where it is won, and fades
// the food away; the pet's own look can be put on.
TEST_F(PetRoomTest, ALockedLookInTheWardrobeLocksThePutOnButtonAndSaysWhereItIsWon) {
    EnterRoom(20);
    Get<SwagBoxService>().UnlockByReward("test");
    Game().WaitFor("WardrobeTab", 2);
    Game().Tap("WardrobeTab");
    Game().WaitFor("\"Tusker\"", 5);
    EXPECT_FALSE(Game().IsVisible("EquipSkin"));
    Node& screen = Screen().GetNode();
    const Ref<Node> equip = screen.Find("EquipSkin");
    const CanvasGroup& food = screen.Find("Food")->Require<CanvasGroup>();
    const Ref<Node> info = screen.Find("LockedSkin/Label");

    Game().Tap("\"Tusker\"");
    Game().Wait(0.3);
    const TamagochiSkinsRow& row = screen.Find("Skins")->Require<TamagochiSkinsRow>();
    ASSERT_TRUE(row.FocusedLocked());
    EXPECT_TRUE(Game().IsVisible("EquipSkin"));
    EXPECT_FALSE(Game().CanTap("EquipSkin"));
    EXPECT_EQ(equip->Require<Image>().Style(), "disabled");
    EXPECT_EQ(food.Alpha(), 0.0f);
    EXPECT_FALSE(food.IsInteractable());
    ASSERT_TRUE(info->IsActive());
    const std::string boost = TamagochiSkinsRow::BoostOf(*row.Focused());
    EXPECT_EQ(info->Require<Text>().GetText(),
              (boost.empty() ? "" : boost + "\n") +
                  Format("<color=#FFCB21>AVAILABLE AT LV {0}</color>", row.Focused()->skin->UnlockTamagochiLevel()));
    // The words stand above the row and the button below it: neither covers the other.
    const auto corners = [](Node& node) { return UiRect::Of(node).WorldCorners(); };
    const Ref<Node> skins = screen.Find("Skins");
    EXPECT_GT(corners(*info)[0].y, corners(*skins)[1].y);
    EXPECT_LT(corners(*equip)[1].y, corners(*skins)[0].y);

    Game().Tap("\"Tusker\"");
    Game().Wait(0.3);
    EXPECT_FALSE(Game().IsVisible("EquipSkin"));
    EXPECT_FALSE(info->IsActive());
    EXPECT_EQ(food.Alpha(), 1.0f);
    EXPECT_TRUE(food.IsInteractable());

    // Won, the same look can be put on.
    Get<SwagBoxService>().GrantAllItems();
    Game().Wait(0.3);
    Game().Tap("\"Tusker\"");
    Game().Wait(0.3);
    ASSERT_TRUE(row.Focused());
    ASSERT_FALSE(row.FocusedLocked());
    EXPECT_TRUE(Game().CanTap("EquipSkin"));
    EXPECT_EQ(equip->Require<Image>().Style(), "green");
    EXPECT_EQ(food.Alpha(), 1.0f);
    EXPECT_FALSE(info->IsActive());
}

// A worn look that no item of the wardrobe carries (the catalogue has dropped it) still leads the row, as the one worn.
TEST_F(PetRoomTest, TheWornLookLeadsTheWardrobeEvenWithoutItsItem) {
    EnterRoom(20);
    const SkinConfig& worn = Get<SkinsService>().GetSelectedSkin();
    SwagBoxService& swag = Get<SwagBoxService>();
    std::vector<std::pair<SwagBoxItemConfig*, decltype(SwagBoxItemConfig::skin)>> dropped;
    for (const SwagBoxItemConfig& item : swag.Catalogue().Items())
        if (item.IsSkinItem() && item.skin->skinId == worn.skinId) {
            auto& edited = const_cast<SwagBoxItemConfig&>(item);
            dropped.emplace_back(&edited, edited.skin);
            edited.skin = {};
        }
    swag.UnlockByReward("test");
    Game().WaitFor("WardrobeTab", 2);
    Game().Tap("WardrobeTab");
    Game().Wait(0.3);
    const Ref<Node> content = Screen().GetNode().Find("Skins")->FindDescendant("Content");
    ASSERT_TRUE(content && !content->Children().empty());
    const Node& first = *content->Children().front();
    EXPECT_EQ(first.FindDescendant("Name")->Require<Text>().GetText(), worn.displayName);
    EXPECT_TRUE(first.FindDescendant("Worn")->IsActiveSelf());
    EXPECT_TRUE(first.FindDescendant("Focus")->IsActiveSelf()) << "focused while nothing else is";
    EXPECT_FALSE(first.FindDescendant("Locked")->IsActiveSelf());
    for (auto& [item, skin] : dropped)
        item->skin = skin;
}

// The hungry text shows at once on entering and breathes; a feed alone does not start it again; once the pet grows it
// fades out and stays out.
TEST_F(PetRoomTest, TheHungryTextBreathesUntilThePetGrowsAndThenFadesOut) {
    EnterRoom(40);
    const Ref<Node> label = Game().Find("Progress/Label").at(0);
    const auto alpha = [&] { return label->Require<Text>().Alpha(); };
    EXPECT_GE(alpha(), 0.8f);
    float smallest = 2, largest = 0;
    for (int frame = 0; frame < 150; ++frame) {
        Game().Wait(1.0 / 60);
        smallest = std::min(smallest, label->LocalScale().x);
        largest = std::max(largest, label->LocalScale().x);
        EXPECT_GE(alpha(), 0.79f);
    }
    EXPECT_NEAR(smallest, 0.95f, 0.02f);
    EXPECT_NEAR(largest, 1.05f, 0.02f);

    Game().Tap("FeedButton");
    for (int frame = 0; frame < 30; ++frame) {
        Game().Wait(1.0 / 60);
        EXPECT_GE(alpha(), 0.79f) << "the feed started the fade-in again";
    }

    FeedToGrow();
    Game().WaitFor("GrowButton", 5);
    Game().Tap("GrowButton");
    Game().WaitUntil([&] { return Pet().IsGrowing(); }, "the growth", 3);
    Game().Wait(1.1);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(label->LocalScale().x, 1.0f);
    Game().Wait(1);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(label->LocalScale().x, 1.0f);
}

TEST_F(PetRoomTest, TheRubiesShowInThePetRoomOnlyOnceTheyBuyItFood) {
    EnterRoom(20);
    EXPECT_FALSE(Game().IsVisible("RubyCounter"));
    Game().Tap("BackButton");
    PlaySteps("lobby");
    Get<FeatureUnlockService>().ForceUnlock(Feature::TamagochiRubiesFood);
    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    Game().WaitFor("BackButton");
    EXPECT_TRUE(Game().IsVisible("RubyCounter"));
}

// Food for rubies is its feature's widget in the food popup: absent while locked, bought there once the flights open
// it, and gone again when a rebuild of the features closes it.
TEST_F(PetRoomTest, TheFoodPopupOffersFoodForRubiesOnlyWhileThatFeatureIsOpen) {
    EnterRoom(20);
    auto& fragments = Get<FragmentService>();
    EXPECT_FALSE(fragments.IsFragmentRegistered(FragmentId::TamagochiRubiesFood));
    Game().Tap("AddFood");
    Game().WaitFor("FreeSlot", 10);
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible("TamagochiRubiesFoodFragment"));
    EXPECT_FALSE(Game().IsVisible("RubiesSlot"));
    const auto frameHeight = [&] { return UiRect::Of(*Game().Find("TamagochiFoodPopup/Frame").at(0)).Height(); };
    const float oneSlot = frameHeight();
    Game().Tap("CloseButton");
    Game().WaitUntil([&] { return !Game().IsVisible("FreeSlot"); }, "the popup's close", 5);

    auto& features = Get<FeatureUnlockService>();
    int& flights = Get<SaveController>().GameData().totalFlights;
    const int flown = std::exchange(flights, 5);
    features.Revalidate();
    ASSERT_TRUE(features.IsFeatureUnlocked(Feature::TamagochiRubiesFood));
    EXPECT_TRUE(fragments.IsFragmentRegistered(FragmentId::TamagochiRubiesFood));
    auto& currency = Get<CurrencyService>();
    currency.SetBalance(Currency::Rubies, 50);
    const double food = currency.GetBalance(Currency::Food);
    Game().Tap("AddFood");
    Game().WaitFor("TamagochiRubiesFoodFragment", 10);
    Game().Wait(1);
    EXPECT_EQ(Game().Find("TamagochiRubiesFoodFragment").at(0)->Parent()->Name(), "RubiesSlot");
    const float slot = UiRect::Of(*Game().Find("RubiesSlot").at(0)).Height();
    EXPECT_GT(frameHeight(), oneSlot + slot) << "the frame fits the slots that are open, with no empty band";
    EXPECT_TRUE(Game().IsVisible("\"100\""));
    Game().Tap("TamagochiRubiesFoodFragment/BuyButton");
    Game().WaitUntil([&] { return currency.GetBalance(Currency::Food) == food + 100; }, "the food", 10);
    EXPECT_EQ(currency.GetBalance(Currency::Rubies), 0);
    Game().WaitUntil([&] { return !Game().IsVisible("FreeSlot"); }, "the popup's close", 5);
    EXPECT_FALSE(fragments.TryGetFragment<Fragment>(FragmentId::TamagochiRubiesFood))
        << "the popup's widget goes with it";

    flights = flown;
    features.Revalidate();
    EXPECT_FALSE(fragments.IsFragmentRegistered(FragmentId::TamagochiRubiesFood));
}

TEST_F(PetRoomTest, AGrowthEndedInTheStyReadsLevelUpUntilThePetIsHomeAgain) {
    TamagochiRoom& room = EnterRoom(40);
    FeedToGrow();
    Game().WaitFor("GrowButton", 5);
    Game().Tap("GrowButton");
    Game().WaitUntil([&] { return room.IsAsleep(); }, "the sleep", 20);
    Game().Wait(0.1);
    EXPECT_TRUE(Game().IsVisible("\"will level up and get stronger!\""));
    EXPECT_FALSE(Game().IsVisible("\"LEVEL UP!\""));

    Pet().SkipGrow();
    Game().Wait(0.1);
    EXPECT_TRUE(Screen().ShowsLevelUp());
    EXPECT_TRUE(Game().IsVisible("\"LEVEL UP!\""));
    EXPECT_FALSE(Game().IsVisible("\"will level up and get stronger!\""));
    Game().WaitUntil([&] { return !room.IsInStyFlow(); }, "the walk home", 20);
    Game().Wait(0.1);
    EXPECT_FALSE(Screen().ShowsLevelUp());
    EXPECT_FALSE(Game().IsVisible("\"LEVEL UP!\""));
    EXPECT_TRUE(Game().IsVisible("\"LV 1\""));
}

TEST_F(PetRoomTest, ThePileShowsOneBurgerAFoodPointUpToThirtyAndEatingAboveTheCapDropsAReplacement) {
    TamagochiRoom& room = EnterRoom(100);
    TamagochiBurgerSpawner& pile = Pile();
    EXPECT_EQ(pile.SpawnedCount(), 30);
    Game().Wait(3.5); // every dropped burger has come to rest and frozen
    const Vector3 spot = pile.GetNode().Position();
    for (const Ref<TamagochiBurger>& burger : pile.Burgers()) {
        EXPECT_TRUE(burger->PhysicsStopped());
        EXPECT_TRUE(burger->Body()->IsKinematic());
        EXPECT_LT(burger->GetNode().Position().y, 4) << "a burger stayed up in the air";
        EXPECT_GT(burger->GetNode().Position().y, -0.5f) << "a burger fell through the yard";
        EXPECT_LT(Distance(burger->GetNode().Position(), spot), 4) << "a burger rolled away";
        // The heap of thirty is about three burgers wide: one that slid off it would lie by the pet or the sty.
        EXPECT_LT(Length(TamagochiRoom::Flatten(burger->GetNode().Position() - spot)), 2.3f)
            << "a burger lies apart from the pile";
    }

    const Ref<TamagochiBurger> top = pile.Burgers().back();
    ASSERT_TRUE(Pet().AddProgress());
    EXPECT_EQ(pile.SpawnedCount() + pile.PendingDropCount(), 30) << "99 food still fill the pile";
    EXPECT_EQ(std::ranges::count(pile.Burgers(), top), 0) << "the pet eats the topmost burger";
    Game().WaitUntil([&] { return !top; }, "the eaten burger", 2);
    EXPECT_EQ(pile.SpawnedCount(), 30);

    SetFood(5);
    room.RebuildBurgers();
    EXPECT_EQ(pile.SpawnedCount(), 5) << "a smaller balance takes burgers off the top";
    ASSERT_TRUE(Pet().AddProgress());
    Game().Wait(1);
    EXPECT_EQ(pile.SpawnedCount(), 4) << "at or below the cap no replacement drops";
    EXPECT_EQ(pile.PendingDropCount(), 0);
    SetFood(0);
    room.RebuildBurgers();
    EXPECT_FALSE(room.HasBurgers());
    EXPECT_EQ(pile.PeekNextFoodType(), FoodType::None);

    // With the pile bare, the room's own burger flies from the pile's spot.
    SetFood(2);
    pile.ClearAllBurgers();
    ASSERT_TRUE(Pet().AddProgress());
    EXPECT_EQ(GameLog().Count("[BurgerSpawner] No burgers available."), 1);
    const Ref<Node> own = room.GetNode().Find("PileBurger");
    ASSERT_TRUE(own) << "no burger flew";
    EXPECT_EQ(own->ParentPointer(), &room.GetNode());
    Game().WaitUntil([&] { return !own; }, "the room's burger eaten", 2);
}

// The free food bursts out of the pet's mouth and flies to the FEED button: its pieces are no bigger than the pile's
// burgers and keep to the pet's side of the room, none of them close enough to the camera to fill the screen.
TEST_F(PetRoomTest, TheFreeFoodsBurstKeepsItsPiecesSmallAndAwayFromTheCamera) {
    TamagochiRoom& room = EnterRoom(0);
    const Ref<Node> sample = Instantiate(Template("pet/burger"));
    const float pileBurger = sample->WorldScale().x;
    sample->Destroy();
    float biggest = 0;
    const std::vector<TamagochiFreeResourceFragment*> free = Scene::Current().FindAll<TamagochiFreeResourceFragment>();
    ASSERT_FALSE(free.empty());
    free.front()->Purchased.Raise();
    const Vector3 eye = Camera::Main()->GetNode().Position();
    const float mouth = Distance(room.MouthPosition(), eye);
    float nearest = mouth;
    int seen = 0;
    for (int frame = 0; frame < 120; ++frame, Game().Wait(1.0f / 30)) {
        for (FoodExplosion* burst : room.GetNode().GetAllInChildren<FoodExplosion>()) {
            for (int i = 0; i < burst->GetNode().ChildCount(); ++i) {
                const Node& piece = *burst->GetNode().Child(i);
                if (!piece.IsActive() || piece.LocalScale().x < 0.5f) continue; // gone, or shrinking into the button
                ++seen;
                nearest = std::min(nearest, Distance(piece.Position(), eye));
                for (int j = 0; j < piece.ChildCount(); ++j)
                    biggest = std::max(biggest, piece.Child(j)->WorldScale().x);
            }
        }
    }
    EXPECT_GT(seen, 0) << "nothing burst";
    EXPECT_LT(biggest, 1.25f * pileBurger) << "a burst burger is bigger than the pile's";
    EXPECT_GT(nearest, 0.75f * mouth) << "a piece came within " << nearest << " of the camera, the mouth being at "
                                      << mouth;
}

TEST_F(PetRoomTest, TidyPilesLayTheirBurgersOutLayerByLayer) {
    EnterRoom(0);
    const std::tuple<int, int, int, int> sizes[] = {{1, 1, 1, 1}, {6, 3, 14, 2}, {9, 3, 14, 3}, {30, 4, 30, 4}};
    for (const auto& [count, pyramidBase, volume, cubeSide] : sizes) {
        EXPECT_EQ(TamagochiBurgerSpawner::FindPyramidBaseSize(count), pyramidBase) << count;
        EXPECT_EQ(TamagochiBurgerSpawner::CalculatePyramidVolume(pyramidBase), volume) << count;
        EXPECT_EQ(TamagochiBurgerSpawner::FindCubeSize(count), cubeSide) << count;
    }
    EXPECT_EQ(TamagochiBurgerSpawner::CalculatePyramidVolume(0), 0);

    TamagochiBurgerSpawner& pile = Pile();
    const Ref<Node> at(&pile.GetNode());
    pile.BuildPyramid(Vector3(0), 6, 1, 0.5f, at);
    ASSERT_EQ(pile.SpawnedCount(), 6);
    for (const Ref<TamagochiBurger>& burger : pile.Burgers())
        EXPECT_NEAR(burger->GetNode().Position().y, 0, 1e-4f) << "six fill the bottom layer of a base of three";
    pile.ClearAllBurgers();
    pile.BuildPyramid(Vector3(0), 14, 1, 0.5f, at);
    EXPECT_NEAR(pile.Burgers().back()->GetNode().Position().y, 1, 1e-4f) << "the apex sits on the third layer";
    for (size_t i = 1; i < pile.Burgers().size(); ++i)
        EXPECT_LE(pile.Burgers()[i - 1]->GetNode().Position().y, pile.Burgers()[i]->GetNode().Position().y);

    pile.RespawnWithCustomCount(10); // the room's one point takes them all
    EXPECT_EQ(pile.SpawnedCount(), 10);
    pile.RespawnWithCustomCount(0);
    EXPECT_EQ(pile.SpawnedCount(), 10) << "a count below one changes nothing";
    EXPECT_EQ(GameLog().Count("[BurgerSpawner] Burger count must be > 0."), 1);
}

// A tidy pile spread over six points of its own, beside the room's.
TEST_F(PetRoomTest, TidyPilesShareTheirBurgersOutOverThePointsAndKnockedOffBurgersAreSortedAgainOnceStill) {
    TamagochiRoom& room = EnterRoom(0);
    const Ref<Node> tidy = Instantiate(Template::FromJson(ParseJson(R"({ "name": "Tidy", "position": [0, 0, 3],
        "TamagochiBurgerSpawner": { "_defaultPrefab": "pet/burger",
          "_foodPrefabs": [{ "FoodType": "None", "Prefab": "pet/pile_lobster" }, { "FoodType": "Broccoli", "Prefab": "pet/pile_broccoli" }, { "FoodType": "Lobster", "Prefab": "pet/pile_lobster" }],
          "_spawnPoints": ["A", "B", "C", "D", "E", "F"] },
        "children": [
          { "name": "A", "position": [-3, 0, 0], "BurgerSpawnPoint": { "HorizontalSpacing": 0.6 } },
          { "name": "B", "position": [-1.5, 0, 0], "BurgerSpawnPoint": { "StructureType": "Cube", "HorizontalSpacing": 0.6 } },
          { "name": "C", "position": [0, 0, 0], "BurgerSpawnPoint": { "StructureType": "Stack", "VerticalSpacing": 0.35 } },
          { "name": "D", "position": [1.5, 0, 0], "BurgerSpawnPoint": {} },
          { "name": "E", "position": [3, 0, 0], "BurgerSpawnPoint": {} },
          { "name": "F", "position": [4.5, 0, 0], "BurgerSpawnPoint": {} } ] })")),
                                       Ref<Node>(&room.GetNode()));
    auto& pile = *tidy->Get<TamagochiBurgerSpawner>();
    const auto atPoints = [&] {
        std::vector<int> counts;
        for (const char* point : {"A", "B", "C", "D", "E", "F"})
            counts.push_back(static_cast<int>(tidy->Find(point)->GetAllInChildren<TamagochiBurger>().size()));
        return counts;
    };
    const auto shares = [&] {
        std::vector<int> percent;
        for (const char* point : {"A", "B", "C", "D", "E", "F"})
            percent.push_back(tidy->Find(point)->Get<BurgerSpawnPoint>()->PercentageOfBurgers);
        return percent;
    };

    // Before any food is chosen a burger is the default one, whatever the list holds for no food.
    pile.SpawnStaticBurger(Vector3(0), tidy);
    ASSERT_EQ(pile.SpawnedCount(), 1);
    EXPECT_EQ(pile.Burgers().front()->GetNode().Name(), "PileBurger");
    EXPECT_EQ(pile.PeekNextFoodType(), FoodType::CheeseBurger);

    pile.DistributePercentagesProgressive();
    EXPECT_EQ(shares(), (std::vector{35, 25, 15, 10, 10, 5}));
    pile.RespawnWithCustomCount(10); // 3.5 gives 4, 2.5 gives 2, 1.5 gives 2, 0.5 gives none
    Game().Wait(0.1);
    EXPECT_EQ(atPoints(), (std::vector{4, 2, 2, 1, 1, 0}));
    EXPECT_TRUE(GameLog().Has("[BurgerSpawner] Respawned: 10"));
    pile.AutoDistributePercentages();
    EXPECT_EQ(shares(), (std::vector{17, 17, 17, 17, 16, 16}));
    EXPECT_TRUE(GameLog().Has("[BurgerSpawner] Distributed evenly across 6 points."));

    // A type without burgers leaves its point to the next type.
    pile.RespawnWithFoods({{FoodType::CheeseBurger, 0}, {FoodType::Broccoli, 3}, {FoodType::Lobster, 1}});
    Game().Wait(0.1);
    EXPECT_EQ(atPoints(), (std::vector{3, 1, 0, 0, 0, 0}));
    for (const TamagochiBurger* burger : tidy->Find("A")->GetAllInChildren<TamagochiBurger>())
        EXPECT_EQ(burger->FoodType, FoodType::Broccoli);
    EXPECT_EQ(pile.PeekNextFoodType(), FoodType::Lobster) << "as high as the broccoli, the lobster came later";

    // Knocked off the top of a stack, a few burgers tumble onto the yard; once they lie still the pile is in height
    // order again, so the pet still eats from the top.
    tidy->Find("C")->Get<BurgerSpawnPoint>()->PercentageOfBurgers = 100;
    for (const char* point : {"A", "B", "D", "E", "F"})
        tidy->Find(point)->Get<BurgerSpawnPoint>()->PercentageOfBurgers = 0;
    pile.RespawnWithCustomCount(12);
    ASSERT_EQ(pile.SpawnedCount(), 12);
    pile.MakeSomeBurgersFall(pile.Burgers());
    const auto falling = std::ranges::count_if(
        pile.Burgers(), [](const Ref<TamagochiBurger>& burger) { return !burger->Body()->IsKinematic(); });
    EXPECT_GE(falling, 1);
    EXPECT_LE(falling, 3) << "a tenth to a third of twelve";
    for (int i = 0; i < 12 - falling; ++i)
        EXPECT_TRUE(pile.Burgers()[static_cast<size_t>(i)]->Body()->IsKinematic()) << "only the topmost fall";
    Game().WaitUntil([&] { return GameLog().Has("[BurgerSpawner] Re-sorted after physics settle."); }, "the settle", 6);
    EXPECT_TRUE(std::ranges::is_sorted(
        pile.Burgers(), {}, [](const Ref<TamagochiBurger>& burger) { return burger->GetNode().Position().y; }));
    EXPECT_LT(pile.Burgers().front()->GetNode().Position().y, 0.5f) << "the fallen lie at the bottom";
}

TEST_F(PetRoomTest, ARefusedGrowMakesThePetSadAndShakesIt) {
    TamagochiRoom& room = EnterRoom(3);
    Game().Wait(1);
    const Vector3 rest = PigRoot().LocalPosition();
    const long sadBefore = Heard("PigSqueal");
    EXPECT_FALSE(Pet().TryUpgrade()); // nothing fed yet
    EXPECT_TRUE(room.IsBusy());
    float moved = 0;
    Game().WaitUntil(
        [&] {
            moved = std::max(moved, Distance(PigRoot().LocalPosition(), rest));
            return !room.IsBusy();
        },
        "the end of the sad reaction", 2);
    EXPECT_GT(moved, 0.005f) << "the pet did not shake";
    EXPECT_LE(moved, 0.09f);
    EXPECT_NEAR(Distance(PigRoot().LocalPosition(), rest), 0, 1e-4f) << "the shake ends where it began";
    EXPECT_EQ(Heard("PigSqueal"), sadBefore + 1);
    EXPECT_TRUE(Moves().IsInState("Sad") || Moves().IsInState("Arm_Pig_Idle_Grunt"));

    // A tap while it is sad is ignored; once it is over, the tap burps and punches the pet's scale.
    const Vector3 scale = PigRoot().LocalScale();
    const long burps = Heard("PigBurp");
    room.OnTapped();
    WaitForState("Tap");
    EXPECT_EQ(Heard("PigBurp"), burps + 1);
    float punched = 0;
    Game().WaitUntil(
        [&] {
            punched = std::max(punched, Distance(PigRoot().LocalScale(), scale));
            return !room.IsBusy();
        },
        "the end of the tap", 2);
    EXPECT_GT(punched, 0.05f);
    EXPECT_NEAR(Distance(PigRoot().LocalScale(), scale), 0, 1e-4f);
}

TEST_F(PetRoomTest, LeftAloneThePetLiesDownAfterFifteenSecondsOrThreeWhenFullAndATapOnlyGetsItUp) {
    TamagochiRoom& room = EnterRoom(30);
    room.OnTapped(); // the last interaction
    Game().Wait(14);
    EXPECT_FALSE(room.IsLying());
    Game().Wait(1.2);
    EXPECT_TRUE(room.IsLying());
    WaitForState("Lie");
    const long burps = Heard("PigBurp");
    Game().TapAt(Vector2(0.5f, 0.68f)); // the yard in front of it
    Game().Wait(0.2);
    EXPECT_TRUE(room.IsLying());
    TapPet();
    EXPECT_FALSE(room.IsLying());
    EXPECT_EQ(Heard("PigBurp"), burps) << "the first tap only gets it up";
    WaitForState("Rise");
    Game().Wait(1.1);

    for (int fed = 0; fed < 10; ++fed) // ten burgers fill the bar of the first level
        ASSERT_TRUE(Pet().AddProgress());
    ASSERT_GE(Pet().GetCurrentProgress(), 1);
    Game().Wait(0.85); // the last eat ends
    ASSERT_FALSE(room.IsBusy());
    Game().Wait(2);
    EXPECT_FALSE(room.IsLying());
    Game().Wait(0.3);
    EXPECT_TRUE(room.IsLying()) << "three seconds after the last burger";
    WaitForState("Full");
}

// Now and then the idle grunt gives way to a sniff or a shake, and the shake ends in a burp of the look's own.
TEST_F(PetRoomTest, LeftStandingThePetSniffsAndShakesNowAndThenAndAShakeBurps) {
    TamagochiRoom& room = EnterRoom(3);
    Animator& moves = Moves();
    bool sniffed = false, shook = false, burped = false;
    for (int round = 0; round < 20 && !(sniffed && burped); ++round) {
        room.OnTapped(); // keeps it from lying down
        Game().Wait(0.6);
        const long before = Heard("PigBurp");
        bool shaking = false;
        for (int step = 0; step < 80; ++step) {
            Game().Wait(0.1);
            sniffed |= moves.IsInState("Sniff");
            shaking |= moves.IsInState("Shake");
        }
        EXPECT_FALSE(room.IsLying());
        shook |= shaking;
        if (shaking) burped |= Heard("PigBurp") > before;
        EXPECT_FALSE(!shaking && Heard("PigBurp") > before) << "a burp without a tap or a shake";
    }
    EXPECT_TRUE(sniffed);
    EXPECT_TRUE(shook);
    EXPECT_TRUE(burped);
}

// A locked look is previewed as a dark shape: no mesh keeps its colours, and the sparkles that would give it away go.
TEST_F(PetRoomTest, ASilhouetteDarkensEveryMeshOfTheLookAndHidesTheRest) {
    TamagochiRoom& room = EnterRoom(3);
    Node& root = PigRoot();
    const Ref<Node> sparkle = Instantiate(
        Template::FromJson(ParseJson(R"({ "name": "Glint", "use": "effects/sparkle" })")), Ref<Node>(&root));
    room.ShowSilhouette();
    const std::vector<Renderer*> renderers = root.GetAllInChildren<Renderer>(Search::IncludeInactive);
    int meshes = 0;
    for (const Renderer* renderer : renderers) {
        if (!dynamic_cast<const MeshRenderer*>(renderer)) {
            EXPECT_FALSE(renderer->IsEnabled()) << renderer->GetNode().Name();
            continue;
        }
        ++meshes;
        EXPECT_TRUE(renderer->material.unlit) << renderer->GetNode().Name();
        EXPECT_EQ(renderer->material.color, Palette::Ink) << renderer->GetNode().Name();
    }
    EXPECT_GE(meshes, 1);
    EXPECT_LT(meshes, static_cast<int>(renderers.size())) << "the glint was no mesh";
}

TEST_F(PetRoomTest, ThePetSpeedsUpTurnsAndSlowsDownOnItsWayToTheStyWhileTheCameraFollows) {
    TamagochiRoom& room = EnterRoom(30);
    // Laser glasses on the pet fire at home, and hold from the walk to the sty until it is back.
    Instantiate<SwagEyeLasers>(Template("actors/laser_glasses"), Ref<Node>(&PigRoot()));
    // The beams sit on the pet's eyes.
    const LineRenderer& beam = PigRoot().FindDescendant("LeftBeam")->Require<LineRenderer>();
    const auto boltsIn = [&](int frames) {
        int bolts = 0;
        for (bool wasOn = false; frames-- > 0; Game().Wait(Time::FixedDeltaTime()))
            bolts += !std::exchange(wasOn, beam.IsEnabled()) && beam.IsEnabled();
        return bolts;
    };
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    EXPECT_GT(boltsIn(180), 0);
    const Vector3 home = PetNode().Position();
    ASSERT_TRUE(Pet().TryUpgrade());
    EXPECT_TRUE(room.IsInStyFlow());
    Game().WaitUntil([&] { return Moves().IsInState("RotateLeft") || Moves().IsInState("RotateRight"); },
                     "a turn before the walk", 2);
    EXPECT_FALSE(beam.IsEnabled());
    const long squeals = Heard("PigSqueal");
    EXPECT_FALSE(Pet().TryUpgrade()) << "it grows already";
    EXPECT_EQ(Heard("PigSqueal"), squeals) << "no sad reaction on the way to the sty";

    std::vector<float> speeds;
    Game().WaitUntil(
        [&] {
            if (room.CurrentWalkSpeed() > 0 || !speeds.empty()) speeds.push_back(room.CurrentWalkSpeed());
            return !speeds.empty() && room.CurrentWalkSpeed() == 0;
        },
        "the walk", 10);
    ASSERT_GT(speeds.size(), 30u);
    const auto peak = std::ranges::max_element(speeds);
    EXPECT_NEAR(*peak, room.WalkSpeed(), 0.05f) << "it reaches its full speed";
    EXPECT_LT(speeds.front(), 0.2f) << "it starts from a stand";
    const float step = 6 * Time::FixedDeltaTime() * 1.5f + 0.02f;
    for (size_t i = 1; i < speeds.size(); ++i)
        EXPECT_LE(speeds[i] - speeds[i - 1], step) << "it speeds up by its acceleration at most, at " << i;
    EXPECT_LT(speeds[speeds.size() - 2], 0.5f) << "it slows down to the sty";
    EXPECT_TRUE(std::is_sorted(peak, speeds.end(), std::greater<>())) << "the slowing never speeds up again";

    const Vector3 sty = room.GetNode().Find("SleepSpot")->Position();
    EXPECT_NEAR(Distance(TamagochiRoom::Flatten(PetNode().Position()), TamagochiRoom::Flatten(sty)), 0, 1e-3f);
    EXPECT_GT(Distance(home, PetNode().Position()), 2);
    Game().WaitUntil([&] { return room.IsAsleep(); }, "the door to close", 5);
    auto* camera = Get<CameraController>().TryGetPoint<TamagochiCameraPoint>();
    ASSERT_NE(camera, nullptr);
    const Vector3 shed = room.GetNode().Find("ShedView")->Position();
    EXPECT_EQ(boltsIn(180), 0) << "asleep in the sty";
    EXPECT_LT(Distance(camera->GetNode().Position(), shed), 0.3f) << "the camera looks at the sty";
}

// Opened again while the pet grows, the room shows it asleep in the sty behind the closed door, with the camera on
// the sty; grown, it comes out and walks home.
TEST_F(PetRoomTest, ARoomOpenedDuringAGrowShowsThePetAsleepInTheSty) {
    EnterRoom(30);
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    Game().Wait(1);
    const Vector3 home = PetNode().Position();
    ASSERT_TRUE(Pet().TryUpgrade());
    Game().WaitUntil([&] { return _room->IsAsleep(); }, "the pet asleep in the sty", 10);
    const Ref<TamagochiRoom> walking = _room;
    Game().WaitFor("BackButton");
    Game().Tap("BackButton");
    Game().WaitForState("LobbyState");
    Game().WaitUntil([&] { return !walking; }, "the room's end", 5);

    Game().WaitFor("TamagochiFragment");
    Game().Tap("TamagochiFragment");
    Game().WaitForState("TamagochiState");
    _room = Get<TamagochiRoomFactory>().CurrentRoom;
    ASSERT_TRUE(_room);
    EXPECT_TRUE(_room->IsInStyFlow());
    EXPECT_TRUE(_room->IsAsleep());
    const Vector3 sty = _room->GetNode().Find("SleepSpot")->Position();
    EXPECT_NEAR(Distance(TamagochiRoom::Flatten(PetNode().Position()), TamagochiRoom::Flatten(sty)), 0, 1e-3f);
    EXPECT_LT(TamagochiRoom::AngleBetween(_room->GetNode().Find("Sty/door")->LocalRotation(), NoRotation), 0.1f)
        << "the door is shut";
    EXPECT_TRUE(_room->GetNode().Find("Sty/SleepAura")->Get<ParticleSystem>()->IsPlaying());
    auto& camera = *Get<CameraController>().TryGetPoint<TamagochiCameraPoint>();
    Game().Wait(0.1);
    EXPECT_LT(Distance(camera.GetNode().Position(), _room->GetNode().Find("ShedView")->Position()), 0.05f);

    Pet().SkipGrow();
    EXPECT_FALSE(_room->IsAsleep());
    const Node& door = *_room->GetNode().Find("Sty/door");
    const auto doorAngle = [&] { return TamagochiRoom::AngleBetween(door.LocalRotation(), NoRotation); };
    Game().WaitUntil(
        [&] { return Distance(TamagochiRoom::Flatten(PetNode().Position()), TamagochiRoom::Flatten(sty)) > 0.05f; },
        "the pet leaving the sty", 20);
    EXPECT_GT(doorAngle(), 80) << "the door has burst open before the pet walks out";
    Game().WaitUntil([&] { return !_room->IsInStyFlow(); }, "the walk home", 20);
    EXPECT_LT(Distance(PetNode().Position(), home), 1e-3f);
    EXPECT_EQ(Pet().CurrentLevel(), 1);
    EXPECT_NEAR(doorAngle(), 100, 1) << "the door has swung to rest open";
}

// What grows at a level-up is the worn look's to say: a rig that grows no part shows no part, whatever was set before.
TEST_F(PetRoomTest, TheLevelUpTakesTheGrownPartFromTheWornLook) {
    TamagochiRoom& room = EnterRoom(30);
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    ASSERT_TRUE(Pet().TryUpgrade());
    Game().WaitUntil([&] { return room.IsAsleep(); }, "the pet asleep in the sty", 10);
    room.SetUpgradedPart("head");
    Pet().SkipGrow();
    bool partShown = false;
    Game().WaitUntil(
        [&] {
            partShown = partShown || Game().IsVisible("\"Head got stronger!\"");
            return !room.IsInStyFlow();
        },
        "the walk home", 15);
    EXPECT_FALSE(partShown);
    EXPECT_EQ(Pet().CurrentLevel(), 1);
}

TEST_F(PetRoomTest, AGrownPartIsShownFromCloseWithItsParticlesAsThePetComesOutOfTheSty) {
    TamagochiRoom& room = EnterRoom(30);
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    Game().Wait(1);
    const Vector3 home = PetNode().Position();
    ASSERT_TRUE(Pet().TryUpgrade());
    Game().WaitUntil([&] { return room.IsAsleep(); }, "the pet asleep in the sty", 10);
    auto& camera = *Get<CameraController>().TryGetPoint<TamagochiCameraPoint>();
    const Vector3 base = camera.BasePosition();
    auto& head = *room.GetNode().Find("Sty/Grown/Head")->Get<ParticleSystem>();
    auto& legs = *room.GetNode().Find("Sty/Grown/LegL")->Get<ParticleSystem>();
    Pet().SkipGrow();
    // The level-up took the part from the look's rig, which grows none: the head stands in for it before the door
    // opens.
    room.SetUpgradedPart("head");
    Game().WaitUntil([&] { return head.IsPlaying(); }, "the head's particles", 8);
    EXPECT_FALSE(legs.IsPlaying());
    Game().WaitUntil([&] { return Game().IsVisible("\"Head got stronger!\""); }, "the part's text", 1);
    const Vector3 close = room.GetNode().Find("UpgradeView")->Position();
    Game().WaitUntil([&] { return Distance(camera.GetNode().Position(), close) < 0.2f; }, "the close view", 3);
    Game().WaitUntil([&] { return !room.IsInStyFlow(); }, "the walk home", 15);
    EXPECT_FALSE(Game().IsVisible("\"Head got stronger!\""));
    Game().Wait(2);
    EXPECT_LT(Distance(camera.GetNode().Position(), base), 0.2f) << "the camera is back in its place";
    EXPECT_LT(Distance(PetNode().Position(), home), 1e-3f) << "it walked home";
}

// A player taps FEED as fast as the pet eats: each tap is a burger, none is lost to the one still being eaten.
// The feed button asks what the burger on top of the pile is worth, and the pet eats that burger.
TEST_F(PetRoomTest, TheFeedButtonPricesAndFeedsTheBurgerOnTopOfThePile) {
    EnterRoom(20);
    Pile().RespawnWithFood(FoodType::Sandwich);
    Game().WaitUntil([&] { return Pile().PendingDropCount() == 0; }, "the drops");
    SetFood(2);
    Game().Wait(0.1);
    EXPECT_EQ(Game().Find("Progress/Label").at(0)->Require<Text>().GetText(), "<color=#FF9500>OUT OF FOOD!</color>");

    SetFood(3); // as many burgers as the pile holds: none drops on it
    Game().Wait(0.1);
    Game().Tap("FeedButton");
    Game().WaitUntil([&] { return Pet().FoodProgress() > 0; }, "a feed");
    EXPECT_EQ(Pet().FoodProgress(), 3u);
}

// On the way back to the lobby the pet room's controls fade out rather than vanish.
TEST_F(PetRoomTest, LeavingThePetRoomFadesItsScreenOut) {
    EnterRoom(20);
    const Ref<CanvasGroup> screen(&Screen().GetNode().Require<CanvasGroup>());
    Game().Tap("BackButton");
    Game().WaitUntil([&] { return !screen || screen->Alpha() < 0.95f; }, "the fade", 10);
    ASSERT_TRUE(screen) << "the screen went without a fade";
    EXPECT_GT(screen->Alpha(), 0.05f);
    Game().WaitForState("LobbyState");
}

TEST_F(PetRoomTest, QuickTapsOnFeedFeedABurgerEach) {
    EnterRoom(20);
    for (int tap = 0; tap < 3; ++tap) {
        Game().Tap("FeedButton");
        Game().Wait(0.3);
    }
    EXPECT_EQ(Pet().FoodProgress(), 3u);
    EXPECT_EQ(Pile().SpawnedCount(), 17);
    // The count beside the burger's icon is the bare number of burgers still to go down.
    EXPECT_GE(Pet().BurgersRemaining(), 1);
    EXPECT_EQ(Screen().GetNode().Find("Satiety/Count/Text")->Require<Text>().GetText(),
              std::to_string(Pet().BurgersRemaining()));

    // The hunger row that the feeding brings up stays clear of the sign in the room behind it.
    const Ref<Node> satiety = Game().Find("Satiety").at(0);
    Game().WaitUntil([&] { return satiety->IsActive(); }, "the hunger row", 3);
    Game().Wait(2); // the camera has settled
    const float rowBottom = UiRect::Of(*satiety).WorldCorners()[0].y;
    EXPECT_GT(rowBottom - SignTop(), 0.005f * Screen::Height()) << "the row touches the sign";
}

// The growth's countdown stands under the food bar, clear of the sign, on every frame of the walk to the sty.
TEST_F(PetRoomTest, TheGrowthCountdownStaysClearOfTheSignWhileThePetWalksToTheSty) {
    TamagochiRoom& room = EnterRoom(40);
    FeedToGrow();
    Game().WaitFor("GrowButton", 5);
    Game().Tap("GrowButton");
    const Ref<Node> countdown = Game().Find("Sleep").at(0);
    Game().WaitUntil([&] { return countdown->IsActive(); }, "the countdown", 3);
    float closest = Screen::Height();
    int frames = 0;
    while (!room.IsAsleep() && frames < 60 * 20) {
        if (countdown->IsActive()) {
            closest = std::min(closest, UiRect::Of(*countdown).WorldCorners()[0].y - SignTop());
            ++frames;
        }
        Game().Wait(1.0 / 60);
    }
    ASSERT_GT(frames, 30) << "the walk was not seen";
    EXPECT_GT(closest, 0.0f) << "the countdown covers the sign";
}

// Every line of the sign beside the sty stays within the window's sides, tall phones' too, where less of the room's
// width is in view.
class PetRoomWindowTest : public PetRoomTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(PetRoomWindowTest, TheSignIsWhollyInView) {
    options.screenSize = GetParam();
    EnterRoom(20);
    Game().Wait(2); // the camera has settled
    for (const std::string_view line : {"Name", "Age", "Money", "Weight", "Nitro"})
        for (const Vector3& corner :
             UiRect::Of(*_room->GetNode().Find(fmt::format("Board/Sign/{}", line))).WorldCorners()) {
            const float x = Camera::Main()->WorldToViewportPoint(corner).x;
            EXPECT_GE(x, 0.0f) << line;
            EXPECT_LE(x, 1.0f) << line;
        }
    // The board's frame too, at the height of the sign's lowest line.
    const Node& board = *_room->GetNode().Find("Board");
    const Bounds frame = board.Require<MeshRenderer>().LocalBounds();
    const float low =
        board.InverseTransformPoint(UiRect::Of(*_room->GetNode().Find("Board/Sign/Nitro")).WorldCorners()[0]).y;
    for (const float x : {frame.Min().x, frame.Max().x}) {
        const float seen = Camera::Main()->WorldToViewportPoint(board.TransformPoint({x, low, frame.center.z})).x;
        EXPECT_GE(seen, 0.0f) << "the board";
        EXPECT_LE(seen, 1.0f) << "the board";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, PetRoomWindowTest,
                         testing::Values(Vector2Int{540, 960}, Vector2Int{600, 800}, Vector2Int{1080, 2340},
                                         Vector2Int{1080, 2520}),
                         [](const testing::TestParamInfo<Vector2Int>& size) {
                             return fmt::format("{}x{}", size.param.x, size.param.y);
                         });

} // namespace
} // namespace Vostrelin
