/*
 * Drives a cannon and its pig through a running engine, with nodes built from JSON or templates
 * and pointer events sent as a player's would be. Shots are observed through the cannon's fired
 * event, and frames must run between an input and the check on it. The last two tests need no
 * input: one launches a simplified pig from code, the other watches spinning nodes.
 */
#include "engine/physics/RigidBody.h"
#include "engine/platform/Input.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "game/flight/cannon/CannonController.h"
#include "game/flight/cannon/CannonProjectile.h"
#include "game/flight/cannon/SimplifiedPigController.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

using CannonTest = EngineTest;

TEST_F(CannonTest, ADragAimsAndLettingGoFiresOnePigThatSticksWhereItLands) {
    const auto ground = Spawn(R"({"tag": "Ground", "position": [0, -1, 0], "BoxCollider": {"size": [400, 2, 400]}})");
    const auto cannon = Instantiate<CannonController>(Template("actors/cannon"));
    std::vector<Ref<CannonProjectile>> shots;
    cannon->OnProjectileFired.Subscribe(this, [&](CannonProjectile& shot) { shots.emplace_back(shot); });
    const auto dragUp = [&](float pixels) {
        // Press, move and release each get a frame of their own, so the cannon sees the drag
        // start, grow and end.
        Input::SendPointerDown(0, {100, 100});
        runtime.RunFrame();
        Input::SendPointerMove(0, {100, 100 + pixels});
        runtime.RunFrame();
        Input::SendPointerUp(0, {100, 100 + pixels});
        runtime.RunFrame();
    };

    dragUp(100);
    EXPECT_FLOAT_EQ(cannon->CurrentAngle(), 75);
    EXPECT_EQ(cannon->GetNode().GetInChildren<LineRenderer>()->points.size(), 40u);
    dragUp(100); // The barrel is still empty.
    // Aiming goes on from the 75 degrees already set; a drag that started afresh would give 75
    // again.
    EXPECT_FLOAT_EQ(cannon->CurrentAngle(), 85);
    ASSERT_EQ(shots.size(), 1u);
    // Sticking shows as the pig's node becoming a child of the ground.
    EXPECT_TRUE(runtime.RunUntil([&] { return shots[0]->GetNode().Parent() == ground; }));
    EXPECT_NEAR(shots[0]->GetNode().Position().z, 33, 3);
}

// A bare cannon still aims, but without a muzzle it neither loads nor fires, and without a mesh or preview it draws
// nothing.
TEST_F(CannonTest, ACannonWithoutItsPartsAimsAndFiresNothing) {
    const auto cannon = Spawn(R"({"CannonController": {"_config": {}}})")->Get<CannonController>();
    int shots = 0;
    cannon->OnProjectileFired.Subscribe(this, [&](CannonProjectile&) { ++shots; });
    Input::SendPointerDown(0, {100, 100});
    runtime.RunFrame();
    Input::SendPointerMove(0, {300, 100});
    runtime.RunFrame();
    Input::SendPointerUp(0, {300, 100});
    runtime.RunFor(1);
    EXPECT_FLOAT_EQ(cannon->GetNode().LocalEulerAngles().y, 45);
    EXPECT_EQ(shots, 0);
    // Inactive nodes are searched too, so a pig loaded but hidden would be found.
    EXPECT_EQ(Scene::Current().FindFirst<CannonProjectile>(Search::IncludeInactive), nullptr);
}

TEST_F(CannonTest, TheSimplifiedPigIsBrakedByHalfItsWeightInADive) {
    const auto pig = Spawn(R"({"RigidBody": {"mass": 1, "linearDamping": 0}, "SphereCollider": {},
                               "SimplifiedPigController": {"_liftPower": 0}})");
    const Vector3 dive = Normalized(Vector3{0, -1, 1});
    pig->Require<SimplifiedPigController>().Launch(dive, 10);
    Await(NextPhysicsStep());
    // With no lift or damping, one step of 0.02 s adds 0.196 downwards and takes 0.098 off along
    // the path: from (0, -7.071, 7.071) to about (0, -7.198, 7.002).
    EXPECT_TRUE(Near(pig->Require<RigidBody>().Velocity(), dive * 10.0f + (Axis::Down - dive * 0.5f) * 9.81f * 0.02f));
}

TEST_F(CannonTest, AFiredPigRollsAboutItsNoseAndASpinWithoutAnAxisStaysStill) {
    Instantiate<CannonController>(Template("actors/cannon"));
    runtime.RunFrame();
    const auto staged = Scene::Current().FindAll<CannonProjectile>();
    ASSERT_EQ(staged.size(), 1u);
    const Ref<Node> skin = staged[0]->GetNode().Find("Skin");
    const Quaternion start = skin->LocalRotation();
    runtime.RunFor(0.25);
    // A quarter turn in 0.25 s is one turn a second. Multiplying on the right turns the skin about
    // its own forward axis, whatever its start rotation.
    EXPECT_NEAR(Angle(skin->LocalRotation(), start * AngleAxis(90, Axis::Forward)), 0, 3);

    const auto still = Spawn(R"({"ProjectileSpin": {"_axis": [0, 0, 0]}})");
    runtime.RunFor(0.5);
    EXPECT_EQ(still->LocalRotation(), NoRotation);
}

} // namespace
} // namespace Vostrelin
