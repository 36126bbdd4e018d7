/*
 * Flies the booted game's pig past hazards placed in the loaded level and checks what they do to
 * the flight; other tests run a hazard on its own and sample its pose against a timetable. A
 * flight test usually calls Place, then TakeOff, which launches through the interface and moves
 * the pig to a chosen start, then Fly, which holds it on a line until something brings it down.
 * Landings are counted in `endings` from the last TakeOff on, and the "collect" steps bring the
 * game back to where the next TakeOff can begin. A pig that came through unharmed is therefore
 * brought down by hand with OnProjectileHit before those steps are played.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/SplinePath.h"
#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Spline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "game/economy/CurrencyService.h"
#include "game/flight/PigController.h"
#include "game/flight/body/wings/SimpleRigidbodyPigHitPart.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/hazards/PigAwareProp.h"
#include "game/hazards/birds/BirdsController.h"
#include "game/hazards/emitters/PropBubble.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/giant/GiantProjectile.h"
#include "game/hazards/giant/steps/ThrowAttackStep.h"
#include "game/hazards/helicopter/HelicopterMissile.h"
#include "game/hazards/helicopter/HelicopterRoute.h"
#include "game/hazards/items/ItemFlyLevelVisual.h"
#include "game/hazards/motion/PropMotion.h"
#include "game/hazards/scenery/CrowdManager.h"
#include "game/hazards/syringe/HomingSyringe.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/city/ExcludeFromAutoInstancing.h"
#include "game/race/bots/RaceBots.h"
#include "game/saving/RazUvorOziz.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// Real flights over the farm, on a line that the test dictates.
class Hazards : public GameTest {
protected:
    /// High over the scenery, and short of the giant.
    static constexpr Vector3 Stage{0, 120, 450};
    // Sixty units a second along z. Many distances and durations below are worked out from it: a
    // start 360 short of a hazard is six seconds away.
    static constexpr Vector3 Cruise{0, 0, 60};

    Hazards() { BootToLobby(); }

    // The level and its pig are looked up at each call instead of being kept, since a test can
    // load another level, and a stored reference would then name the one left behind.
    Node& Level() { return Get<LevelController>().CurrentLevel()->GetNode(); }
    PigController& Pig() { return *Get<LevelController>().CurrentPig(); }
    // The hazard becomes a child of the level, so it goes when the level is unloaded. Tests that
    // place several hazards in turn destroy each one themselves, or it would stay in the way of
    // the next flight.
    Ref<Node> Place(const std::string& name) {
        return Instantiate(Template("hazards/" + name), Stage, NoRotation, Level());
    }

    // The order matters: the wings are forced before the start button is tapped, and the body is
    // moved once the launch steps have played. The counter is cleared after the launch, so a test
    // sees just the landings of the flight that it steers.
    void TakeOff(Vector3 from) {
        Pig().SetForceWings(true);
        Pig().CheckParts(false);
        Game().Tap("StartButton");
        PlaySteps("launch");
        Pig().Body().SetPosition(from);
        endings = 0;
        // Tests take off more than once with the same fixture. Dropping the earlier subscription
        // first keeps one landing from being counted twice.
        Pig().OnGround.Unsubscribe(this);
        Pig().OnGround.Subscribe(this, [this] { ++endings; });
    }

    /// Holds the pig on a straight line, until something brings it down, and the escort, if any, just ahead of it.
    void Fly(Vector3 velocity, float seconds, RigidBody* escort = nullptr) {
        Await(FlyAsync(velocity, seconds, escort));
    }

    // Each step's position is computed from the starting point and the elapsed time, not from the
    // last position, so gravity and small pushes don't add up. The loop waits for a physics step
    // after each correction, so one second at Cruise covers 60 units if nothing stops the pig.
    Task<> FlyAsync(Vector3 velocity, float seconds, RigidBody* escort) {
        RigidBody& body = Pig().Body();
        const Vector3 from = body.Position();
        for (float elapsed = 0; elapsed < seconds; elapsed += Time::FixedDeltaTime()) {
            // The pig is steered while no landing is counted, its body is dynamic and it still
            // moves forward faster than 20. A hit that throws it back or slows it fails the last
            // condition, and the loop then runs on without forcing the pig through the obstacle.
            // For the same reason a velocity whose z is 20 or less would hold for a single step.
            if (endings == 0 && !body.IsKinematic() && body.Velocity().z > 20) {
                body.SetPosition(from + velocity * elapsed);
                body.SetVelocity(velocity);
            }
            // The escort is placed relative to where the pig's body is now, not to the planned
            // line, so it keeps its lead of 10 even after the pig has been released.
            if (escort) {
                escort->SetPosition(body.Position() + Normalized(velocity) * 10.0f);
                escort->SetVelocity(velocity);
            }
            co_await NextPhysicsStep();
        }
    }

    // At Cruise the 380 units take about 6.3 s, so a six-second flight from here ends 20 units
    // short of the giant. Whichever Giant the level holds at the time of the call is the one
    // measured from.
    Vector3 BeforeGiant() { return Level().GetInChildren<Giant>()->GetNode().Position() + Vector3(20, 65, -380); }

    // Landings since the last TakeOff. Tests expect exactly 1 after a hit, which also catches a
    // hazard that ends the same flight twice.
    int endings = 0;
};

// A thrown pumpkin counts one hit however many of the pig's colliders it meets, and bounces back off the pig at four
// tenths of its speed; one that neither bounces nor vanishes flies on and still runs out; one thrown at its own place
// stays there until it runs out.
TEST_F(Hazards, AThrownProjectileHitsOnceBouncesBackOrFliesOnAndRunsOut) {
    const Vector3 pig = Pig().Body().Position();
    // The overrides are laid over the pumpkin template through "use", so an empty object gives the
    // pumpkin as authored and a test names just the settings that it changes.
    const auto thrown = [&](Json overrides, Vector3 from) -> Ref<GiantProjectile> {
        overrides["use"] = "hazards/parts/pumpkin";
        return Instantiate(Template::FromJson(overrides), from, NoRotation, Level())->Require<GiantProjectile>();
    };
    struct Count {
        int hits = 0, misses = 0;
    };
    const auto watch = [&](GiantProjectile& projectile, Count& count) {
        projectile.OnHitPig.Subscribe(this, [&count](PigController&) { ++count.hits; });
        projectile.OnMissed.Subscribe(this, [&count] { ++count.misses; });
    };

    // One counter pair per projectile. The lambdas in `watch` capture them by reference, so the
    // counters have to live as long as the projectiles can still raise events.
    Count bouncing, flying, resting, proxied;
    const Ref<GiantProjectile> bouncer = thrown(Json::object(), pig + Vector3(0, 0, 30));
    watch(*bouncer, bouncing);
    bouncer->Launch(pig, VectorZero, 30, 5);
    const Ref<GiantProjectile> flier =
        thrown(ParseJson(R"({"GiantProjectile": {"_physicalHit": false, "_isDestroyedOnHit": false}})"),
               pig + Vector3(0, 0, -30));
    watch(*flier, flying);
    flier->Launch(pig, VectorZero, 30, 2.5f);
    const Ref<GiantProjectile> rester = thrown(Json::object(), pig + Vector3(50, 0, 0));
    watch(*rester, resting);
    // The target is the projectile's own position, which leaves no direction to fly in. The test
    // expects zero velocity and an ordinary end after 1.5 s.
    rester->Launch(rester->GetNode().Position(), VectorZero, 30, 1.5f);
    // A body on a child hits through its collider's proxy, which knows no normal: it turns straight back.
    const Ref<GiantProjectile> child = Instantiate(Template::FromJson(ParseJson(R"({ "name": "Proxied",
        "GiantProjectile": { "_pigLayer": ["Pig", "PigWing", "PigOverlay"], "_physicalHit": true },
        "children": [ { "name": "Body", "layer": "Projectile", "RigidBody": { "mass": 20 },
                        "SphereCollider": { "radius": 4.4, "trigger": true } } ] })")),
                                                   pig + Vector3(0, 0, 40), NoRotation, Level())
                                           ->Require<GiantProjectile>();
    watch(*child, proxied);
    child->Launch(pig, VectorZero, 40, 5);
    const RigidBody& childBody = child->GetNode().Find("Body")->Require<RigidBody>();

    // By 1.4 s the three aimed at the pig have arrived, having 30 units to cover at 30 a second or
    // 40 at 40, while the resting one still has 0.1 s to go. The next wait reaches 1.7 s, past its
    // end, and the last reaches 2.7 s, past the flier's 2.5 s.
    Game().Wait(1.4);
    EXPECT_EQ(bouncing.hits, 1);
    // A Ref turns false once what it names is destroyed, so this both checks that the projectile
    // survived its hit and guards the dereference on the next line.
    ASSERT_TRUE(bouncer);
    EXPECT_NEAR(bouncer->GetNode().Require<RigidBody>().Velocity().z, 30 * 0.4f, 0.5f) << "thrown back";
    EXPECT_EQ(flying.hits, 1);
    ASSERT_TRUE(flier);
    EXPECT_NEAR(flier->GetNode().Require<RigidBody>().Velocity().z, 30, 1e-3f) << "on through the pig";
    ASSERT_TRUE(rester);
    EXPECT_EQ(rester->GetNode().Require<RigidBody>().Velocity(), VectorZero);
    EXPECT_EQ(proxied.hits, 1);
    EXPECT_NEAR(childBody.Velocity().z, 40 * 0.4f, 0.5f) << "straight back";

    Game().Wait(0.3);
    EXPECT_EQ(resting.misses, 1);
    EXPECT_FALSE(rester);
    Game().Wait(1);
    EXPECT_EQ(flying.misses, 1);
    EXPECT_FALSE(flier);
    // Taken again at the end: three projectiles with one hit each and none for the resting one. A
    // second hit during the later waits would raise the sum.
    EXPECT_EQ(resting.hits + flying.hits + bouncing.hits + proxied.hits, 3);
}

// Two flights from the same place, six seconds each. The first keeps its line and must be hit; the
// second is the same until 1.9 s and then climbs away.
TEST_F(Hazards, TheGiantHitsAPigThatHoldsItsLineAndMissesOneThatSwerves) {
    TakeOff(BeforeGiant());
    Fly(Cruise, 6);
    EXPECT_TRUE(Pig().WasBossHitThisFlight());
    PlaySteps("collect");
    EXPECT_EQ(endings, 1);

    // Subscribed after the first flight, so just the throws of the swerving flight are counted.
    // Expecting two shows that the miss isn't owed to a giant that did nothing.
    int throws = 0;
    Level().GetInChildren<Giant>()->ProjectileLaunched.Subscribe(this, [&] { ++throws; });
    TakeOff(BeforeGiant());
    Fly(Cruise, 1.9f);
    // The climb comes in two parts, 14 a second for 1.6 s and then 30 a second for 2.5 s. That is
    // 22.4 and 75 units, so the pig ends some 97 above the line it was first seen on.
    Fly(Cruise + Vector3(0, 14, 0), 1.6f);
    Fly(Cruise + Vector3(0, 30, 0), 2.5f);
    EXPECT_EQ(throws, 2);
    EXPECT_FALSE(Pig().WasBossHitThisFlight());
}

TEST_F(Hazards, TheGiantThrowsOverAPigThatTakesTheWayRoundHim) {
    // The tailwinds on his right, in the order that the pig meets them.
    const Vector3 giant = Level().GetInChildren<Giant>()->GetNode().Position();
    std::vector<Vector3> route;
    for (const WindBoost* wind : Level().GetAllInChildren<WindBoost>()) {
        const Vector3 at = wind->GetNode().Position();
        // Keeps the tailwinds with a greater x than the giant and within 200 of him along z.
        // Sorting by z then gives the order of flight, as the pig travels toward greater z.
        if (at.x > giant.x && std::abs(at.z - giant.z) < 200) route.push_back(at);
    }
    std::ranges::sort(route, {}, [](Vector3 at) { return at.z; });
    // At least two points are needed for the direction of the approach below; asking for four also
    // makes sure that the level still has a real way round to fly.
    ASSERT_GE(route.size(), 4);

    std::vector<Vector3> aims;
    Level().GetInChildren<Giant>()->ProjectileLaunched.Subscribe(
        this, [&](GiantAiStep&, Vector3, Vector3 target) { aims.push_back(target); });
    constexpr float Speed = 60;
    // The approach starts 150 before the first tailwind on the extended line from the second to
    // the first, so the pig enters the route already pointing along it, 2.5 s after the start.
    TakeOff(route[0] - Normalized(route[1] - route[0]) * 150.0f);
    for (size_t leg = 0; leg < route.size(); ++leg) {
        // Each leg is measured from where the pig is, not from the previous tailwind, so a small
        // error at the end of one leg isn't carried into the next. The last tailwind has no
        // successor, and the pig flies 150 straight on from it.
        const Vector3 to = leg + 1 < route.size() ? route[leg + 1] : route[leg] + Vector3(0, 0, 150);
        const Vector3 way = to - Pig().Body().Position();
        Fly(Normalized(way) * Speed, Length(way) / Speed);
    }
    EXPECT_FALSE(Pig().WasBossHitThisFlight());
    ASSERT_FALSE(aims.empty()) << "he still throws";
    for (const Vector3& aim : aims) {
        std::vector<Collider*> found;
        // Looks for triggers within 4 units of the place aimed at. The predicate asks the parents
        // too, since a tailwind's collider may sit on a child of the node that bears the
        // WindBoost.
        Physics::OverlapSphere(aim, 4, found, {.layers = LayerMask::Named("Trigger")});
        EXPECT_TRUE(std::ranges::none_of(found, [](Collider* c) { return c->GetNode().GetInParent<WindBoost>(); }))
            << "a carrot aimed into the way round at " << aim.x << ", " << aim.y << ", " << aim.z;
    }
}

// The level's own giant gives up his post to an ogre. The post is read for the new position before
// it is destroyed, and from then on BeforeGiant measures from the ogre.
TEST_F(Hazards, TheOgreThrowsThenChasesAndSwings) {
    const Ref<Node> post = Level().GetInChildren<Giant>()->GetNode().Parent();
    const Ref<Giant> ogre =
        Instantiate(Template("hazards/ogre"), post->Position(), NoRotation, Level())->GetInChildren<Giant>();
    post->DestroyImmediate();
    ogre->SetPig(Pig());
    int swings = 0;
    ogre->StepEnded.Subscribe(this, [&] { ++swings; });
    TakeOff(BeforeGiant() + Vector3(0, 45, -100));
    Fly(Cruise, 1.6f);
    // The start is 480 short and 110 above him. The two stretches last 9.1 s, about 546 units, so
    // the pig passes over him and ends some 66 beyond, having climbed another 75. That takes it
    // through the range of his throws and past him, out of reach of the swing.
    Fly(Cruise + Vector3(0, 10, 0), 7.5f);
    EXPECT_EQ(swings, 1);
    EXPECT_FALSE(ogre->IsMeleeActive());
    EXPECT_FALSE(Pig().WasBossHitThisFlight());
}

TEST_F(Hazards, AGiantsPicturesAreBuiltHiddenAtAResetBeforeHisFirstShow) {
    Giant& giant = *Level().GetInChildren<Giant>();
    // The reset comes before anything has shown a picture, so finding the "Emote" node right after
    // it means that the reset itself had it built. It must exist without being active.
    giant.ResetAi();
    const Ref<Node> emote = giant.GetNode().FindDescendant("Emote");
    ASSERT_TRUE(emote);
    EXPECT_FALSE(emote->IsActiveSelf());

    // A picture is made shrunk to nothing, and a reset that finds it gone with the scene passes it over.
    const Giant::Emote made =
        giant.GetOrCreateEmote(Template::FromJson(ParseJson(R"({ "name": "Extra", "scale": [2, 2, 2] })")));
    EXPECT_EQ(made.node->LocalScale(), VectorZero);
    EXPECT_EQ(made.scale, Vector3(2));
    made.node->DestroyImmediate();
    EXPECT_NO_THROW(giant.ResetAi());
}

TEST_F(Hazards, AGiantWithoutAnAnimatorPatrolsAndFacesOnlyAPigBesideHim) {
    // A giant with a controller and two patrol points and nothing else. At 10 a second he covers
    // about 10 of the 40 units toward A in the first second, well over the 5 asked for.
    const Ref<Node> post = Instantiate(Template::FromJson(ParseJson(R"({ "name": "Post", "children": [
        { "name": "Bare", "CharacterController": { "radius": 2, "height": 8, "center": [0, 4, 0] },
          "Giant": { "_pointA": "A", "_pointB": "B", "_moveSpeed": 10 } },
        { "name": "A", "position": [0, 0, 40] }, { "name": "B", "position": [0, 0, -40] }] })")),
                                       Stage + Vector3(300, 0, 0), NoRotation, Level());
    Giant& giant = *post->GetInChildren<Giant>();
    giant.SetPig(Pig());
    Game().Wait(1);
    EXPECT_GT(giant.GetNode().LocalPosition().z, 5) << "he heads for the first point";
    EXPECT_FALSE(giant.IsWalking());

    // The patrol is paused before the teleport, so that his walking can't turn or move him while
    // the test watches which way he faces.
    giant.PausePatrol();
    giant.Teleport(post->Position(), NoRotation);
    // Just 0.05 to the side and 40 above: seen from over his head that is too short a distance to
    // take a heading from. The later position is 30 to the side, and there he must turn to it.
    Pig().Body().SetPosition(post->Position() + Vector3(0.05f, 40, 0));
    giant.StartPigTracking();
    Game().Wait(1);
    EXPECT_EQ(giant.GetNode().Rotation(), NoRotation) << "a pig straight above gives no way to turn";
    Pig().Body().SetPosition(post->Position() + Vector3(30, 40, 0));
    Game().Wait(1);
    EXPECT_GT(Dot(giant.GetNode().Forward(), Vector3(1, 0, 0)), 0.9f);
}

TEST_F(Hazards, AGiantSnappedBeforeHisFirstFrameIsResetAtHisPost) {
    // A city's intro snaps its giant in the frame the city is built, before his first frame; the round's seed or a
    // race may move his post before and after it.
    const Ref<Node> farmer = Level().GetInChildren<Giant>()->GetNode().Parent();
    const Vector3 ground = farmer->Position();
    farmer->DestroyImmediate();
    struct Case {
        std::string giant;
        Vector3 move;
        float turn;
    };
    // The last case moves and turns the post. The others leave it where it was built, with one row
    // for each kind of giant, so a failure there concerns the snap itself and not the moved post.
    for (const auto& [name, move, turn] : {Case{"giant", VectorZero, 0},
                                           {"ogre", VectorZero, 0},
                                           {"chef", VectorZero, 0},
                                           {"chef", {12, 0.5f, -15}, 40}}) {
        SCOPED_TRACE(name + (turn != 0 ? " with his post moved" : ""));
        const Ref<Node> post = Instantiate(Template("hazards/" + name), ground, NoRotation, Level());
        Giant& giant = *post->GetInChildren<Giant>();
        // The post is moved after the giant is built and before his first frame, then he is
        // snapped. Whatever he remembers of his start has to come from the post as it stands at
        // the snap or later.
        post->SetPositionAndRotation(ground + move, Euler(0, turn, 0));
        giant.PausePatrol();
        giant.SnapToStartPose();
        giant.ResumePatrol();
        Game().Wait(2);
        // Makes sure that he has really walked off. Without this the check after the reset could
        // pass for a giant who never left his post.
        ASSERT_GT(Distance(giant.GetNode().Position(), post->Position()), 10) << "he walks his patrol";

        // The post goes to the opposite side of the ground point, about 38 units from where it was
        // in the moved case. A reset to a remembered world position would miss the limit of 1 by
        // far.
        post->SetPositionAndRotation(ground - move, Euler(0, -turn, 0));
        giant.ResetAi(); // and at once sets off on his patrol, a frame's step
        EXPECT_LT(Distance(giant.GetNode().Position(), post->Position()), 1);
        post->DestroyImmediate();
    }
}

TEST_F(Hazards, AProjectileThatOutlivesItsGiantHitsNothing) {
    TakeOff(BeforeGiant());
    const Ref<Giant> giant = Level().GetInChildren<Giant>();
    // The giant goes in the very callback that announces his projectile, so the whole flight of
    // that projectile takes place without him. The pig holds the line that gets it hit in the
    // ordinary case.
    giant->ProjectileLaunched.Subscribe(this, [&] { giant->GetNode().Destroy(); });
    Fly(Cruise, 6);
    EXPECT_FALSE(giant);
    EXPECT_FALSE(Pig().WasBossHitThisFlight());
}

TEST_F(Hazards, AThrowWaitsForItsReleaseEventOrAWindUpOfOneAndAHalfSeconds) {
    const Ref<Giant> giant = Level().GetInChildren<Giant>();
    GiantAiStep* attack = nullptr;
    // StepAt gives null past the last step, which ends the search; otherwise the first attack
    // found is taken.
    for (int index = 0; giant->StepAt(index) && !attack; ++index)
        if (giant->StepAt(index)->IsAttack()) attack = giant->StepAt(index);
    ASSERT_TRUE(attack);
    const float authored = attack->SecondsToStrike();
    EXPECT_GT(authored, 0);
    // The authored time has to differ from the default of 1.5 s, or the two checks below couldn't
    // tell a time read from the clips from the fallback.
    EXPECT_NE(authored, 1.5f) << "the giant's clips place the release";

    // A step reads the clips once; one that first asks without them takes the default.
    giant->GetAnimator().SetController({});
    EXPECT_EQ(attack->SecondsToStrike(), authored);
    // A fresh step, set up after the animator has lost its controller, has no earlier reading to
    // fall back on. The giant's own step above had already asked and keeps its answer.
    ThrowAttackStep unread{ThrowAttackStepSettings{}};
    unread.Init(*giant);
    EXPECT_EQ(unread.SecondsToStrike(), 1.5f);
}

TEST_F(Hazards, AGiantWithoutAHandStillThrowsButNothingFlies) {
    const Ref<Giant> giant = Level().GetInChildren<Giant>();
    // Without the spawn point the attack step is still played, and counted through StepPlayed, but
    // ProjectileLaunched must stay silent. The two counters separate the gesture from the thing
    // thrown.
    giant->ProjectileSpawnPoint()->DestroyImmediate();
    int throws = 0, launches = 0;
    giant->StepPlayed.Subscribe(this, [&](GiantAiStep& step) { throws += step.IsAttack(); });
    giant->ProjectileLaunched.Subscribe(this, [&] { ++launches; });
    TakeOff(BeforeGiant());
    Fly(Cruise, 6);
    EXPECT_EQ(throws, 2);
    EXPECT_EQ(launches, 0);
    EXPECT_FALSE(Pig().WasBossHitThisFlight());
}

TEST_F(Hazards, ASearchlightTurnsToThePigInItsZoneAndPassesOverALampThatIsGone) {
    const Ref<Node> light = Place("searchlight");
    const Ref<Node> lamp = light->Find("Lamp");
    const Quaternion rest = lamp->Rotation();
    // The pig starts 300 before the light and 20 above it. After one second it is 240 away, and
    // the lamp must have turned by more than 5 degrees from its rest.
    TakeOff(Stage + Vector3(0, 20, -300));
    Fly(Cruise, 1);
    EXPECT_GT(Angle(lamp->Rotation(), rest), 5);
    lamp->DestroyImmediate();
    Fly(Cruise, 0.5);
    // From 210 short of the light, two seconds at four times Cruise cover 480 units, so the pig
    // crosses the zone and leaves it behind while the lamp is gone. There is no expectation after
    // this: reaching the end without an error is the check.
    Fly(Cruise * 4.0f, 2);
}

TEST_F(Hazards, AHelicoptersPreviewFliesItsRouteWithoutTouchingTheScene) {
    const Ref<Node> node = Place("helicopter");
    const auto& route = *node->Get<HelicopterRoute>();
    Game().Wait(0.05);
    const float seconds = route.EstimateDuration(300);
    EXPECT_NEAR(std::fmod(seconds * 30, 1.0f), 0, 0.01f) << "in steps of 1/30 s";
    // The lower bound is 4.7 s, made of 3.5 s and twice 0.6 s. The upper one catches a preview
    // that never reaches its end.
    EXPECT_GT(seconds, 3.5f + 0.6f * 2);
    EXPECT_LT(seconds, 30);

    HelicopterRoute::PreviewPose pose;
    EXPECT_TRUE(route.SimulatePose(0, pose));
    EXPECT_EQ(pose.state, "spin-up");
    float hover = 0;
    // Steps through the preview by a tenth of a second until the first moment of the hover at the
    // second point. The loop condition uses `hover` itself as the flag, so zero means not found,
    // and the assertion after it stops the test in that case.
    for (float t = 0.1f; t < seconds && hover == 0; t += 0.1f)
        if (route.SimulatePose(t, pose) && pose.state == "hover at B") hover = t;
    ASSERT_GT(hover, 0);
    EXPECT_LT(Distance(pose.position, node->Child(1)->Position()), 0.01f);
    // Past the end the call returns false yet still fills in the pose: its state reads "Done" and
    // it reports the missiles fired over the whole route, two of them. The checks that follow look
    // at the scene, which must hold no missile at all.
    EXPECT_FALSE(route.SimulatePose(seconds + 1, pose));
    EXPECT_EQ(pose.state, "Done");
    EXPECT_EQ(pose.missilesFired, 2);
    EXPECT_FALSE(node->Find("Helicopter")->IsActive()) << "hidden until the route is armed";
    EXPECT_TRUE(Scene::Current().FindAll<HelicopterMissile>().empty());

    // The live run keeps the same time.
    EXPECT_EQ(route.State(), "Idle");
    node->Get<HelicopterRoute>()->Activate(Pig());
    // The same moment as in the preview, plus 0.3 s so that a small difference in timing doesn't
    // land just before the hover begins.
    Game().Wait(hover + 0.3f);
    EXPECT_EQ(route.State(), "hover at B");
    // Points are lettered from index 0, so 25 is the last letter; from 26 on the name is a P with
    // the index.
    EXPECT_EQ(HelicopterFlight::PointName(25), "Z");
    EXPECT_EQ(HelicopterFlight::PointName(26), "P26");
    node->Destroy();
}

// A missile of the component's own settings and no dressing, high over the city and away from the pig.
TEST_F(Hazards, AMissileSpeedsUpHomesWithinItsTurnRateAndEndsAtItsRangeOnce) {
    const Template bare = Template::FromJson(Json::parse(
        R"({"name": "Missile", "RigidBody": {}, "SphereCollider": {"radius": 1, "trigger": true},
            "HelicopterMissile": {}})"));
    const Vector3 from = Stage + Vector3(0, 200, 0);
    // What a launch leaves behind once the missile is gone. The record is shared between the test
    // and the callback, so it stays valid whichever lets go first, and the end position is taken
    // in the callback because the node can't be asked afterwards.
    struct Flight {
        Ref<Node> node;
        int finished = 0;
        Vector3 end = VectorZero;
    };
    const auto launch = [&](Vector3 direction, Quaternion facing, Ref<Node> target = {}) {
        auto flight = std::make_shared<Flight>();
        flight->node = Instantiate(bare, from, facing);
        flight->node->Get<HelicopterMissile>()->Launch(
            direction,
            [flight](HelicopterMissile& missile) {
                ++flight->finished;
                flight->end = missile.GetNode().Position();
            },
            std::move(target));
        return flight;
    };

    // Straight: 18 m while it speeds up, then 70 m a second to its 200 m, about 3 s after the launch.
    const auto straight = launch(Axis::Forward, NoRotation);
    EXPECT_FLOAT_EQ(straight->node->Get<HelicopterMissile>()->MaxDistance(), 200);
    Game().Wait(0.4);
    EXPECT_NEAR(Distance(straight->node->Position(), from), 18, 1.5f);
    // The missile was launched 0.4 s earlier, before the first wait. The rest adds up as 18 m in
    // that time and 182 m at 70 a second, another 2.6 s, which makes the 3.0 s expected. The loop
    // gives up at 4 s, should the missile never end.
    const double launched = Time::Now() - 0.4;
    while (straight->node && Time::Now() - launched < 4)
        Game().Wait(0.02);
    EXPECT_NEAR(Time::Now() - launched, 3.0, 0.1);
    EXPECT_NEAR(Distance(straight->end, from), 200, 2);
    EXPECT_EQ(straight->finished, 1);

    // A direction of no length sets it off the way it faces.
    const auto facing = launch(VectorZero, LookRotation(Axis::Right));
    Game().Wait(0.5);
    EXPECT_GT(Dot(Normalized(facing->node->Position() - from), Axis::Right), 0.999f);
    // Removed from outside instead of ending by itself: the node must go and the callback stay
    // silent, so `finished` remains 0.
    facing->node->Get<HelicopterMissile>()->DespawnImmediate();
    Game().Wait(0.02);
    EXPECT_FALSE(facing->node);
    EXPECT_EQ(facing->finished, 0) << "a despawned missile tells no one";

    // Homing on a point to the side: no turn before 0.3 s, and never faster than 45 degrees a second.
    const Ref<Node> target = Node::Create("Target");
    target->SetPosition(from + Vector3(120, 0, 60));
    const auto homing = launch(Axis::Forward, NoRotation, target);
    Vector3 heading = Axis::Forward;
    float fastest = 0, firstTurn = -1;
    const double start = Time::Now();
    // `before` is set to the present time at the end of each pass, so the turn is divided by the
    // time that really went by, not by the nominal 0.05 s. The loop ends after 2.5 s or with the
    // missile.
    for (double before = start; homing->node && before - start < 2.5; before = Time::Now()) {
        Game().Wait(0.05);
        // The missile may have ended during the wait, and its heading can't be read then.
        if (!homing->node) break;
        const Vector3 now = homing->node->Forward();
        const float turn = Angle(heading, now) / static_cast<float>(Time::Now() - before);
        // Notes the beginning of the interval in which the first turn showed. A turn that sets in
        // at 0.3 s can fall in the interval that began at about 0.25 s, hence the lower limit
        // below.
        if (turn > 0.01f && firstTurn < 0) firstTurn = static_cast<float>(before - start);
        fastest = std::max(fastest, turn);
        heading = now;
    }
    EXPECT_GE(firstTurn, 0.25f);
    EXPECT_GT(fastest, 20) << "it turns";
    EXPECT_LE(fastest, 45 * 1.1f) << "within its turn rate, give or take a frame's interpolation";
    EXPECT_GT(Dot(heading, Axis::Right), 0.3f) << "toward the target";
    target->Destroy();
}

TEST_F(Hazards, LeavingTheCityWhileProjectilesFlyHitsNothingThere) {
    const Ref<Node> helicopter = Place("helicopter");
    // The helicopter stands 600 beyond the pig's start and so past the giant, which lets both of
    // them engage the pig on one flight.
    helicopter->SetPosition(BeforeGiant() + Vector3(0, 0, 600));
    const auto inFlight = [] {
        const Scene& scene = Scene::Current();
        return !scene.FindAll<HelicopterMissile>().empty() && !scene.FindAll<GiantProjectile>().empty();
    };
    TakeOff(BeforeGiant());
    Fly(Cruise, 1.9f);
    // After the straight stretch that draws a throw, the pig climbs and the scene is looked at
    // each quarter second, 16 times at the most. The flight stops as soon as a missile and a
    // giant's projectile are in the air together.
    for (int glance = 0; glance < 16 && !inFlight(); ++glance)
        Fly(Cruise + Vector3(0, 30, 0), 0.25f);
    ASSERT_TRUE(inFlight());

    // The flight is ended and the next city unlocked and loaded while both projectiles are still
    // on their way. The helicopter, a child of the old level, must be gone once the loading has
    // finished.
    Pig().OnProjectileHit(false, true);
    Get<LevelController>().GameData().GetLevelProgress(1).isUnlocked = true;
    Await(Get<LevelController>().LoadLevel(1, false, false));
    EXPECT_FALSE(helicopter);
    Game().WaitFor("ContinueArea");
    Game().Tap("\"TAP TO CONTINUE\"");
    Game().WaitFor("ClaimButton"); // the welcome to a new city
    Game().Tap("ClaimButton");
    PlaySteps("lobby");
    EXPECT_EQ(Get<LevelController>().LoadedLevelIndex(), 1);
    // A new flight in the new city, through empty air. Anything that had been carried over from
    // the old one would have three seconds to reach the pig.
    TakeOff(Stage);
    Fly(Cruise, 3);
    EXPECT_FALSE(Pig().WasBossHitThisFlight());
}

TEST_F(Hazards, ARubyPaysOnceAndStaysGoneAfterARestart) {
    const auto rubies = Level().GetAllInChildren<RubyLevelVisual>();
    const auto balance = [&] { return Get<CurrencyService>().GetBalance(Currency::Rubies); };
    const auto before = balance();
    for (int i = 0; i < static_cast<int>(rubies.size()); ++i)
        EXPECT_EQ(rubies[static_cast<size_t>(i)]->Id(), i) << "keyed by its place among the rubies";
    // The start is 12 short of the ruby and 0.2 s at Cruise covers exactly that. The steep climb
    // right after it takes the pig away from the line, so that a single ruby is paid for.
    TakeOff(rubies[3]->GetNode().Position() - Vector3(0, 0, 12));
    Fly(Cruise, 0.2f);
    Fly(Cruise + Vector3(0, 60, 0), 1);
    EXPECT_EQ(balance() - before, 1);

    // After a restart the level is built again from the saved state, and one ruby fewer shows that
    // the collected one was remembered.
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_EQ(Level().GetAllInChildren<RubyLevelVisual>().size(), rubies.size() - 1);
}

TEST_F(Hazards, AnItemMakesItsColliderATriggerAndFliesOnWhenItsBounceIsCutShort) {
    const Ref<Node> node = Instantiate(Template::FromJson(ParseJson(R"({"SphereCollider": {"radius": 5.5},
        "RubyLevelVisual": {"_visual": "Gem"}, "children": [{"name": "Gem"}]})")),
                                       Stage + Vector3(0, 0, 40), NoRotation, Level());
    bool collected = false;
    // The collider was authored solid; after Init it must be a trigger, or the pig would bump into
    // the item. The callback sets the flag that ends the flying loop below.
    node->Get<RubyLevelVisual>()->Init(Pig(), &Get<CurrencyService>(), false, [&] { collected = true; });
    EXPECT_TRUE(node->Get<Collider>()->IsTrigger());
    TakeOff(node->Position() - Vector3(0, 0, 12));
    // Flies in short slices until the item reports itself collected, so the test goes on close to
    // the start of the bounce and can still cut it short.
    while (!collected)
        Fly(Cruise, 0.02f);
    Tweens::Kill(*node); // the bounce is cut short
    Game().Wait(0.5);
    EXPECT_FALSE(node) << "flown and gone";

    // One that goes on its way, with its level or by its safety net, still reaches the pig.
    const std::string burp = Pig().SkinRefs() ? Pig().SkinRefs()->BurpSound() : "PigBurp";
    const auto burps = [&] { return std::ranges::count(Audio::History(), burp); };
    const Ref<Node> gone = Instantiate(Template::FromJson(ParseJson(R"({"SphereCollider": {"radius": 5.5},
        "RubyLevelVisual": {"_visual": "Gem", "_bouncePunch": 0}, "children": [{"name": "Gem"}]})")),
                                       Pig().GetNode().Position() + Vector3(0, 0, 30), NoRotation, Level());
    collected = false;
    gone->Get<RubyLevelVisual>()->Init(Pig(), &Get<CurrencyService>(), false, [&] { collected = true; });
    while (!collected)
        Fly(Cruise, 0.02f);
    // Counted right after the collection and before the node is destroyed, so the one burp added
    // belongs to the item's being taken away and not to the pick-up.
    const auto before = burps();
    gone->Destroy();
    Game().Wait(0.1);
    EXPECT_EQ(burps(), before + 1);
    Pig().OnProjectileHit(false, true);
    PlaySteps("collect");
}

TEST_F(Hazards, AnItemWithoutAModelSpinsAndBobsItself) {
    const Ref<Node> node = Instantiate(Template::FromJson(ParseJson(R"({"SphereCollider": {"radius": 5.5},
        "BurgerLevelVisual": {"_bobAmplitude": 0.5}})")),
                                       Stage + Vector3(0, 0, 40), NoRotation, Level());
    // No currency service and no callback are given, since nothing collects the item here. With no
    // visual named, the node itself has to turn and bob, and both are measured on it.
    node->Get<BurgerLevelVisual>()->Init(Pig(), nullptr, false, {});
    Game().Wait(0.5);
    EXPECT_NEAR(Angle(node->Rotation(), NoRotation), 45, 2) << "90 degrees a second about the world's up";
    EXPECT_LE(std::abs(node->Position().y - Stage.y), 0.5f + 1e-4f);
    node->Destroy();
}

TEST_F(Hazards, EachKindEndsAFlightOnce) {
    struct Case {
        std::string hazard;
        Vector3 start;
    };
    // Each start lies short of the hazard by its own distance, and the flight lasts long enough to
    // cover it at Cruise plus 0.3 s: 9.3 s for the helicopter, 6.3 s for the syringe and 1.3 s for
    // the rotor.
    for (const auto& [hazard, start] :
         {Case{"helicopter", {0, 44, -540}}, Case{"syringe", {0, 0, -360}}, Case{"rotor", {0, 32, -60}}}) {
        SCOPED_TRACE(hazard);
        const Ref<Node> node = Place(hazard);
        node->SetPosition(Stage + Vector3(0, 0, 150));
        TakeOff(node->Position() + start);
        Fly(Cruise, -start.z / Cruise.z + 0.3f);
        // Right after the flight the pig may still be falling. Either it has landed, or it has
        // failed to get past the hazard; the exact count is checked once the flight has been
        // collected.
        EXPECT_TRUE(endings > 0 || Pig().Body().Position().z < node->Position().z);
        PlaySteps("collect");
        EXPECT_EQ(endings, 1);
        node->Destroy();
    }
}

TEST_F(Hazards, EachPropThatHarmsEndsAFlightOnceAndLetsAPigBesideItPass) {
    struct Case {
        std::string hazard, part;
        Vector3 aim; ///< On the part, in its own space
    };
    // Each row names the moving part that does the harm and a point on it, as several of these
    // parts have their origin away from the bulk that the pig should meet.
    for (const auto& [hazard, part, aim] :
         {Case{"pendulum", "Bob", {0, -42, 0}}, Case{"crusher", "Block", {0, 0, 0}}, Case{"doors", "Left", {12, 8, 0}},
          Case{"mine", "Mine", {0, 0, 0}}, Case{"truck", "Truck", {0, 4, 0}}, Case{"ball", "Ball", {0, 0, 2}},
          Case{"saw", "Blades", {0, 0, 0}}, Case{"flame_jet", "Burn", {0, 24, 0}},
          Case{"geyser", "Burn", {0, 24, 0}}}) {
        SCOPED_TRACE(hazard);
        const Ref<Node> node = Place(hazard);
        const Ref<Node> harm = node->FindDescendant(part);
        // Flies at the harmful part, or past it by `aside`, and returns how far along z the pig
        // got in one second. An undisturbed pig covers 60, so less than 20 means that it was
        // stopped and more than 55 that it went by.
        const auto flyAt = [&](Vector3 aside) {
            TakeOff(Stage);
            // Some of these hazards harm just part of the time, such as the jet and the geyser.
            // The pig cruises on from the stage in slices of 0.1 s until the collider is switched
            // on.
            while (!harm->Get<Collider>()->IsEnabled())
                Fly(Cruise, 0.1f);
            // Worked out after the waiting, because the part may have moved meanwhile. The pig is
            // put 6 short of the point, a tenth of a second away, so that the part has little time
            // to move on.
            const Vector3 from = harm->TransformPoint(aim) + aside - Vector3(0, 0, 6);
            Pig().Body().SetPosition(from);
            Fly(Cruise, 1);
            return Pig().Body().Position().z - from.z;
        };
        EXPECT_LT(flyAt(VectorZero), 20);
        PlaySteps("collect");
        EXPECT_EQ(endings, 1);

        EXPECT_GT(flyAt({70, 0, 0}), 55);
        EXPECT_EQ(endings, 0);
        // The pig that went by is still in flight, and the collecting steps need a flight that has
        // ended.
        Pig().OnProjectileHit(false, true);
        PlaySteps("collect");
        node->Destroy();
    }
}

TEST_F(Hazards, ASwerveShakesOffMissilesAndSyringes) {
    for (const std::string name : {"helicopter", "syringe"}) {
        SCOPED_TRACE(name);
        const Ref<Node> node = Place(name);
        node->SetPosition(Stage + Vector3(0, 0, 150));
        const bool isHelicopter = name == "helicopter";
        TakeOff(node->Position() + (isHelicopter ? Vector3(0, 44, -540) : Vector3(0, 0, -360)));
        // Long enough on the straight to draw the attack, yet the whole flight stays short of the
        // hazard: 6.7 s make 402 of the helicopter's 540 units, and 4.7 s make 282 of the
        // syringe's 360.
        Fly(Cruise, isHelicopter ? 4.2f : 2.2f);
        Fly(Cruise + Vector3(0, 35, 0), 2.5f);
        // A pig that still flies forward at nearly full speed hasn't been hit, as a hit would have
        // slowed it and made Fly let go of it.
        EXPECT_GT(Pig().Body().Velocity().z, 50);
        Pig().OnProjectileHit(false, true);
        PlaySteps("collect");
        node->Destroy();
    }
}

TEST_F(Hazards, AHelicopterThatFliesInAtSpeedFacesAlongItsCurveAndHoldsItsLastAttitude) {
    const Ref<Node> route = Node::Create("Route", Level());
    // Two legs at a right angle. None of the points is marked as a stop, so the helicopter flies
    // in already moving.
    const std::array<Vector3, 3> at{{{0, 50, 0}, {0, 50, 20}, {20, 50, 20}}};
    std::vector<Ref<HelicopterWaypoint>> points;
    for (const Vector3& position : at) {
        const Ref<Node> point = Node::Create("Point", route);
        point->SetPosition(position);
        points.emplace_back(&point->Add<HelicopterWaypoint>());
    }
    HelicopterHandling handling;
    HelicopterFlight flight(handling, points);

    // The curve leaves the first point already bent by the last, not straight at the second.
    const Vector3 first = CentripetalCatmullRom(2.0f * at[0] - at[1], at[0], at[1], at[2],
                                                1.0f / float(handling._samplesPerSegment), 0.01f);
    const float heading = std::atan2(first.x - at[0].x, first.z - at[0].z) * RadToDeg;
    // A straight line to the second point would have heading 0. More than half a degree makes sure
    // that the comparison after it can tell the curve from the straight line.
    EXPECT_GT(std::abs(heading), 0.5f);
    EXPECT_LT(Angle(flight.Rotation(), Euler(0, heading, 0)), 0.01f);

    // Up to 600 steps of 1/60 s, ten seconds of flight; the assertion after the loop tells a
    // finished flight from one that ran out of steps.
    for (int step = 0; step < 600 && flight.GetPhase() != HelicopterFlight::Phase::Done; ++step)
        flight.Step(1.0f / 60, {});
    ASSERT_EQ(flight.GetPhase(), HelicopterFlight::Phase::Done);
    const float seconds = flight.HoverTime();
    const Quaternion finished = flight.Rotation();
    // One more step after the end. Neither the time nor the attitude may change, so a caller can
    // go on stepping a finished flight.
    flight.Step(1.0f / 60, {});
    EXPECT_EQ(flight.HoverTime(), seconds);
    EXPECT_LT(Angle(flight.Rotation(), finished), 1e-4f);
    route->DestroyImmediate();
}

TEST_F(Hazards, AHelicopterOnALegOfNoLengthTurnsAtOnceToTheNextStop) {
    const Ref<Node> route = Node::Create("Route", Level());
    // The second and third stops share a place; only their headings differ.
    const std::array<std::pair<Vector3, float>, 3> at{{{{0, 50, 0}, 0}, {{0, 50, 20}, 0}, {{0, 50, 20}, 90}}};
    std::vector<Ref<HelicopterWaypoint>> points;
    for (const auto& [position, yaw] : at) {
        const Ref<Node> point = Node::Create("Point", route);
        point->SetPositionAndRotation(position, Euler(0, yaw, 0));
        auto& waypoint = point->Add<HelicopterWaypoint>();
        waypoint.Stop = true;
        waypoint.HoverTime = 2;
        points.emplace_back(&waypoint);
    }
    const HelicopterHandling handling;
    HelicopterFlight flight(handling, points);
    // The yaw in degrees, taken from the forward direction, so a pitch or roll of the hull doesn't
    // enter into it.
    const auto heading = [&] {
        const Vector3 forward = flight.Rotation() * Axis::Forward;
        return std::atan2(forward.x, forward.z) * RadToDeg;
    };
    int stops = 0;
    for (int step = 0; step < 1200 && flight.GetPhase() != HelicopterFlight::Phase::Done; ++step) {
        const auto before = flight.GetPhase();
        const float headingBefore = heading();
        flight.Step(1.0f / 60, {});
        // Catches the very step in which a stop is left. The counter is raised in the last
        // condition, so it moves for a departure and nothing else, and the second departure is the
        // one onto the leg without length.
        if (before == HelicopterFlight::Phase::AtStop && flight.GetPhase() == HelicopterFlight::Phase::Moving &&
            ++stops == 2) {
            // At the second stop the heading is still about 0, that of the stop itself. Within the
            // single step that leaves it the helicopter must already have begun to turn toward the
            // 90 degrees of the third.
            EXPECT_LT(std::abs(headingBefore), 0.5f);
            EXPECT_GT(heading(), headingBefore + 0.1f);
        }
    }
    EXPECT_EQ(stops, 2);
    route->DestroyImmediate();
}

TEST_F(Hazards, AHelicoptersHullBobsAboutItsOwnRestingPose) {
    const Ref<Node> node = Place("helicopter");
    Node& hull = *node->FindDescendant("Hull");
    // The hull is moved up by 2 and tilted by 5 degrees before the route has run a frame. A bob
    // about the authored pose would be centred 2 units and 5 degrees away from the one measured
    // against here, too far for the limits below.
    const Vector3 rest = hull.LocalPosition() + Vector3(0, 2, 0);
    const Quaternion tilt = hull.LocalRotation() * Euler(5, 0, 0);
    hull.SetLocalPosition(rest);
    hull.SetLocalRotation(tilt);
    HelicopterRoute& route = node->Require<HelicopterRoute>();
    Game().Wait(0.05);
    route.Activate(Pig());
    Game().WaitUntil([&] { return route.State() == "hover at B"; }, "the hover", 20);
    Game().Wait(0.5);
    const float bob = Distance(hull.LocalPosition(), rest);
    EXPECT_GT(bob, 0.0f);
    EXPECT_LT(bob, 1.01f) << "the amplitude this route sets";
    EXPECT_LT(Angle(hull.LocalRotation(), tilt), 1.6f) << "and its wobble";
    node->Destroy();
}

TEST_F(Hazards, ARaceBotArmsAHelicopterAndLeavesItToThePlayersAttempts) {
    const Ref<Node> node = Place("helicopter");
    node->SetPosition(Stage + Vector3(0, 0, 150));
    RaceBots& bots = Get<RaceBots>();
    ASSERT_TRUE(bots.Spawn("bot0", 0, 1, 0));
    // Inactive pigs are searched as well, so the bot is found whether or not its pig is active
    // yet. It is told from the player's by IsRaceBot.
    const std::vector<PigController*> pigs = Scene::Current().FindAll<PigController>(Search::IncludeInactive);
    const auto seated = std::ranges::find_if(pigs, &PigController::IsRaceBot);
    ASSERT_NE(seated, pigs.end());
    PigController& bot = **seated;
    HelicopterRoute& route = node->Require<HelicopterRoute>();
    TakeOff(Stage);
    // The route is armed with the bot as its pig while the player is in flight. It must react to
    // the bot, yet its reset hangs on the player's next start, which the second TakeOff brings
    // about.
    route.Activate(bot);
    EXPECT_TRUE(route.IsActive());
    Pig().OnProjectileHit(false, true);
    PlaySteps("collect");
    TakeOff(Stage);
    EXPECT_FALSE(route.IsActive()) << "the player's next attempt puts the helicopter back";
    bots.DespawnAll();
    node->Destroy();
}

TEST_F(Hazards, ASyringeHuntsThePlayersPigThroughARaceBotInItsWay) {
    const Ref<Node> node = Place("syringe");
    node->SetPosition(Stage + Vector3(0, 0, 150));
    RaceBots& bots = Get<RaceBots>();
    ASSERT_TRUE(bots.Spawn("bot0", 0, 1, 0));
    bots.Launch("bot0", 1);
    // The bot must be in flight before its body is used as an escort, because Fly moves that body
    // from its first step on.
    Game().WaitUntil([&] { return bots.IsFlying("bot0"); }, "the bot's shot", 5);
    const std::vector<PigController*> pigs = Scene::Current().FindAll<PigController>(Search::IncludeInactive);
    PigController& bot = **std::ranges::find_if(pigs, &PigController::IsRaceBot);
    TakeOff(node->Position() + Vector3(0, 0, -360));
    // The bot flies just ahead of the player, straight at the syringe, which comes for the player through it.
    Fly(Cruise, 4, &bot.Body());
    EXPECT_EQ(endings, 1) << "the syringe passed through the bot, and its pieces, into the player's pig";
    PlaySteps("collect");
    bots.DespawnAll();
    node->Destroy();
}

TEST_F(Hazards, ASyringeAttacksAPigInSightAndIsPutBackUnderItsPostForTheNextAttempt) {
    const Ref<Node> post = Place("syringe");
    post->SetPosition(Stage + Vector3(0, 0, 150));
    auto& syringe = *post->GetInChildren<HomingSyringe>();
    Node& body = syringe.GetNode();
    const Vector3 start = body.LocalPosition();
    EXPECT_FALSE(syringe.IsAttacking());
    TakeOff(post->Position() + Vector3(0, 0, -360));
    Game().WaitUntil([&] { return syringe.IsAttacking(); }, "the syringe's aim", 3);
    // Taken from its post in the middle of the attack, the syringe has to be put back under it by
    // the reset, not just moved back.
    body.SetParent(Level());
    Pig().OnProjectileHit(false, true);
    PlaySteps("collect");
    EXPECT_FALSE(syringe.IsAttacking());
    EXPECT_EQ(body.Parent(), post);
    // It sets off again at once after being put back, so its exact start can't be expected; 18
    // units are one second of its wandering.
    EXPECT_LT(Distance(body.LocalPosition(), start), 18) << "wandering again from its start, at 18 a second";
    post->Destroy();
}

TEST_F(Hazards, ASyringeOnAnOpenPathRunsBackAndForthAndOnAClosedOneLaps) {
    // 60 a second on a path of 120: out in 2 s. Without a pig in flight it only patrols; it needs no flash effect.
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const Ref<Node> post =
            Instantiate(Template::FromJson(ParseJson(fmt::format(
                            R"({{"SplinePath": {{"points": [[0, 0, 0], [120, 0, 0]{}], "closed": {}}},
                    "children": [{{"name": "Syringe", "RigidBody": {{}}, "model": ["box 0,0,0 2,2,10 #ffffff"],
                                   "HomingSyringe": {{"_spline": "..", "_detectionRadius": 0}}}}]}})",
                            closed ? ", [60, 0, 60]" : "", closed))),
                        Stage, NoRotation, Level());
        const Node& syringe = *post->Find("Syringe");
        const SplinePath& path = *post->Get<SplinePath>();
        Game().Wait(1);
        EXPECT_GT(Dot(syringe.Forward(), Axis::Right), 0.9f) << "facing its way out";
        // Together with the first second this makes the path's length at 60 a second plus half a
        // second. On the open path that is 150 units, 30 back from the end at 120, so x is 90. On
        // the closed one it is a full lap and 30 units more.
        Game().Wait(path.Length() / 60 - 0.5f);
        if (closed) {
            EXPECT_LT(Distance(syringe.Position(), path.Position(path.Travel(0, 30).fraction)), 3) << "lapped";
        } else {
            EXPECT_LT(Distance(syringe.Position(), Stage + Vector3(90, 0, 0)), 3) << "on its way back";
            EXPECT_LT(Dot(syringe.Forward(), Axis::Right), -0.9f) << "facing its way back";
        }
        post->Destroy();
    }
}

TEST_F(Hazards, ABubbleStopsThePigAndPops) {
    const Ref<Node> vat = Place("bubbles");
    TakeOff(Stage + Vector3(60, 40, -300));
    Fly(Cruise, 0.5f);
    const Ref<Node> bubble = vat->Find("Bubbles/Bubble");
    Game().WaitUntil([&] { return bubble->IsActive(); }, "a bubble");
    // Puts the pig 9 before the bubble. Unhindered it would cover 24 units in 0.4 s and be 15
    // beyond, so staying within 5 of the bubble's centre shows that it was stopped.
    Pig().Body().SetPosition(bubble->Position() + Vector3(0, 1, -9));
    Fly(Cruise, 0.4f);
    EXPECT_FALSE(bubble->IsActive());
    EXPECT_LT(Pig().Body().Position().z, bubble->Position().z + 5);
}

TEST_F(Hazards, APartOfThePigPopsABubbleAttachedOrLoose) {
    const Ref<Node> vat = Place("bubbles");
    TakeOff(Stage + Vector3(60, 40, -300));
    const Ref<Node> bubble = vat->Find("Bubbles/Bubble");
    std::vector<Vector3> pops;
    bubble->Get<PropBubble>()->Popped.Subscribe(this, [&](Vector3 where, float) { pops.push_back(where); });
    Game().WaitUntil([&] { return bubble->IsActive(); }, "a bubble");

    // A wing while it is attached is a trigger. Only its tip reaches into the bubble, and the body stays clear.
    const float radius = bubble->Get<Collider>()->WorldBounds().extents.x;
    // The body is set beside the bubble, 1.6 beyond its radius, so that the wing alone reaches in.
    // Two physics steps are enough for the overlap to be reported.
    Pig().Body().SetPosition(bubble->Position() + Vector3(radius + 1.6f, 0, -1));
    Game().Wait(Time::FixedDeltaTime() * 2);
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_LT(Distance(pops[0], bubble->Position()), 4);
    Game().WaitUntil([&] { return !bubble->IsActive(); }, "the pop");

    // A wing flying loose, as the crash has left it, aimed a little above the bubble, where it has risen to by the
    // time the wing comes.
    Game().WaitUntil([&] { return bubble->IsActive(); }, "the next bubble");
    // Hit sends the wing loose, and it is then placed 6 before the bubble. At 40 a second it
    // covers 12 units in the 0.3 s waited, from 6 before to 6 behind.
    auto& loose = *Scene::Current().FindAll<SimpleRigidbodyPigHitPart>().back();
    loose.Hit(VectorZero);
    loose.Rigidbody().SetPosition(bubble->Position() + Vector3(0, 2, -6));
    loose.Rigidbody().SetVelocity({0, 0, 40});
    Game().Wait(0.3);
    ASSERT_EQ(pops.size(), 2u);
}

// The emitter builds its bubbles as solid obstacles, and one that grows old pops by itself into a splash.
TEST_F(Hazards, ABubbleGrownOldPopsBySelfIntoASplash) {
    // One bubble at a time, with a life of exactly 0.3 s, so the bubble found is the one whose end
    // is timed.
    const Ref<Node> emitter = Instantiate(Template::FromJson(ParseJson(R"({"PropBubbleEmitter": {
        "_mesh": "hazards/bubble", "_interval": [0.2, 0.2], "_life": [0.3, 0.3], "_maxAlive": 1}})")),
                                          Stage, NoRotation, Level());
    const ParticleSystem& splash = emitter->Find("BubbleSplash")->Require<ParticleSystem>();
    EXPECT_FALSE(splash.IsPlaying());
    Game().WaitUntil([&] { return static_cast<bool>(emitter->Find("Bubble")); }, "a bubble", 2);
    const Ref<Node> bubble = emitter->Find("Bubble");
    EXPECT_TRUE(bubble->HasTag("Obstacle"));
    EXPECT_EQ(bubble->Layer(), Layers::Index("Obstacle"));
    EXPECT_TRUE(bubble->Require<RigidBody>().IsKinematic());
    EXPECT_FALSE(bubble->Require<Renderer>().castShadows);
    // Launched on the disc at the emitter's height.
    EXPECT_LT(std::abs(bubble->Position().y - Stage.y), 1.5f);
    bool popped = false;
    bubble->Require<PropBubble>().Popped.Subscribe(this, [&](Vector3, float) { popped = true; });
    // The pop and its ten particles come when the life runs out, while the node is switched off
    // somewhat later. That is why its inactivity is waited for separately.
    Game().Wait(0.3 + 0.05);
    EXPECT_TRUE(popped);
    EXPECT_EQ(splash.ParticleCount(), 10);
    Game().WaitUntil([&] { return !bubble->IsActive(); }, "the pop", 1);
    emitter->DestroyImmediate();
}

TEST_F(Hazards, SetPiecesPlayAsThePigNearsAndAreWholeForTheNextAttempt) {
    const Ref<Node> train = Place("train_wreck"), ufo = Place("ufo");
    TakeOff(Stage + Vector3(0, 120, -420));
    const float railHeight = train->Find("Engine")->Position().y;
    // The start is 420 before the set pieces and 120 above them. In 6.5 s the pig covers 390
    // units, time enough for the bridge to go, the engine to drop more than 15 and the cow to be
    // taken.
    Fly(Cruise, 6.5f);
    EXPECT_FALSE(train->Find("Span")->IsActive());
    EXPECT_LT(train->Find("Engine")->Position().y, railHeight - 15);
    EXPECT_FALSE(ufo->Find("Cow_LiftPivot/Cow")->IsActive());
    // Exactly one line: the sequence starts once per approach, even though the pig goes on flying
    // near it.
    EXPECT_EQ(
        GameLog().LinesWith("[UfoAbduction] " + ufo->Name() + ": свиня в тригері → старт (Abduct), об'єкт: Cow").size(),
        1u);

    Pig().OnProjectileHit(false, true);
    PlaySteps("collect");
    // The next TakeOff is what resets the set pieces. The engine's height is compared for exact
    // equality, since a reset should put back the stored pose and not play the fall in reverse.
    TakeOff(Stage);
    EXPECT_TRUE(train->Find("Span")->IsActive());
    EXPECT_EQ(train->Find("Engine")->Position().y, railHeight);
    EXPECT_TRUE(ufo->Find("Cow_LiftPivot/Cow")->IsActive());
}

TEST_F(Hazards, TheSaucerFliesInOpensItsBeamMovesTheCowAndFliesOff) {
    // The loop starts by itself; with the settings' own timings a run takes 3 s in, 0.3 s before the beam, 0.35 s
    // to open it, 2 s for the cow, 0.35 s to close it and 3 s out.
    for (const std::string mode : {"Abduct", "Drop"}) {
        SCOPED_TRACE(mode);
        // The long loop delay keeps a second run out of the time watched, and the hover point of 9
        // lies beyond the points that the path has.
        const Ref<Node> ufo = Instantiate(Template::FromJson({{"use", "hazards/ufo"},
                                                              {"UfoAbductionSequence",
                                                               {{"_mode", mode},
                                                                {"_startMode", "AutoLoop"},
                                                                {"_flyInDuration", 3},
                                                                {"_suckDuration", 2},
                                                                {"_loopDelay", 30},
                                                                {"_hoverPoint", 9}}}}),
                                          Stage, NoRotation, Level());
        const Ref<Node> saucer = ufo->Find("Saucer"), pivot = ufo->Find("Cow_LiftPivot"),
                        cow = ufo->Find("Cow_LiftPivot/Cow"), beam = ufo->Find("UfoBeam_" + ufo->Name());
        const bool abduct = mode == "Abduct";
        EXPECT_TRUE(saucer->Get<ExcludeFromAutoInstancing>() && cow->Get<ExcludeFromAutoInstancing>());
        Game().Wait(0.05);
        const Vector3 rest = pivot->Position();
        EXPECT_EQ(cow->IsActive(), abduct);
        EXPECT_FALSE(beam->IsActive());

        // A hover point beyond the path's last hovers at the last.
        const Vector3 last = ufo->Get<SplinePath>()->Position(1);
        // Brings the time to 3.15 s: the saucer arrived at 3 s and the beam is due at 3.3 s, so it
        // must be hovering and still dark.
        Game().Wait(3.0 - 0.05 + 0.15);
        EXPECT_LT(Distance(WithY(saucer->Position(), 0), WithY(last, 0)), 0.5f);
        EXPECT_FALSE(beam->IsActive());

        // Half way through the cow's move: the beam reaches the ground under the saucer, pulsing.
        Game().Wait(0.15 + 0.35 + 1);
        ASSERT_TRUE(beam->IsActive());
        EXPECT_TRUE(cow->IsActive());
        const float scale = pivot->LocalScale().x;
        EXPECT_GT(scale, 0.15f);
        EXPECT_LT(scale, 1);
        EXPECT_GT(pivot->Position().y, rest.y + 1);
        // The beam hangs 2 below the saucer's centre, and its y scale is its length, so position
        // less scale gives the height at which it ends.
        const float origin = saucer->Position().y - 2;
        EXPECT_NEAR(beam->Position().y, origin, 0.01f);
        EXPECT_LT(beam->Position().y - beam->LocalScale().y, rest.y + 5) << "the beam ends at the ground";
        const float alpha = beam->Get<MeshRenderer>()->material.color.a;
        // The pulse runs between 0.6 of the full opacity and the whole of it: 0.21 to 0.35.
        EXPECT_GE(alpha, 0.35f * 0.6f - 0.001f);
        EXPECT_LE(alpha, 0.35f + 0.001f);

        // The cow is in the saucer, or back on its spot at full size.
        Game().Wait(1 + 0.1);
        EXPECT_EQ(cow->IsActive(), !abduct);
        if (!abduct) {
            EXPECT_LT(Distance(pivot->Position(), rest), 0.01f);
            EXPECT_FLOAT_EQ(pivot->LocalScale().x, 1);
        }
        // Closing the beam ends at 6 s and flying out at 9 s; this wait ends at 9.2 s, long before
        // the next loop.
        Game().Wait(0.35 + 3 + 0.1);
        EXPECT_FALSE(beam->IsActive());
        EXPECT_FALSE(saucer->IsActive()) << "hidden at the end";
        EXPECT_EQ(cow->IsActive(), !abduct);
        ufo->Destroy();
    }
}

// A reset in the middle of the wreck stops it where it is: the blast goes with it, and nothing moves the train on.
TEST_F(Hazards, TheTrainWreckResetMidwayLeavesNoBlastAndTheTrainStill) {
    const Ref<Node> train = Place("train_wreck");
    for (const char* car : {"Engine", "Car1", "Car2"})
        EXPECT_TRUE(train->Find(car)->Get<ExcludeFromAutoInstancing>()) << car << " moves: no instancing";
    TakeOff(Stage + Vector3(0, 120, -420));
    const Vector3 rest = train->Find("Engine")->Position();
    // Inactive systems are counted too, so a blast that was merely switched off, and not removed,
    // would still show up after the reset.
    const auto blasts = [&] { return train->GetAllInChildren<ParticleSystem>(Search::IncludeInactive).size(); };
    const size_t before = blasts();
    Game().WaitUntil([&] { return !train->Find("Span")->IsActive(); }, "the blast", 10);
    ASSERT_GT(blasts(), before);
    const Ref<Node> debris = train->Find("Charge/Debris"), girder = debris->Child(0);
    EXPECT_TRUE(debris->Get<ExcludeFromAutoInstancing>());
    EXPECT_TRUE(debris->IsActive());
    const Vector3 girderRest = girder->LocalPosition();
    Game().Wait(0.5);
    EXPECT_GT(Distance(girder->LocalPosition(), girderRest), 1) << "blown apart";
    // Half a second after the blast and so in the middle of the fall. The debris must be back at
    // its stored place with kinematic bodies, or physics would go on moving it.
    train->Require<PigAwareProp>().ResetState();
    Game().Wait(0.1);
    EXPECT_EQ(blasts(), before);
    EXPECT_TRUE(train->Find("Span")->IsActive());
    EXPECT_FALSE(debris->IsActive());
    EXPECT_EQ(girder->LocalPosition(), girderRest);
    EXPECT_TRUE(girder->Require<RigidBody>().IsKinematic());
    // Longer than the whole fall takes. A movement that had survived the reset would have carried
    // the engine away from its rest by now.
    Game().Wait(3);
    EXPECT_EQ(train->Find("Engine")->Position(), rest);
}

// Untouched by a reset, the wreck runs its whole course: the fall, the settling and the debris put away.
TEST_F(Hazards, TheTrainFallsSettlesAndItsDebrisGoesAtTheirTimes) {
    const Ref<Node> train = Instantiate(Template::FromJson(ParseJson(R"({"use": "hazards/train_wreck",
        "SplinePath": {"points": [[0, 50, 0], [200, 50, 0]]},
        "TrainWreckSequence": {"_slowDownAtPoint": 0, "_headStartDistance": 60, "_carSpacing": 12}})")),
                                        Stage, NoRotation, Level());
    Game().Wait(0.05);
    const Ref<Node> engine = train->Find("Engine"), car = train->Find("Car2"), debris = train->Find("Charge/Debris");
    const float start = engine->Position().x;
    EXPECT_NEAR(start, Stage.x + 60, 0.01f);
    // The second car behind the engine stands two spacings of 12 back, 24 in all, and it must keep
    // that distance through the fall.
    EXPECT_NEAR(car->Position().x, Stage.x + 60 - 24, 0.01f);
    EXPECT_FALSE(debris->IsActive());
    // Into the volume, where the pig stays.
    TakeOff(Stage + Vector3(0, 200, -300));
    Game().WaitUntil([&] { return debris->IsActive(); }, "the blast", 1);
    // Frozen inside the volume, so that the flight neither goes on nor ends while the wreck runs
    // for more than eight seconds.
    Pig().Body().SetKinematic(true);
    // The fall starts after its delay and covers its 52 m in 2.2 s; then 1.2 m back, 0.48 m on, and to rest.
    const auto travel = [&] { return engine->Position().x - start; };
    Game().Wait(0.3);
    EXPECT_EQ(travel(), 0);
    // With the delay of 0.35 s this is 3.0 s after the blast: 2.2 s of falling and 0.45 s into the
    // settling, at its furthest back. The two waits after it reach 3.4 s, the swing forward, and
    // 3.95 s, the rest.
    Game().Wait(0.05 + 2.2 + 0.45);
    EXPECT_NEAR(travel(), 52 - 1.2f, 0.05f);
    Game().Wait(0.4);
    EXPECT_NEAR(travel(), 52 + 0.48f, 0.05f);
    Game().Wait(0.55);
    EXPECT_NEAR(travel(), 52, 0.001f);
    EXPECT_NEAR(car->Position().x - engine->Position().x, -24, 0.01f);
    EXPECT_TRUE(debris->IsActive());
    // The terms are what has gone by since the blast, so this brings the time to 7.9 s with the
    // debris still there. The last wait reaches 8.1 s, just past its end at 8 s.
    Game().Wait(8 - 0.35 - 2.2 - 1.4 - 0.1);
    EXPECT_TRUE(debris->IsActive());
    Game().Wait(0.2);
    EXPECT_FALSE(debris->IsActive());
    train->DestroyImmediate();
}

// A slow-down point behind the lead car slows the whole fall: longer by the cube root of the stretch, to the same end.
TEST_F(Hazards, ATrainSlowedFromBehindItsLeadFallsLongerToTheSameEnd) {
    const Ref<Node> train = Instantiate(Template::FromJson(ParseJson(R"({"use": "hazards/train_wreck",
        "SplinePath": {"points": [[0, 50, 0], [200, 50, 0]]},
        "TrainWreckSequence": {"_slowDownAtPoint": 1, "_headStartDistance": 60, "_settleAmplitude": 0}})")),
                                        Stage, NoRotation, Level());
    Game().Wait(0.05);
    const Ref<Node> engine = train->Find("Engine");
    const float start = engine->Position().x;
    TakeOff(Stage + Vector3(0, 200, -300));
    Game().WaitUntil([&] { return train->Find("Charge/Debris")->IsActive(); }, "the blast", 1);
    Pig().Body().SetKinematic(true);
    // The stretch is 1 / 0.7, and its cube root is about 1.126, so the fall takes some 2.48 s
    // instead of 2.2 s.
    const float seconds = 2.2f * std::cbrt(1 / 0.7f);
    Game().Wait(0.35 + 2.2);
    // At this moment a train that isn't slowed would already have covered its 52 units. With the
    // settling amplitude at 0 no swing follows, and the final place can be checked right after the
    // fall.
    EXPECT_LT(engine->Position().x - start, 52 - 5);
    Game().Wait(seconds - 2.2 + 0.05);
    EXPECT_NEAR(engine->Position().x - start, 52, 0.001f);
    train->DestroyImmediate();
}

TEST_F(Hazards, ATrainOnAReversedPathStandsFromTheSplinesEndAndTurnsAsItsFlipAndOffsetSay) {
    const auto place = [&](const char* settings) {
        return Instantiate(Template::FromJson(ParseJson(std::string(R"({"use": "hazards/train_wreck",
            "TrainWreckSequence": )") + settings + "}")),
                           Stage, NoRotation, Level());
    };
    const Ref<Node> plain = place(R"({"_reverseSpline": true})");
    const Ref<Node> flipped = place(R"({"_reverseSpline": true, "_flipForward": true, "_rotationOffset": [0, 90, 0]})");
    Game().Wait(0.05);
    const SplinePath& path = plain->Require<SplinePath>();
    const float lead = 82; // the template's head start
    // From the far end of the spline, fraction 1, going back by the head start. Both trains must
    // stand there, since flip and offset change the way they face and not their place.
    const SplinePath::Sample sample = path.Evaluate(path.Travel(1, -lead).fraction);
    for (const Ref<Node>& train : {plain, flipped})
        EXPECT_LT(Distance(train->Find("Engine")->Position(), sample.position), 0.01f);
    // Reversed, the path's forward is the spline's backward.
    EXPECT_LT(Angle(plain->Find("Engine")->Rotation(), sample.rotation * AngleAxis(180, Axis::Up)), 0.1f);
    // The reversal and the flip are half a turn each and cancel out, which leaves the offset of 90
    // degrees on the spline's own rotation.
    EXPECT_LT(Angle(flipped->Find("Engine")->Rotation(), sample.rotation * Euler(0, 90, 0)), 0.1f);
    plain->DestroyImmediate();
    flipped->DestroyImmediate();
}

// A beacon lights the first lamp under it, and stays dark through its delay at every enabling.
TEST_F(Hazards, ABeaconLightsTheLampBelowItAfterItsDelay) {
    const Ref<Node> beacon = Instantiate(Template::FromJson(ParseJson(R"({"BeaconGlowEffect": {"_startDelay": 2},
        "children": [{"name": "Lamp", "model": ["ball 0,0,0 2 #a01828"]}]})")),
                                         Stage, NoRotation, Level());
    const Renderer& lamp = beacon->Find("Lamp")->Require<Renderer>();
    for (int enabling = 0; enabling < 2; ++enabling) {
        SCOPED_TRACE(enabling);
        Game().Wait(1.5);
        EXPECT_EQ(lamp.material.emission, Color::Black) << "dark through the delay";
        // Reaches 2.2 s after the enabling: 2 s of delay, 0.15 s of fade and a little to spare.
        // The second pass is timed from the SetActive at the end of the first, so it also shows
        // that the delay starts over.
        Game().Wait(0.5 + 0.15 + 0.05);
        EXPECT_NEAR(lamp.material.emission.r, 4, 0.01f) << "lit after the delay and the fade";
        beacon->SetActive(false);
        EXPECT_EQ(lamp.material.emission, Color::Black);
        beacon->SetActive(true);
    }
    beacon->DestroyImmediate();
}

TEST_F(Hazards, TheFarmsFlocksAndCrowdMove) {
    std::vector<Ref<Node>> places;
    for (const std::string name : {"Birds", "Perch", "Crowd"})
        places.push_back(Level().FindDescendant(name));
    // Just the children with an Animator are living creatures here; posts and markers under the
    // same nodes are left out. Both calls walk the lists in the same order, so entries can be
    // compared by index.
    const auto where = [&] {
        std::vector<Vector3> spots;
        for (const Ref<Node>& place : places)
            for (const auto& child : place->ChildList())
                if (child->Get<Animator>()) spots.push_back(child->Position());
        return spots;
    };
    const std::vector<Vector3> before = where();
    Game().Wait(3);
    const std::vector<Vector3> after = where();
    ASSERT_EQ(after.size(), before.size());
    ASSERT_GE(before.size(), 4 + 2 + 2 + 14u); // the flocks, the perch's pair and the crowd
    int still = 0;
    for (size_t i = 0; i < before.size(); ++i)
        still += Distance(before[i], after[i]) < 1;
    // Some may be pausing or perched at either moment, so up to a quarter may have moved less than
    // 1 unit in the three seconds: five of 22.
    EXPECT_LE(still, static_cast<int>(before.size()) / 4);
}

TEST_F(Hazards, TheCrowdLeavesAndComesBackAsTheSamePeopleScatteredAnew) {
    const Ref<Node> crowd = Level().FindDescendant("Crowd");
    auto& manager = crowd->Require<CrowdManager>();
    std::vector<Ref<Node>> people;
    for (const auto& child : crowd->ChildList())
        people.emplace_back(*child);
    ASSERT_EQ(people.size(), 14u);
    Game().Wait(0.2);
    // A third of a walk's time, on average, goes in pauses.
    int walking = 0;
    for (const Ref<Node>& person : people) {
        const Animator& anim = person->Require<Animator>();
        // An exact comparison works because the parameter holds either the set walking speed or 0.
        // The check after it demands that just one of walking and idling is true for each person.
        const bool walks = anim.GetFloat("Speed") == 4;
        walking += walks;
        EXPECT_NE(walks, anim.GetBool("IsIdle")) << "either walking or pausing";
    }
    // Integer division makes this 4, well below the two thirds expected on average, so that an
    // unlucky scatter doesn't fail the test.
    EXPECT_GE(walking, 14 / 3);

    manager.DespawnNPCs();
    for (const Ref<Node>& person : people)
        EXPECT_FALSE(person->IsActive());
    const Vector3 before = people[0]->Position();
    // The crowd draws from a stream of its own: the flights' and the names' draws stay where they were.
    RandomGenerator shared = Random::Shared();
    manager.SpawnNPCs();
    // `shared` is a copy taken before the spawning. If the crowd had drawn from the shared
    // generator, the two would no longer give the same next bits.
    EXPECT_EQ(Random::Shared().NextBits(), shared.NextBits());
    EXPECT_EQ(crowd->ChildCount(), 14);
    // The references were taken before the crowd was sent away. Their being active again, with the
    // child count still 14, shows that the same nodes are used and no new ones made.
    for (const Ref<Node>& person : people) {
        EXPECT_TRUE(person->IsActive());
        const Vector3 offset = person->Position() - crowd->Position();
        EXPECT_LE(std::abs(offset.x), 18);
        EXPECT_LE(std::abs(offset.z), 50);
        EXPECT_FALSE(person->Require<Animator>().GetBool("IsDancing"));
        EXPECT_FALSE(person->Require<Animator>().GetBool("IsIdle"));
    }
    EXPECT_GT(Distance(people[0]->Position(), before), 0.01f);
}

TEST_F(Hazards, AWalkerPausesAtEverySpotAndStandsStillOnTheFrameItsPauseEnds) {
    const Ref<Node> crowd = Instantiate(Template::FromJson(ParseJson(R"({"CrowdManager": {"npcCount": 1,
        "npcIdleChance": 1, "npcIdleDuration": [0.1, 0.1], "npcWanderRadius": 2, "npcWalkSpeed": 6,
        "crowdTemplates": ["hazards/parts/walker"]}})")),
                                        Pig().GetNode().Position(), NoRotation, Level());
    Game().Wait(0.05);
    ASSERT_EQ(crowd->ChildCount(), 1);
    Node& walker = *crowd->Child(0);
    const Animator& anim = walker.Require<Animator>();
    // Its first spot may be so near that it already stands there, pausing, once it is made.
    int pauses = anim.GetBool("IsIdle") ? 1 : 0, resumed = 0, walking = 0;
    // Runs frame by frame until the walker has set off three times, with 600 frames as the limit
    // should it get stuck. Both states are read on either side of the frame, so a change can be
    // tied to that very frame.
    for (int frame = 0; frame < 600 && resumed < 3; ++frame) {
        const bool wasIdle = anim.GetBool("IsIdle");
        const Vector3 before = walker.Position();
        Game().GetRuntime().RunFrame();
        const bool idle = anim.GetBool("IsIdle");
        pauses += idle && !wasIdle;
        walking += anim.GetFloat("Speed") == 6;
        if (wasIdle && !idle) {
            ++resumed;
            EXPECT_EQ(anim.GetFloat("Speed"), 0) << "it walks again from the next frame";
            // The height is left out, as the walker may still be easing onto the ground while it
            // stands.
            EXPECT_LT(Distance(WithY(walker.Position(), 0), WithY(before, 0)), 1e-5f);
        }
        if (idle) EXPECT_EQ(anim.GetFloat("Speed"), 0);
    }
    EXPECT_EQ(resumed, 3);
    EXPECT_GE(pauses, 3);
    EXPECT_GT(walking, 0);
    crowd->DestroyImmediate();
}

// The scatter is centred on the node it is given, or on the world's origin, wherever the crowd itself stands; with
// no ground round the fallback height, the pedestrians stand at it.
TEST_F(Hazards, ACrowdScattersRoundItsCentreAndStandsAtTheFallbackHeightWithoutGround) {
    // Far from the world's origin on purpose: a crowd scattered round the wrong centre would be
    // some 500 units out in both x and z.
    const Vector3 post{500, 0, -500};
    for (const std::string_view center : {R"("scatterCenter": ".",)", ""}) {
        const Ref<Node> crowd =
            Instantiate(Template::FromJson(ParseJson(fmt::format(R"({{"CrowdManager": {{{} "npcCount": 6,
            "mapSizeX": 2, "mapSizeZ": 3, "fallbackGroundY": 777, "crowdTemplates": ["hazards/parts/walker"]}}}})",
                                                                 center))),
                        post, NoRotation, Level());
        Game().GetRuntime().RunFrame();
        const Vector3 middle = center.empty() ? VectorZero : post;
        ASSERT_EQ(crowd->ChildCount(), 6) << center;
        for (const auto& person : crowd->ChildList()) {
            const Vector3 offset = person->Position() - middle;
            // The limits are the map sizes of 2 and 3 with 0.2 to spare, since a frame has already
            // run when the places are read.
            EXPECT_LE(std::abs(offset.x), 2.2f) << center;
            EXPECT_LE(std::abs(offset.z), 3.2f) << center;
            EXPECT_NEAR(person->Position().y, 777, 1e-3f) << center;
        }
        crowd->DestroyImmediate();
    }
}

TEST_F(Hazards, BirdsSpreadRoundTheirCircleAndALoneHopperStaysOnItsPerch) {
    const Ref<Node> flock = Instantiate(Template::FromJson(ParseJson(R"({"name": "Flock",
        "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [6, 0, 0]}],
        "BirdsController": {"_zoneSize": [0, 0, 0], "_birds": [
            {"template": "hazards/parts/bird", "count": 0, "radiusRange": [10, 10]},
            {"template": "hazards/parts/bird", "count": 3, "radiusRange": [10, 10], "speedRange": [-40, -40],
             "startAngle": 30, "heightOffset": 2},
            {"template": "hazards/parts/bird", "jumpMode": true, "pointA": "A", "pointB": "B"}]}})")),
                                        Vector3(500, 300, 500), NoRotation, Level());
    auto& birds = flock->Require<BirdsController>();
    // Called before the start, when there are no birds whose centres could be moved; it must do no
    // harm and spawn nothing.
    birds.ShuffleCenters();
    EXPECT_EQ(flock->ChildList().size(), 2u) << "nothing is spawned before the birds start";
    birds.StartBirds();
    const auto& children = flock->ChildList();
    // Two markers, one bird for the count of 0, three for the circle and one hopper. They are in
    // the order of the list, so the circle's birds are children 3 to 5 and the hopper is child 6.
    ASSERT_EQ(children.size(), 7u) << "a count of 0 gives one bird, and the hopper is one";
    for (int i = 0; i < 3; ++i) {
        // Three birds share the circle at 120 degrees apart from the start angle of 30, which puts
        // them at 30, 150 and 270 degrees. With a zone of no size the circle's centre is the
        // flock's own position.
        const float angle = (30 + 120.0f * float(i)) * DegToRad;
        const Vector3 at = children[static_cast<size_t>(3 + i)]->Position();
        EXPECT_NEAR(at.x, 500 + 10 * std::cos(angle), 1e-3f);
        EXPECT_NEAR(at.y, 302, 1e-3f);
        EXPECT_NEAR(at.z, 500 + 10 * std::sin(angle), 1e-3f);
        // Going the other way round, it faces the other way along its circle.
        const Vector3 ahead = children[static_cast<size_t>(3 + i)]->Forward();
        EXPECT_NEAR(Dot(ahead, Vector3(std::sin(angle), 0, -std::cos(angle))), 1, 1e-3f);
    }
    const Vector3 perch = children[6]->Position();
    Game().Wait(3);
    EXPECT_EQ(children[6]->Position(), perch) << "one hopper alone never jumps";
    // A bird shot down leaves the rest of the flock flying.
    const Ref<Node> flier = *children[3];
    children[4]->DestroyImmediate();
    const Vector3 flying = flier->Position();
    Game().Wait(0.5);
    EXPECT_NE(flier->Position(), flying);
    birds.StopBirds();
    const Vector3 frozen = flier->Position();
    Game().Wait(0.5);
    EXPECT_EQ(flier->Position(), frozen);
    birds.StartBirds();
    // One fewer than the seven from before, for the bird that was shot down. Starting again sets
    // the remaining ones going and doesn't replace it.
    EXPECT_EQ(flock->ChildList().size(), 6u) << "starting again spawns none";
    flock->DestroyImmediate();
}

TEST_F(Hazards, AHoppingBirdFliesFromItsTakeOffAndPerchesFromItsLanding) {
    std::vector<Animator*> birds;
    for (const auto& child : Level().FindDescendant("Perch")->ChildList())
        if (auto* animator = child->Get<Animator>()) birds.push_back(animator);
    ASSERT_EQ(birds.size(), 2u);
    std::vector<float> perch;
    for (const Animator* bird : birds)
        perch.push_back(bird->GetNode().Position().y);
    // Each bird's height over its first post, and the state it is in or going to, every 0.05 s.
    std::vector<std::vector<std::pair<float, std::string>>> seen(birds.size());
    // Samples 4.5 s in steps of 0.05 s, some 90 for each bird. During a crossfade the state being
    // entered is noted, since that is the one which the take-off or landing has asked for.
    for (float t = 0; t < 4.5f; t += 0.05f) {
        Game().Wait(0.05);
        for (size_t i = 0; i < birds.size(); ++i)
            seen[i].emplace_back(birds[i]->GetNode().Position().y - perch[i], birds[i]->IsInTransition()
                                                                                  ? birds[i]->NextState().name
                                                                                  : birds[i]->CurrentState().name);
    }
    int airborne = 0, perched = 0;
    for (const auto& samples : seen) {
        // The first and the last sample are left out, as the test for sitting needs a neighbour on
        // both sides.
        for (size_t k = 1; k + 1 < samples.size(); ++k) {
            const auto& [height, state] = samples[k];
            // High in its arc it has taken off; sitting on a post from the sample before to the one after, it has
            // landed and not taken off yet.
            if (height > 4) {
                EXPECT_EQ(state, "Fly");
                ++airborne;
            } else if (height == 0 && samples[k - 1].first == 0 && samples[k + 1].first == 0) {
                EXPECT_EQ(state, "Perch");
                ++perched;
            }
        }
    }
    // Guards against the checks in the loop having passed for want of samples: there must have
    // been real flights and long enough rests.
    EXPECT_GT(airborne, 4);
    EXPECT_GT(perched, 20);
}

// Walkers keep to the street under a roof that spans it, and ease down onto the street from above instead of
// dropping onto it.
TEST_F(Hazards, TheCrowdWalksUnderARoofAndEasesOntoTheGround) {
    const Ref<Node> crowd = Level().FindDescendant("Crowd");
    // Round the slingshot, in the lobby camera's view.
    crowd->SetPosition(Pig().GetNode().Position());
    crowd->Require<CrowdManager>().SpawnNPCs();
    std::vector<Ref<Node>> people;
    for (const auto& child : crowd->ChildList())
        people.emplace_back(*child);
    Game().Wait(0.5);
    // Each person's height on the open street, taken before the roof exists. It is what they are
    // compared with later, when a probe from high above would find the roof instead.
    std::vector<float> street;
    for (const Ref<Node>& person : people)
        street.push_back(person->Position().y);
    const Ref<Node> roof =
        Instantiate(Template::FromJson(ParseJson(R"({"layer": "Ground", "BoxCollider": {"size": [200, 2, 400]}})")),
                    crowd->Position() + Vector3(0, 15, 0), NoRotation, Level());

    const auto walker = std::ranges::min_element(people, {}, [&](const Ref<Node>& person) {
        const bool walking = person->Require<Animator>().GetFloat("Speed") > 0;
        // Someone who is pausing is treated as 1000 units further away, so the nearest walking
        // person is picked, and a pausing one just if nobody walks.
        return Distance(person->Position(), Pig().GetNode().Position()) + (walking ? 0 : 1000);
    });
    const size_t lifted = static_cast<size_t>(walker - people.begin());
    Node& person = **walker;
    person.SetPosition(person.Position() + Vector3(0, 3, 0));
    // Long enough for one correction of the height but not for the whole descent: of the 3 units
    // lifted, between 0.5 and 2.9 must be left.
    Game().Wait(0.07);
    const float eased = person.Position().y - street[lifted];
    EXPECT_GT(eased, 0.5f) << "one step of the way down, not all of it";
    EXPECT_LT(eased, 2.9f);
    Game().Wait(2);
    int seen = 0;
    for (size_t i = 0; i < people.size(); ++i) {
        // Nobody may have climbed onto the roof, 15 units up, and the one who was lifted must be
        // down again. The 1.5 allows for the slope of the street, since the people have walked on.
        EXPECT_NEAR(people[i]->Position().y, street[i], 1.5f) << people[i]->Name();
        seen += people[i]->Require<Animator>().posesNodes;
    }
    EXPECT_GT(seen, 0);
    roof->Destroy();
}

TEST_F(Hazards, AWarningShowsOnTheWallThatThePigNears) {
    const Ref<Node> walls = Level().FindDescendant("WarningWalls");
    // A square counts as shown when its renderer is enabled and not forced off. The squares stay
    // enabled while hidden, so asking whether they are active alone would count both.
    const auto shown = [&] {
        std::vector<Vector3> quads;
        for (const auto& child : walls->ChildList())
            if (const Renderer* look = child->Get<Renderer>(); look && look->IsActiveAndEnabled() && !look->forcedOff)
                quads.push_back(child->Position());
        return quads;
    };
    // Hidden, yet on from the start: the lobby foresees the look, and its program is made before any flight.
    ASSERT_EQ(walls->ChildList().size(), 2u);
    for (const auto& child : walls->ChildList())
        EXPECT_TRUE(child->Get<Renderer>() && child->Get<Renderer>()->IsActiveAndEnabled());
    EXPECT_TRUE(shown().empty());
    TakeOff(Stage);
    Fly(Cruise, 0.3f);
    EXPECT_TRUE(shown().empty());
    // From the middle of the stage, out of range of either side, to 130 along x. The wall's square
    // is then expected at about 151, some 21 away.
    Pig().Body().SetPosition(Stage + Vector3(130, 0, 0));
    Fly(Cruise, 0.3f);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NEAR(shown()[0].x, 151, 1.5f);
}

TEST_F(Hazards, TheTwoNearestWallsInRangeGetASquareThatFacesThePig) {
    // Beside the pig, under it, and out of range; the square on the floor stands upright by the world's forward.
    const Vector3 pig = Pig().GetNode().Position();
    const Ref<Node> walls = Instantiate(
        Template::FromJson({{"use", "hazards/warning_walls"},
                            {"BoxCollider", {{"size", {2, 60, 60}}, {"center", {20, 0, 0}}}},
                            {"BoxCollider#2", {{"size", {60, 2, 60}}, {"center", {0, -30, 0}}}},
                            {"BoxCollider#3", {{"trigger", true}, {"size", {2, 60, 60}}, {"center", {-80, 0, 0}}}},
                            {"children", {{{"name", "Pane"}, {"model", {"block 20,0,0 2,60,60 #ffffff"}}}}}}),
        pig, NoRotation, Level());
    Game().Wait(0.05);
    EXPECT_FALSE(walls->Find("Pane")->Require<Renderer>().IsEnabled()) << "the walls' own look is never drawn";
    const Ref<Node> side = walls->Find("WarningQuad_0"), floor = walls->Find("WarningQuad_1");
    ASSERT_TRUE(side && floor);
    EXPECT_FALSE(side->Get<Renderer>()->forcedOff);
    EXPECT_FALSE(floor->Get<Renderer>()->forcedOff);
    // The wall is 2 thick about x 20, so its near face is at 19 and the square floats 0.2 before
    // it, at 18.8. The floor's face is at -29 and its square at -28.8 by the same sum.
    EXPECT_LT(Distance(side->Position(), pig + Vector3(18.8f, 0, 0)), 0.01f);
    EXPECT_LT(Distance(side->Forward(), Axis::Right), 0.001f);
    EXPECT_LT(Distance(floor->Position(), pig + Vector3(0, -28.8f, 0)), 0.01f);
    EXPECT_LT(Distance(floor->Rotation() * Axis::Up, Axis::Forward), 0.001f);
    // Both show one square of the set size, which neither casts nor takes a shadow.
    const auto& look = side->Require<MeshRenderer>();
    EXPECT_EQ(look.GetMesh(), floor->Require<MeshRenderer>().GetMesh());
    EXPECT_EQ(look.GetMesh()->name, "WarningQuad");
    EXPECT_EQ(look.LocalBounds().extents, Vector3(55, 55, 0.5f));
    EXPECT_FALSE(look.castShadows || look.receiveShadows);
    EXPECT_EQ(Rendering::Settings().focusPoint, pig);

    // Inside the side wall, the pig gets no square for it, and the floor's moves first.
    walls->SetPosition(pig - Vector3(20, 0, 0));
    Game().Wait(0.05);
    EXPECT_LT(Distance(side->Position(), pig + Vector3(0, -28.8f, 0)), 0.01f);
    EXPECT_TRUE(floor->Get<Renderer>()->forcedOff);
    // Put away, the squares go and the pig's place is sent far below any level.
    walls->SetActive(false);
    EXPECT_TRUE(side->Get<Renderer>()->forcedOff);
    EXPECT_LT(Rendering::Settings().focusPoint.y, -99999);
    walls->Destroy();
}

TEST_F(Hazards, WithoutAMaterialNoWarningIsShown) {
    const Ref<Node> walls =
        Instantiate(Template::FromJson({{"use", "hazards/warning_walls"},
                                        {"BoxCollider", {{"size", {2, 60, 60}}, {"center", {20, 0, 0}}}},
                                        {"WarningWallProximity", {{"_warningMaterial", nullptr}}}}),
                    Pig().GetNode().Position(), NoRotation, Level());
    Game().Wait(0.05);
    // The two squares are made all the same and must be there to be found, but both have to stay
    // forced off.
    for (const char* quad : {"WarningQuad_0", "WarningQuad_1"})
        EXPECT_TRUE(walls->Find(quad)->Require<Renderer>().forcedOff) << quad;
    walls->Destroy();
}

TEST_F(Hazards, APartFlashesAndPopsEachTimeItAppears) {
    const Ref<Node> part = Instantiate(Template("actors/parts/propeller"), Stage, NoRotation, Level());
    const Renderer& renderer = *part->Get<Renderer>();
    const Color rest = renderer.material.emission;
    // The part is already active on the first pass, so that one watches its first appearance; the
    // second begins with the enabling that follows the SetActive(false) at the end of the loop.
    for (int appearance = 0; appearance < 2; ++appearance) {
        SCOPED_TRACE(appearance);
        part->SetActive(true);
        Game().Wait(0.06);
        EXPECT_GT(renderer.material.emission.g, 2.5f); // the flash
        EXPECT_LT(part->LocalScale().x, 0.8f);
        Game().Wait(0.3);
        EXPECT_GT(part->LocalScale().x, 1); // the overshoot
        // Gone halfway through: at rest at once, and the next appearance starts from the flash.
        part->SetActive(false);
        EXPECT_EQ(renderer.material.emission, rest);
        EXPECT_EQ(part->LocalScale(), VectorOne);
    }
    part->SetActive(true);
    // Left alone this time, beyond the end of both the glow and the pop, to check that they finish
    // at the resting values by themselves as well.
    Game().Wait(1.7);
    EXPECT_EQ(renderer.material.emission, rest);
    EXPECT_EQ(part->LocalScale(), VectorOne);
}

TEST_F(Hazards, ADoorOpensAndShutsTheShortWay) {
    const Ref<Node> door = Instantiate(
        Template::FromJson(ParseJson(R"({"PropHingeDoor": {"_openAngle": 270, "_openHold": 1, "_ease": "Linear",
                                         "_closeEase": "Linear"}})")),
        Stage, NoRotation, Level());
    // Signed about the world's up, so that a turn the wrong way shows as the opposite sign and not
    // as the same angle.
    const auto turned = [&] { return SignedAngle(Axis::Forward, door->Forward(), Axis::Up); };
    // Opening to 270 degrees the short way means -90. At a linear rate over one second it is half
    // open after 0.5 s; at 1.5 s it is within its hold, and at 2.5 s half shut again.
    Game().Wait(0.5);
    EXPECT_NEAR(turned(), -45, 3) << "a quarter back, not three quarters ahead";
    Game().Wait(1);
    EXPECT_NEAR(turned(), -90, 1);
    Game().Wait(1);
    EXPECT_NEAR(turned(), -45, 3);
    door->Destroy();
}

TEST_F(Hazards, ARotorTurnsByItsAxissEulerAnglesEitherWayAndStandsStillWithoutAPeriod) {
    struct Case {
        const char* json;
        float seconds;
        Quaternion turned;
    };
    const Vector3 slant = Normalized({1, 1, 0});
    // Half a second of a two-second period is a quarter turn, backward for the negative sign. One
    // second of four is also a quarter, given as Euler angles along the slanted axis. A step takes
    // 0.2 s and its pause 0.3 s, so at 0.7 s the second step has just ended.
    for (const Case& c : {Case{R"({"PropRotator": {"_period": -2}})", 0.5f, Euler(0, 0, -90)},
                          Case{R"({"PropRotator": {"_period": 0}})", 0.5f, NoRotation},
                          Case{R"({"PropRotator": {"_axis": [1, 1, 0], "_period": 4}})", 1, Euler(slant * 90.0f)},
                          // Two steps, each on from where the last ended.
                          Case{R"({"PropSteppedRotator": {"_axis": [1, 1, 0], "_stepDuration": 0.2, "_pause": 0.3}})",
                               0.7f, Euler(slant * 90.0f) * Euler(slant * 90.0f)}}) {
        SCOPED_TRACE(c.json);
        const Ref<Node> prop = Instantiate(Template::FromJson(ParseJson(c.json)), Stage, NoRotation, Level());
        Game().Wait(c.seconds);
        // Playing is expected of the rotor without a period too: it stands still because its turn
        // is none, not because it has stopped.
        EXPECT_TRUE(prop->Require<PropMotion>().IsPlaying());
        EXPECT_LT(Angle(prop->LocalRotation(), c.turned), 4) << "within a frame";
        prop->Destroy();
    }
}

TEST_F(Hazards, AMotionStaysWithinItsSweepAndStopsAtRest) {
    for (const std::string name : {"pendulum", "crusher", "doors", "rotor", "stepper", "mine"}) {
        SCOPED_TRACE(name);
        const Ref<Node> node = Place(name);
        auto& motion = *node->GetInChildren<PropMotion>();
        // A point off the target's origin, so that a motion which just rotates moves it as well as
        // one that shifts.
        const auto probe = [&] { return motion.Target().TransformPoint({5, 5, 0}); };
        const Vector3 rest = probe();
        // The sweep is asked for a box of no size at the resting point, which gives the space that
        // this single point may pass through. It is widened by 1 for rounding and the steps of the
        // motion.
        Bounds sweep = motion.Sweep({rest, VectorZero});
        sweep.Expand(1);
        Game().Wait(0.8);
        EXPECT_GT(Distance(probe(), rest), 1);
        EXPECT_TRUE(sweep.Contains(probe()));
        // Stopping in mid-motion must put the target back to its rest, not leave it where it was.
        motion.Stop();
        Game().Wait(0.1);
        EXPECT_LT(Distance(probe(), rest), 0.001f);
        node->Destroy();
    }
}

TEST_F(Hazards, APathMoverEasesOnlyAtItsStopsAndJumpsBackToTheStart) {
    // A straight path of 20 at 10 a second: the whole ride takes 2 s. Each probe is the time since the start, the
    // leg's span and ease, and how far into the leg it is.
    struct Probe {
        float time, from, to;
        Ease ease;
        float legStart, legDuration;
    };
    // With one stop half way, the first leg lasts 1 s, the hold 2 s and the second leg runs from 3
    // s to 4 s. With two stops at the very end, the ride lasts 2 s and a single second of hold
    // follows, since at 3 s the next ride has begun: the second stop at the same place adds no
    // hold.
    const struct {
        const char* stops;
        std::vector<Probe> probes;
    } cases[] = {
        {"[]", {{1, 0, 1, Ease::InSine, 0, 2}, {2.5f, 0, 1, Ease::InSine, 2, 2}}},
        {R"([{"percent": 0.5, "holdDuration": 2}])",
         {{0.25f, 0, 0.5f, Ease::InOutSine, 0, 1},
          {2, 0.5f, 0.5f, Ease::Linear, 0, 1},
          {3.5f, 0.5f, 1, Ease::InSine, 3, 1}}},
        {R"([{"percent": 1, "holdDuration": 1}, {"percent": 1, "holdDuration": 1}])",
         {{0.5f, 0, 1, Ease::InOutSine, 0, 2}, {2.5f, 1, 1, Ease::Linear, 0, 1}, {3.5f, 0, 1, Ease::InOutSine, 3, 2}}},
    };
    for (const auto& [stops, probes] : cases) {
        SCOPED_TRACE(stops);
        const Ref<Node> node = Instantiate(
            Template::FromJson(ParseJson(fmt::format(R"({{"SplinePath": {{"points": [[0, 0, 0], [20, 0, 0]]}},
                "children": [{{"PropPathMover": {{"_spline": "..", "_speed": 10, "_stops": {}}}}}]}})",
                                                     stops))),
            Stage, NoRotation, Level());
        const SplinePath& path = *node->Get<SplinePath>();
        const Node& mover = node->GetInChildren<PropMotion>()->Target();
        float now = 0;
        for (const Probe& probe : probes) {
            SCOPED_TRACE(probe.time);
            Game().Wait(probe.time - now);
            now = probe.time;
            // Recomputes the place on the leg from the probe's own numbers. At 3.5 s in the second
            // case u is 0.5, and the eased value is laid between half way and the end. The
            // tolerance of 0.4 is 0.04 s of riding at full speed.
            const float u = std::clamp((probe.time - probe.legStart) / probe.legDuration, 0.f, 1.f);
            const Vector3 expected = path.Position(Lerp(probe.from, probe.to, Eased(probe.ease, u)));
            EXPECT_LT(Distance(mover.Position(), expected), 0.4f);
        }
        node->Destroy();
    }
    // Without a path the prop stays put, and sweeps no more than it covers.
    const Ref<Node> still =
        Instantiate(Template::FromJson(ParseJson(R"({"PropPathMover": {"_speed": 10}})")), Stage, NoRotation, Level());
    auto& motion = *still->Get<PropMotion>();
    Game().Wait(0.5);
    EXPECT_TRUE(motion.IsPlaying());
    EXPECT_EQ(still->Position(), Stage);
    // A prop that doesn't move passes through no more than its own box, so the sweep must return
    // the same corners exactly.
    const Bounds box{Stage, {1, 1, 1}};
    EXPECT_EQ(motion.Sweep(box).Min(), box.Min());
    EXPECT_EQ(motion.Sweep(box).Max(), box.Max());
    still->Destroy();
}

} // namespace
} // namespace Vostrelin
