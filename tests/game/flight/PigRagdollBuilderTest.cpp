#include "game/flight/body/PigRagdollBuilder.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

/// A skeleton of the eleven bones, each leg bone 0.4 below its parent, the spine 0.5 ahead of the hips, the head 0.3
/// ahead of the spine and 0.1 above it; the head has a child of its own (the snout), the shins none.
class PigRagdollBuilderTest : public EngineTest {
protected:
    PigRagdollBuilderTest() {
        root = Spawn(R"({"name": "Model", "position": [0, 3, 0], "children": [
            {"name": "hips", "children": [
                {"name": "spine", "position": [0, 0, 0.5], "children": [
                    {"name": "head", "position": [0, 0.1, 0.3], "children": [{"name": "snout", "position": [0, 0, 0.2]}]},
                    {"name": "leftFrontLeg", "position": [-0.2, -0.1, 0], "children": [{"name": "leftFrontShin", "position": [0, -0.4, 0]}]},
                    {"name": "rightFrontLeg", "position": [0.2, -0.1, 0], "children": [{"name": "rightFrontShin", "position": [0, -0.4, 0]}]}]},
                {"name": "leftBackLeg", "position": [-0.2, -0.1, 0], "children": [{"name": "leftBackShin", "position": [0, -0.4, 0]}]},
                {"name": "rightBackLeg", "position": [0.2, -0.1, 0], "children": [{"name": "rightBackShin", "position": [0, -0.4, 0]}]}]}]})");
        builder = &root->Add<PigRagdollBuilder>();
        for (const auto& row : PigRagdollBuilder::SetupTable())
            Bone(row.bone) = root->FindDescendant(row.bone);
    }

    Ref<Node>& Bone(std::string_view name) {
        Ref<Node>* bone = builder->BoneField(name);
        if (!bone) throw std::logic_error("no such bone");
        return *bone;
    }

    Node& Found(std::string_view name) const { return *root->FindDescendant(name); }

    Ref<Node> root;
    PigRagdollBuilder* builder = nullptr;
};

TEST_F(PigRagdollBuilderTest, AMissingBoneStopsItBeforeAnythingIsTakenAway) {
    Found("hips").Add<BoxCollider>();
    builder->head = {};
    EXPECT_FALSE(builder->BuildRagdoll());
    EXPECT_EQ(log.Count("Не всі кістки призначені! Заповніть поля в інспекторі."), 1);
    EXPECT_NE(Found("hips").Get<BoxCollider>(), nullptr);
    EXPECT_EQ(root->GetAllInChildren<RigidBody>().size(), 0u);
}

TEST_F(PigRagdollBuilderTest, EveryBoneGetsItsShareOfTheMassAndAShapeSizedToItsChild) {
    Found("hips").Add<BoxCollider>();
    Found("snout").Add<RigidBody>();
    root->Add<BoxCollider>(); // The builder's own node keeps what it has.
    builder->totalMass = 20;
    builder->radiusScale = 2;
    ASSERT_TRUE(builder->BuildRagdoll());
    EXPECT_TRUE(log.Has("Pig ragdoll built"));

    EXPECT_EQ(Found("hips").Get<BoxCollider>(), nullptr) << "what was there before is taken away at once";
    EXPECT_EQ(Found("snout").Get<RigidBody>(), nullptr);
    EXPECT_NE(root->Get<BoxCollider>(), nullptr);
    EXPECT_EQ(root->GetAllInChildren<RigidBody>().size(), 11u);
    EXPECT_EQ(root->GetAllInChildren<Joint>().size(), 10u);

    for (const auto& row : PigRagdollBuilder::SetupTable()) {
        const RigidBody& body = Found(row.bone).Require<RigidBody>();
        EXPECT_NEAR(body.Mass(), row.massRatio * 20, 1e-5f) << row.bone;
        EXPECT_TRUE(body.IsKinematic()) << row.bone;
        EXPECT_TRUE(body.Interpolates()) << row.bone;
    }

    // The hips' child bone is the first one connected to them, the spine, 0.5 ahead: a capsule along z.
    const auto& hips = Found("hips").Require<CapsuleCollider>();
    EXPECT_EQ(hips.Direction(), CapsuleAxis::Z);
    EXPECT_NEAR(hips.Height(), 0.5f, 1e-5f);
    EXPECT_NEAR(hips.Radius(), 0.3f, 1e-5f); // 0.15 x 2 beats 0.12 x 0.5
    EXPECT_NEAR(Distance(hips.Center(), {0, 0, 0.25f}), 0, 1e-5f);

    // The head has no bone connected to it, so its first child counts: the snout 0.2 ahead. Its radius is scaled
    // twice, as the tool always did.
    const auto& headSphere = Found("head").Require<SphereCollider>();
    EXPECT_NEAR(headSphere.Radius(), std::max(0.12f * 2, 0.4f * 0.2f) * 2, 1e-5f);
    EXPECT_NEAR(Distance(headSphere.Center(), {0, 0, 0.08f}), 0, 1e-5f);

    // A leg reaches down to its shin; a shin has nothing below it and stands along y, three radii high.
    const auto& leg = Found("leftFrontLeg").Require<CapsuleCollider>();
    EXPECT_EQ(leg.Direction(), CapsuleAxis::Y);
    EXPECT_NEAR(leg.Height(), 0.4f, 1e-5f);
    EXPECT_NEAR(leg.Radius(), 0.12f, 1e-5f);
    const auto& shin = Found("rightBackShin").Require<CapsuleCollider>();
    EXPECT_EQ(shin.Direction(), CapsuleAxis::Y);
    EXPECT_NEAR(shin.Height(), 0.3f, 1e-5f);
    EXPECT_NEAR(shin.Radius(), 0.1f, 1e-5f);
    EXPECT_NEAR(Length(shin.Center()), 0, 1e-6f);
}

TEST_F(PigRagdollBuilderTest, JointsHangEachBoneOnTheOneItIsConnectedToWithinItsLimits) {
    ASSERT_TRUE(builder->BuildRagdoll());
    EXPECT_EQ(Found("hips").Get<Joint>(), nullptr);
    for (const auto& row : PigRagdollBuilder::SetupTable()) {
        if (row.connectedTo.empty()) continue;
        const Joint& joint = Found(row.bone).Require<Joint>();
        EXPECT_EQ(joint.ConnectedBody().Get(), Found(row.connectedTo).Get<RigidBody>()) << row.bone;
        EXPECT_EQ(joint.swing1, row.swingLimits.x) << row.bone;
        EXPECT_EQ(joint.swing2, row.swingLimits.y) << row.bone;
        EXPECT_EQ(joint.twist, row.swingLimits.z) << row.bone;
    }
    // Twisting about the way to the child, swinging about that crossed with up, or with right where that is short.
    const Joint& spine = Found("spine").Require<Joint>();
    EXPECT_NEAR(Distance(spine.axis, Normalized(Vector3{0, 0.1f, 0.3f})), 0, 1e-5f);
    EXPECT_NEAR(Distance(spine.swingAxis, Normalized(Cross(Normalized(Vector3{0, 0.1f, 0.3f}), Axis::Up))), 0, 1e-5f);
    const Joint& leg = Found("leftBackLeg").Require<Joint>();
    EXPECT_NEAR(Distance(leg.axis, -Axis::Up), 0, 1e-5f);
    EXPECT_NEAR(Distance(leg.swingAxis, Normalized(Cross(-Axis::Up, Axis::Right))), 0, 1e-5f);
    const Joint& shin = Found("leftBackShin").Require<Joint>();
    EXPECT_EQ(shin.axis, Axis::Right);
    EXPECT_EQ(shin.swingAxis, Axis::Forward);
}

TEST_F(PigRagdollBuilderTest, ItFallsOnlyAfterTheNextPhysicsStepAndStopsWhenDeactivated) {
    ASSERT_TRUE(builder->BuildRagdoll());
    Task<> activation = builder->ActivateRagdoll();
    EXPECT_TRUE(Found("hips").Require<RigidBody>().IsKinematic());
    Await(activation);
    for (const auto& row : PigRagdollBuilder::SetupTable())
        EXPECT_FALSE(Found(row.bone).Require<RigidBody>().IsKinematic()) << row.bone;
    const float start = Found("hips").Position().y;
    runtime.RunFor(0.5);
    EXPECT_LT(Found("hips").Position().y, start - 0.5f);

    builder->DeactivateRagdoll();
    const float stopped = Found("hips").Position().y;
    runtime.RunFor(0.3);
    EXPECT_NEAR(Found("hips").Position().y, stopped, 1e-4f);
}

TEST_F(PigRagdollBuilderTest, ThePigModelsSkeletonTakesAWholeRagdoll) {
    const Ref<Node> pig = Instantiate(Template("actors/dev/ragdoll_pig"));
    ASSERT_TRUE(pig->Require<PigRagdollBuilder>().BuildRagdoll());
    EXPECT_EQ(pig->GetAllInChildren<RigidBody>().size(), 11u);
    EXPECT_EQ(pig->GetAllInChildren<Joint>().size(), 10u);
    EXPECT_EQ(pig->GetAllInChildren<Collider>().size(), 11u);
}

} // namespace
} // namespace Vostrelin
