/*
 * Checks how the brain on the Eye node turns virtual cameras into the picture: blending between
 * them, cutting, trailing a target and shaking. Still starts as the live camera, at the origin,
 * and a test raises Chase or removes Still to make the brain switch. The fixture runs one frame
 * first, so that a live camera is already in place to blend from.
 */
#include "engine/animation/cameras/ImpulseSource.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Engine {

struct CameraRigTest : EngineTest {
    Ref<Node> scene = Spawn(R"({"name": "Scene", "children": [
      {"name": "Eye", "Camera": {}, "ImpulseSource": {}, "CameraBrain": {"defaultBlend": {"seconds": 1, "curve": "Linear"}}},
      {"name": "Pig", "position": [20, 0, 10]},
      {"name": "Still", "VirtualCamera": {"priority": 1, "fieldOfView": 40}},
      {"name": "Chase", "VirtualCamera": {"follow": "Pig", "lookAt": "Pig", "aim": {}, "offsetBody": {"followOffset": [0, 10, -10], "damping": 0.5}}}]})");
    Node& eye = *scene->Find("Eye");
    Node& pig = *scene->Find("Pig");
    VirtualCamera& chase = scene->Find("Chase")->Require<VirtualCamera>();

    CameraRigTest() { runtime.RunFrame(); }
};

// Equal priority does not displace the live camera, so the blend starts when Still is destroyed.
// Chase stands at (20, 0, 10) + (0, 10, -10) = (20, 10, 0), and half of the linear second gives
// (10, 5, 0).
TEST_F(CameraRigTest, BlendsToTheHighestPriorityEvenWhenTheOldCameraIsDestroyed) {
    chase.priority = 1;
    runtime.RunFrame();
    EXPECT_FALSE(eye.Require<CameraBrain>().IsBlending());
    scene->Find("Still")->DestroyImmediate();
    runtime.RunFor(0.5);
    EXPECT_TRUE(Near(eye.Position(), {10, 5, 0}, 0.5f));
    EXPECT_NEAR(eye.Require<Camera>().fieldOfView, 50, 0.5f);
    runtime.RunFor(0.6);
    EXPECT_FALSE(eye.Require<CameraBrain>().IsBlending());
    EXPECT_TRUE(Near(eye.EulerAngles(), {45, 0, 0}));
}

TEST_F(CameraRigTest, AHookMayCutAndUninstallItself) {
    // Clearing the pointer from inside drops a reference to the function that is running, so the
    // caller needs one of its own until the call returns.
    CameraRig::Current().blendOverride = std::make_shared<CameraRig::BlendOverride>([](auto*, auto&, auto) {
        CameraRig::Current().blendOverride = nullptr;
        return CameraBlend::Cut();
    });
    chase.priority = 10;
    runtime.RunFrame();
    EXPECT_TRUE(Near(eye.Position(), {20, 10, 0}));
}

TEST_F(CameraRigTest, TrailsAFastTargetSteadilyThroughUnevenFramesAndSnaps) {
    const auto lag = [&] { return pig.Position().z - 10 - chase.State().position.z; };
    for (int frame = 0; frame < 90; ++frame) {
        Time::SetScale(frame % 2 == 0 ? 0.5f : 3);
        pig.SetPosition(pig.Position() + Axis::Forward * (250 * Time::Scale() / Runtime::MaxFrameRate));
        runtime.RunFrame();
        // The target covers 250 units per scaled second. Damping of 0.5 closes 99% of a gap in 0.5
        // s, so the steady lag is 250 * 0.5 / ln 100 = 27.14, whatever the frame lengths. The
        // first 60 frames let it settle.
        if (frame > 60) ASSERT_NEAR(lag(), 27.14f, 0.02f);
    }
    chase.SnapToTargets();
    runtime.RunFrame();
    EXPECT_NEAR(lag(), 0, 1e-3);
}

TEST_F(CameraRigTest, AnImpulseShakesThePictureAndLeavesNoTrace) {
    eye.Require<ImpulseSource>().GenerateImpulse(2);
    runtime.RunFrame();
    EXPECT_GT(Length(eye.Position()), 0.1f);
    runtime.RunFor(0.5);
    // Exact equality matters: a shake that built on the previous frame's position could leave a
    // small remainder.
    EXPECT_EQ(eye.Position(), VectorZero);
}

} // namespace Engine
