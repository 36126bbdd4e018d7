/*
 * Checks flight arithmetic mostly one step at a time, on a bare state with nothing spawned. The
 * tests set up a state, hand it to the model or to a launch assist, and compare the new velocity,
 * nose or returned degrees with figures worked out by hand. An assist keeps its own progress
 * between steps, so the order of its calls counts.
 */
#include "game/flight/model/FlightModel.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/pig/LaunchAssist.h"
#include "game/flight/presets/FlightPhysics.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

class FlightModelTest : public EngineTest {
protected:
    static constexpr float Dt = 0.02f;

    /// Level flight at 100, with the lift fully blended in.
    static FlightState Cruising(float noseUpDeg) {
        return {.velocity = {0, 0, 100}, .rotation = Euler(-noseUpDeg, 0, 0), .time = 2};
    }

    // Must stay above the model, which is built from it: members are initialised in the order they
    // are declared.
    PigFlightRuntimeConfig config = PigFlightRuntimeConfig::FromPhysics({});
    FlightModel model{config};
};

// The default physics at speed 100: forces are 1000 times their coefficients, and gravity is 73.575.
TEST_F(FlightModelTest, OneStepMatchesValuesWorkedOutByHand) {
    // Past 0.3 rad of attack, drag falls in a straight line back to 8 at 85 degrees, and lift is
    // gone 0.25 rad beyond the stall, so 89 degrees gives 8 and 0. The blend halves drag as well
    // as lift.
    const struct {
        const char* what;
        float noseUpDeg, time, drag, lift;
    } cases[] = {
        {"nose first", 0, 2, 8, 0},
        // 8 + 1092 sin^2 10; 500 sin 20
        {"below the stall", 10, 2, 40.928f, 171.010f},
        {"nose below the path", -10, 2, 40.928f, -171.010f},
        {"half blended in", 10, 0.75f, 20.464f, 85.505f},
        // 0.13633 rad past it: 203.038 - 195.038 * 0.13633 / 1.18353; 500 sin 0.6 * (1 - 4 * 0.13633)
        {"past the stall", 25, 2, 180.571f, 128.363f},
        {"belly first", 89, 2, 8, 0},
    };
    for (const auto& c : cases) {
        FlightState state = Cruising(c.noseUpDeg);
        state.time = c.time;
        model.Step(state, {0, 0}, false, {}, Dt);
        EXPECT_NEAR(state.velocity.z, 100 - c.drag * Dt, 1e-3) << c.what;
        EXPECT_NEAR(state.velocity.y, (c.lift - 73.575f) * Dt, 1e-3) << c.what;
        // The position moves by the velocity just updated, not by the one before the step.
        EXPECT_EQ(state.position, state.velocity * Dt) << c.what;
    }
    // At speed 100 the lift at 0.3 rad is 500 sin 0.6 = 282.3. It grows with the square of the
    // speed, so it balances gravity at 100 * sqrt(73.575 / 282.3).
    EXPECT_NEAR(model.StallSpeed(), 51.05, 0.01);
    EXPECT_EQ(model.BestGlideAoa(13.75f), 5);
    // The arctangent of drag over lift at 5 degrees: 16.30 / 86.82.
    EXPECT_NEAR(model.GlideAngle(5), 10.63, 0.01);
}

TEST_F(FlightModelTest, SteeringTurnsThePathWithoutLosingSpeedAndStopsAtThePitchLimit) {
    FlightState state = Cruising(0);
    model.Control(state, {1, -1}, Dt);
    EXPECT_NEAR(Length(state.velocity), 100, 1e-3);
    EXPECT_NEAR(std::atan2(state.velocity.x, state.velocity.z) * RadToDeg, 0.9, 1e-3);
    EXPECT_NEAR(FlightModel::Elevation(state.rotation), 2.4, 1e-2);
    EXPECT_NEAR(std::asin(state.velocity.y / 100) * RadToDeg, 0.35 * 2.4, 1e-2);

    // A full step would end at 71.9, past the limit, and is dropped whole rather than cut short;
    // the path then stays put too.
    state = Cruising(69.5f);
    model.Control(state, {0, -1}, Dt);
    EXPECT_EQ(state.rotation, Cruising(69.5f).rotation);
    EXPECT_EQ(state.velocity, Cruising(69.5f).velocity);

    // Thrown past the limit, the nose goes no higher but can be brought down.
    state = Cruising(80);
    model.Control(state, {0, -1}, Dt);
    EXPECT_EQ(state.rotation, Cruising(80).rotation);
    model.Control(state, {0, 1}, Dt);
    EXPECT_NEAR(FlightModel::Elevation(state.rotation), 80 - 2.4, 1e-2);
}

TEST_F(FlightModelTest, ThePathSwingsTowardsTheNoseUnlessThatPointsBackward) {
    for (const auto [yaw, turned] : {std::pair{0.5f, 0.5f}, {-30.0f, -3.392f}, {120.0f, 0.0f}}) {
        const Vector3 velocity = FlightModel::AlignSideslip({0, -5, 50}, Euler(0, yaw, 0), Dt);
        EXPECT_NEAR(std::atan2(velocity.x, velocity.z) * RadToDeg, turned, 0.01) << yaw;
        EXPECT_NEAR(velocity.y, -5, 1e-4);
    }
}

TEST_F(FlightModelTest, WindOnlySpeedsUpAndNitroFadesOverOneBar) {
    // At 20 the wind is 10 faster and pushes by 50. At 7.5 that rate would give 112.5, but only
    // half is left, and at 5 nothing.
    for (const auto [speed, push] : {std::pair{40.0f, 0.0f}, {20.0f, 50.0f}, {7.5f, 56.25f}, {5.0f, 0.0f}})
        EXPECT_FLOAT_EQ(FlightModel::Wind({0, 0, speed}, Axis::Forward, {0, 0, 30}).z, push) << speed;

    FlightState state = Cruising(0);
    float gained = 0;
    for (int step = 0; step < 60; ++step)
        gained += model.Boost(state, true, Dt).z * Dt;
    EXPECT_NEAR(gained, 90 * 0.49, 0.01);
    EXPECT_FALSE(state.boosting);
}

// The arc bends the nose down as gravity bends the path of a thrown body: 100 * 73.575 / 100^2 rad/s, 0.843 deg a step.
TEST_F(FlightModelTest, TheLaunchArcLowersTheNoseAtTheRateOfABallisticPathDownToItsTarget) {
    config.launchArcK = 1;
    config.launchArcDelaySec = 0.5f;
    config.launchArcTargetDeg = -80; // beyond the pig's own limit of 70 below
    // The target is held to -70. The third case is 0.5 s into a ramp of 1 s, and 100 degrees from
    // that target with an ease of 200, so a quarter of 0.8431 is left.
    const struct {
        float time, noseUpDeg, rampSec, easeDeg, degrees;
    } cases[] = {{0.4f, 30, 0, 0, 0}, {1, 30, 0, 0, 0.8431f}, {1, 30, 1, 200, 0.2108f}, {1, -69.6f, 0, 0, 0}};
    for (const auto& c : cases) {
        config.launchArcRampSec = c.rampSec;
        config.launchArcEaseDeg = c.easeDeg;
        FlightState state = Cruising(c.noseUpDeg);
        state.time = c.time;
        LaunchAssist arc;
        arc.ArmArc();
        EXPECT_NEAR(arc.Step(config, state, FlightModel::MaxPitchDownDeg, Dt), c.degrees, 1e-3) << c.noseUpDeg;
        // Within half a degree of the target the arc is done for the flight.
        if (c.noseUpDeg < 0) EXPECT_EQ(arc.Step(config, Cruising(30), FlightModel::MaxPitchDownDeg, Dt), 0);
    }

    LaunchAssist arc;
    arc.ArmArc();
    FlightState state = Cruising(30);
    state.time = 1;
    arc.YieldTo(0, true);
    EXPECT_GT(arc.Step(config, state, FlightModel::MaxPitchDownDeg, Dt), 0) << "the arc minds the stick, not its time";
    arc.YieldTo(0.01f, false);
    EXPECT_EQ(arc.Step(config, state, FlightModel::MaxPitchDownDeg, Dt), 0);
}

TEST_F(FlightModelTest, TheLaunchTrimWaitsForTheSlowdownThenTurnsToTheBestGlideUnlessThePlayerSteers) {
    const auto at = [](float time, float speed) {
        FlightState state = Cruising(20);
        state.velocity.z = speed;
        state.time = time;
        return state;
    };
    LaunchAssist trim;
    trim.ArmTrim({});
    EXPECT_EQ(trim.Step(config, at(0.5f, 80), FlightModel::MaxPitchDownDeg, Dt), 0) << "before its delay";
    EXPECT_EQ(trim.Step(config, at(2, 100), FlightModel::MaxPitchDownDeg, Dt), 0) << "faster than 85 along the nose";
    // The first step slow enough starts the turn at 2 s, so nothing is due yet.
    EXPECT_NEAR(trim.Step(config, at(2, 80), FlightModel::MaxPitchDownDeg, Dt), 0, 1e-3);

    // From 20 up to the best glide's 5 degrees of attack, on its path 10.63 below the horizon, with 1 to spare.
    const float toDeg = 5 - model.GlideAngle(5) + 1;
    // The state is never turned here, so each result is the whole gap from 20 degrees to the pitch
    // due by then: half of 24.63 after 0.75 s, all of it after 1.5 s.
    EXPECT_NEAR(trim.Step(config, at(2.75f, 80), FlightModel::MaxPitchDownDeg, Dt), (20 - toDeg) / 2, 1e-2);
    EXPECT_NEAR(trim.Step(config, at(3.5f, 80), FlightModel::MaxPitchDownDeg, Dt), 20 - toDeg, 1e-2);
    EXPECT_EQ(trim.Step(config, at(3.6f, 80), FlightModel::MaxPitchDownDeg, Dt), 0) << "done after its turn";

    trim.ArmTrim({});
    trim.YieldTo(0, true);
    EXPECT_EQ(trim.Step(config, at(2, 80), FlightModel::MaxPitchDownDeg, Dt), 0);
}

} // namespace
} // namespace Vostrelin
