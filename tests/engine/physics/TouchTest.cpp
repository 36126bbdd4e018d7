/*
 * Checks which contacts the simulation reports and what they do to the bodies, from shots at top
 * speed to ignored pairs and parts that change bodies. A test spawns its obstacles and movers,
 * adds a TouchLog where it wants to listen, runs fixed steps and compares the lines or the final
 * positions. Some listeners change the world from inside the callback, by freezing a body or
 * destroying what it hit, and the simulation must carry on from there.
 */
#include "engine/core/RandomGenerator.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

using testing::ElementsAre;
using PhysicsTouches = PhysicsFixture;

constexpr float TopSpeed = 250;

TEST_F(PhysicsTouches, TopSpeedHitsEveryThinWallAndTrigger) {
    Spawn(R"({"name": "Gate", "position": [0, 0, 8990], "BoxCollider": {"size": [200, 200, 0.5], "trigger": true}})");
    const Ref<Node> box =
        Spawn(R"({"name": "Wall", "position": [0, 0, 9000.25], "BoxCollider": {"size": [200, 200, 0.5]}})");
    // The sheet has no thickness and lies in the plane of the box's near face, 9000.25 - 0.25 =
    // 9000, so the same expectations hold for both. Even shots meet the box and odd ones the
    // sheet.
    const Ref<Node> sheet = Spawn(
        R"({"name": "Wall", "position": [0, 0, 9000], "scale": [200, 200, 1], "MeshCollider": {"mesh": "quad"}})");
    RandomGenerator random(1);
    for (int shot = 0; shot < 40; ++shot) {
        SCOPED_TRACE(shot);
        box->SetActive(shot % 2 == 0);
        sheet->SetActive(shot % 2 == 1);
        const Vector3 velocity = Normalized(Vector3(random.InsideUnitCircle() * 0.6f, 1)) * TopSpeed;
        RigidBody& body = SpawnGlider({0, 0, random.Range(8975.0f, 8985.0f)}, velocity);
        body.SetRotation(random.Rotation());
        auto& heard = body.GetNode().Add<TouchLog>();
        // The wing has a body of its own, so its touches go to this log and are not among the two
        // that the glider hears.
        auto& wing = body.GetNode().Find("Wing")->Add<TouchLog>();
        Step(12);
        EXPECT_LT(body.Position().z, 9000);
        EXPECT_EQ(heard.Count("enter Gate"), 2); // Trunk and head.
        EXPECT_EQ(heard.Count("exit Gate"), 2);
        EXPECT_EQ(wing.Count("enter Gate"), 1);
        ASSERT_TRUE(heard.firstCollision);
        EXPECT_TRUE(IsNear(heard.firstCollision->Contacts()[0].normal, Axis::Back, 0.01f));
        EXPECT_NEAR(heard.firstCollision->Contacts()[0].point.z, 9000, 0.01);
        // This is the velocity from before the impact, seen from the glider: the wall stands
        // still, so it approaches at the opposite of the shot.
        EXPECT_TRUE(IsNear(heard.firstCollision->relativeVelocity, -velocity, 0.01f));
        body.GetNode().DestroyImmediate();
    }
}

TEST_F(PhysicsTouches, TopSpeedNeverPassesThroughTheTerrain) {
    const Terrain& terrain =
        SpawnTerrain([](float x, float z) { return 20 * std::sin(x * 0.03f) * std::sin(z * 0.04f); });
    RandomGenerator random(2);
    for (int shot = 0; shot < 20; ++shot) {
        // The hills reach at most 20 and the glider starts at 25. Even the flattest heading drops
        // 0.4 for each unit forward, so it gets down to the ground within the 40 steps.
        const Vector3 heading = Normalized(Vector3(random.Range(-0.3f, 0.3f), random.Range(-3.0f, -0.4f), 1));
        RigidBody& body = SpawnGlider({0, 25, random.Range(100.0f, 9000.0f)}, heading * TopSpeed);
        auto& heard = body.GetNode().Add<TouchLog>();
        for (int step = 0; step < 40; ++step) {
            Step();
            // Checked after every step, not just at the end, since a glider could slip under one
            // hill and come out again further on.
            ASSERT_GT(body.Position().y, terrain.HeightAt(body.Position())) << shot;
        }
        EXPECT_TRUE(heard.firstCollision) << shot;
        body.GetNode().DestroyImmediate();
    }
}

TEST_F(PhysicsTouches, AListenerCanFreezeItsBodyAtThePointOfImpact) {
    Spawn(R"({"name": "Wall", "position": [0, 0, 22.25], "BoxCollider": {"size": [200, 200, 0.5]}})");
    RigidBody& body = SpawnGlider(VectorZero, {100, 0, 200});
    body.GetNode().Add<TouchLog>().onEnter = [&] { body.SetKinematic(true); };
    Step(20);
    // The wall's face is at z = 22 and the head's front is 1 ahead of the body, so the touch comes
    // at z = 21. That takes 21 / 200 = 0.105 s, in which x grows by 10.5.
    EXPECT_TRUE(IsNear(body.GetNode().Position(), {10.5f, 0, 21}, 0.01f));
}

TEST_F(PhysicsTouches, AFastKinematicBodyHitsWhatIsInItsWay) {
    RigidBody& glider = SpawnGlider(VectorZero, VectorZero);
    auto& dart = SpawnAt({0, 0, -22.5f},
                         R"({"name": "Dart", "RigidBody": {"kinematic": true}, "SphereCollider": {"radius": 0.2}})")
                     ->Require<RigidBody>();
    auto& heard = dart.GetNode().Add<TouchLog>();
    glider.SetVelocity({0, 0, 1});
    for (int step = 0; step < 6; ++step) {
        // The steps end at z = -17.5, -12.5, -7.5, -2.5, 2.5 and 7.5. The dart is clear of the
        // trunk at both -2.5 and 2.5, so only the path between them can show the hit.
        dart.MovePosition(dart.Position() + Vector3(0, 0, 5));
        Step();
    }
    EXPECT_EQ(heard.Count("enter Trunk"), 1);
    EXPECT_GT(glider.Position().z, dart.Position().z);
}

TEST_F(PhysicsTouches, TriggersReportEnterStayExitButNotWhatAJumpPassesOver) {
    const Ref<Node> zone = Spawn(R"({"name": "Zone", "position": [0, 0, 2], "BoxCollider": {"trigger": true}})");
    auto& heard = zone->Add<TouchLog>();
    const Ref<Node> ball = Spawn(R"({"name": "Ball", "RigidBody": {"kinematic": true}, "SphereCollider": {}})");
    // The jump from 0 to 50 passes over the zone and leaves no line. The first 2 enters, the next
    // two stay, 9 exits and the last 2 enters again; disabling the collider then gives the closing
    // exit.
    for (float z : {0, 50, 2, 2, 2, 9, 2}) {
        ball->SetPosition({0, 0, z});
        Step();
    }
    ball->Require<Collider>().SetEnabled(false);
    Step();
    EXPECT_THAT(heard.lines,
                ElementsAre("enter Ball", "stay Ball", "stay Ball", "exit Ball", "enter Ball", "exit Ball"));
}

TEST_F(PhysicsTouches, AListenerMayDestroyWhatItTouches) {
    const Ref<Node> floor = SpawnFloor();
    RigidBody& body = SpawnGlider({0, 1, 0}, {0, -10, 0});
    auto& heard = body.GetNode().Add<TouchLog>();
    heard.onEnter = [&] { floor->DestroyImmediate(); };
    Step(10);
    // The trunk hangs lower than the head and lands first. The floor is gone before the head
    // arrives, and a destroyed floor brings neither a stay nor an exit.
    EXPECT_THAT(heard.lines, ElementsAre("enter Floor"));
}

TEST_F(PhysicsTouches, LayersIgnoredPairsRealmsAndDetectionLetBodiesThrough) {
    const Ref<Node> floor = SpawnFloor();
    floor->SetLayer(Layers::Index("Pig"));
    const auto fallsThrough = [&](const std::function<void(Node&)>& prepare) {
        const Ref<Node> ball = SpawnAt({0, 0.5f, 0}, R"({"RigidBody": {}, "SphereCollider": {}})");
        // The ball gets a second to settle on the floor first, so each change has to undo a
        // contact that already exists and not just prevent a new one.
        runtime.RunFor(1);
        prepare(*ball);
        runtime.RunFor(1);
        const bool fell = ball->Position().y < -2;
        ball->DestroyImmediate();
        return fell;
    };
    const auto ignore = [&](Node& ball, bool ignored) {
        Physics::IgnoreCollision(ball.Require<Collider>(), floor->Require<Collider>(), ignored);
    };
    EXPECT_TRUE(fallsThrough([](Node& ball) { ball.SetLayer(Layers::Index("Debris")); }));
    EXPECT_TRUE(fallsThrough([](Node& ball) { ball.Require<RigidBody>().SetDetectCollisions(false); }));
    EXPECT_TRUE(fallsThrough([](Node& ball) { ball.Require<Collider>().SetTrigger(true); }));
    EXPECT_TRUE(fallsThrough([&](Node& ball) { ignore(ball, true); }));
    // Taking the ignored pair back shows that the ball rests on the floor when nothing lets it
    // through, so the cases above don't pass by accident.
    EXPECT_FALSE(fallsThrough([&](Node& ball) {
        ignore(ball, true);
        ignore(ball, false);
    }));
    // Two realms never meet; the scenery's meets every realm, and a realm meets itself.
    const auto realms = [&](int ballRealm, int floorRealm) {
        // Both realms are set on each call, because the floor outlives the ball and keeps the
        // realm of the call before.
        return fallsThrough([&](Node& ball) {
            Physics::SetRealm(ball, ballRealm);
            Physics::SetRealm(*floor, floorRealm);
        });
    };
    EXPECT_TRUE(realms(2, 1));
    EXPECT_FALSE(realms(1, 1));
    EXPECT_FALSE(realms(2, 0));
    EXPECT_FALSE(realms(0, 1));
    EXPECT_EQ(Physics::RealmOf(*floor), 1);
}

TEST_F(PhysicsTouches, APartTornOffCarriesItsCollidersWithIt) {
    SpawnFloor();
    RigidBody& glider = SpawnGlider({0, 5, 0}, VectorZero);
    Step();
    const Ref<Node> head = glider.GetNode().Find("Head"), carrier = Node::Create("Carrier");
    carrier->SetPosition(head->Position());
    head->SetParent(carrier);
    carrier->Add<RigidBody>();
    // The head overlaps the trunk where it is torn off. As separate bodies they would push each
    // other apart, and the glider could not stay at exactly (0, 5, 0).
    Physics::IgnoreCollision(head->Require<Collider>(), glider.GetNode().Find("Trunk")->Require<Collider>());
    runtime.RunFor(2);
    // The head comes to rest at its scaled radius, 0.2 * 2, so its collider kept its size and now
    // falls with the carrier.
    EXPECT_NEAR(head->Position().y, 0.4, 0.02);
    EXPECT_TRUE(IsNear(glider.Position(), {0, 5, 0}));
}

} // namespace
} // namespace Engine
