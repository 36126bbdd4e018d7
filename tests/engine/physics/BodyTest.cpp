/*
 * Tests bodies, colliders, the character controller and jointed ragdolls on nodes that are mostly
 * spawned from JSON. Step advances the simulation alone by fixed steps of 0.02 seconds, while
 * RunFrame and RunFor go through whole frames, as interpolation and carried nodes need. Expected
 * values are worked out from that step, so another step length would change many of them. Ragdolls
 * come from SpawnRagdoll, and their repeat runs each have a Runtime of their own. The last test
 * counts allocations through hooks of the sanitizer.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <sanitizer/allocator_interface.h>

namespace Engine {
namespace {

using PhysicsBodies = PhysicsFixture;

// Mass and step count only where the mode says so. Over one step of 0.02 s the force gives 100 / 4
// * 0.02 = 0.5 and the acceleration 100 * 0.02 = 2, together 2.5 along x. The impulse gives 8 / 4
// = 2 along y, and the velocity change is taken as it is, 3 along z.
TEST_F(PhysicsBodies, ForcesAddUpAndActInTheNextStep) {
    auto& body = Spawn(R"({"RigidBody": {"mass": 4, "gravity": false}})")->Require<RigidBody>();
    body.AddForce({100, 0, 0});
    body.AddForce({100, 0, 0}, ForceMode::Acceleration);
    body.AddForce({0, 8, 0}, ForceMode::Impulse);
    body.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    EXPECT_EQ(body.Velocity(), VectorZero);
    // The second step shows that forces are used up by the first: were they kept, the velocity
    // would double. The position covers both steps, 0.04 s at full speed.
    Step(2);
    EXPECT_TRUE(IsNear(body.Velocity(), {2.5f, 2, 3}));
    EXPECT_TRUE(IsNear(body.Position(), Vector3(2.5f, 2, 3) * 0.04f));

    // A velocity set while the body is kinematic must not come back when it is set free.
    body.SetKinematic(true);
    body.SetVelocity({1, 1, 1});
    body.SetKinematic(false);
    EXPECT_EQ(body.Velocity(), VectorZero);
}

TEST_F(PhysicsBodies, ABlastWeakensToItsRadiusAndLiftsFromBelowItsCentre) {
    struct Case {
        Vector3 at;
        float radius, upwardsModifier;
        Vector3 velocity;
    };
    // A body of mass 2 gets an impulse of 8 at most: a change of 4.
    for (const Case& c :
         {Case{{3, 0, 0}, 6, 0, {2, 0, 0}}, Case{{3, 0, 0}, 0, 0, {4, 0, 0}}, Case{{7, 0, 0}, 6, 0, VectorZero},
          Case{{3, 0, 0}, 6, 3, Vector3(2, 2, 0) / std::sqrt(2.0f)}}) {
        SCOPED_TRACE(c.radius + c.upwardsModifier);
        auto& body = Spawn(R"({"RigidBody": {"mass": 2, "gravity": false}})")->Require<RigidBody>();
        body.SetPosition(c.at);
        // Strength falls in a line to zero at the radius: at 3 of 6, half of 4 is left, and at 7
        // nothing. A radius of 0 means no weakening. The modifier of 3 lowers the centre to y = -3
        // for the direction only, which turns the push to 45 degrees, while its strength still
        // goes by the true distance: 2 in all, about 1.41 on each axis.
        body.AddExplosionForce(8, VectorZero, c.radius, c.upwardsModifier, ForceMode::Impulse);
        Step(1);
        EXPECT_TRUE(IsNear(body.Velocity(), c.velocity));
        body.GetNode().Destroy();
    }
}

TEST_F(PhysicsBodies, InterpolationIsSmoothAndHiddenFromFixedUpdates) {
    struct Steering : Component {
        void FixedUpdate() override {
            // Between steps the node shows an interpolated place, but a fixed update must find it
            // exactly where its body is.
            EXPECT_EQ(GetNode().Position(), GetNode().Require<RigidBody>().Position());
            // One degree in each fixed step makes 50 degrees a second, which is spread over 60
            // frames below.
            GetNode().Rotate({0, 1, 0});
        }
    };
    RigidBody& body = SpawnGlider(VectorZero, {0, 0, 60});
    Node& node = body.GetNode();
    node.Add<Steering>();
    Step(3);
    for (int frame = 0; frame < 12; ++frame) {
        const float z = node.Position().z, yaw = node.EulerAngles().y;
        runtime.RunFrame();
        // At 60 units a second the body moves 1.2 in a step. Without interpolation a frame would
        // show 1.2 or nothing, never the even 1 expected here.
        EXPECT_NEAR(node.Position().z - z, 1, 0.01);
        EXPECT_NEAR(node.EulerAngles().y - yaw, 50.0 / 60, 0.01);
    }
    // A node that is placed must jump there instead of gliding over from its old place. The
    // tolerance leaves room for one step of travel, 1.2.
    node.SetPosition({0, 0, -500});
    runtime.RunFrame();
    EXPECT_NEAR(node.Position().z, -500, 1.3);
}

TEST_F(PhysicsBodies, AStackSleepsAndFallsWhenItsSupportGoes) {
    const Ref<Node> floor = SpawnFloor();
    std::vector<RigidBody*> crates;
    // Each crate starts with a gap of 0.1 beneath it, so the stack has to land and settle before
    // it can sleep, with the top centre at 2.5.
    for (float y : {0.6f, 1.7f, 2.8f})
        crates.push_back(SpawnAt({0, y, 0}, R"({"RigidBody": {}, "BoxCollider": {}})")->Get<RigidBody>());
    runtime.RunFor(3);
    EXPECT_TRUE(std::ranges::all_of(crates, &RigidBody::IsSleeping));
    EXPECT_TRUE(IsNear(crates.back()->Position(), {0, 2.5f, 0}, 0.06f));
    // Nothing touches the crates themselves, so losing the floor has to wake them. A second of
    // free fall is nearly 5 units, enough to bring the top one below -1.
    floor->SetActive(false);
    runtime.RunFor(1);
    EXPECT_LT(crates.back()->Position().y, -1);
}

TEST_F(PhysicsBodies, MaterialsDecideBounce) {
    SpawnFloor();
    // With Maximum the ball's 0.5 counts even if the floor bounces less, so 40 downwards becomes
    // 20 upwards. Gravity is off to keep the speeds exact, and at 0.8 a step the ball meets the
    // floor well within the ten steps.
    auto& ball = SpawnAt({0, 3, 0}, R"({"RigidBody": {"gravity": false},
        "SphereCollider": {"material": {"bounciness": 0.5, "bounceCombine": "Maximum"}}})")
                     ->Require<RigidBody>();
    ball.SetVelocity({0, -40, 0});
    Step(10);
    EXPECT_TRUE(IsNear(ball.Velocity(), {0, 20, 0}, 0.5f));
}

TEST_F(PhysicsBodies, ASledLosesNoWayOnTheSeamsOfTheTerrain) {
    Terrain& terrain = SpawnTerrain([](float, float z) { return -0.1f * z; });
    for (const char* shape : {"SphereCollider", "BoxCollider"}) {
        // The ground at z = 8000 lies at -0.1 * 8000 = -800, and half a unit along the normal
        // rests the shape on it.
        const Vector3 downhill = Normalized(Vector3(0, -0.1f, 1)),
                      start = Vector3(3, -800, 8000) + terrain.NormalAt({}) * 0.5f;
        const Ref<Node> sled = SpawnAt(start, fmt::format(R"({{"RigidBody": {{}}, "{}": {{}}}})", shape));
        sled->SetRotation(LookRotation(downhill));
        sled->Require<Collider>().SetMaterial({.friction = 0, .frictionCombine = PhysicsCombine::Minimum});
        sled->Require<RigidBody>().SetVelocity(downhill * 100.0f);
        Step(100);
        // 100 steps are 2 seconds, so 200 units come from the starting speed. The slope adds 9.81
        // * 0.0995 = 0.976 a second squared, summed step by step to 0.976 * 0.0004 * 5050 = 1.97.
        EXPECT_TRUE(IsNear(sled->Position(), start + downhill * 201.97f, 0.1f)) << shape;
    }
}

TEST_F(PhysicsBodies, ASledDoesNotTripOnTheSeamsOfAMesh) {
    auto road = std::make_shared<Mesh>();
    for (std::uint32_t plank = 0; plank < 300; ++plank) {
        road->positions.insert(road->positions.end(), {Vector3(-5, 0, plank), Vector3(5, 0, plank)});
        // Each row adds two vertices, the left one at 2 * plank, and is joined to the row before
        // it: for plank 1 the quad is 0, 2, 3, 1. The first row has nothing to join.
        if (plank > 0) road->AddQuadIndices(2 * plank - 2, 2 * plank, 2 * plank + 1, 2 * plank - 1);
    }
    Node::Create("Road")->Add<MeshCollider>().SetMesh(road);
    for (const char* shape : {"SphereCollider", "BoxCollider"}) {
        const Ref<Node> sled = SpawnAt({0, 0.5f, 2}, fmt::format(R"({{"RigidBody": {{}}, "{}": {{}}}})", shape));
        sled->Require<Collider>().SetMaterial({.friction = 0, .frictionCombine = PhysicsCombine::Minimum});
        sled->Require<RigidBody>().SetVelocity({0, 0, 137});
        Step(100);
        // Without friction the speed lasts: 2 + 137 * 2 = 276, after a seam in every unit of the
        // way.
        EXPECT_TRUE(IsNear(sled->Position(), {0, 0.5f, 276}, 0.1f)) << shape;
        // Removed at once, so that the next shape has the road to itself.
        sled->DestroyImmediate();
    }
}

TEST_F(PhysicsBodies, ACharacterClimbsStepsAndSlidesAlongWalls) {
    SpawnFloor();
    // The top of this step is 0.25 above the ground and begins at z = 3. The face of the wall
    // after it is at z = 9.5.
    Spawn(R"({"position": [0, 0, 13], "BoxCollider": {"size": [100, 0.5, 20]}})");
    Spawn(R"({"position": [0, 0, 10], "BoxCollider": {"size": [100, 10, 1]}})");
    auto& walker = Spawn(R"({"CharacterController": {"center": [0, 1, 0]}})")->Require<CharacterController>();
    // The small downward part keeps the walker on the ground. Unhindered it would get to x = 7.5
    // and z = 15: x must arrive in full along the wall, while z stops short of its face.
    for (int move = 0; move < 150; ++move)
        walker.Move({0.05f, -0.05f, 0.1f});
    EXPECT_TRUE(walker.IsGrounded());
    EXPECT_TRUE(IsNear(walker.GetNode().Position(), {7.5f, 0.33f, 8.93f}, 0.1f));
}

/// Eleven bodies with the masses and limits of a pig, nested as its bones are.
Ref<Node> SpawnRagdoll(Vector3 position) {
    // Describes one bone with its children inside it, so `at` is relative to the parent bone, and
    // the joint reaches its parent's body as "..".
    const auto bone = [](const char* name, Vector3 at, float mass, float radius, float swing, float twist,
                         Json children) {
        Json json{{"name", name},
                  {"position", {at.x, at.y, at.z}},
                  {"children", children},
                  {"RigidBody", {{"mass", mass}, {"linearDamping", 0.5}, {"angularDamping", 1}, {"interpolate", true}}},
                  {"CapsuleCollider", {{"radius", radius}, {"height", 3 * radius}}}};
        // Only the hips pass a swing of 0: they are the root and have no parent to be joined to.
        if (swing > 0)
            json["Joint"] = {{"connectedBody", ".."}, {"axis", {0, -1, 0}}, {"swingAxis", {1, 0, 0}},
                             {"swing1", swing},       {"swing2", swing},    {"twist", twist}};
        return json;
    };
    const auto leg = [&](float x) {
        return bone("Leg", {x, -0.2f, 0}, 0.6f, 0.06f, 45, 10,
                    Json::array({bone("Shin", {0, -0.2f, 0}, 0.4f, 0.05f, 10, 0, Json::array())}));
    };
    const Json head = bone("Head", {0, 0.2f, 0.3f}, 1, 0.12f, 30, 15, Json::array());
    const Json spine = bone("Spine", {0, 0, 0.5f}, 2, 0.14f, 20, 10, {head, leg(-0.25f), leg(0.25f)});
    // Hips, spine and head make three, and four legs with a shin each make eight more: eleven
    // bodies, as Drop expects.
    const Json hips = bone("Hips", position, 2.5f, 0.15f, 0, 0, {spine, leg(-0.25f), leg(0.25f)});
    const Ref<Node> root = Instantiate(Template::FromJson(hips));
    root->Rotate({20, 30, 70});
    // Neighbouring bones overlap, and without this their contacts would push against the joints.
    // The loops go through every ordered pair, a collider with itself included.
    for (Collider* a : root->GetAllInChildren<Collider>())
        for (Collider* b : root->GetAllInChildren<Collider>())
            Physics::IgnoreCollision(*a, *b);
    return root;
}

struct PhysicsRagdolls : PhysicsFixture {
    /// The bodies' places after a fall onto rolling ground far along the course.
    static std::vector<Vector3> Drop(Runtime& game, Vector3 velocity) {
        const Terrain& terrain =
            SpawnTerrain([](float x, float z) { return std::sin(x * 0.05f) + std::sin(z * 0.1f); });
        const auto bodies = SpawnRagdoll({7, 5, 9000})->GetAllInChildren<RigidBody>();
        EXPECT_EQ(bodies.size(), 11u);
        for (RigidBody* body : bodies)
            body->SetVelocity(velocity);
        // Sleep ends the drop, and ten seconds without it count as a failure.
        EXPECT_TRUE(game.RunUntil([&] { return std::ranges::all_of(bodies, &RigidBody::IsSleeping); }, 10));

        std::vector<Vector3> places;
        for (RigidBody* body : bodies) {
            const Node& node = body->GetNode();
            places.push_back(body->Position());
            // Accepts a centre from 0 to 0.7 above the ground, so a bone that sank in or hangs in
            // the air fails.
            EXPECT_NEAR(places.back().y - terrain.HeightAt(places.back()), 0.35, 0.35) << node.Name();
            // The shins show whether the joints held: each must still be at its offset from the
            // leg, and bent by less than 18 degrees, which leaves some give over the joint's limit
            // of 10.
            if (node.Name() != "Shin") continue;
            EXPECT_TRUE(IsNear(node.LocalPosition(), {0, -0.2f, 0}, 0.02f));
            EXPECT_LT(Angle(node.LocalRotation(), NoRotation), 18);
        }
        return places;
    }
};

TEST_F(PhysicsRagdolls, ComeToRestInOnePieceAndTheSameWayTwice) {
    for (const Vector3& velocity : {VectorZero, Vector3(5, -60, 20)}) {
        std::array<std::vector<Vector3>, 2> runs;
        for (auto& places : runs) {
            // A new Runtime for each run, so that nothing left from the first can affect the
            // second. The places are then compared exactly, with no tolerance.
            Runtime game;
            places = Drop(game, velocity);
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
    // The runs had Runtimes of their own, which are gone by now, so the fixture's must be current
    // again before it is torn down.
    runtime.MakeCurrent();
}

/// As a flying pig carries its ragdoll while it is off: kinematic bones that detect nothing, with their colliders off,
/// which the world places only once something needs them. Switched on after a long carry, in either order, the bones
/// are where their nodes are, and so are their colliders.
TEST_F(PhysicsRagdolls, SwitchOnWhereTheCarriedBonesAre) {
    for (const bool collidersFirst : {true, false}) {
        SCOPED_TRACE(collidersFirst ? "colliders first" : "bodies first");
        const Ref<Node> ragdoll = SpawnRagdoll({0, 5, 0});
        const auto bodies = ragdoll->GetAllInChildren<RigidBody>();
        const auto colliders = ragdoll->GetAllInChildren<Collider>();
        for (RigidBody* body : bodies) {
            body->SetKinematic(true);
            body->SetDetectCollisions(false);
        }
        for (Collider* collider : colliders)
            collider->SetEnabled(false);
        Step();
        // Carries the ragdoll 300 units away while its bones turn, so a body left at its old pose
        // would be plainly out of place.
        for (int frame = 0; frame < 30; ++frame) {
            ragdoll->SetPosition(ragdoll->Position() + Vector3(0, 0, 10));
            for (RigidBody* body : bodies)
                body->GetNode().Rotate({0, 3, 0});
            runtime.RunFrame();
        }
        const Vector3 hips = ragdoll->Position();

        // Where the colliders are, as the queries find them.
        const auto expectAtTheBones = [&] {
            EXPECT_FALSE(Physics::Raycast({0, 5, -2}, Axis::Forward, 4)) << "nothing is left where the carry began";
            const auto hit = Physics::Raycast(hips + Vector3(0, 0, -2), Axis::Forward, 4);
            ASSERT_TRUE(hit);
            EXPECT_TRUE(hit->collider->GetNode().IsChildOf(*ragdoll));
            // The ray starts 2 units before the centre of the hips, so a hit on a bone that is in
            // place comes sooner than that.
            EXPECT_LT(hit->distance, 2);
        };
        // Applies one combination to the whole ragdoll, colliders before bodies. Both orders below
        // finish with everything on and the bodies free.
        const auto set = [&](bool collide, bool detecting, bool kinematic) {
            for (Collider* collider : colliders)
                collider->SetEnabled(collide);
            for (RigidBody* body : bodies) {
                body->SetDetectCollisions(detecting);
                body->SetKinematic(kinematic);
            }
        };
        // Colliders first means that they are found by queries while the bodies are still
        // kinematic. In the other order the bodies are set free with no collider on, and the
        // colliders follow.
        if (collidersFirst) {
            set(true, true, true);
            expectAtTheBones();
        } else {
            set(false, true, false);
        }
        set(true, true, false);
        // No step has run since the carry, so the queries must find the new places without the
        // help of one.
        expectAtTheBones();
        for (RigidBody* body : bodies)
            EXPECT_TRUE(IsNear(body->Position(), body->GetNode().Position())) << body->GetNode().Name();
        ragdoll->Destroy();
        Step();
    }
}

TEST_F(PhysicsBodies, AFlightOverAFullCityAllocatesNothing) {
    SpawnTerrain([](float, float) { return 0.0f; });
    // Ten columns 40 apart and 500 rows 20 apart make a city 10,000 units long, more than the
    // glider can cross at 200 a second in the time measured.
    for (int index = 0; index < 5000; ++index) {
        const Ref<Node> house = Node::Create("House");
        house->SetPosition(Vector3(index % 10 * 40 - 175, 10, index / 10 * 20));
        house->Add<BoxCollider>().SetSize({12, 20, 12});
    }
    // At x = -3 the glider passes between the columns at -15 and 25, whose houses reach 6 to
    // either side. The ball is sent along the column at 25.
    SpawnGlider({-3, 5, 0}, {0, 0, 200});
    SpawnAt({25, 0.5f, 0}, R"({"RigidBody": {}, "SphereCollider": {}})")->Require<RigidBody>().SetVelocity({0, 0, 30});
    // A second of running beforehand lets buffers grow to the size they need, so that only the
    // steady state is counted.
    runtime.RunFor(1);

    // The sanitizer's hooks cannot be taken out again, so they write to a counter that outlives the test.
    static thread_local int allocations = 0;
    // The hooks are plain function pointers, so the lambdas capture nothing and reach the counter
    // as a static. Being thread_local, it counts the allocations of this thread.
    __sanitizer_install_malloc_and_free_hooks([](const volatile void*, size_t) { ++allocations; },
                                              [](const volatile void*) {});
    const int before = allocations;
    for (int frame = 0; frame < 500; ++frame)
        runtime.RunFrame();
    EXPECT_EQ(allocations, before);
    // Without this, hooks that were never called would pass the check above as well.
    Node::Create("Proof that the counter counts");
    EXPECT_GT(allocations, before);
}

} // namespace
} // namespace Engine
