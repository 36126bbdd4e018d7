/*
 * Tests the race bots in the real game: their seats, delays, launches, crashes, steering, drawing
 * and cost, and whole rounds in the race cities. A test enters a race, which loads the city, then
 * spawns bots by id and seat, launches them with an attempt number and lets the game run while it
 * watches events, poses and logs. BotRound plays the part of the match for the tests with nine
 * bots. Subscriptions capture locals or the round itself, so they have to end before those do, and
 * static settings such as ShowBotBodies are put back because later tests share them.
 */
#include "game/race/bots/RaceBots.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/economy/UpgradeCategory.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/RaceLevelsConfig.h"
#include "game/race/MultiplayerService.h"
#include "game/race/bots/AiRaceBotPilot.h"
#include "game/race/bots/RaceBotPerf.h"
#include "game/race/bots/RaceBotPilotInput.h"
#include "game/race/bots/RaceDevState.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/GameTest.h"

#include <fmt/format.h>

#include <map>
#include <set>

namespace Vostrelin {
namespace {

/// The bots of one round, driven as the match drives them: all shoot at the go, a crash relaunches after a
/// quarter of a second and a finish after two.
struct BotRound {
    struct Racer {
        std::string id;
        int attempts = 0;
        int finishes = 0;
        int crashes = 0;
        // The farthest crash in metres. A finish does not touch it, so it tells how far a bot got
        // that never finished.
        float best = 0;
        double launchedAt = -1;
        // When the next launch is due, on the real-time clock that the handlers and Fly both read;
        // negative while none is due.
        double relaunchAt = -1;
        // The z from which progress is measured. It moves only when the bot gains more than 1 m or
        // is not flying, so creeping forward within a metre does not count as progress.
        float lastZ = 0;
        double lastProgressAt = 0;
        bool stuck = false;
        bool boosted = false;
    };

    RaceBots& bots;
    Tools::Driver& game;
    std::vector<Racer> racers;
    // Runs parallel to racers, one pig for each index. An entry is null if no body was found for
    // that seat.
    std::vector<Ref<PigController>> pigs;

    // Fills the racers first, then subscribes, then seats one bot for each racer, so an event
    // finds its racer from the start. The race level must be loaded already, because the bodies
    // are looked up under its node by seat number. The handlers hold this object's address, so it
    // must stay where it was built until the destructor unsubscribes.
    BotRound(RaceBots& b, Tools::Driver& g, int count, int seed) : bots(b), game(g) {
        for (int i = 0; i < count; ++i)
            racers.push_back({.id = fmt::format("bot{}", i)});
        bots.OnCrashed.Subscribe(this, [this](const std::string& id, float metres) {
            Racer& racer = Of(id);
            ++racer.crashes;
            racer.best = std::max(racer.best, metres);
            // The handler only notes the time. The launch itself waits for Fly, which makes it
            // between waits and not in the middle of the bots' own event.
            racer.relaunchAt = Time::RealtimeSinceStartup() + 0.25;
        });
        bots.OnFinished.Subscribe(this, [this](const std::string& id) {
            Racer& racer = Of(id);
            ++racer.finishes;
            racer.relaunchAt = Time::RealtimeSinceStartup() + 2;
        });
        bots.OnLaunched.Subscribe(this, [this](const std::string& id) { Of(id).launchedAt = Time::Now(); });
        const Ref<LevelHolder> level = game.Get<LevelController>().CurrentLevel();
        for (int i = 0; i < count; ++i) {
            // The seed mixes round and seat: with round seed 3, seat 0 gets 300 and seat 1 gets
            // 8219. EXPECT is used because the ASSERT forms return from the function, which a
            // constructor does not allow.
            EXPECT_TRUE(bots.Spawn(racers[static_cast<std::size_t>(i)].id, i, seed * 100 + i * 7919, 0));
            const Ref<Node> body = level->GetNode().FindDescendant(fmt::format("RaceBot {}", i));
            pigs.push_back(body ? body->Get<PigController>() : nullptr);
        }
    }
    ~BotRound() {
        bots.OnCrashed.Unsubscribe(this);
        bots.OnFinished.Unsubscribe(this);
        bots.OnLaunched.Unsubscribe(this);
    }

    // The id must belong to this round: the result of the search is used without a check.
    Racer& Of(const std::string& id) { return *std::ranges::find(racers, id, &Racer::id); }

    void Go() {
        // The attempt number is raised before it is passed on, so the first shot is attempt 1. It
        // matters to the flight, since an attempt's seed is made from it.
        for (Racer& racer : racers)
            bots.Launch(racer.id, ++racer.attempts);
    }

    /// Flies the round; notes bots that hang in the air, and bots that burn nitro.
    void Fly(double seconds) {
        const double end = Time::Now() + seconds;
        while (Time::Now() < end) {
            game.Wait(0.1);
            for (std::size_t i = 0; i < racers.size(); ++i) {
                Racer& racer = racers[i];
                if (const Ref<PigController>& pig = pigs[i])
                    racer.boosted |= pig->IsBoostActive() || pig->BoostEnergy01() < 1;
                // A launch that falls due while the bot still counts as flying is kept for a later
                // look and not dropped.
                if (racer.relaunchAt >= 0 && Time::RealtimeSinceStartup() >= racer.relaunchAt &&
                    !bots.IsFlying(racer.id)) {
                    racer.relaunchAt = -1;
                    bots.Launch(racer.id, ++racer.attempts);
                }
                GhostPose pose;
                Vector3 body;
                Quaternion rotation;
                bots.TryGetPose(racer.id, pose, body, rotation);
                // A bot that is not flying is always taken to make progress. This restarts the
                // clock while it waits on the slingshot, and brings lastZ back from the far end of
                // the last flight, so the next attempt is measured from its own start.
                if (!pose.Flying || body.z > racer.lastZ + 1) {
                    racer.lastZ = body.z;
                    racer.lastProgressAt = Time::Now();
                } else if (Time::Now() - racer.lastProgressAt > 8) {
                    racer.stuck = true;
                }
            }
        }
    }
};

class RaceBotsTest : public GameTest {
protected:
    void SetUp() override {
        Boot();
        Game().Wait(0.5);
        // The game's own first load has to be over before a test enters a race and starts a load
        // itself.
        Game().WaitUntil([&] { return !Get<LevelController>().IsLoadingLevel(); }, "the first load");
    }

    /// The pig levels that a host draws from for that city.
    std::vector<int> PigLevels(int city) {
        // A city without a config or with an empty list gets the default level, so the result is
        // never empty. EnterRace and the city test rely on that when they index it or take its
        // lowest and highest.
        const RaceLevelConfig* levels = Get<MultiplayerService>().RaceLevel(city);
        return levels && !levels->PigLevels().empty() ? levels->PigLevels()
                                                      : std::vector<int>{MultiplayerConfig::DefaultPigLevel};
    }

    /// By default with the middle one of the city's pig levels.
    void EnterRace(int city, std::optional<int> pigLevel = {}) {
        // Half the size picks the middle: index 1 of three levels, index 2 of four.
        const std::vector<int> levels = PigLevels(city);
        // The mode is entered first, because LoadLevel takes no city and has to learn from the
        // mode which one to load.
        Get<MultiplayerMode>().Enter(city, pigLevel.value_or(levels[levels.size() / 2]), 5, {});
        Await(Get<LevelController>().LoadLevel());
    }

    /// Back to the player's own city, as a round ends, so that the next race city loads afresh with its cards.
    void LeaveRace() {
        // The bots go first, since their bodies hang under the level that the next load replaces.
        Get<RaceBots>().DespawnAll();
        Get<MultiplayerMode>().Exit();
        Await(Get<LevelController>().LoadLevel());
    }
};

TEST_F(RaceBotsTest, BotsAimTheirPlannedDelayThenFlyAndStopWhenTold) {
    EnterRace(0);
    RaceBots& bots = Get<RaceBots>();
    std::vector<std::string> launched;
    std::vector<std::string> crashed;
    bots.OnLaunched.Subscribe(this, [&](const std::string& id) { launched.push_back(id); });
    bots.OnCrashed.Subscribe(this, [&](const std::string& id, float) { crashed.push_back(id); });

    const auto bodyOf = [&](const std::string& id) {
        GhostPose pose;
        Vector3 body;
        Quaternion rotation;
        EXPECT_TRUE(bots.TryGetPose(id, pose, body, rotation));
        return std::pair{pose, body};
    };
    ASSERT_TRUE(bots.Spawn("a", 0, 11, 0));
    ASSERT_TRUE(bots.Spawn("b", 1, 12, 0));
    const Vector3 seated = bodyOf("a").second;
    // Spawning an id that is already seated succeeds but changes nothing: the new seat 5 and seed
    // 99 are ignored, as the status line and the unmoved body show.
    EXPECT_TRUE(bots.Spawn("a", 5, 99, 0)) << "seated already";
    EXPECT_EQ(bots.Status(), "Bots flown here: #0 try 0 ready, #1 try 0 ready");
    EXPECT_EQ(bodyOf("a").second, seated);

    const float go = Time::Now();
    bots.Launch("a", 1);
    bots.Launch("b", 1);
    // The bot is stopped while it is still aiming, so its planned shot must be dropped.
    bots.Stop("b");
    Game().WaitUntil([&] { return !launched.empty(); }, "the first shot", 5);
    const float waited = Time::Now() - go;
    EXPECT_GE(waited, 0.8f);
    EXPECT_LE(waited, 2.7f + 0.1f);
    // The first shot takes at least 0.8 s, so by the end of this wait at least 3.8 s have passed
    // since the go. That is longer than the latest allowed shot at 2.7 s, so a bot that was not
    // really stopped would have fired by now.
    Game().Wait(3);
    EXPECT_EQ(launched, std::vector<std::string>{"a"}) << "a stopped bot never shoots";
    EXPECT_TRUE(bots.IsFlying("a"));
    const auto [pose, body] = bodyOf("a");
    EXPECT_TRUE(pose.Flying);
    EXPECT_GT(body.z, seated.z + 50);

    const float metres = bots.Freeze("a");
    EXPECT_NEAR(metres, body.z * Get<LevelController>().CurrentLevel()->Config().DistanceMultiplier(), 60);
    Game().Wait(1);
    EXPECT_TRUE(crashed.empty()) << "a frozen bot is scored where it is, not crashed";
    // A frozen bot stays out of the round: a further launch is ignored and the count of shots
    // stays at 1.
    bots.Launch("a", 2);
    Game().Wait(3);
    EXPECT_EQ(launched.size(), 1u);

    bots.DespawnAll();
    // Removing bots when there are none does nothing, so the log has the message once.
    bots.DespawnAll();
    EXPECT_EQ(GameLog().Count("[RaceBots] Bots removed"), 1);
    EXPECT_FALSE(bots.Has("a"));
    // The handlers refer to vectors of this test, so they must go before it returns.
    bots.OnLaunched.Unsubscribe(this);
    bots.OnCrashed.Unsubscribe(this);
}

TEST_F(RaceBotsTest, ABotsCrashSpinsItsPiecesFromItsOwnStreamAndLeavesTheSharedOneAsItWas) {
    EnterRace(0);
    RaceBots& bots = Get<RaceBots>();
    // Flies one bot for a second, crashes it and returns the spin of each torn-off piece. The bot
    // has the same id, seat, seed and attempt on both calls, so the spins can be compared exactly.
    const auto spinsOfACrash = [&] {
        EXPECT_TRUE(bots.Spawn("a", 0, 11, 0));
        bots.Launch("a", 1);
        Game().WaitUntil([&] { return bots.IsFlying("a"); }, "the shot", 5);
        Game().Wait(1);
        // A copy of the shared generator's state from just before the crash. Comparing the next
        // bits of two copies shows whether the crash drew from it, without the test drawing from
        // it too.
        const RandomGenerator shared = Random::Shared();
        EXPECT_TRUE(bots.CrashOne());
        RandomGenerator before = shared, after = Random::Shared();
        EXPECT_EQ(before.NextBits(), after.NextBits()) << "the giant, the birds and the rest draw on undisturbed";
        std::vector<Vector3> spins;
        for (const RigidBody* body : Scene::Current().FindAll<RigidBody>())
            if (body->GetNode().Name().ends_with("(torn off)")) spins.push_back(body->AngularVelocity());
        // The first crash's pieces have to be gone before the second call: it gathers torn-off
        // bodies from the whole scene, and leftovers would make its list longer.
        bots.DespawnAll();
        return spins;
    };
    const std::vector<Vector3> spins = spinsOfACrash();
    ASSERT_FALSE(spins.empty()) << "the crash broke the wings apart";
    // Rules out that the two lists below agree only because nothing was spinning.
    EXPECT_TRUE(std::ranges::all_of(spins, [](Vector3 spin) { return Length(spin) > 1; }));
    EXPECT_EQ(spinsOfACrash(), spins) << "the same launch breaks up the same way";
}

TEST_F(RaceBotsTest, ABotAndThePiecesThatItShedsKeepToAWorldApartFromThePlayersAndTheOtherBots) {
    EnterRace(0);
    RaceBots& bots = Get<RaceBots>();
    ASSERT_TRUE(bots.Spawn("a", 0, 11, 0));
    ASSERT_TRUE(bots.Spawn("b", 1, 12, 0));
    bots.Launch("a", 1);
    Game().WaitUntil([&] { return bots.IsFlying("a"); }, "the shot", 5);
    Game().Wait(1);
    // Only the first bot was launched, so it is the one in flight that can be crashed; the other
    // stays whole on its seat.
    ASSERT_TRUE(bots.CrashOne());
    const PigController& player = *Get<LevelController>().CurrentPig();
    const int playersRealm = Physics::RealmOf(player.GetNode());
    std::map<int, int> pigsOfRealm;
    // Inactive pigs and colliders are searched as well, so that a hidden shape left in the wrong
    // realm is found too.
    for (const PigController* pig : Scene::Current().FindAll<PigController>(Search::IncludeInactive)) {
        const std::vector<Collider*> colliders = pig->GetNode().GetAllInChildren<Collider>(Search::IncludeInactive);
        ASSERT_FALSE(colliders.empty());
        const int realm = colliders.front()->Realm();
        EXPECT_NE(realm, 0) << "a pig of the race in the scenery's realm would meet every other";
        EXPECT_TRUE(std::ranges::all_of(colliders, [&](const Collider* c) { return c->Realm() == realm; }));
        ++pigsOfRealm[realm];
    }
    EXPECT_EQ(pigsOfRealm.size(), 3u) << "the player and each bot in a realm of their own";
    int pieces = 0;
    for (const RigidBody* body : Scene::Current().FindAll<RigidBody>()) {
        if (!body->GetNode().Name().ends_with("(torn off)")) continue;
        ++pieces;
        // A piece outside the player's realm but inside one that holds a pig must be in a bot's
        // realm. The two checks are needed together, as neither says so alone.
        EXPECT_NE(Physics::RealmOf(body->GetNode()), playersRealm) << body->GetNode().Name();
        EXPECT_TRUE(pigsOfRealm.contains(Physics::RealmOf(body->GetNode()))) << "the piece stays in its bot's world";
    }
    EXPECT_GT(pieces, 0) << "the crash broke the wings apart";
    bots.DespawnAll();
}

/// The bots think on a budget of work, not of time: a round flown again in a fresh game flies the same, however slowly
/// the machine ran either, as a replay that compares two flights needs.
TEST_F(RaceBotsTest, NineBotsFlyARoundTheSameTwice) {
    constexpr int Bots = 9;
    constexpr double Seconds = 8, Every = 0.5;
    const auto flyARound = [&] {
        Game().Restart();
        Game().WaitForBoot();
        Game().WaitUntil([&] { return !Get<LevelController>().IsLoadingLevel(); }, "the first load");
        EnterRace(0);
        // On the virtual clock both go off in the same frame of a fresh game, and so at the same physics step.
        constexpr float Go = 2;
        // If loading had taken until after the go, the two runs could start in different frames
        // and at different physics steps, and the comparison would mean nothing.
        EXPECT_LT(Time::Now(), Go);
        Game().WaitUntil([&] { return Time::Now() >= Go; }, "the go");
        std::vector<std::string> track;
        {
            // The round lives in a block of its own so that it unsubscribes before LeaveRace
            // removes the bots.
            BotRound round(Get<RaceBots>(), Game(), Bots, 3);
            // The round is started but Fly is not called, so nobody is sent off again: a bot that
            // crashes stays down, and the track compares first attempts only.
            round.Go();
            for (double flown = 0; flown < Seconds; flown += Every) {
                Game().Wait(Every);
                for (const BotRound::Racer& racer : round.racers) {
                    GhostPose pose;
                    Vector3 body;
                    Quaternion rotation;
                    Get<RaceBots>().TryGetPose(racer.id, pose, body, rotation);
                    // fmt writes the shortest text that reads back as the same float, so equal
                    // lines mean exactly equal positions and not just close ones.
                    track.push_back(
                        fmt::format("{} {} {} {} {} {}", racer.id, pose.Flying, body.x, body.y, body.z, racer.crashes));
                }
            }
        }
        LeaveRace();
        return track;
    };
    const std::vector<std::string> first = flyARound();
    const std::vector<std::string> second = flyARound();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "at " << Every * static_cast<double>(i / Bots + 1) << " s";
}

/// Steers as told, and remembers what it was told.
struct FixedPilot final : IRaceBotPilot {
    RaceBotLaunch PlanLaunch(const RaceBotContext&) override { return {}; }
    Vector2 Steer(const RaceBotSensors& sensors) override {
        seen = sensors;
        return stick;
    }
    Vector2 stick{0};
    RaceBotSensors seen;
};

TEST_F(RaceBotsTest, APilotSteersWithinTheStickAndKnowsTheSpanOfTheWings) {
    EnterRace(0);
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    ASSERT_TRUE(pig->HasBothWings());
    auto pilot = std::make_shared<FixedPilot>();
    RaceBotPilotInput input(pig, pilot);
    // Each axis is cut to the range -1 to 1 on its own: 1.7 becomes 1 and -3 becomes -1.
    pilot->stick = {1.7f, -3};
    EXPECT_EQ(input.Read(), Vector2(1, -1));
    EXPECT_TRUE(input.Active());
    EXPECT_EQ(pilot->seen.WingCount, 2);
    EXPECT_GT(pilot->seen.HalfSpan, 1.5f) << "the wings reach past the body";
    EXPECT_LT(pilot->seen.HalfSpan, 8);
    pilot->stick = {0.0005f, 0};
    // Active tells about the stick of the last read, so the input has to be read again after the
    // change. A push of 0.0005 is too small to count as steering.
    input.Read();
    EXPECT_FALSE(input.Active());

    AiRaceBotPilot ai(Get<UpgradeController>().CurrentPigRuntime(), {}, nullptr);
    RaceBotSensors sensors{.Position = {0, 20, 50}, .Velocity = {0, 0, 60}, .WingCount = 2};
    EXPECT_EQ(ai.Steer(sensors), Vector2(0, 0)) << "no plan yet";
    // With a plan made, the missing wing is the one reason left for a zero stick in the next
    // check.
    ai.PlanLaunch({0, 0, 1, 77, 1000});
    sensors.WingCount = 1;
    EXPECT_EQ(ai.Steer(sensors), Vector2(0, 0)) << "a pig with one wing is not steered";
}

// Each shape reaches as far as its own corners along the body's right, not as far as the box around it in the world:
// a plate square to a turned body reaches its half width, though its world box is wider.
TEST_F(RaceBotsTest, TheSpanIsTheFarthestReachOfTheUsableShapesAlongTheBodysRight) {
    const Ref<Node> body = Node::Create("Body");
    // At 45 degrees the box around the 8 m plate in the world reaches 4 * 1.41 = 5.7 m to each
    // side, while the plate's own corners reach 4 m along the body's right. Measuring by world
    // boxes would fail the first check.
    body->SetRotation(Euler({0, 45, 0}));
    const auto part = [&](Vector3 at) {
        const Ref<Node> node = Node::Create("Part", body);
        node->SetLocalPosition(at);
        return node;
    };
    auto plate = std::make_shared<Mesh>();
    plate->positions = {{-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}};
    plate->AddQuadIndices(0, 1, 2, 3);
    plate->MarkChanged();
    MeshCollider& mesh = part({0, 0, 0})->Add<MeshCollider>();
    mesh.SetMesh(plate);
    // The sphere sits on the left, and its reach counts just as it would on the right: 2 m to its
    // middle and 0.5 m of radius give 2.5.
    SphereCollider& sphere = part({-2, 0, 0})->Add<SphereCollider>();
    sphere.SetRadius(0.5f);
    // Placed well outside the plate, so it would set the span if it were counted: 9 m and its
    // radius of 0.5 give the 9.5 expected when it is marked as a hit part.
    SphereCollider& trigger = part({9, 0, 0})->Add<SphereCollider>();
    trigger.SetTrigger(true);
    SphereCollider& off = part({12, 0, 0})->Add<SphereCollider>();
    off.SetEnabled(false);

    const auto span = [&](bool triggerIsHitPart, std::vector<Collider*> colliders) {
        std::vector<RaceBotPilotInput::Part> parts;
        for (Collider* collider : colliders)
            parts.push_back({*collider, collider == &trigger && triggerIsHitPart});
        return RaceBotPilotInput::MeasureHalfSpan(*body, parts);
    };
    EXPECT_NEAR(span(false, {&mesh, &sphere, &trigger, &off}), 4, 1e-3f)
        << "a trigger that is no hit part, and a switched-off shape, do not count";
    EXPECT_NEAR(span(false, {&sphere}), 2.5f, 1e-3f);
    EXPECT_NEAR(span(true, {&mesh, &trigger}), 9.5f, 1e-3f) << "a hit part counts, trigger or not";
    // With nothing to measure the span is 0 and not an error, so callers have to cope with a body
    // of no width.
    EXPECT_EQ(span(false, {&trigger, &off}), 0) << "nothing usable";
    body->Destroy();
}

TEST_F(RaceBotsTest, TheClearanceIsTheSpanMeasuredAtTheSeatWhereverTheAnimationsLeaveTheWings) {
    EnterRace(0);
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    ASSERT_TRUE(pig->HasBothWings());
    const Ref<Node> wings = pig->SkinRefs()->WingsRoot();
    // Reads the span through a new input that takes over the given input's measure. If that one
    // has none yet, the new input measures the body as it stands at this moment.
    const auto spanRead = [&](RaceBotPilotInput& input) {
        auto pilot = std::make_shared<FixedPilot>();
        RaceBotPilotInput reader(pig, pilot);
        reader.KeepMeasureOf(input);
        reader.Read();
        return pilot->seen.HalfSpan;
    };
    auto pilot = std::make_shared<FixedPilot>();
    RaceBotPilotInput seated(pig, pilot);
    // Measured before the wing is turned, while the pig sits with its wings spread; later reads
    // must give this value back.
    seated.MeasureBody();
    const Quaternion spread = wings->LocalRotation();
    wings->SetLocalRotation(Euler({0, 0, 80}) * spread); // a wing raised high, as a flap might leave it
    seated.Read();
    const float measured = pilot->seen.HalfSpan;
    EXPECT_GT(measured, 1.5f);
    EXPECT_EQ(spanRead(seated), measured) << "an input that replaces it keeps the measure";

    // This input never measured anything, so the read below measures the raised wing, and its
    // shorter reach shows that the kept value above was no accident.
    RaceBotPilotInput late(pig, std::make_shared<FixedPilot>());
    EXPECT_LT(spanRead(late), measured - 0.5f) << "measured at its first read, the raised wing reaches less far";
    // The wing is turned back so that the player's pig is left as it was found.
    wings->SetLocalRotation(spread);
}

TEST_F(RaceBotsTest, ABotPosesItsBonesOnlyWhileItsBodyIsShownAndInSight) {
    EnterRace(0);
    RaceBots& bots = Get<RaceBots>();
    // The setting is static and outlives the test, so its old value is kept here and put back at
    // the end.
    const bool wereShown = std::exchange(RaceDevState::ShowBotBodies, false);
    ASSERT_TRUE(bots.Spawn("a", 0, 11, 0));
    Ref<PigController> pig;
    for (PigController* each : Scene::Current().FindAll<PigController>())
        if (each->IsRaceBot()) pig = each;
    ASSERT_TRUE(pig && pig->SkinRefs());
    const Ref<Animator> animator = pig->SkinRefs()->Animator();
    ASSERT_TRUE(animator);
    Game().Wait(0.2);
    EXPECT_FALSE(animator->posesNodes) << "hidden behind its ghost";

    const Node& eye = Camera::Main()->GetNode();
    const Vector3 inSight = eye.Position() + eye.Forward() * 15.0f;
    pig->GetNode().SetPosition(inSight);
    RaceDevState::ShowBotBodies = true;
    // Changing the setting does not by itself reach the bots that are already seated; they are
    // told to look at it again.
    bots.RefreshVisibility();
    Game().Wait(0.2);
    EXPECT_TRUE(animator->posesNodes) << "shown, in front of the camera";
    const Ref<Node> bone = animator->GetNode().FindDescendant("head");
    ASSERT_TRUE(bone);

    pig->GetNode().SetPosition(eye.Position() - eye.Forward() * 50.0f);
    Game().Wait(0.2);
    EXPECT_FALSE(animator->posesNodes) << "behind the camera";
    // Taken only after posing has stopped, so any later change would mean that the animation still
    // writes to the bones.
    const Quaternion held = bone->LocalRotation();
    Game().Wait(0.5);
    EXPECT_EQ(bone->LocalRotation(), held) << "its bones keep the last pose";
    // Clip drivers are checked one by one, inactive ones too, because each has a switch of its own
    // beside the animator's.
    for (const ClipDriver* driver : pig->GetNode().GetAllInChildren<ClipDriver>(Search::IncludeInactive))
        EXPECT_FALSE(driver->posesNodes) << driver->GetNode().Path();

    pig->GetNode().SetPosition(inSight);
    Game().Wait(0.2);
    EXPECT_TRUE(animator->posesNodes) << "back in sight";
    bots.DespawnAll();
    RaceDevState::ShowBotBodies = wereShown;
}

TEST_F(RaceBotsTest, ABotsMeshesLieInTheBoxThatCullsThemTogetherSeatedFlyingAndCrashed) {
    EnterRace(0);
    RaceBots& bots = Get<RaceBots>();
    const bool wereShown = std::exchange(RaceDevState::ShowBotBodies, true);
    constexpr int Seats = 4; // each in an outfit of its own
    for (int seat = 0; seat < Seats; ++seat)
        ASSERT_TRUE(bots.Spawn(fmt::format("bot{}", seat), seat, 1000 + 7919 * seat, 0));
    std::vector<Ref<PigController>> pigs;
    for (PigController* each : Scene::Current().FindAll<PigController>())
        if (each->IsRaceBot()) pigs.emplace_back(each);
    ASSERT_EQ(pigs.size(), static_cast<std::size_t>(Seats));
    const auto expectInTheirBoxes = [&](const char* when) {
        for (const Ref<PigController>& pig : pigs) {
            int boxed = 0;
            // Counts only meshes that are switched on and belong to a group with a known reach. A
            // box that holds both the lowest and the highest corner of a mesh's bounds holds the
            // whole mesh.
            for (const MeshRenderer* mesh : pig->GetNode().GetAllInChildren<MeshRenderer>()) {
                const std::optional<Bounds> box = mesh->group ? mesh->group->reach() : std::nullopt;
                if (!mesh->IsEnabled() || !box) continue;
                ++boxed;
                const Bounds bounds = mesh->WorldBounds();
                EXPECT_TRUE(box->Contains(bounds.Min()) && box->Contains(bounds.Max()))
                    << mesh->GetNode().Path() << " " << when;
            }
            // Without this count the check would pass if no mesh had a box at all.
            EXPECT_GT(boxed, 1) << pig->GetNode().Name() << " " << when;
        }
    };
    expectInTheirBoxes("on the slingshot");

    for (int seat = 0; seat < Seats; ++seat)
        bots.Launch(fmt::format("bot{}", seat), 1);
    Game().WaitUntil([&] { return bots.IsFlying("bot0") && bots.IsFlying(fmt::format("bot{}", Seats - 1)); },
                     "the bots' shots", 5);
    // Looks ten times over a second, because flight turns the body and moves its parts, and a
    // single look could miss a pose that sticks out of the box.
    for (int look = 0; look < 10; ++look) {
        Game().Wait(0.1);
        expectInTheirBoxes("in flight");
    }

    // A crashed bot breaks apart: what it sheds leaves its node, and what stays on it stays near.
    ASSERT_TRUE(bots.CrashOne());
    for (int look = 0; look < 10; ++look) {
        Game().Wait(0.1);
        expectInTheirBoxes("after a crash");
    }
    bots.DespawnAll();
    RaceDevState::ShowBotBodies = wereShown;
}

TEST_F(RaceBotsTest, AFlyingBotShowsPosesBetweenTheStepsOnlyWhileInSight) {
    EnterRace(0);
    RaceBots& bots = Get<RaceBots>();
    const bool wereShown = std::exchange(RaceDevState::ShowBotBodies, true);
    ASSERT_TRUE(bots.Spawn("a", 0, 11, 0));
    Ref<PigController> pig;
    for (PigController* each : Scene::Current().FindAll<PigController>())
        if (each->IsRaceBot()) pig = each;
    ASSERT_TRUE(pig);
    bots.Launch("a", 1);
    Game().WaitUntil([&] { return bots.IsFlying("a"); }, "the bot's shot", 5);

    const Node& eye = Camera::Main()->GetNode();
    const auto placeAndLook = [&](float ahead) {
        // The rigid body is moved and not the node, since physics carries a flying bot. The short
        // wait lets the game notice whether the new place is in sight.
        pig->Body().SetPosition(eye.Position() + eye.Forward() * ahead);
        Game().Wait(0.05);
        return pig->Body().Interpolates();
    };
    // The order matters: in sight, out of it and back again shows that the smoothing is switched
    // off and also returns.
    EXPECT_TRUE(placeAndLook(15)) << "in front of the camera";
    EXPECT_FALSE(placeAndLook(-60)) << "behind it";
    EXPECT_TRUE(placeAndLook(15)) << "back in sight";
    bots.DespawnAll();
    RaceDevState::ShowBotBodies = wereShown;
}

// However many physics steps a rendered frame runs, a pilot looks around in one of them; a pilot without a plan, or
// on a pig with one wing, does not think at all.
TEST_F(RaceBotsTest, APilotLooksAtMostOnceAFrameAndOneThatDoesNotSteerSpendsNothing) {
    EnterRace(0);
    const RaceBotContext context{0, 0, 1, 77, 1000};
    const std::shared_ptr<IRaceBotPilot> pilot = Get<IRaceBotPilotFactory>().Create(context);
    const Vector3 start = Get<LevelController>().CurrentPig()->GetNode().Position();
    RaceBotSensors sensors{
        .Position = start + Vector3(0, 20, 30), .Velocity = {0, 0, 60}, .WingCount = 2, .HalfSpan = 2};
    RaceBotPerf::Reset();
    // A reference to the live counters, so each check below sees the count as it stands at that
    // moment.
    const RaceBotPerf::Limits& kept = RaceBotPerf::Kept();
    pilot->Steer(sensors);
    pilot->PlanLaunch(context);
    sensors.WingCount = 1;
    // The first call above had two wings but no plan, this one has a plan but one wing. Either
    // lack alone must keep the tick count at 0.
    pilot->Steer(sensors);
    EXPECT_EQ(kept.ticks, 0) << "no plan, then one wing";

    sensors.WingCount = 2;
    pilot->Steer(sensors);
    const int64_t looked = kept.queries;
    EXPECT_GT(looked, 0) << "the first step of a flight looks";
    // The game is not run between these calls, so they all fall into one frame. With the step
    // before them they make 51 ticks, while the queries stay at what the first one spent.
    for (int step = 0; step < 50; ++step) // a second of flight, in which its looks fall due again
        pilot->Steer(sensors);
    EXPECT_EQ(kept.ticks, 51);
    EXPECT_EQ(kept.queries, looked) << "the later steps of the frame do not";
    EXPECT_EQ(kept.repeatedSenses, 0);
}

TEST_F(RaceBotsTest, ASlowFrameOfThinkingBotsIsLoggedAndTheStagesReadAsTheirNames) {
    RaceBotPerf::Reset();
    // A frame of 99 ms is not yet slow and one of 120 ms is, so the limit lies between them.
    RaceBotPerf::EndFrame(0.099);
    EXPECT_EQ(GameLog().Count("[RaceBotPerf] slow frame"), 0);
    RaceBotPerf::EndFrame(0.12);
    EXPECT_EQ(GameLog().Count("[RaceBotPerf] slow frame"), 1);
    RaceBotPerf::EndFrame(-1);
    EXPECT_EQ(GameLog().Count("[RaceBotPerf] slow frame"), 1) << "a frame after a gap has no length";
    Game().Wait(10);
    // This frame closes the ten-second window and is counted in it: 99, 120 and 50 ms average
    // 89.7, printed as 90. The frame of -1 is left out, which keeps the count at 3.
    RaceBotPerf::EndFrame(0.05);
    EXPECT_EQ(GameLog().Count("[RaceBotPerf] last 10 s: 3 frames with bots flying, avg 90 ms, worst 120 ms, "), 1);

    // Opens a window that sees only frames without a length. It ends unreported at the second -1,
    // and the 50 ms frame then falls into a new window that is not over yet, so the count stays at
    // 1.
    RaceBotPerf::EndFrame(-1);
    Game().Wait(10);
    RaceBotPerf::EndFrame(-1);
    RaceBotPerf::EndFrame(0.05);
    EXPECT_EQ(GameLog().Count("[RaceBotPerf] last"), 1)
        << "a window that measured no frame says nothing, and the next one starts when it ends";

    // The values stand in the order of the printed names, from wind to choose. Without a worst set
    // the totals are printed alone, and with one each total is followed by its worst after a
    // slash. 1.25 lies exactly halfway and is printed as 1.2.
    const RaceBotPerf::Stages total{0.4, 1.25, 0, 0, 0, 2}, worst{0.1, 0.3, 0, 0, 0, 1};
    EXPECT_EQ(RaceBotPerf::FormatStages(total, nullptr),
              "wind 0.4, ground 1.2, gap 0.0, plan 0.0, probe 0.0, choose 2.0");
    EXPECT_EQ(RaceBotPerf::FormatStages(total, &worst),
              "wind 0.4/0.1, ground 1.2/0.3, gap 0.0/0.0, plan 0.0/0.0, probe 0.0/0.0, choose 2.0/1.0");
}

TEST_F(RaceBotsTest, ASeatAlwaysWearsTheSameOutfit) {
    RaceBots& bots = Get<RaceBots>();
    std::set<std::string> looks;
    for (int seed = 0; seed < 20; ++seed) {
        const PigLook look = bots.BotLook(seed);
        EXPECT_EQ(look.ToString(), bots.BotLook(seed).ToString());
        // A look must have either some swag or a skin, so that no bot turns up as a plain pig.
        EXPECT_FALSE(look.Swag.empty() && !look.SkinId) << seed;
        looks.insert(look.ToString());
    }
    // Different seeds may share an outfit, so only more than half of the 20 have to differ.
    EXPECT_GT(looks.size(), 10u);
}

// A constant, because the test cases are listed before a game is booted that could be asked for
// its cities. The test compares it with the config, so a city that is added there cannot go
// unflown.
constexpr int RaceCityCount = 4;

/// A race city by its place among those that rounds are drawn in.
class RaceCityBotsTest : public RaceBotsTest, public testing::WithParamInterface<int> {};

/// A host draws the round's pig from the city's levels: the weakest must take the bots over every wall, and the
/// strongest through every gap, within the round.
TEST_P(RaceCityBotsTest, NineBotsFinishARoundOnTheWeakestAndTheStrongestPig) {
    constexpr int Bots = 9;
    constexpr double RoundSeconds = 180;
    const std::vector<int> cities = Get<MultiplayerService>().Config().RaceCities;
    ASSERT_EQ(std::ssize(cities), RaceCityCount) << "every race city is flown here";
    const int city = cities[static_cast<std::size_t>(GetParam())];
    const std::vector<int> levels = PigLevels(city);
    // The set drops a duplicate: a city whose lowest and highest levels are the same is flown once
    // and not twice.
    for (const int pigLevel : std::set{std::ranges::min(levels), std::ranges::max(levels)}) {
        EnterRace(city, pigLevel);
        // Makes sure that the race really took the level asked for; otherwise both rounds might be
        // flown on the same pig.
        ASSERT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), pigLevel);
        const std::string where =
            fmt::format("{} at pig level {}", Get<LevelController>().CurrentLevelDisplayName(), pigLevel);
        {
            // The block ends the round, and with it the subscriptions, before LeaveRace removes
            // the bots. The city sets the seed, so each city has shots of its own that repeat from
            // run to run.
            BotRound round(Get<RaceBots>(), Game(), Bots, city + 1);
            round.Go();
            round.Fly(RoundSeconds);
            int finishers = 0, finishes = 0, attempts = 0;
            for (const BotRound::Racer& racer : round.racers) {
                // Every bot keeps flying to the end of the round: it is sent off again after each crash or finish.
                EXPECT_GE(racer.attempts, 3) << where << ", " << racer.id;
                // Each attempt ends in a crash or a finish, so at most one may still be open when
                // the time is up. Seven attempts with four crashes and two finishes leave one in
                // the air or waiting to shoot.
                EXPECT_LE(racer.attempts - racer.crashes - racer.finishes, 1) << where << ", " << racer.id;
                EXPECT_FALSE(racer.stuck) << where << ", " << racer.id << " hung in the air";
                EXPECT_FALSE(racer.boosted) << where << ", " << racer.id << " burnt nitro";
                EXPECT_GT(racer.finishes, 0)
                    << where << ", " << racer.id << " never finished; best " << racer.best << " m";
                // Adds 1 for a bot that finished at least once, however often it did; the next
                // line counts the finishes themselves.
                finishers += racer.finishes > 0;
                finishes += racer.finishes;
                attempts += racer.attempts;
            }
            std::printf("%s: %d of %d bots finished, %d of %d flights\n", where.c_str(), finishers, Bots, finishes,
                        attempts);
        }
        LeaveRace();
    }
}

// Gives the places 0 to 3, as the upper end is left out, and each becomes a test case with a game
// of its own.
INSTANTIATE_TEST_SUITE_P(EveryRaceCity, RaceCityBotsTest, testing::Range(0, RaceCityCount));

} // namespace
} // namespace Vostrelin
