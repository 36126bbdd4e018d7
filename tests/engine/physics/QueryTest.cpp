/*
 * Checks what rays, sphere casts, overlaps, closest points and bounds report, both in a still
 * scene and right after something in it has changed. The fixture lines up a box, a trigger and a
 * cube on an ignored layer along the z axis, and the tests query from the origin or near it. Most
 * changes are queried with no step between, so a query has to bring the colliders up to date
 * itself; the nested wing is read after a step.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace Engine {
namespace {

struct PhysicsQueries : PhysicsFixture {
    // The box spans z from 9 to 11 and reaches 2 to each side of the axis. The zone spans 4 to 6,
    // and the hidden cube's near face is at 1.5, so a ray from the origin meets them in the order
    // hidden, zone, box.
    Ref<Node> box = Spawn(R"({"name": "Box", "position": [0, 0, 10], "scale": [4, 4, 2], "BoxCollider": {}})");
    Ref<Node> zone =
        Spawn(R"({"name": "Zone", "position": [0, 0, 5], "SphereCollider": {"radius": 1, "trigger": true}})");
    Ref<Node> hidden =
        Spawn(R"({"name": "Hidden", "position": [0, 0, 2], "layer": "Ignore Raycast", "BoxCollider": {}})");
    std::vector<RaycastHit> hits;
    std::vector<Collider*> found;
};

TEST_F(PhysicsQueries, RaysAreFilteredSortedAndSeeMovesAtOnce) {
    // The direction is 3 long, yet distances come back in world units. The hidden cube is nearest
    // but the default layers leave it out, which makes two hits.
    Physics::RaycastAll(VectorZero, {0, 0, 3}, 100, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].distance, 4, 1e-3);
    EXPECT_TRUE(IsNear(hits[1].point, {0, 0, 9}));
    EXPECT_TRUE(IsNear(hits[1].normal, Axis::Back));
    // The ray ends 0.1 short of the box, and the zone is a trigger, so nothing is left to hit.
    EXPECT_FALSE(Physics::Raycast(VectorZero, Axis::Forward, 8.9f, {.triggers = Triggers::Ignore}));
    EXPECT_NEAR(Physics::Raycast(VectorZero, Axis::Forward, Infinity, {LayerMask::All()}).value().distance, 1.5, 1e-3);

    box->SetLocalScale({4, 4, 14});
    EXPECT_NEAR(Physics::Raycast(VectorZero, Axis::Forward).value().distance, 3, 1e-3);

    // A query made for a realm sees the scenery's and its own, and one for the scenery's sees every realm.
    box->Require<Collider>().SetRealm(2);
    const auto boxSeen = [&](int realm) {
        Physics::RaycastAll(VectorZero, Axis::Forward, 100, hits, {.realm = realm});
        return std::ranges::any_of(hits,
                                   [&](const RaycastHit& hit) { return hit.collider->GetNode().Name() == "Box"; });
    };
    EXPECT_FALSE(boxSeen(1));
    EXPECT_TRUE(boxSeen(2));
    EXPECT_TRUE(boxSeen(0));
    EXPECT_EQ(hits.size(), 2u) << "the zone, of the scenery's realm, stays in sight";
}

TEST_F(PhysicsQueries, ARayIgnoresWhatItStartsInAndASphereReportsIt) {
    EXPECT_EQ(Physics::Raycast({0, 0, 5}, Axis::Forward).value().collider->GetNode().Name(), "Box");
    // The sphere starts inside the zone, which is therefore first, at distance 0 and with a zero
    // point. The box follows at 9 - 5 - 0.5 = 3.5.
    Physics::SphereCastAll({0, 0, 5}, 0.5f, Axis::Forward, 50, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, VectorZero);
    EXPECT_NEAR(hits[1].distance, 3.5, 1e-3);
    // The box's side is at x = 2: the sphere reaches in to 1.9 from 2.4, but only to 2.1 from 2.6.
    EXPECT_TRUE(Physics::SphereCast({2.4f, 0, 0}, 0.5f, Axis::Forward));
    EXPECT_FALSE(Physics::SphereCast({2.6f, 0, 0}, 0.5f, Axis::Forward));
}

TEST_F(PhysicsQueries, OverlapsClosestPointsAndPenetration) {
    Physics::OverlapCapsule({0, 1.4f, 5}, {0, 1.4f, 20}, 0.5f, found);
    EXPECT_EQ(found.size(), 2u);
    // The last query left two colliders in the list, so an empty one also shows that each query
    // starts it afresh.
    Physics::OverlapBox({1.4f, 1.4f, 5}, Vector3(0.5f), NoRotation, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(IsNear(box->Require<Collider>().ClosestPoint({1, 50, 10}), {1, 2, 10}));
    EXPECT_TRUE(IsNear(box->Require<Collider>().ClosestPoint({1, 1, 10}), {1, 1, 10}));

    auto& ball = zone->Require<Collider>();
    ball.SetEnabled(false);
    // At z = 5 the ball ends at 6, well short of the box. The overlaps below are measured while
    // the ball is still disabled.
    EXPECT_FALSE(Physics::ComputePenetration(ball, box->Require<Collider>()));
    for (float z : {8.25f, 9.5f}) {
        zone->SetPosition({0, 0, z});
        const Penetration overlap = Physics::ComputePenetration(ball, box->Require<Collider>()).value();
        // A ball of radius 1 just touches the face at z = 9 when its centre is at 8, so the way
        // out is 8 - z: -0.25 from 8.25, and -1.5 from 9.5, where the centre is already inside the
        // box.
        EXPECT_TRUE(IsNear(overlap.direction * overlap.depth, {0, 0, 8 - z}, 0.01f));
    }
}

TEST_F(PhysicsQueries, BoundsFollowAGrowingBallAndAMovedBodyAtOnce) {
    EXPECT_NEAR(Physics::Raycast(VectorZero, Axis::Forward).value().distance, 4, 1e-3);
    for (const float scale : {3.0f, 0.5f, 2.0f}) {
        zone->SetLocalScale(Vector3(scale));
        // The radius equals the scale, so the near side is at 2, 4.5 and then 3. Growing,
        // shrinking and growing again catches bounds that only follow one way.
        EXPECT_NEAR(Physics::Raycast(VectorZero, Axis::Forward).value().distance, 5 - scale, 1e-3);
        EXPECT_TRUE(IsNear(zone->Require<Collider>().WorldBounds().Size(), Vector3(2 * scale)));
    }

    const Ref<Node> body = SpawnAt({20, 0, 0}, R"({"RigidBody": {"kinematic": true}, "children": [
        {"name": "Ball", "position": [0, 0, 1], "SphereCollider": {}}]})");
    Collider& ball = body->Find("Ball")->Require<Collider>();
    EXPECT_TRUE(IsNear(ball.WorldBounds().center, {20, 0, 1}));
    body->SetPosition({30, 0, 0});
    EXPECT_TRUE(IsNear(ball.WorldBounds().center, {30, 0, 1}));
    // Without its body the ball is scenery, which a ray finds where its node has gone.
    body->Require<RigidBody>().SetEnabled(false);
    body->SetPosition({40, 0, 0});
    EXPECT_TRUE(IsNear(ball.WorldBounds().center, {40, 0, 1}));
    EXPECT_EQ(Physics::Raycast({40, 0, -5}, Axis::Forward).value().collider.Get(), &ball);
    EXPECT_TRUE(IsNear(zone->Require<Collider>().WorldBounds().center, {0, 0, 5}));
}

TEST_F(PhysicsQueries, AWingOnABodyOfItsOwnFollowsWhatCarriesItMovesItOrScalesIt) {
    const Ref<Node> carrier = SpawnAt({20, 0, 0}, R"({"name": "Carrier", "children": [{"name": "Shoulder", "children": [
        {"name": "Wing", "position": [2, 0, 0], "RigidBody": {"kinematic": true},
         "BoxCollider": {"size": [2, 0.2, 1], "trigger": true}}]}]})");
    const Ref<Node> shoulder = carrier->Find("Shoulder");
    Collider& wing = carrier->Find("Shoulder/Wing")->Require<Collider>();
    const auto boundsAfterAStep = [&] {
        Step();
        return wing.WorldBounds();
    };
    EXPECT_TRUE(IsNear(boundsAfterAStep().center, {22, 0, 0}));
    // Moves from above, one after another and with nothing read between them, carry it along.
    for (int i = 1; i <= 3; ++i) {
        carrier->SetPosition({20, 0, 10.0f * static_cast<float>(i)});
        shoulder->SetLocalRotation(Euler({0, 90.0f * static_cast<float>(i), 0}));
    }
    Step();
    // Only the last of the three moves shows: the carrier at z = 30 and the shoulder turned by 270
    // degrees, which swings the wing's offset of 2 from the x axis onto the z axis.
    const Vector3 turned = Euler({0, 270, 0}) * Vector3(2, 0, 0);
    EXPECT_TRUE(IsNear(wing.WorldBounds().center, Vector3(20, 0, 30) + turned));
    const std::optional<RaycastHit> hit = Physics::Raycast(Vector3(20, 5, 30) + turned, Axis::Down);
    EXPECT_EQ(hit ? hit->collider.Get() : nullptr, &wing);
    shoulder->SetLocalScale(Vector3(2));
    // The turn makes the footprint of 2 by 1 into 1 by 2, and the scale doubles that to 2 by 4.
    EXPECT_TRUE(IsNear(boundsAfterAStep().Size(), Vector3(2, 0.4f, 4), 0.01f)) << "turned, twice as large";
    wing.GetNode().SetLocalPosition({3, 0, 0});
    // The shoulder's scale doubles the new offset of 3 to 6, which is three times the 2 that
    // turned is long.
    EXPECT_TRUE(IsNear(boundsAfterAStep().center, Vector3(20, 0, 30) + 3.0f * turned)) << "its own move too";
}

TEST_F(PhysicsQueries, RaysAgreeWithTheTerrainAndFollowItsEdits) {
    Terrain& terrain = SpawnTerrain([](float x, float z) { return 9 * std::sin(x) * std::cos(z); });
    terrain.GetNode().SetPosition({3, -100, 40});
    for (const Vector3& from : {Vector3(3, 50, 140), Vector3(-71.3f, 50, 977.7f), Vector3(205, 50, 9003)}) {
        for (const Vector3& direction : {Axis::Down, Vector3(0.01f, -0.2f, 1)}) {
            const RaycastHit hit = Physics::Raycast(from, direction).value();
            EXPECT_NEAR(hit.point.y, terrain.HeightAt(hit.point), 0.01);
        }
    }
    // The node's offset puts the terrain between x = -297 and 303, so this ray falls beside it.
    EXPECT_FALSE(Physics::Raycast({400, 50, 500}, Axis::Down));

    TerrainData& data = *terrain.Data();
    const auto version = data.Version();
    data.SetHeight(15, 10, -30);
    // Column 15 is at x = -300 + 15 * 20 = 0 and row 10 at z = 100. With the node's offset the
    // edited vertex lies at (3, -130, 140), 130 below the ray's start.
    EXPECT_NEAR(Physics::Raycast({3, 0, 140}, Axis::Down).value().distance, 130, 1e-3);
    EXPECT_TRUE(data.ChangedSince(version, 0, 10));
    // The two numbers are a range of rows with both ends included: the edit in row 10 counts for 0
    // to 10 and not from 11 on.
    EXPECT_FALSE(data.ChangedSince(version, 11, 2000));
}

} // namespace
} // namespace Engine
