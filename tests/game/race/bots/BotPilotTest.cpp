/*
 * Tests the developer bots' flight: the shapes that dangers and winds are tested against, the shot
 * drawn from an attempt's seed, and whole flights over the rig's slope. The flight tests launch a
 * BotFlight steered by a BotPilot through Fly and wait until it ends, or, for contact rules, tick
 * it once by hand. Several of them rest on repeatability: a seed is flown once undisturbed,
 * something is put where that flight went or beside it, and the same seed is flown again, so that
 * a different path is the bot's own answer to the change.
 */
#include "game/flight/bots/BotPilot.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/bots/BotDanger.h"
#include "game/flight/bots/BotFlight.h"
#include "game/flight/bots/BotWind.h"
#include "game/race/bots/AiRaceBotPilot.h"
#include "game/race/bots/IRaceBotPilot.h"
#include "tests/game/flight/FlightRig.h"

#include <set>

namespace Vostrelin {
namespace {

TEST(BotShapesTest, DangersAndWindsHoldWhatLiesInsideTheirOwnShape) {
    const BotDanger box(Bounds::FromMinMax({0, 0, 10}, {10, 10, 20}));
    EXPECT_TRUE(box.Contains({5, 5, 15}, 0));
    EXPECT_FALSE(box.Contains({5, 5, 21}, 0));
    // The second argument widens the shape: z 21 is 1 m past the far face at 20, and a margin of
    // 1.5 m moves that face to 21.5.
    EXPECT_TRUE(box.Contains({5, 5, 21}, 1.5f));
    EXPECT_NEAR(box.Distance({5, 5, 0}, Axis::Forward, 50, 0), 10, 1e-4);
    EXPECT_EQ(box.Distance({5, 5, 0}, Axis::Forward, 5, 0), Infinity) << "beyond the range";
    // The box is 10 m deep with its middle at z 15. From 11 the way forward leads to the middle,
    // which counts as a danger at distance 0; from 19 it leads out, so nothing is reported.
    EXPECT_EQ(box.Distance({5, 5, 11}, Axis::Forward, 50, 0), 0) << "inside and going deeper";
    EXPECT_EQ(box.Distance({5, 5, 19}, Axis::Forward, 50, 0), Infinity) << "inside and on the way out";

    // An upright shape around (0, 40, 100) with radius 10 and half height 30. The first point is
    // 29 m above the middle and 5 m from the axis; the second is 41 m above the middle, 11 m past
    // the half height.
    const BotDanger capsule(Ref<Node>(), {0, 40, 100}, 10, 30);
    EXPECT_TRUE(capsule.Contains({0, 69, 105}, 0));
    EXPECT_FALSE(capsule.Contains({0, 81, 100}, 0));
    // The near side stands at z 90. The search walks in steps of half the radius, 5 m, so it may
    // overshoot the surface by one step and answer up to 95, but never less than 90.
    const float met = capsule.Distance({0, 40, 0}, Axis::Forward, 200, 0);
    EXPECT_GE(met, 90);
    EXPECT_LE(met, 90 + 5) << "marched in steps of half the radius";

    // The extents are half sizes, so the box reaches 10 m each way along its turned length and 1 m
    // each way across it. A point 9 m straight ahead lies about 6.4 m across the turned box and is
    // outside. The lowest corner is at z = -(10 + 1) * 0.707, about -7.8.
    const BotWind wind({0, 0, 0}, AngleAxis(45, Axis::Up), {1, 5, 10}, {0, 0, 30});
    EXPECT_TRUE(wind.Contains(AngleAxis(45, Axis::Up) * Vector3{0, 0, 9}));
    EXPECT_FALSE(wind.Contains({0, 0, 9})) << "inside the box's world bounds, outside the turned box";
    EXPECT_LT(wind.MinZ(), -7);
}

TEST(RaceBotPlanTest, AnAttemptSeedAlwaysGivesTheSameShotWithinItsRanges) {
    std::set<float> delays;
    for (int attempt = 1; attempt <= 20; ++attempt) {
        const int seed = RaceBotContext::AttemptSeed(attempt, 12345);
        // Two generators from one seed, since drawing a plan moves its generator on. A second plan
        // drawn from the first one would be a different shot.
        RandomGenerator a(seed), b(seed);
        const RaceBotLaunch plan = AiRaceBotPilot::PlanOf(a);
        EXPECT_EQ(plan.DelaySeconds, AiRaceBotPilot::PlanOf(b).DelaySeconds);
        EXPECT_GE(plan.DelaySeconds, 0.3f);
        EXPECT_LE(plan.DelaySeconds, 1.2f);
        EXPECT_GE(plan.Pull01, 0.85f);
        EXPECT_LE(plan.Pull01, 1.0f);
        EXPECT_LE(std::abs(plan.Horizontal01), 0.2f);
        delays.insert(plan.DelaySeconds);
    }
    EXPECT_GT(delays.size(), 15u) << "the attempts of a seat differ";
    // The sum is made in unsigned arithmetic, where overflow wraps by definition; in signed
    // integers it would be undefined. Here it comes to 2147483619, which fits an int again.
    EXPECT_EQ(RaceBotContext::AttemptSeed(2, 0x7fffffff), static_cast<int>(2u + 0x7fffffffu * 31u)) << "wraps";
}

/// What a developer bot may know of besides the level's solids, and where it flew.
struct Sights {
    // Not owned: the pilot is handed this pointer, so the vector has to outlive the flight. Null
    // means that there are no dangers to know of.
    const std::vector<BotDanger>* dangers = nullptr;
    std::vector<Ref<WindBoost>> winds;
    /// Where the bot was at every frame.
    std::vector<Vector3>* track = nullptr;
};

/// A developer bot on the rig's slope: a model of the pig's own config and a pilot that may always look.
class BotFlightTest : public FlightRig {
protected:
    void SetUp() override {
        FlightRig::SetUp();
        Seat(20);
        // A copy, so that taking the nitro away below changes the bots' models and not the config
        // that the controller holds.
        config = *Get<UpgradeController>().CurrentPigRuntime();
        config.nitroPower = 0;
    }

    // Flies one bot until it hits something, passes the finish or runs out of time, and returns it
    // with its final state. The one seed decides both the personality and the pilot, so equal
    // seeds and surroundings give equal flights. The finish is counted from the rig's origin. The
    // bot's node stays in the scene, which keeps the returned reference valid while a later bot
    // flies.
    BotFlight& Fly(int seed, float finishZ, const Sights& sights = {}, float seconds = 60) {
        // The models are held by pointer because the vector grows with each flight: growing moves
        // the pointers but not the models, so references given to earlier flights stay good.
        const FlightModel& model = models.emplace_back(std::make_unique<FlightModel>(config)).operator*();
        RandomGenerator random(seed);
        BotPersonality personality = BotPersonality::Random(random);
        personality.laneX += Origin.x; // lanes lie across the world's course, and the rig stands aside of it
        auto pilot = std::make_shared<BotPilot>(personality, model, seed, sights.dangers, nullptr);
        BotFlight& flight = Node::Create("Bot")->Add<BotFlight>();
        flight.Launch(model, pilot, model.Launch(Origin + Vector3{0, 60, 2}, Normalized(Vector3{0, 0.2f, 1}), 1, 1),
                      std::nullopt, Origin.z + finishZ, sights.winds);
        Game().WaitUntil(
            [&] {
                // The position is recorded before the end is checked, so the track also holds the
                // place where the flight ended.
                if (sights.track) sights.track->push_back(flight.State().position);
                return !flight.IsFlying();
            },
            "the end of the bot's flight", seconds);
        return flight;
    }

    /// Where a track crosses that z, in the world's space.
    static Vector3 CrossingAt(const std::vector<Vector3>& track, float z) {
        // Gives the first recorded point at or past z, or the last one if the flight ended short
        // of it. The track must not be empty.
        const auto found = std::ranges::find_if(track, [&](Vector3 p) { return p.z >= z; });
        return found == track.end() ? track.back() : *found;
    }

    PigFlightRuntimeConfig config;
    std::vector<std::unique_ptr<FlightModel>> models;
};

TEST_F(BotFlightTest, ABotGlidesTheSlopeToTheFinishAndFliesTheSameTwice) {
    BotFlight& first = Fly(3, 600);
    // The message after the check is built only if the check fails, and so only when there is a
    // hit whose node can be named.
    EXPECT_FALSE(first.Hit()) << "it ended on " << first.Hit()->GetNode().Name();
    EXPECT_GE(first.State().position.z, Origin.z + 600);
    const BotFlight& second = Fly(3, 600);
    EXPECT_EQ(first.State().position, second.State().position);
}

TEST_F(BotFlightTest, ABotFindsTheSlotInAWallAcrossTheCourse) {
    // A wall from far left to far right, with a slot 24 m wide whose middle stands 28 m left of the course.
    AddBox("Obstacle", {-260, -40, 500}, {440, 400, 6});
    AddBox("Obstacle", {+180, -40, 500}, {392, 400, 6});
    for (int seed : {1, 2, 3}) {
        const BotFlight& flight = Fly(seed, 510);
        EXPECT_FALSE(flight.Hit()) << "seed " << seed << " ended on " << flight.Hit()->GetNode().Name() << " at "
                                   << flight.State().position.z - Origin.z;
        // The finish at 510 is 7 m past the wall's far face, so the final x is still close to
        // where the bot came through. The 14 m allowed are half the slot and 2 m of drift.
        EXPECT_NEAR(flight.State().position.x - Origin.x, -28, 14) << "seed " << seed << ": through the slot";
    }
}

TEST_F(BotFlightTest, ABotGoesAroundAGiantThatStandsWhereItWouldHaveFlown) {
    constexpr float GiantZ = 450, Reach = 14, Tall = 80;
    for (int seed : {1, 2, 3}) {
        std::vector<Vector3> track;
        ASSERT_FALSE(Fly(seed, 600, {.track = &track}).Hit());
        const Vector3 met = CrossingAt(track, Origin.z + GiantZ);

        // A giant that walks on its own node, standing in the way of that same flight.
        const Ref<Node> giant = Node::Create("Giant");
        // The giant is a bare node without a collider, so flying into it would not end the flight.
        // Only the depth check below can tell that the bot went around.
        giant->SetPosition(met);
        const std::vector<BotDanger> dangers{BotDanger(giant, met, Reach, Tall / 2)};
        std::vector<Vector3> around;
        const BotFlight& flight = Fly(seed, 600, {.dangers = &dangers, .track = &around});
        EXPECT_FALSE(flight.Hit()) << "seed " << seed;
        EXPECT_GE(flight.State().position.z, Origin.z + 600) << "seed " << seed;
        // Depth is negative outside the shape, so the point with the greatest depth is the closest
        // approach, and it has to stay below zero.
        const auto deepest = std::ranges::max(around, {}, [&](Vector3 p) { return dangers[0].Depth(p, 0); });
        EXPECT_LT(dangers[0].Depth(deepest, 0), 0)
            << "seed " << seed << " flew into the giant at z " << deepest.z - Origin.z;
        giant->Destroy();
    }
}

TEST_F(BotFlightTest, ABotTurnsAsideIntoAWindThatItSees) {
    constexpr float WindZ = 380, Aside = 45;
    for (int seed : {1, 2, 3}) {
        std::vector<Vector3> track;
        ASSERT_FALSE(Fly(seed, 600, {.track = &track}).Hit());
        const Vector3 passed = CrossingAt(track, Origin.z + WindZ);

        // A tunnel that blows along the course, well to the side of where the bot flew.
        const Ref<Node> zone = Instantiate(Template("actors/wind_zone"), passed + Vector3{Aside, 0, 0}, NoRotation);
        const std::optional<BotWind> wind = BotWind::FromZone(zone->Get<WindBoost>());
        ASSERT_TRUE(wind);
        // The undisturbed flight must miss the tunnel, or a later flight through it would not show
        // that the bot turned aside.
        ASSERT_FALSE(std::ranges::any_of(track, [&](Vector3 p) { return wind->Contains(p); }));

        std::vector<Vector3> drawn;
        const BotFlight& flight = Fly(seed, 600, {.winds = {zone->Get<WindBoost>()}, .track = &drawn});
        EXPECT_FALSE(flight.Hit()) << "seed " << seed;
        EXPECT_TRUE(std::ranges::any_of(drawn, [&](Vector3 p) { return wind->Contains(p); }))
            << "seed " << seed << " passed the wind at x " << CrossingAt(drawn, Origin.z + WindZ).x - passed.x;
        // The tunnel has to be gone before the next seed's first flight, which is meant to meet no
        // wind.
        zone->Destroy();
    }
}

TEST_F(BotFlightTest, GroundIsSlidAlongJustAfterLaunchAndObstaclesAndTheFinishEndTheFlight) {
    // Well above the slope: a floor tagged as ground, and an obstacle to start inside of.
    const Ref<Node> floor = AddBox("Ground", {0, 200, 100}, {200, 2, 200});
    const Ref<Node> obstacle = AddBox("Obstacle", {0, 240, 100}, {10, 10, 10});
    Game().Wait(0.1);
    const FlightModel model(config);
    // Launches a bot with a chosen velocity and time since launch in place of those that the
    // model's launch gives, then ticks it by hand, so that what is checked is the outcome of a
    // single step of 0.05 s.
    auto flyOnce = [&](Vector3 from, Vector3 velocity, float time, float finishZ = Infinity) {
        RandomGenerator random(4);
        BotFlight& flight = Node::Create("Bot")->Add<BotFlight>();
        FlightState start = model.Launch(Origin + from, Normalized(velocity), 1, 1);
        start.velocity = velocity;
        start.time = time;
        flight.Launch(model, std::make_shared<BotPilot>(BotPersonality::Random(random), model, 4, nullptr, nullptr),
                      start, std::nullopt, Origin.z + finishZ, {});
        flight.Tick(0.05f);
        return &flight;
    };
    const Vector3 diving{0, -40, 40};
    // The floor's top is at y 201. At 40 m/s downwards the step would take the bot 2 m lower, from
    // 202.6 to 200.6, so it has to meet the floor. Sliding removes the fall and keeps the bot
    // above 202.
    const BotFlight* early = flyOnce({0, 202.6f, 60}, diving, 0.3f);
    EXPECT_TRUE(early->IsFlying()) << "ground just after the launch is slid along";
    EXPECT_NEAR(early->HitNormal().y, 1, 1e-4f);
    EXPECT_NEAR(early->State().velocity.y, 0, 0.01f);
    EXPECT_GT(early->State().position.y, Origin.y + 202);

    const BotFlight* late = flyOnce({0, 202.6f, 60}, diving, 0.4f);
    EXPECT_FALSE(late->IsFlying());
    EXPECT_EQ(late->Hit().Get(), floor->Get<Collider>()) << "ground from 0.4 s on ends the flight";

    // The bot starts in the middle of the 10 m box, where there is no struck face to take a normal
    // from; up is reported instead.
    const BotFlight* embedded = flyOnce({0, 240, 100}, {0, 0, 40}, 1);
    EXPECT_FALSE(embedded->IsFlying());
    EXPECT_EQ(embedded->Hit().Get(), obstacle->Get<Collider>());
    EXPECT_EQ(embedded->State().position, (Origin + Vector3{0, 240, 100})) << "the step is undone";
    EXPECT_EQ(embedded->HitNormal(), Axis::Up);

    // One step at 40 m/s covers 2 m, from z 60 to 62, and so passes the finish at 61.
    const BotFlight* finished = flyOnce({0, 300, 60}, {0, 0, 40}, 1, 61);
    EXPECT_FALSE(finished->IsFlying());
    EXPECT_FALSE(finished->Hit()) << "the finish ends the flight with nothing hit";
}

TEST_F(BotFlightTest, APilotThatMayNotLookStillSteersAndOneOutOfItsAllowanceQueriesLittle) {
    const FlightModel model(config);
    RandomGenerator random(9);
    BotPilot pilot(BotPersonality::Random(random), model, 9, nullptr, nullptr);
    FlightState state = model.Launch(Origin + Vector3{0, 30, 0}, Axis::Forward, 1, 1);
    model.Step(state, {0, 0}, false, {}, 0.02f);

    // Without leave to look, the pilot notes that its look is put off, asks the physics nothing
    // and still gives a stick within the unit circle.
    pilot.MaySense = false;
    const BotPilot::Decision decision = pilot.Decide(state, 0.02f);
    EXPECT_TRUE(pilot.Deferred());
    EXPECT_FALSE(pilot.Sensed());
    EXPECT_EQ(pilot.Queries(), 0);
    EXPECT_LE(Length(decision.stick), 1);

    pilot.MaySense = true;
    // The allowance is shared by the pilots of the whole process, so it is put back right after
    // the one decision that needs it at zero.
    BotPilot::QueryAllowance = 0;
    pilot.Decide(state, 0.02f);
    BotPilot::QueryAllowance = BotPilot::Unlimited;
    EXPECT_TRUE(pilot.Sensed());
    EXPECT_GT(pilot.Queries(), 0) << "the stages that must look still look";
    EXPECT_LE(pilot.Queries(), BotPilot::EmergencyOverrunQueries)
        << "past the allowance's grace, queries report nothing";

    // The clearance is kept between 1.5 and 10 m: a huge span does not make the bot shun every
    // gap, and a negative one still leaves it some room.
    pilot.SetBodyHalfSpan(20);
    EXPECT_EQ(pilot.Clearance(), 10);
    pilot.SetBodyHalfSpan(-3);
    EXPECT_EQ(pilot.Clearance(), 1.5f);
}

} // namespace
} // namespace Vostrelin
