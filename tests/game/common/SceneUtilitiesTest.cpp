/*
 * Runs small scene components on trees written as JSON and checks where their nodes stand, what
 * they switch on and what they clean up. Each test spawns its nodes, lets the runtime run where a
 * result needs frames to pass, and then reads the nodes back. A Ref to a node turns false once
 * that node is destroyed, which is how the tests see a clean-up.
 */
#include "engine/render/Camera.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/common/scene/ConstantRotator.h"
#include "game/common/scene/VfxShaderWarmup.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>

namespace Vostrelin {
namespace {

using SceneUtilities = EngineTest;

TEST_F(SceneUtilities, ACabinRidesItsWheelUprightAndGoesWithIt) {
    const Ref<Node> wheel = Spawn(R"({"ConstantRotator": {"_degreesPerSecond": 90},
        "children": [{"name": "Cabin", "position": [10, 0, 0], "CabinStabilizer": {}}]})");
    const Ref<Node> cabin = wheel->Find("Cabin");
    // Ninety degrees a second for one second is a quarter turn, which takes the cabin from (10, 0,
    // 0) to (0, 10, 0). At radius 10 the tolerance of 0.3 allows about 1.7 degrees of error.
    runtime.RunFor(1);
    EXPECT_LT(Distance(cabin->Position(), {0, 10, 0}), 0.3f);
    EXPECT_LT(Angle(cabin->Rotation(), NoRotation), 0.01f);
    EXPECT_TRUE(wheel->Find("Cabin_Anchor"));

    wheel->Destroy();
    runtime.RunFor(0.1);
    EXPECT_FALSE(cabin);
}

TEST_F(SceneUtilities, FollowersGoWhereTheirRulesSay) {
    // The target stands at (8, 4, 12). With _followY false the height stays 0; one smooth frame
    // covers a quarter of the way, (2, 1, 3). XZFollower takes the offset's y as its height, 3,
    // unless usePlusOffset adds the target's, 4 + 3 = 7.
    const std::pair<const char*, Vector3> cases[] = {
        {R"("XYZFollower": {"_target": "Target", "_offset": [1, 1, 1], "_followY": false})", {9, 0, 13}},
        {R"("XYZFollower": {"_target": "Target", "_smoothFollow": true})", {2, 1, 3}},
        {R"("XZFollower": {"target": "Target", "_offset": [1, 3, 0]})", {9, 3, 12}},
        {R"("XZFollower": {"target": "Target", "_offset": [1, 3, 0], "usePlusOffset": true})", {9, 7, 12}},
        {R"("XZFollowerWithScale": {"target": "Target", "_offset": [0, 1, 0], "usePlusOffset": true, "_useScale": true})",
         {8, 5.7f, 12}},
    };
    // Declared outside the loop because the scale check after it reads the last case's follower,
    // so XZFollowerWithScale has to stay last.
    Ref<Node> follower;
    for (const auto& [component, expected] : cases) {
        // Doubled braces are fmt's escape for single ones, and the innermost pair receives the
        // component. Child 0 is the target and child 1 the follower.
        follower =
            Spawn(fmt::format(R"({{"children": [{{"name": "Target", "position": [8, 4, 12], "scale": 2}}, {{{}}}]}})",
                              component))
                ->Child(1);
        runtime.RunFrame();
        EXPECT_LT(Distance(follower->Position(), expected), 1e-3f) << component;
    }
    EXPECT_NEAR(follower->LocalScale().x, 0.3333f, 1e-4f);
}

TEST_F(SceneUtilities, ABillboardWaitsForACamera) {
    const Ref<Node> sign = Spawn(R"({"LookAtCamera": {"toogleRotation": true}})");
    // This frame passes without a camera; the component must get through it and still find the
    // camera that is spawned later.
    runtime.RunFrame();
    Spawn(R"({"tag": "MainCamera", "position": [5, 0, 0], "Camera": {}})");
    runtime.RunFrame();
    // The camera is on the sign's right, so with toogleRotation set the sign's forward axis points
    // away from it.
    EXPECT_LT(Angle(sign->Forward(), Axis::Left), 0.1f);
}

TEST_F(SceneUtilities, TheDepthTextureStaysWhileAnyoneNeedsIt) {
    const Camera& camera = Spawn(R"({"tag": "MainCamera", "Camera": {}})")->Require<Camera>();
    const Ref<Node> first = Spawn(R"({"RequiresCameraDepthTexture": {}})");
    // The clone is active too, so two nodes ask for the texture and it goes only when the second
    // stops. No frame runs in between: SetActive itself must bring the change.
    const Ref<Node> second = Clone(*first);
    first->SetActive(false);
    EXPECT_TRUE(camera.requiresDepthTexture);
    second->SetActive(false);
    EXPECT_FALSE(camera.requiresDepthTexture);
}

TEST_F(SceneUtilities, AParticleLineSpreadsItsSystemsAndClearsThemWhenDisabled) {
    const Ref<Node> line = Spawn(R"({
        "ParticleLine": {"_particles": ["A", "B", "C"], "_from": ".", "_to": "End", "_offset": [0, 2, 0]},
        "children": [{"name": "A", "ParticleSystem": {}}, {"name": "B", "ParticleSystem": {}},
                     {"name": "C", "ParticleSystem": {}}, {"name": "End", "position": [10, 0, 0]}]})");
    runtime.RunFrame();
    // B is halfway along the line and gets half of the offset, (5, 0 + 1, 0). C gets the whole
    // offset of 2 but stops half a unit short of End.
    EXPECT_EQ(line->Find("B")->Position(), Vector3(5, 1, 0));
    EXPECT_EQ(line->Find("C")->Position(), Vector3(9.5f, 2, 0));

    auto& first = line->Find("A")->Require<ParticleSystem>();
    first.Emit(3);
    // ParticleLine is the one component the JSON gives this node, so asking for the base type
    // finds it. Disabling it must remove the three live particles at once, not just stop new ones.
    line->Require<Component>().SetEnabled(false);
    EXPECT_FALSE(first.IsAlive());
}

TEST_F(SceneUtilities, TheWarmUpShowsInertEffectsOnceAndCleansUpWhenCancelled) {
    const Template effect =
        Template::FromJson(ParseJson(R"({"name": "Effect", "position": [9, 9, 9], "ConstantRotator": {},
        "children": [{"name": "Sparks", "active": false, "ParticleSystem": {"rate": 20, "lifetime": 5}}]})",
                                     "effect"));
    // A call without a camera finishes at once and does not use up the single run, as the call
    // with a camera below still works.
    EXPECT_TRUE(VfxShaderWarmup::RunOnceAsync({effect}).IsDone()) << "there is no camera yet";

    Spawn(R"({"tag": "MainCamera", "Camera": {}})");
    const Ref<Node> fire = Spawn(R"({"name": "Fire", "active": false, "position": [3, 0, 0], "ConstantRotator": {},
        "children": [{"name": "Flame", "ParticleSystem": {"rate": 20, "lifetime": 5}}]})");
    CancellationSource cancellation;
    // The empty template and the null node stand among the real effects to show that both are
    // skipped.
    const Task<> warmUp = VfxShaderWarmup::RunOnceAsync({Template(), effect}, {fire, {}}, cancellation.Token());
    EXPECT_TRUE(VfxShaderWarmup::RunOnceAsync({effect}).IsDone());
    runtime.RunFrame();

    const Ref<Node> sparks = GetSystem<Scene>().Find("Sparks");
    EXPECT_EQ(sparks->Position(), Vector3(0, 0, 5));
    EXPECT_EQ(sparks->Rotation(), NoRotation);
    // Nine particles at 20 a second are 0.45 s of emission, so the count shows that the system was
    // run ahead rather than left to one short frame.
    EXPECT_GE(sparks->Require<ParticleSystem>().ParticleCount(), 9);
    EXPECT_FALSE(sparks->Parent()->Require<ConstantRotator>().IsEnabled()) << "the effect's own logic stays off";
    EXPECT_EQ(sparks->Parent()->Rotation(), NoRotation);
    // A fire that stands in the scene is shown as a copy; the fire itself stays as it was.
    const Ref<Node> flame = sparks->Parent()->Parent()->FindDescendant("Flame");
    // The search started from the parent that the shown effects share, so it finds the copy's
    // Flame and not the one under Fire.
    ASSERT_TRUE(flame);
    EXPECT_EQ(flame->Position(), Vector3(0, 0, 5));
    EXPECT_GE(flame->Require<ParticleSystem>().ParticleCount(), 9);
    EXPECT_FALSE(fire->IsActiveSelf());
    EXPECT_EQ(fire->Position(), Vector3(3, 0, 0));

    cancellation.Cancel();
    EXPECT_ANY_THROW(Await(warmUp));
    runtime.RunFrame();
    EXPECT_FALSE(sparks);
    EXPECT_FALSE(flame);
    EXPECT_TRUE(fire);
}

// With nothing to show, the empty root still stands for its frames and goes; later calls make nothing.
TEST_F(SceneUtilities, TheWarmUpWithNoEffectsStandsItsFramesOnceAndGoes) {
    Spawn(R"({"tag": "MainCamera", "Camera": {}})");
    const Task<> warmUp = VfxShaderWarmup::RunOnceAsync({});
    const Ref<Node> root = GetSystem<Scene>().Find("VfxShaderWarmup");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->IsActiveSelf());
    // Two frames are too few for the warm-up to end; the 0.1 s that follows is enough.
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_FALSE(warmUp.IsDone());
    runtime.RunFor(0.1);
    EXPECT_TRUE(warmUp.IsDone());
    EXPECT_FALSE(root);
    EXPECT_TRUE(VfxShaderWarmup::RunOnceAsync({}).IsDone());
    EXPECT_FALSE(GetSystem<Scene>().Find("VfxShaderWarmup"));
}

} // namespace
} // namespace Vostrelin
