#include "engine/render/Camera.h"
#include "game/common/scene/XZFollowerWithScale.h"
#include "tests/support/EngineTest.h"

#include <fmt/format.h>

namespace Vostrelin {
namespace {

using SceneUtilities = EngineTest;

TEST_F(SceneUtilities, ACabinRidesItsWheelUprightAndGoesWithIt) {
    const Ref<Node> wheel = Spawn(R"({"ConstantRotator": {"_degreesPerSecond": 90},
        "children": [{"name": "Cabin", "position": [10, 0, 0], "CabinStabilizer": {}}]})");
    const Ref<Node> cabin = wheel->Find("Cabin");
    runtime.RunFor(1);
    EXPECT_LT(Distance(cabin->Position(), {0, 10, 0}), 0.3f);
    EXPECT_LT(Angle(cabin->Rotation(), NoRotation), 0.01f);
    EXPECT_TRUE(wheel->Find("Cabin_Anchor"));

    wheel->Destroy();
    runtime.RunFor(0.1);
    EXPECT_FALSE(cabin);
}

TEST_F(SceneUtilities, FollowersGoWhereTheirRulesSay) {
    const std::pair<const char*, Vector3> cases[] = {
        {R"("XYZFollower": {"_target": "Target", "_offset": [1, 1, 1], "_followY": false})", {9, 0, 13}},
        {R"("XYZFollower": {"_target": "Target", "_smoothFollow": true})", {2, 1, 3}},
        {R"("XZFollower": {"target": "Target", "_offset": [1, 3, 0]})", {9, 3, 12}},
        {R"("XZFollower": {"target": "Target", "_offset": [1, 3, 0], "usePlusOffset": true})", {9, 7, 12}},
        {R"("XZFollowerWithScale": {"target": "Target", "_offset": [0, 1, 0], "usePlusOffset": true, "_useScale": true})",
         {8, 5.7f, 12}},
    };
    Ref<Node> follower;
    for (const auto& [component, expected] : cases) {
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
    runtime.RunFrame();
    Spawn(R"({"tag": "MainCamera", "position": [5, 0, 0], "Camera": {}})");
    runtime.RunFrame();
    EXPECT_LT(Angle(sign->Forward(), Axis::Left), 0.1f);
}

TEST_F(SceneUtilities, TheDepthTextureStaysWhileAnyoneNeedsIt) {
    const Camera& camera = Spawn(R"({"tag": "MainCamera", "Camera": {}})")->Require<Camera>();
    const Ref<Node> first = Spawn(R"({"RequiresCameraDepthTexture": {}})");
    const Ref<Node> second = Clone(*first);
    first->SetActive(false);
    EXPECT_TRUE(camera.requiresDepthTexture);
    second->SetActive(false);
    EXPECT_FALSE(camera.requiresDepthTexture);
}

} // namespace
} // namespace Vostrelin
