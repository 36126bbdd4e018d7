#include "game/flight/model/FlightModel.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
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

    PigFlightRuntimeConfig config = PigFlightRuntimeConfig::FromPhysics({});
    FlightModel model{config};
};

// The default physics at speed 100: forces are 1000 times their coefficients, and gravity is 73.575.
TEST_F(FlightModelTest, OneStepMatchesValuesWorkedOutByHand) {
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
        EXPECT_EQ(state.position, state.velocity * Dt) << c.what;
    }
    EXPECT_NEAR(model.StallSpeed(), 51.05, 0.01);
    EXPECT_EQ(model.BestGlideAoa(13.75f), 5);
    EXPECT_NEAR(model.GlideAngle(5), 10.63, 0.01);
}

TEST_F(FlightModelTest, SteeringTurnsThePathWithoutLosingSpeedAndStopsAtThePitchLimit) {
    FlightState state = Cruising(0);
    model.Control(state, {1, -1}, Dt);
    EXPECT_NEAR(Length(state.velocity), 100, 1e-3);
    EXPECT_NEAR(std::atan2(state.velocity.x, state.velocity.z) * RadToDeg, 0.9, 1e-3);
    EXPECT_NEAR(FlightModel::Elevation(state.rotation), 2.4, 1e-2);
    EXPECT_NEAR(std::asin(state.velocity.y / 100) * RadToDeg, 0.35 * 2.4, 1e-2);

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
    for (const auto [speed, push] : {std::pair{40.0f, 0.0f}, {20.0f, 50.0f}, {7.5f, 56.25f}, {5.0f, 0.0f}})
        EXPECT_FLOAT_EQ(FlightModel::Wind({0, 0, speed}, Axis::Forward, {0, 0, 30}).z, push) << speed;

    FlightState state = Cruising(0);
    float gained = 0;
    for (int step = 0; step < 60; ++step)
        gained += model.Boost(state, true, Dt).z * Dt;
    EXPECT_NEAR(gained, 90 * 0.49, 0.01);
    EXPECT_FALSE(state.boosting);
}

} // namespace
} // namespace Vostrelin
