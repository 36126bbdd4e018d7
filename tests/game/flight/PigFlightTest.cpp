/*
 * Flies a pig through the running game and checks what the player, the camera and the coin
 * services would see of it. A test seats the pig and pulls the slingshot, or places it straight
 * into a glide, lets game time pass, then compares positions, states and the list of raised
 * events. Where the physics must match the flight model, the test steps its own FlightModel beside
 * the body for the same number of fixed steps. The pig, the slingshot, the terrain and the event
 * list come from the FlightRig fixture, and tests that fly more than once seat the pig or set the
 * rig up again first.
 */
#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Terrain.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/cameras/points/PlayCameraPointOld.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/PigBoundsChecker.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/bonus/WindBoostService.h"
#include "game/flight/model/FlightModel.h"
#include "game/flight/sled/TerrainSurfaceDetector.h"
#include "game/levels/PlayBoundsVolume.h"
#include "tests/game/flight/FlightRig.h"
#include "tests/support/Near.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>

namespace Vostrelin {
namespace {

using Events = std::vector<std::string>;

// Atomic because the hook runs on whichever thread allocates, not just the test's own.
std::atomic<int64_t> allocations = 0;
// Runs inside the allocator, so it must not allocate itself: that would call the hook again from
// within the hook.
void CountAllocation(const volatile void*, size_t) {
    ++allocations;
}
// The installer takes an allocation hook and a free hook as a pair; frees don't matter to the
// count.
void IgnoreFree(const volatile void*) {}

class PigFlightTest : public FlightRig {
protected:
    /// Two wings, well into a level glide.
    void GlideFrom(Vector3 position, float speed = 100) {
        // The pig is seated at level 10 before it is placed. The glide then starts with the nose 3
        // degrees up, flying along +z, 5 seconds into its flight. Tests that replay the glide on a
        // FlightModel repeat these numbers in their FlightState, so a change here must be made
        // there too.
        Seat(10);
        pig->ResumeBotFlight(Origin + position, Euler(-3, 0, 0), Axis::Forward * speed, 5);
    }
};

// Flies the whole cycle twice from a fresh rig and expects the same resting place to the last bit,
// so randomness or state left over from the first run shows up as a difference.
TEST_F(PigFlightTest, IsPulledGlidesCrashesStandsUpAndResetsTheSameTwice) {
    std::vector<Vector3> ends;
    for (int run = 0; run < 2; ++run) {
        // GoogleTest has already run SetUp before the body, so just the second run needs to call
        // it.
        if (run > 0) SetUp();
        const Vector3 home = pig->GetNode().Position();
        Seat(10);
        Pull(0.9f, 0.2f);
        Game().Wait(4);
        EXPECT_GT(HeightOverGround(), 10);
        EXPECT_GT(pig->Glide01(), 0.7f);
        EXPECT_LT(PigPosition().x, -5) << "a pull to the right aims left";

        FlyToTheEnd();
        EXPECT_TRUE(pig->CrashedBody());
        Game().WaitUntil([&] { return pig->HasStoodUp(); }, "the pig to get up", 3);
        ends.push_back(PigPosition());
        EXPECT_NEAR(HeightOverGround(), 0.242, 0.05);
        EXPECT_GT(pig->GetNode().Up().y, 0.98f);
        // Time for a late or repeated event to turn up before the list is compared.
        Game().Wait(3);
        EXPECT_EQ(events, (Events{"launch", "ground"}));

        pig->ResetPigAfterFly();
        Game().Wait(0.5);
        EXPECT_EQ(pig->GetNode().Position(), home);
        EXPECT_TRUE(pig->HasBothWings());
        EXPECT_FALSE(pig->CrashedBody());
    }
    // An exact comparison on purpose: a tolerance would hide small drifts between the runs.
    EXPECT_EQ(ends[0], ends[1]);
}

/// A pig made without its dust trail, the node that carries its roll and its pickup popup, which are all for show.
class BarePigFlightTest : public PigFlightTest {
protected:
    // Starts from the ordinary pig actor and nulls three references of its PigController, so the
    // rest of the pig is the one the other tests fly.
    Template PigTemplate() const override {
        return Template::FromJson(ParseJson(R"({"use": "actors/pig",
            "PigController": {"_dustParticles": null, "_visualRoot": null, "_pigAnimationRuby": null}})",
                                            "bare pig"));
    }
};

TEST_F(BarePigFlightTest, FliesPastTheMomentItsTrailWouldStartCrashesStandsUpAndResets) {
    Seat(10);
    Pull();
    Game().Wait(2);
    EXPECT_EQ(events, Events{"launch"});
    EXPECT_GT(HeightOverGround(), 5);
    FlyToTheEnd();
    Game().WaitUntil([&] { return pig->HasStoodUp(); }, "the pig to get up", 3);
    pig->ResetPigAfterFly();
    Game().Wait(0.1);
    EXPECT_TRUE(pig->IsIdle());
    EXPECT_EQ(events, (Events{"launch", "ground"}));
}

/// Ten times as many physics steps in a second of flight bring no more allocations than the frames make.
TEST_F(PigFlightTest, TheFlightStepAllocatesNothing) {
    // Counts the allocations of one second of game time at the given physics step. The counter is
    // cleared after the step is set, so the cost of setting it is left out.
    const auto allocationsInASecond = [this](float step) {
        Game().GetRuntime().MakeCurrent();
        Time::SetFixedDeltaTime(step);
        allocations = 0;
        Game().Wait(1);
        return allocations.load();
    };
    __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree);
    Seat(10);
    Pull();
    // Lets the launch and its one-off allocations pass before the counting starts.
    Game().Wait(2);
    // One second holds 50 steps of 0.02 s or 500 steps of 0.002 s, while the time flown stays the
    // same, so a surplus in the second count comes from the 450 extra steps.
    const int64_t coarse = allocationsInASecond(0.02f), fine = allocationsInASecond(0.002f);
    // Puts back the 0.02 s step that the model replays in the other tests count on.
    Time::SetFixedDeltaTime(0.02f);
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    EXPECT_GT(HeightOverGround(), 5) << "still flying";
    // One allocation per step would add about 450. The allowance of 45 leaves room for noise
    // between the two seconds, yet fails already at one allocation in ten steps.
    EXPECT_LT(fine, coarse + 45) << "450 more steps";
}

TEST_F(PigFlightTest, TheBodyFollowsTheFlightModelStepForStep) {
    GlideFrom({0, 50, 100});
    const FlightModel model(*pig->Config());
    // Must match what GlideFrom gave the body: 100 along +z, nose 3 degrees up, flight time 5.
    // Only the position is read back from the body.
    FlightState state{
        .position = pig->Body().Position(), .velocity = {0, 0, 100}, .rotation = Euler(-3, 0, 0), .time = 5};
    const float start = Time::FixedNow();
    Game().Wait(3);
    // The steps are counted from the fixed clock rather than from the wait, so the model takes as
    // many as the body did: 3 s at 0.02 s make 150. Rounding absorbs the float error of the
    // division. The model gets a centred stick because nothing steers the pig.
    for (int step = RoundToInt((Time::FixedNow() - start) / 0.02f); step > 0; --step)
        model.Step(state, {0, 0}, false, {}, 0.02f);
    EXPECT_LT(Distance(pig->Body().Position(), state.position), 0.05f);
}

/// The body's own damping would slow the pig on top of the flight model's drag: a new config and a new placing both
/// take it off.
TEST_F(PigFlightTest, ANewConfigOrPlacingTakesOffDampingLeftOnTheBody) {
    // The order of damping and placing is what differs. With a config, the damping is set after
    // the glide began and the config update must clear it; otherwise it is set before, and
    // GlideFrom must clear it.
    for (const bool byConfig : {true, false}) {
        if (!byConfig) SetUp();
        const auto dampen = [this] {
            pig->Body().SetLinearDamping(2);
            pig->Body().SetAngularDamping(2);
        };
        if (!byConfig) dampen();
        GlideFrom({0, 50, 100});
        if (byConfig) {
            dampen();
            pig->OnRuntimeConfigUpdated(pig->Config());
        }
        const FlightModel model(*pig->Config());
        FlightState state{
            .position = pig->Body().Position(), .velocity = {0, 0, 100}, .rotation = Euler(-3, 0, 0), .time = 5};
        const float start = Time::FixedNow();
        Game().Wait(1);
        for (int step = RoundToInt((Time::FixedNow() - start) / 0.02f); step > 0; --step)
            model.Step(state, {0, 0}, false, {}, 0.02f);
        // Damping that stayed on would make the body fall behind the undamped model within the
        // second.
        EXPECT_LT(Distance(pig->Body().Position(), state.position), 0.05f) << byConfig;
    }
}

/// The first flight camera trails the pig along its path and looks at a point ahead of it.
TEST_F(PigFlightTest, TheOldFlightCameraTrailsThePathAndLooksAhead) {
    const Ref<Node> node = Node::Create("PlayCameraOld");
    node->Add<VirtualCamera>();
    auto& point = node->Add<PlayCameraPointOld>();
    GlideFrom({0, 50, 100});
    point.SetPig(*pig);
    ASSERT_TRUE(point.LookTarget());
    EXPECT_EQ(point.LookTarget()->Name(), "PigLookTarget");
    Game().Wait(1);
    const Vector3 path = Normalized(pig->VelocityVector());
    const Vector3 position = pig->GetNode().Position();
    // The look target should lie 12 units ahead along the velocity, not along the pig's nose; 2
    // units of lag are allowed.
    EXPECT_LT(Distance(point.LookTarget()->Position(), position + 12.0f * path), 2);
    const Vector3 offset = point.GetVirtualCamera().offsetBody->followOffset;
    // The offset is 3 up and 8 back as seen along the path. For a level path along +z that is {0,
    // 3, -8}; when the path dives or turns, the offset turns with it.
    EXPECT_LT(Distance(offset, LookRotation(path) * Vector3{0, 3, -8}), 0.5f) << offset.y << " " << offset.z;
    const Vector3 view = node->Forward();
    EXPECT_GT(Dot(view, Normalized(point.LookTarget()->Position() - node->Position())), 0.99f) << "it looks ahead";
    node->Destroy();
}

/// A flight camera that was given no speed lines shows none: not at a fast launch, nor under nitro.
TEST_F(PigFlightTest, TheFlightCameraWithoutSpeedLinesFollowsAllTheSame) {
    const Ref<Node> node = Node::Create("PlayCamera");
    node->Add<VirtualCamera>();
    auto& point = node->Add<PlayCameraPoint>();
    GlideFrom({0, 50, 100});
    ASSERT_TRUE(Camera::Main());
    // Counted before the camera gets its pig, so a child added by the setup, the launch effects or
    // the nitro would change the number.
    const int camerasChildren = Camera::Main()->GetNode().ChildCount();
    point.SetPig(*pig);
    point.TriggerLaunchEffects();
    pig->SetBoostHolding(true);
    Game().Wait(0.5);
    EXPECT_TRUE(pig->IsBoostActive());
    EXPECT_EQ(Camera::Main()->GetNode().ChildCount(), camerasChildren);
    EXPECT_GT(point.GetVirtualCamera().lens.fieldOfView, 40) << "the nitro widens the view";
    node->Destroy();
}

TEST_F(PigFlightTest, ThePullIsAShareOfTheWindowAndAShortOneEasesBack) {
    uint64_t perfectCoins = 0;
    slingshot->OnPerfectShot.Subscribe(this, [&](uint64_t coins) { perfectCoins += coins; });
    Seat(0);
    // Too short to launch: no event is raised and the band eases back by itself to a pull of 0.25.
    Pull(0.38f);
    Game().Wait(0.5);
    EXPECT_EQ(events, Events{});
    EXPECT_FLOAT_EQ(slingshot->Pull01(), 0.25f);

    // A window of another size must not change the share: a pull of 0.6 still reads as 0.6.
    Screen::SetSize(1080, 1920);
    Pull(0.6f);
    EXPECT_NEAR(pig->LaunchPull01(), 0.6, 0.01);
    Seat(0);
    // The two long pulls differ just in their sideways part: 0.1 off the middle earns nothing,
    // 0.02 still counts as perfect and pays 100.
    Pull(1.2f, 0.1f);
    EXPECT_EQ(perfectCoins, 0u);
    Seat(0);
    Pull(1.2f, 0.02f);
    EXPECT_EQ(perfectCoins, 100u);
}

TEST_F(PigFlightTest, TheGaugeEmptiesOnTheWayBackAndARaceRestsTheBandAtOnce) {
    std::vector<float> shown;
    int returned = 0;
    slingshot->OnPullChanged.Subscribe(this, [&](float pull) { shown.push_back(pull); });
    slingshot->OnReturnedToStart.Subscribe(this, [&] { ++returned; });
    Seat(0);
    const Vector2 start = Screen::Size() * 0.5f;
    slingshot->HandlePointerDown(start);
    // A drag over the window's full height gives the full pull of 1.
    slingshot->HandlePointerMove(start - Vector2{0, Screen::Size().y});
    ASSERT_FLOAT_EQ(slingshot->Pull01(), 1);
    // Drops the values reported while pulling, so the list holds just the way back.
    shown.clear();
    // Locking the input in the middle of a drag lets go of the band without a launch.
    slingshot->SetInputLock(true);
    Game().Wait(0.5);
    ASSERT_FALSE(shown.empty());
    // The reported value ends at 0 although Pull01 rests at 0.25, so the two must not be taken for
    // the same number.
    EXPECT_FLOAT_EQ(shown.back(), 0);
    // With std::greater the check means that the gauge never rises on the way back; equal
    // neighbours are allowed.
    EXPECT_TRUE(std::ranges::is_sorted(shown, std::greater{}));
    EXPECT_FLOAT_EQ(slingshot->Pull01(), 0.25f);
    EXPECT_EQ(returned, 1);

    slingshot->SetInputLock(false);
    slingshot->HandlePointerDown(start);
    slingshot->HandlePointerMove(start - Vector2{0, Screen::Size().y});
    // Unlike the eased return, this ends the drag at once, leaves Pull01 at 0 and doesn't raise
    // OnReturnedToStart, which is why the count below stays at 1.
    slingshot->ResetToRest();
    EXPECT_FALSE(slingshot->IsDragging());
    EXPECT_FLOAT_EQ(slingshot->Pull01(), 0);
    // The finger comes up after the drag was cancelled and must not launch the pig.
    slingshot->HandlePointerUp();
    Game().Wait(0.5);
    EXPECT_EQ(events, Events{});
    EXPECT_EQ(returned, 1);
    const Ref<Node> pouch = slingshot->GetNode().FindDescendant("CenterPoint");
    EXPECT_TRUE(Near(pouch->Position(), slingshot->GetNode().FindDescendant("StartPoint")->Position()));
}

TEST_F(PigFlightTest, UpgradesCarryThePigFromASledRideToTheFinish) {
    const struct {
        // The level is passed to both parameters of Seat. The distance must fall between the two
        // bounds.
        int level;
        float least, most;
    } cases[] = {{0, 200, 700},    {4, 500, 1100},   {5, 700, 1300},  {9, 1100, 1900},
                 {10, 1700, 3000}, {20, 3500, 5800}, {30, 5800, 8000}};
    pig->SetupSledSurface(terrain->GetNode().Add<TerrainSurfaceDetector>(),
                          {std::make_shared<SurfaceProfile>(SurfaceProfile{.forwardFriction = 0.5f})});
    float previous = 0;
    for (const auto& c : cases) {
        Seat(c.level, c.level);
        // The same seed before each flight, so the distances differ by level and not by chance.
        Random::Shared() = RandomGenerator(7);
        Pull(1.1f);
        const float metres = FlyToTheEnd();
        // The bands overlap, so the previous distance is a lower bound as well: if level 0 flew
        // 600, level 4 must beat 600 and not just its own 500.
        EXPECT_GT(metres, std::max(c.least, previous)) << "level " << c.level;
        EXPECT_LT(metres, c.most) << "level " << c.level;
        previous = metres;
    }
}

TEST_F(PigFlightTest, KeysSteerAndPullingUpTooLongStalls) {
    GlideFrom({0, 100, 100});
    Input::SendKey(Key::D, true);
    Game().Wait(0.6);
    Input::SendKey(Key::D, false);
    Game().Wait(0.5);
    EXPECT_GT(pig->VelocityVector().x, 20);
    EXPECT_GT(pig->JoystickUsageSeconds(), 0.5f);

    // Down pulls the nose up. After 0.4 s the stress is still below the limit checked here; with
    // the key held 1.8 s longer, the pig is fully stalled with its nose near 69 degrees.
    Input::SendKey(Key::Down, true);
    Game().Wait(0.4);
    EXPECT_LT(pig->StressLevel01(), 2.5f * pig->Config()->stallAngleRad) << "a tap does not stall";
    Game().Wait(1.8);
    EXPECT_NEAR(pig->PitchElevationDeg(), 69, 1.5);
    EXPECT_EQ(pig->Stall01(), 1);
}

TEST_F(PigFlightTest, AClearedInputSourceGivesThePlayerTheKeysBackAndLeavesABotSteeredByNobody) {
    // A source that is active all the time and steers fully left, the opposite of the D key held
    // down in this test, so the sign of the turn tells who is steering.
    struct HardLeft final : IPigInputSource {
        bool Active() const override { return true; }
        Vector2 Read() override { return {-1, 0}; }
    };
    GlideFrom({0, 100, 100});
    Input::SendKey(Key::D, true);
    pig->SetInputSource(std::make_shared<HardLeft>());
    Game().Wait(0.1);
    EXPECT_EQ(pig->CameraTurnInput(), Vector2(-1, 0));
    pig->ClearInputSource();
    Game().Wait(0.1);
    EXPECT_GT(pig->CameraTurnInput().x, 0) << "the keys";

    // The bot gets its own copy of the config. Clearing its source must not fall back to the keys
    // as it does for the player, so the input has to be zero.
    pig->ConfigureAsRaceBot(std::make_shared<PigFlightRuntimeConfig>(*pig->Config()), {}, {},
                            std::make_shared<HardLeft>());
    pig->ClearInputSource();
    Game().Wait(0.1);
    // Released only after the wait, so D was down during the frames that produced the zero.
    Input::SendKey(Key::D, false);
    EXPECT_EQ(pig->CameraTurnInput(), Vector2(0, 0));
}

/// The stall lesson holds time still until the nose is within a degree of its limit; a full stick must get it there
/// from wherever the stall left it, at any frame rate, even from beyond the highest a stick may raise it.
TEST_F(PigFlightTest, TheStallLessonsStickBringsTheNoseDownToItsLimitFromAnyStart) {
    GlideFrom({0, 100, 100});
    const float limit = pig->StallTutorialMaxPitchDownDeg();
    for (const float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
        // The uneven stride of 0.23 makes the starts fall at many different distances from the
        // limit, which would expose a step that jumps over the last degree.
        for (float start = 85; start > 1 - limit; start -= 0.23f) {
            // Sets the body directly and lets no game time pass, so nothing but the stick moves
            // the nose. The steeper starts are also turned 30 degrees sideways.
            pig->Body().SetRotation(Euler(-start, start > 40 ? -30.f : 0.f, 0));
            // The cap of 600 frames, 20 s at 30 frames a second, turns a nose that gets stuck into
            // a failure instead of an endless loop.
            for (int frame = 0; frame < 600 && pig->PitchElevationDeg() > 1 - limit; ++frame)
                pig->ApplyStallTutorialPitch(1, dt);
            // Together the two checks want the nose within the last degree above the limit: for a
            // limit of 10, between -10 and -9 degrees. Too weak a stick fails the first, an
            // overshoot the second.
            EXPECT_LE(pig->PitchElevationDeg(), 1 - limit) << "from " << start << " degrees at " << dt << " s";
            EXPECT_GE(pig->PitchElevationDeg(), -limit);
        }
    }
}

TEST_F(PigFlightTest, AClippedWingTearsOffAndPaysNothingWhileANearMissPays) {
    auto& bonus = Get<NearCrashService>();
    bonus.RegisterDetector(pig->NearCrashDetector());
    AddBox("Obstacle", {-3.9f, 50, 130}, {1, 60, 6});
    AddBox("Obstacle", {2.1f, 50, 170}, {2, 60, 8});
    GlideFrom({0, 50, 100});
    // At about 100 units a second the pig reaches the obstacles at 130 and 170 after some 0.3 s
    // and 0.7 s, so both are behind it by now.
    Game().Wait(1.2);
    EXPECT_EQ(pig->WingCount(), 1);
    EXPECT_FALSE(pig->CanUseNitro());
    // Losing a wing doesn't end the flight: no hit and no ground event.
    EXPECT_EQ(events, Events{"launch"});
    EXPECT_EQ(bonus.NearCrashCount(), 1) << "the torn-off wing's obstacle is not one";
    bonus.NotifyPerfectShot(100);
    // 100 for the perfect shot plus 50 for the one near miss. Taking the coins also clears the
    // count, so a second take gives nothing.
    EXPECT_EQ(bonus.TakeCoins(), 150u);
    EXPECT_EQ(bonus.NearCrashCount(), 0);
    EXPECT_EQ(bonus.TakeCoins(), 0u);
}

TEST_F(PigFlightTest, APigThatHitsAWallDropsToItsFoot) {
    AddBox("Obstacle", {0, 0, 150}, {50, 200, 1});
    GlideFrom({0, 20, 100}, 200);
    FlyToTheEnd();
    // The flight ends at the impact, while the pig is still high up the wall; its fall is awaited
    // separately.
    EXPECT_GT(HeightOverGround(), 20);
    Await(pig->WaitForBodyToLandAsync());
    EXPECT_LT(HeightOverGround(), 2);
    EXPECT_NEAR(PigPosition().z, 148, 2);
    Game().Wait(3);
    EXPECT_EQ(events, (Events{"launch", "ground"}));
}

TEST_F(PigFlightTest, EveryHitEndsTheFlightOnceAndPutsTheNitroOut) {
    // All four mixes of breakup and boss must raise the same events. Only the boss flag may differ
    // afterwards.
    for (const bool breakup : {true, false})
        for (const bool boss : {true, false}) {
            GlideFrom({0, 10, 100});
            CrashBreakup::Set(breakup);
            pig->SetBoostHolding(true);
            Game().Wait(0.2);
            ASSERT_TRUE(pig->IsBoostActive());
            // Holding the nitro for 0.2 s uses about a fifth of the energy.
            EXPECT_NEAR(pig->BoostEnergy01(), 0.8, 0.03);

            pig->OnProjectileHit(boss, false);
            // A second hit straight after the first must add no event.
            pig->OnProjectileHit(boss, false);
            EXPECT_FALSE(pig->IsBoostActive());
            EXPECT_EQ(pig->WasBossHitThisFlight(), boss);
            Game().Wait(2);
            EXPECT_EQ(events, (Events{"launch", "hit", "ground"}));
        }
}

TEST_F(PigFlightTest, TheBoundsEndAFlightAndAFinishGateWinsIt) {
    auto& bounds = pig->GetNode().Require<PigBoundsChecker>();
    bounds.Init({.MinX = 0, .MaxX = 9000, .MaxZ = 150});
    GlideFrom({0, 50, 100});
    EXPECT_NEAR(FlyToTheEnd(), 450, 10);
    EXPECT_EQ(events, (Events{"launch", "hit", "ground"}));
    EXPECT_FALSE(pig->IsFinishedForAutobot()) << "only the finish or the developer's stop finishes a flight";

    // Without this the second flight would end at the old bounds, before the gate at 200.
    bounds.Clear();
    pig->SetFinishGates({FinishGate(AddBox("Finish", {0, 0, 200}, {200, 400, 0.2f}, true)->Require<BoxCollider>())});
    Seat(10);
    Pull();
    FlyToTheEnd();
    EXPECT_GT(pig->FlightTimeMs(), 1500);
    // Physics steps last 20 ms, so a timer stopped on a step would show a multiple of 20, such as
    // 1740. Any other value shows that the crossing was timed inside the step.
    EXPECT_NE(pig->FlightTimeMs() % 20, 0) << "the timer stops within a step";
    EXPECT_TRUE(pig->IsFinishedForAutobot());
    EXPECT_FALSE(pig->HasPropeller()) << "the propeller stops pushing past the line";
    // The pig still comes down behind the line, but a won flight must not add a ground event.
    Game().Wait(3);
    EXPECT_TRUE(pig->CrashedBody());
    EXPECT_EQ(events, (Events{"launch", "finish"}));
    pig->ResetPigAfterFly();
    EXPECT_FALSE(pig->IsFinishedForAutobot());
}

// A pig that refuses the hit while it is outside, as a scripted one does, is ended as soon as it flies freely there.
TEST_F(PigFlightTest, TheBoundsWatchAPigThatRefusedTheirHitUntilItTakesOne) {
    pig->GetNode().Require<PigBoundsChecker>().Init({.MinX = 0, .MaxX = 9000, .MaxZ = 150});
    GlideFrom({0, 50, 100});
    // Set while the pig is still inside, so it is already scripted when it crosses 150.
    pig->SetScripted(true);
    Game().WaitUntil([&] { return PigPosition().z > 200; }, "the pig to leave the volume");
    Game().Wait(0.2);
    EXPECT_EQ(events, (Events{"launch"})) << "a scripted pig takes no hit";
    // The pig has been outside for a while, so there is no new crossing to react to: the checker
    // must still be watching it.
    pig->SetScripted(false);
    Game().Wait(0.1);
    EXPECT_EQ(events, (Events{"launch", "hit", "ground"}));
    FlyToTheEnd();
    EXPECT_EQ(events, (Events{"launch", "hit", "ground"})) << "once";
}

TEST_F(PigFlightTest, AWindZonePushesAndPaysByTheSecond) {
    auto& wind = Get<WindBoostService>();
    const Ref<Node> zone = Instantiate(Template("actors/wind_zone"), Origin + Vector3{0, 50, 210}, NoRotation);
    zone->SetLocalScale({4, 4, 2});
    zone->Require<WindBoost>().Init(pig);
    zone->Require<WindBoost>().SetService(&wind);
    GlideFrom({0, 50, 100}, 80);
    Game().WaitUntil([&] { return PigPosition().z > 290; }, "the zone's end");
    EXPECT_GT(pig->Velocity(), 120);
    // Leaves time for coins that would wrongly keep ticking after the pig has left the zone.
    Game().Wait(2);
    // Two shares of 10: one on entering and one for a whole second inside.
    EXPECT_EQ(wind.TakeCoins(), 20u);
}

// The service alone: one loop for every stay, a share as it starts and one per whole second, none after a stop.
TEST_F(PigFlightTest, TheWindCoinsTickInOneLoopThatAStopOrResetEnds) {
    auto& wind = Get<WindBoostService>();
    std::vector<uint64_t> seconds;
    // Hides the rig's event list of the same name; this one records the zone events.
    Events events;
    wind.OnPigEnteredZone.Subscribe(this, [&] { events.push_back("enter"); });
    wind.OnPigExitedZone.Subscribe(this, [&] { events.push_back("exit"); });
    wind.OnSecondPassed.Subscribe(this, [&](uint64_t coins) { seconds.push_back(coins); });

    wind.OnPigEnterWindZone();
    Game().Wait(0.2);
    wind.OnPigExitWindZone();
    Game().Wait(2);
    EXPECT_EQ(wind.AccumulatedCoins(), 10u) << "a short stay pays its first share";

    wind.OnPigEnterWindZone();
    Game().Wait(1.5);
    wind.OnPigEnterWindZone(); // a second zone's air time restarts the loop and the stay's count
    Game().Wait(1.2);
    wind.StopTicking();
    Game().Wait(3);
    // The values are the running total of the current stay, not single payments. The short stay
    // reports 10; the next reports 10 and, a second later, 20; the re-entry at 1.5 s starts over
    // with 10 and 20 before the stop at 2.7 s.
    EXPECT_EQ(seconds, (std::vector<uint64_t>{10, 10, 20, 10, 20}));
    EXPECT_EQ(events, (Events{"enter", "exit", "enter", "enter"})) << "the zones raise their own exit";
    // Five shares of 10 were paid. The reported values add up to 70 because each includes the
    // earlier shares of its stay.
    EXPECT_EQ(wind.TakeCoins(), 50u);
    EXPECT_EQ(wind.TakeCoins(), 0u);

    // Entering has already earned a first share, so the reset has something to clear.
    wind.OnPigEnterWindZone();
    Game().Wait(0.5);
    wind.Reset();
    Game().Wait(2);
    EXPECT_EQ(wind.AccumulatedCoins(), 0u) << "a reset stops the loop and clears the coins";
    // The callbacks hold references to this test's local lists, so they must be gone before those
    // are destroyed.
    wind.OnPigEnteredZone.Unsubscribe(this);
    wind.OnPigExitedZone.Unsubscribe(this);
    wind.OnSecondPassed.Unsubscribe(this);
}

} // namespace
} // namespace Vostrelin
