#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/TamagochiCameraPoint.h"
#include "game/economy/CurrencyService.h"
#include "game/pet/FoodController.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiBurgerSpawner.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/tutorial/FeatureUnlockService.h"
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
    long Heard(std::string_view sound) { return std::ranges::count(Audio::History(), sound); }

    Ref<TamagochiRoom> _room;
};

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
    room.OnTapped();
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

TEST_F(PetRoomTest, ThePetSpeedsUpTurnsAndSlowsDownOnItsWayToTheStyWhileTheCameraFollows) {
    TamagochiRoom& room = EnterRoom(30);
    for (int fed = 0; fed < 10; ++fed)
        ASSERT_TRUE(Pet().AddProgress());
    Game().Wait(1);
    const Vector3 home = PetNode().Position();
    ASSERT_TRUE(Pet().TryUpgrade());
    EXPECT_TRUE(room.IsInStyFlow());
    Game().WaitUntil([&] { return Moves().IsInState("RotateLeft") || Moves().IsInState("RotateRight"); },
                     "a turn before the walk", 2);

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
    Game().Wait(2);
    EXPECT_LT(Distance(camera->GetNode().Position(), shed), 0.3f) << "the camera looks at the sty";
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
    room.SetUpgradedPart("head");
    Pet().SkipGrow();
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
TEST_F(PetRoomTest, QuickTapsOnFeedFeedABurgerEach) {
    EnterRoom(20);
    for (int tap = 0; tap < 3; ++tap) {
        Game().Tap("FeedButton");
        Game().Wait(0.3);
    }
    EXPECT_EQ(Pet().FoodProgress(), 3u);
    EXPECT_EQ(Pile().SpawnedCount(), 17);
}

} // namespace
} // namespace Vostrelin
