#include "game/device/fog/FogWall.h"

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Rendering.h"
#include "game/common/Game.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

/// What a frame that is drawn does before any camera draws.
void PlaceWalls() {
    GetSystem<RenderSystem>().beforeRender.Raise();
}

/// The main scene's fog wall, before a camera high over the course.
class FogWallTest : public EngineTest {
protected:
    FogWallTest() { runtime.RunFrame(); }

    struct Coverage {
        int missed = 0;  ///< points in view, above the haze's line and below the wall's top, that it leaves out
        int spared = 0;  ///< points in view, below it, that the wall leaves out
        int covered = 0; ///< points in view that the wall spans
    };

    /// Looks at the wall's plane through a grid over the view, as a drawn frame places it.
    Coverage Look(float pitch) {
        camera->GetNode().SetPositionAndRotation({0, 120, 0}, Euler(pitch, 20, 0));
        PlaceWalls();
        Coverage coverage;
        const Node& node = wall->GetNode();
        const Vector3 eye = camera->GetNode().Position(), forward = camera->GetNode().Forward();
        // Where the fog ends, whether or not the wall stands there this time.
        const float distance = Rendering::Settings().atmosphere.fog.end;
        const float tangent = std::tan(0.5f * camera->fieldOfView * DegToRad);
        const float lowest = std::tan(Sky::SkylineBase * DegToRad);
        constexpr int Steps = 24;
        for (int i = 0; i <= Steps; ++i)
            for (int j = 0; j <= Steps; ++j) {
                const Vector2 onScreen = 2.0f * Vector2(i, j) / static_cast<float>(Steps) - 1.0f;
                const Vector3 way = camera->GetNode().Rotation() *
                                    Vector3(onScreen.x * tangent * camera->Aspect(), onScreen.y * tangent, 1);
                const Vector3 toPoint = way * (distance / Dot(way, forward));
                const Vector3 local(node.WorldToLocal() * Vector4(eye + toPoint, 1));
                // The wall's mesh is the band of its quad that is drawn.
                const bool spanned = wall->IsEnabled() && std::abs(local.x) <= 0.5f && local.y <= 0.5f &&
                                     local.y >= wall->GetMesh()->bounds.Min().y;
                const bool aboveHaze = toPoint.y >= lowest * Length(Vector2(toPoint.x, toPoint.z));
                // Above its top the wall has faded out, as it always did.
                const bool belowTop = !wall->IsEnabled() || local.y <= 0.5f;
                if (spanned)
                    ++coverage.covered;
                else if (!aboveHaze)
                    ++coverage.spared;
                else if (belowTop)
                    ++coverage.missed;
            }
        return coverage;
    }

    Ref<Camera> camera = Spawn(R"({"tag": "MainCamera", "Camera": {}})")->Require<Camera>();
    Ref<MeshRenderer> wall = Instantiate(Template("scenes/main/environment"))->Find("FogWall")->Require<MeshRenderer>();
};

class FogWallPlaceTest : public EngineTest {};

TEST_F(FogWallPlaceTest, StandsWhereTheFogEndsAFixedShareAboveALineOverTheCamera) {
    const Ref<Camera> camera = Spawn(R"({"tag": "MainCamera", "Camera": {"farClip": 1000}})")->Require<Camera>();
    camera->GetNode().SetPositionAndRotation({0, 10, 0}, Quaternion());
    Rendering::Settings().atmosphere.fog = {.enabled = true, .mode = FogMode::Linear, .start = 50, .end = 200};
    const Ref<Node> node = Spawn(R"({"FogWall": {"_topOffset": 5, "_FadeFraction": 0.25},
        "MeshRenderer": {"mesh": "quad", "material": {"blend": "Transparent", "pattern": "FadeUp", "unlit": true}}})");
    runtime.RunFrame();
    PlaceWalls();

    EXPECT_LT(Length(node->Position() - Vector3(0, -185, 200)), 1e-3f)
        << node->Position().x << ", " << node->Position().y << ", " << node->Position().z;
    EXPECT_LT(Length(node->LocalScale() - Vector3(800, 800, 1)), 1e-3f);
    const Renderer& wall = node->Require<MeshRenderer>();
    EXPECT_TRUE(wall.IsEnabled());
    EXPECT_FLOAT_EQ(wall.material.uvScale.y, 4) << "it fades in over the quarter above the line";
}

TEST_F(FogWallPlaceTest, GoesOutWithTheMainCamera) {
    const Ref<Camera> camera = Spawn(R"({"tag": "MainCamera", "Camera": {}})")->Require<Camera>();
    Rendering::Settings().atmosphere.fog = {.enabled = true, .mode = FogMode::Linear, .start = 50, .end = 200};
    const Ref<Node> node = Spawn(R"({"FogWall": {"_FadeFraction": 0.25},
        "MeshRenderer": {"mesh": "quad", "material": {"blend": "Transparent", "pattern": "FadeUp", "unlit": true}}})");
    runtime.RunFrame();
    PlaceWalls();
    ASSERT_TRUE(node->Require<MeshRenderer>().IsEnabled());

    camera->GetNode().SetTag("Untagged");
    PlaceWalls();
    EXPECT_FALSE(node->Require<MeshRenderer>().IsEnabled());
}

TEST_F(FogWallPlaceTest, FollowsWhicheverCameraIsMainWhileItIsEnabled) {
    Rendering::Settings().atmosphere.fog = {.enabled = true, .mode = FogMode::Linear, .start = 50, .end = 500};
    const Ref<Node> node = Spawn(R"({"FogWall": {"_FadeFraction": 0.25},
        "MeshRenderer": {"mesh": "quad", "material": {"blend": "Transparent", "pattern": "FadeUp", "unlit": true}}})");
    const Renderer& wall = node->Require<MeshRenderer>();
    runtime.RunFrame();
    PlaceWalls();
    EXPECT_FALSE(wall.IsEnabled()) << "no camera yet";

    // A camera that becomes the main one later is followed all the same; the wall stands short of its far plane.
    const Ref<Camera> camera = Spawn(R"({"tag": "MainCamera", "Camera": {"farClip": 400}})")->Require<Camera>();
    camera->GetNode().SetPositionAndRotation({5, 10, -3}, Euler(10, 30, 0));
    runtime.RunFrame();
    PlaceWalls();
    ASSERT_TRUE(wall.IsEnabled());
    const Vector3 forward = camera->GetNode().Forward();
    EXPECT_NEAR(Dot(node->Position() - camera->GetNode().Position(), forward), 392, 1e-3f);
    EXPECT_LT(Length(node->LocalScale() - Vector3(1568, 1568, 1)), 1e-3f);

    // Looking down so far that the view's up is as flat as 0.05, or without fog, it goes out.
    struct Case {
        float pitch;
        bool fog;
        bool shown;
    };
    for (const Case& test : {Case{87, true, true}, Case{88, true, false}, Case{10, false, false}}) {
        camera->GetNode().SetRotation(Euler(test.pitch, 30, 0));
        Rendering::Settings().atmosphere.fog.enabled = test.fog;
        PlaceWalls();
        EXPECT_EQ(wall.IsEnabled(), test.shown) << test.pitch << (test.fog ? " in fog" : " without fog");
    }

    // Switched off, it goes out and stays out until it is switched on again.
    Rendering::Settings().atmosphere.fog.enabled = true;
    node->Require<FogWall>().SetEnabled(false);
    PlaceWalls();
    EXPECT_FALSE(wall.IsEnabled());
    node->Require<FogWall>().SetEnabled(true);
    PlaceWalls();
    EXPECT_TRUE(wall.IsEnabled());
}

TEST_F(FogWallTest, SpansAllAboveTheHazeAndLeavesOutTheRestOnlyWhereThatLooksTheSame) {
    Fog& fog = Rendering::Settings().atmosphere.fog;
    fog = {.enabled = true, .mode = FogMode::Linear, .start = 300, .end = 1200};
    for (const float pitch : {2.0f, 15.0f, 40.0f, 70.0f}) {
        const Coverage coverage = Look(pitch);
        EXPECT_EQ(coverage.missed, 0) << "looking down by " << pitch;
        if (pitch >= 15) EXPECT_GT(coverage.spared, coverage.covered) << "looking down by " << pitch;
    }

    // Fog that never quite ends, or a sky in mist, may show below the line: there the wall reaches as far as ever.
    fog.mode = FogMode::Exponential;
    EXPECT_EQ(Look(40).spared, 0);
    fog.mode = FogMode::Linear;
    Rendering::Settings().atmosphere.customFog = {.enabled = true, .applySkyFog = true};
    EXPECT_EQ(Look(40).spared, 0);
    Rendering::Settings().atmosphere.customFog.applySkyFog = false;
    EXPECT_GT(Look(40).spared, 0);
}

} // namespace
} // namespace Vostrelin
