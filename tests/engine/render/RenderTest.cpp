#include "engine/content/Content.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/NearCameraFade.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/gl/Surface.h"
#include "engine/render/pipeline/ShadowMap.h"
#include "engine/scene/Template.h"
#include "engine/scene/TerrainData.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numbers>
#include <set>
#include <thread>

namespace Engine {
namespace {

/// A camera at the origin that looks along z at a black background, 64 pixels square.
class RenderTest : public EngineTest {
protected:
    RenderTest() {
        Screen::SetSize(64, 64);
        Rendering::Settings().atmosphere.fog.enabled = false;
        // The pictures are of the world at the window's resolution wherever they are drawn.
        Rendering::Settings().softwareScale = 1;
    }

    /// An unlit square that faces the camera.
    static Ref<MeshRenderer> Square(Vector3 position, Color color, float size = 4) {
        MeshRenderer& square =
            Spawn(R"({"MeshRenderer": {"mesh": "quad", "material": {"unlit": true}}})")->Require<MeshRenderer>();
        square.material.color = color;
        square.GetNode().SetPosition(position);
        square.GetNode().SetLocalScale(Vector3(size));
        return square;
    }

    /// An unlit grass field of 129 by 129 heights, 1280 units a side, 80 below the origin and reaching away from it.
    static std::pair<std::shared_ptr<TerrainData>, TerrainRenderer*> GrassField(bool jitter = false) {
        auto data = std::make_shared<TerrainData>(Rect{-640, 0, 1280, 1280}, FieldVertices, FieldVertices,
                                                  std::vector<TerrainLayer>{{"grass", Color::Green}});
        const std::string jitterField = jitter ? "" : R"("jitter": 0, )";
        auto& terrain = Spawn(R"({"position": [0, -80, 0], "TerrainRenderer": {)" + jitterField +
                              R"("material": {"unlit": true}}})")
                            ->Require<TerrainRenderer>();
        return {data, &terrain};
    }
    static constexpr int FieldVertices = 129;

    /// x and y run from 0 to 1 from the top left.
    static Color At(const Bitmap& picture, float x = 0.5f, float y = 0.5f) {
        const std::uint8_t* pixel =
            picture.At(static_cast<int>(x * picture.width), static_cast<int>(y * picture.height));
        return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
    }

    static testing::AssertionResult Near(Color actual, Color expected) {
        if (glm::length(actual.ToVector() - expected.ToVector()) < 0.04f) return testing::AssertionSuccess();
        return testing::AssertionFailure() << actual.ToHex() << " is not " << expected.ToHex();
    }

    /// A blue height fog from ten metres below the eye to ten above, in still swirls some ten metres wide.
    static CustomFogVolume SwirlingMist() {
        return {.enabled = true,
                .fogColor = Color::Blue,
                .fogDensity = 0.1f,
                .useDistanceFog = false,
                .heightMin = -10,
                .heightMax = 10,
                .useNoise = true,
                .noiseScale = 0.1f,
                .noiseIntensity = 0.6f,
                .noiseSpeed = {0, 0}};
    }

    /// Programs made as the camera flies to things that take shader variants that nothing needed before, after frames
    /// that foresaw those or not. The fog volume lies low, and also far with `farMist`. With `dropped`, all programs
    /// are dropped after the frames that foresaw them, and as many frames foresee them again.
    int ProgramsMadeInAFlight(bool foreseeing, bool farMist = false, bool dropped = false) {
        // Far ahead over lit ground in the fog volume: a glossy gem above the volume, too small yet to shine, which
        // fades as the camera comes near, and a streak that draws nothing yet, as a trail before the flight. The camera
        // waits above the sea of fog and flies below it.
        Spawn(R"({"Light": {}, "rotation": [45, 0, 0]})");
        const auto lit = [](Vector3 position, float size) {
            const Ref<MeshRenderer> square = Square(position, Color::White, size);
            square->material.unlit = false;
            return square;
        };
        lit({0, -3, 300}, 400)->GetNode().SetEulerAngles({90, 0, 0});
        const Ref<MeshRenderer> gem = lit({0, 0, 300}, 2);
        gem->material.gloss = 1;
        gem->GetNode().Add<NearCameraFade>();
        const Ref<MeshRenderer> streak = Square({0, 1, 310}, Color::White, 2);
        streak->material.pattern = Pattern::Streak;
        streak->material.blend = BlendMode::Additive;
        streak->forcedOff = true;
        RenderSettings& settings = Rendering::Settings();
        settings.atmosphere.fog = {.start = 100, .end = 600};
        settings.atmosphere.customFog = {
            .enabled = true, .useDistanceFog = farMist, .distanceStart = 50, .heightMin = -10, .heightMax = -2};
        settings.atmosphere.altitudeFog = {Color::Green.WithAlpha(0.5f), 2, 6};
        camera->GetNode().SetPosition({0, 10, 0});
        runtime.RunFor(0.02);

        Rendering::Foresee(foreseeing);
        Rendering::Capture();
        // A frame that is slow to draw, as under the sanitizers, may leave foreseeing to the next.
        for (int frame = 1; frame < 90 * (dropped ? 2 : 1); ++frame) {
            if (dropped && frame == 90) Rendering::DropProgramsUnusedSince(Rendering::ProgramUses());
            const int before = Gl::Shader::Made();
            Rendering::Capture();
            // The frame after the drop makes again what it draws.
            if (!dropped || frame != 90) EXPECT_LE(Gl::Shader::Made() - before, 1) << "in frame " << frame;
        }
        Rendering::Foresee(false);

        const int before = Gl::Shader::Made();
        streak->forcedOff = false;
        settings.speedBlur = 1;
        for (const float z : {100.0f, 200.0f, 260.0f, 290.0f, 296.0f}) {
            camera->GetNode().SetPosition({0, 0, z});
            runtime.RunFor(0.05);
            Rendering::Capture();
        }
        settings.speedBlur = 0;
        settings.saturation = 50;
        Rendering::Capture();
        return Gl::Shader::Made() - before;
    }

    /// Programs that the interface's models make as they fade in over the frame, as on the results' screens, after
    /// frames that foresaw them or not: an opaque sheet, smoothed in a scene of its own, and a translucent one.
    int ProgramsMadeByFadingModels(bool foreseeing) {
        struct Fading : Overlay {
            std::vector<Renderer*> sheets;
            void Prepare(std::vector<Renderer*>& claimed) override {
                claimed.insert(claimed.end(), sheets.begin(), sheets.end());
            }
            void Draw(OverlayContext& context, int, int) override {
                for (Renderer* sheet : sheets)
                    context.DrawRenderers({&sheet, 1}, {.orthographic = true}, 0.5f);
            }
        } fading;
        Square({0, 0, 10}, Color::Green, 5);
        Rendering::Foresee(foreseeing);
        for (int frame = 0; frame < 90; ++frame)
            Rendering::Capture();
        Rendering::Foresee(false);

        const int before = Gl::Shader::Made();
        const Ref<MeshRenderer> opaque = Square({0, 0, 1}, Color::Red, 8);
        const Ref<MeshRenderer> translucent = Square({0, 0, 2}, Color::Blue, 1);
        translucent->material.blend = BlendMode::Transparent;
        fading.sheets = {&*opaque, &*translucent};
        GetSystem<RenderSystem>().AddOverlay(fading);
        Rendering::Capture();
        fading.sheets = {&*translucent};
        Rendering::Capture();
        GetSystem<RenderSystem>().RemoveOverlay(fading);
        return Gl::Shader::Made() - before;
    }

    Ref<Camera> camera = Spawn(R"({"tag": "MainCamera", "Camera": {"background": "Color"}})")->Require<Camera>();
};

TEST_F(RenderTest, APickupFadesAsTheCameraComesNearAndIsDrawnThroughItsGap) {
    Square({0, 0, 30}, Color::Blue, 40);
    const Ref<MeshRenderer> pickup = Square({0, 0, 20}, Color::Red, 4);
    pickup->material.opacity = 0.8f;
    pickup->GetNode().Add<NearCameraFade>();
    for (const auto& [eyeZ, opacity] :
         std::vector<std::pair<float, float>>{{0, 0.8f}, {10.5f, 0.4f}, {16, 0}, {2, 0.8f}}) {
        camera->GetNode().SetPosition({0, 0, eyeZ});
        runtime.RunFor(0.05);
        EXPECT_NEAR(pickup->material.opacity, opacity, 1e-4f) << "with the camera at z " << eyeZ;
    }
    camera->GetNode().SetPosition({0, 0, 16});
    runtime.RunFor(0.05);
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Blue)) << "nothing of a faded pickup is drawn";
}

TEST_F(RenderTest, InstancedCopiesFadeEachByItsOwnDistanceFromTheCamera) {
    Square({0, 0, 60}, Color::Blue, 120);
    auto& copies = Spawn(R"({"InstancedMeshRenderer": {"mesh": "quad", "material": {"unlit": true}}})")
                       ->Require<InstancedMeshRenderer>();
    copies.material.color = Color::Red;
    copies.fadeFrom = 14;
    copies.fadeTo = 5;
    // Within the near distance, halfway between the two, and beyond the far one; and one as far off as the last that
    // is four times as big, which looks as big as a plain copy a quarter as far, and fades as that would.
    const Vector3 gone{-1.5f, 0, 4}, half{0, 0, 9.5f}, whole{8, 0, 30}, large{-8, 0, 30};
    copies.SetInstances(std::vector{Trs(gone, NoRotation, Vector3(1)), Trs(half, NoRotation, Vector3(1)),
                                    Trs(whole, NoRotation, Vector3(2)), Trs(large, NoRotation, Vector3(4))});
    runtime.RunFor(0.05);
    const Bitmap picture = Rendering::Capture();
    const auto at = [&](Vector3 place) {
        const Vector3 point = camera->WorldToViewportPoint(place);
        return At(picture, point.x, 1 - point.y);
    };
    EXPECT_TRUE(Near(at(gone), Color::Blue)) << "a copy that the camera is at is not drawn";
    EXPECT_TRUE(Near(at(whole), Color::Red)) << "a copy further off is drawn whole";
    for (const Vector3& place : {half, large}) {
        const Color mixed = at(place);
        EXPECT_GT(mixed.r, 0.25f) << mixed.ToHex();
        EXPECT_GT(mixed.b, 0.25f) << "a copy at " << place.z << " is drawn part through: " << mixed.ToHex();
    }
}

TEST_F(RenderTest, InstancedCellsAreDrawnWithinTheirOwnReach) {
    Square({0, 0, 450}, Color::Blue, 1000);
    auto& copies = Spawn(R"({"InstancedMeshRenderer": {"mesh": "quad", "material": {"unlit": true}}})")
                       ->Require<InstancedMeshRenderer>();
    copies.material.color = Color::Red;
    copies.drawDistance = 300;
    // Each in a cell of its own: within the reach given to its cell, beyond it though within the drawer's distance,
    // within the drawer's distance that its cell is given back to, and beyond that, drawn at any distance.
    const Vector3 within{-8, 0, 30}, beyond{30, 0, 130}, own{-60, 0, 230}, any{100, 0, 330};
    copies.SetInstances(std::vector{Trs(within, NoRotation, Vector3(10)), Trs(beyond, NoRotation, Vector3(40)),
                                    Trs(own, NoRotation, Vector3(40)), Trs(any, NoRotation, Vector3(40))});
    copies.SetReach([&](const Matrix4& copy) {
        const float z = copy[3].z;
        return z == within.z ? 40.0f : z == beyond.z ? 100.0f : z == own.z ? 0.0f : -1.0f;
    });
    runtime.RunFor(0.05);
    const Bitmap picture = Rendering::Capture();
    const auto at = [&](Vector3 place) {
        const Vector3 point = camera->WorldToViewportPoint(place);
        return At(picture, point.x, 1 - point.y);
    };
    for (const auto& [place, color] : {std::pair{within, Color::Red}, std::pair{beyond, Color::Blue},
                                       std::pair{own, Color::Red}, std::pair{any, Color::Red}})
        EXPECT_TRUE(Near(at(place), color)) << "at " << place.z << ": " << at(place).ToHex();
}

TEST_F(RenderTest, NothingIsDrawnUntilAPictureIsTaken) {
    const auto icon = TakePortrait(Square({0, 0, 10}, Color::Red)->GetNode());
    runtime.RunFor(0.1);
    EXPECT_FALSE(GetSystem<RenderSystem>().HasDrawn());
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Red));
}

TEST_F(RenderTest, AutomaticCullingHoldsALoopingEffectThatTheLastFrameDidNotShow) {
    const auto effect = [](float z, bool looping) {
        ParticleSystem& system =
            Spawn(R"({"ParticleSystem": {"playOnEnable": true, "duration": 0.5, "rate": 20, "lifetime": 5}})")
                ->Require<ParticleSystem>();
        system.settings.looping = looping;
        system.culling = ParticleCulling::Automatic;
        system.GetNode().SetPosition({0, 0, z});
        return Ref<ParticleSystem>(&system);
    };
    const Ref<ParticleSystem> seen = effect(20, true);
    const Ref<ParticleSystem> behind = effect(-40, true);
    const Ref<ParticleSystem> ending = effect(-40, false);
    const Ref<ParticleSystem> always = effect(-40, true);
    always->culling = ParticleCulling::AlwaysSimulate;
    // Until a frame is drawn nothing is known to be unseen.
    runtime.RunFor(0.2);
    EXPECT_GT(behind->ParticleCount(), 0);
    Rendering::Capture();
    const int held = behind->ParticleCount();
    const int before = seen->ParticleCount();
    for (int frame = 0; frame < 10; ++frame) {
        runtime.RunFor(0.03);
        Rendering::Capture();
    }
    EXPECT_EQ(behind->ParticleCount(), held);
    EXPECT_GT(seen->ParticleCount(), before);
    EXPECT_GT(always->ParticleCount(), held);
    EXPECT_GT(ending->ParticleCount(), held) << "an effect that ends runs on unseen";
    // Turned to face it, the camera sets it going again.
    camera->GetNode().SetEulerAngles({0, 180, 0});
    Rendering::Capture();
    runtime.RunFor(0.1);
    EXPECT_GT(behind->ParticleCount(), held);
}

/// Draws every frame into a hidden window, which outlives the runtime.
struct HiddenWindow {
    Window window{{.width = 64, .height = 64, .hidden = true, .verticalSync = false}};
};
class WindowRenderTest : public HiddenWindow, public EngineTest {};

TEST_F(WindowRenderTest, SkippedFramesAreSimulatedButNotDrawn) {
    auto& renderer = GetSystem<RenderSystem>();
    renderer.AttachWindow(window);
    int drawn = 0;
    renderer.beforeRender.Subscribe(this, [&] { ++drawn; });
    runtime.RunFrame();
    ASSERT_EQ(drawn, 1);

    Rendering::SkipFrames(2);
    const int64_t before = Time::FrameCount();
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Time::FrameCount(), before + 2);
    runtime.RunFrame();
    EXPECT_EQ(drawn, 2) << "the frame after them is drawn again";
    renderer.beforeRender.Unsubscribe(this);
}

TEST_F(RenderTest, PicturesAgreeWithScreenPointsAlsoFarFromTheOrigin) {
    const Vector3 room{20000, 0, 20000};
    camera->GetNode().SetPosition(room);
    const Vector3 upperRight = room + Vector3(3, 3, 10);
    Square(upperRight, Color::Green, 1);

    const Vector3 point = camera->WorldToViewportPoint(upperRight);
    EXPECT_GT(point.x, 0.7f);
    EXPECT_GT(point.y, 0.7f);
    EXPECT_TRUE(Near(At(Rendering::Capture(), point.x, 1 - point.y), Color::Green));
    const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(upperRight));
    EXPECT_LT(Angle(ray.direction, upperRight - room), 0.1f);
}

TEST_F(RenderTest, EqualThingsShareADrawCallAndUnseenOnesCostNothing) {
    Rendering::Capture();
    const RenderStats empty = Rendering::Stats();
    Rendering::Settings().shadowDistance = 0;
    for (int i = 0; i < 20; ++i)
        Square({0, 0, 10 + i}, i % 2 ? Color::Red : Color::Blue);
    Square({0, 0, -10}, Color::Green);
    Square({0, 0, 12}, Color::Green)->drawDistance = 5;
    Square({0, 0, 12}, Color::Green)->SetEnabled(false);
    Square({0, 0, 12}, Color::Green)->GetNode().SetLayer(7);
    camera->cullingMask = ~LayerMask::Of(7);

    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Blue));
    EXPECT_EQ(Rendering::Stats().drawCalls - empty.drawCalls, 2);
    EXPECT_EQ(Rendering::Stats().triangles - empty.triangles, 40);
    EXPECT_EQ(Rendering::Stats().vertices - empty.vertices, 80) << "four corners a square";
}

TEST_F(RenderTest, WhatASolidSurelyHidesIsLeftOutAndNothingThatShows) {
    // A wall 10 square, its near face 19 ahead, and a red crate 2 across: left out only when the wall hides all of it.
    // What is left out of the view still casts its shadow, so shadows are off to count its triangles.
    Rendering::Settings().shadowDistance = 0;
    struct Case {
        const char* where;
        Vector3 position;
        bool hidden;
    };
    const Case cases[] = {
        {"right behind the wall", {0, 0, 30}, true},     {"far behind it", {2, 1, 200}, true},
        {"in front of it", {0, 0, 15}, false},           {"peeking over its top", {0, 10, 40}, false},
        {"beside it, partly behind", {9, 0, 30}, false},
    };
    Content::Provide("models/wall", ParseJson(R"({"shapes": ["box 0 10,10,2 #fff"]})"));
    Content::Provide("models/crate", ParseJson(R"({"shapes": ["box 0 2 #f00"]})"));
    const auto place = [](const char* model, Vector3 position) {
        MeshRenderer& renderer =
            Spawn(fmt::format(R"({{"MeshRenderer": {{"mesh": "models/{}", "material": {{"unlit": true}}}}}})", model))
                ->Require<MeshRenderer>();
        renderer.GetNode().SetPosition(position);
        return Ref<MeshRenderer>(renderer);
    };
    const auto drawn = [](bool hiding) {
        Rendering::Settings().hideOccluded = hiding;
        const Bitmap picture = Rendering::Capture();
        return std::pair(picture.bytes, Rendering::Stats().triangles);
    };
    const Ref<MeshRenderer> wall = place("wall", {0, 0, 20});
    const int alone = drawn(true).second;
    for (const auto& [where, position, hidden] : cases) {
        SCOPED_TRACE(where);
        const Ref<MeshRenderer> crate = place("crate", position);
        const auto [picture, triangles] = drawn(true);
        EXPECT_EQ(picture, drawn(false).first) << "the picture changed";
        EXPECT_EQ(triangles - alone, hidden ? 0 : 12);
        crate->GetNode().Destroy();
        runtime.RunFor(0.02);
    }
    // Nothing hides behind a wall that can be seen through, nor what is drawn over all without the depth test.
    const Ref<MeshRenderer> crate = place("crate", {0, 0, 30});
    wall->material.opacity = 0.5f;
    EXPECT_EQ(drawn(true), drawn(false));
    wall->material.opacity = 1;
    crate->material.depthTest = false;
    Rendering::Settings().hideOccluded = true;
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Red));
}

TEST_F(RenderTest, TranslucentThingsBlendFromFarToNearUnlessOrdered) {
    Square({0, 0, 5}, Color::Red.WithAlpha(0.5f))->material.blend = BlendMode::Transparent;
    const Ref<MeshRenderer> far = Square({0, 0, 9}, Color::Blue);
    far->material.blend = BlendMode::Transparent;
    EXPECT_TRUE(Near(At(Rendering::Capture()), {0.5f, 0, 0.5f}));
    far->sortingOrder = 1;
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Blue));
    far->material.blend = BlendMode::Additive;
    EXPECT_TRUE(Near(At(Rendering::Capture()), {0.5f, 0, 1}));
}

TEST_F(RenderTest, AWhollyClearTranslucentThingIsLeftOutUnlessItLaysDepth) {
    Rendering::Settings().shadowDistance = 0;
    Square({0, 0, 10}, Color::Blue);
    const Bitmap alone = Rendering::Capture();
    const int drawCalls = Rendering::Stats().drawCalls;
    const Ref<MeshRenderer> clear = Square({0, 0, 5}, Color::Red.WithAlpha(0));
    for (const BlendMode blend : {BlendMode::Transparent, BlendMode::Additive}) {
        clear->material.blend = blend;
        clear->material.emission = Color::Green;
        EXPECT_EQ(Rendering::Capture().bytes, alone.bytes) << static_cast<int>(blend);
        EXPECT_EQ(Rendering::Stats().drawCalls, drawCalls) << static_cast<int>(blend);
    }
    // Its depth hides what is drawn after it behind it.
    clear->material.blend = BlendMode::Transparent;
    clear->material.depthWrite = true;
    const Ref<MeshRenderer> behind = Square({0, 0, 8}, Color::Green);
    behind->material.blend = BlendMode::Transparent;
    behind->sortingOrder = 1;
    EXPECT_EQ(Rendering::Capture().bytes, alone.bytes);
    clear->material.depthWrite = false;
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Green));
}

/// A square that counts how often its bounds are worked out.
class CountedSquare final : public MeshRenderer {
public:
    Bounds WorldBounds() const override {
        ++boundsWorkedOut;
        return MeshRenderer::WorldBounds();
    }
    mutable int boundsWorkedOut = 0;
};

TEST_F(RenderTest, AGroupWhoseBoxMattersToNoViewPassesOverItsRenderersWithoutTheirBounds) {
    Spawn(R"({"Light": {}, "rotation": [45, 0, 0]})");
    Square({0, 0, 10}, Color::White, 30)->material.unlit = false;
    struct Case {
        const char* name;
        Vector3 position;
        bool boxed = true;
        bool underRoot = true;
        bool lookedAt = false;
    };
    const Case cases[] = {
        {"behind the camera", {0, 0, -30}},
        {"in view", {0, 0, 5}, true, true, true},
        {"behind the camera, its shadow falling in view", {0, 15, -5}, true, true, true},
        {"behind the camera, in a group that gives no box", {0, 0, -30}, false, true, true},
        {"behind the camera, no longer under the group's node", {0, 0, -30}, true, false, true},
    };
    for (const Case& test : cases) {
        const Ref<Node> root = Node::Create("Group");
        root->SetPosition(test.position);
        auto group = std::make_shared<RendererGroup>();
        group->root = root;
        group->reach = [&] { return test.boxed ? std::optional(Bounds{test.position, Vector3(3)}) : std::nullopt; };
        const Ref<Node> node = Node::Create("Square", test.underRoot ? root : Ref<Node>());
        node->SetPosition(test.position);
        node->SetLocalScale(Vector3(3));
        auto& square = node->Add<CountedSquare>();
        square.SetMesh(std::make_shared<Mesh>(Mesh::Quad(1)));
        square.group = group;

        Rendering::Capture();
        EXPECT_EQ(square.boundsWorkedOut > 0, test.lookedAt) << test.name;
        node->DestroyImmediate();
        root->DestroyImmediate();
    }
}

TEST_F(RenderTest, SomethingOutOfViewCastsItsShadowIntoIt) {
    Spawn(R"({"Light": {}, "rotation": [45, 0, 0]})");
    Square({0, 0, 10}, Color::White, 30)->material.unlit = false;
    const float sunlit = At(Rendering::Capture()).r;
    const Ref<MeshRenderer> caster = Square({0, 15, -5}, Color::White, 3);
    const Bitmap picture = Rendering::Capture();
    EXPECT_LT(At(picture).r, sunlit - 0.2f);
    EXPECT_NEAR(At(picture, 0.1f, 0.5f).r, sunlit, 0.02f);
    // A camera may draw without them.
    camera->shadows = false;
    EXPECT_NEAR(At(Rendering::Capture()).r, sunlit, 0.02f);
    // The shadow goes with its caster: what the view looks up of the map is cleared again.
    camera->shadows = true;
    caster->GetNode().Destroy();
    runtime.RunFor(0.02);
    EXPECT_NEAR(At(Rendering::Capture()).r, sunlit, 0.02f);
}

TEST_F(RenderTest, AShadowComesAndGoesOnEachOfThingsAtDifferentHeights) {
    // Two lit squares, one low and one high, in light from above and behind, as above: within the shadows' reach, the
    // sun sees each beside nothing at the other's height.
    Rendering::Settings().shadowDistance = 15;
    Spawn(R"({"Light": {}, "rotation": [45, 0, 0]})");
    for (const float height : {-4.0f, 4.0f}) {
        SCOPED_TRACE(fmt::format("the square at the height of {}", height));
        std::vector<Ref<MeshRenderer>> squares;
        for (const float y : {-4.0f, 4.0f}) {
            squares.push_back(Square({0, y, 10}, Color::White, 3));
            squares.back()->material.unlit = false;
        }
        const Vector3 point = camera->WorldToViewportPoint({0, height, 10});
        const float sunlit = At(Rendering::Capture(), point.x, 1 - point.y).r;
        const Ref<MeshRenderer> caster = Square({0, height + 15, -5}, Color::White, 2);
        EXPECT_LT(At(Rendering::Capture(), point.x, 1 - point.y).r, sunlit - 0.2f);
        caster->GetNode().Destroy();
        runtime.RunFor(0.02);
        EXPECT_NEAR(At(Rendering::Capture(), point.x, 1 - point.y).r, sunlit, 0.02f);
        for (const Ref<MeshRenderer>& square : squares)
            square->GetNode().Destroy();
        runtime.RunFor(0.02);
    }
}

TEST_F(RenderTest, OnlyCastersWhoseShadowsCanFallInViewAreDrawnIntoTheShadowMap) {
    struct Case {
        Vector3 sunAngles;
        Vector3 caster;
        bool casts;
    };
    const Case cases[] = {
        {{45, 0, 0}, {0, 15, -5}, true},    // behind the camera, its shadow falling ahead of it
        {{45, 180, 0}, {0, 15, -5}, false}, // behind the camera, its shadow falling further behind
        {{45, 0, 0}, {60, 1, 10}, false},   // far to the side, its shadow falling along that side
        {{45, -90, 0}, {60, 1, 10}, true},  // far to the side, its shadow falling across the view
        {{45, 0, 0}, {0, 1, 125}, false},   // in view, beyond the shadows' reach
    };
    Rendering::Settings().shadowDistance = 100;
    Node& sun = *Spawn(R"({"Light": {}})");
    Square({0, -2, 20}, Color::White, 30)->GetNode().SetRotation(Euler(90, 0, 0));
    for (const auto& [angles, position, casts] : cases) {
        sun.SetRotation(Euler(angles));
        SCOPED_TRACE(fmt::format("a caster at ({}, {}, {}) in light from ({}, {}, {})", position.x, position.y,
                                 position.z, angles.x, angles.y, angles.z));
        Rendering::Capture();
        const int ground = Rendering::Stats().casterTriangles;
        const Ref<MeshRenderer> caster = Square(position, Color::White, 3);
        Rendering::Capture();
        EXPECT_EQ(Rendering::Stats().casterTriangles - ground, casts ? 2 : 0);
        caster->GetNode().Destroy();
        runtime.RunFor(0.02);
    }
}

TEST_F(RenderTest, TheShadowMapIsDrawnOnlyWhereWhatTheViewSeesLooksItUp) {
    struct Case {
        Vector3 viewAngles, sunAngles;
    };
    const Case cases[] = {
        {{20, 0, 0}, {50, 30, 0}},   // looking ahead and down, the sun behind
        {{5, 90, 0}, {60, -120, 0}}, // along the ground, the sun ahead and aside
        {{70, 0, 0}, {80, 10, 0}},   // steeply down, the sun high
    };
    constexpr int Size = 1024;
    constexpr float Distance = 60;
    ShadowMap map(Size);
    for (const auto& [viewAngles, sunAngles] : cases) {
        SCOPED_TRACE(fmt::format("a view turned ({}, {}) in light from ({}, {})", viewAngles.x, viewAngles.y,
                                 sunAngles.x, sunAngles.y));
        const View view{.position = {30, 12, -40}, .rotation = Euler(viewAngles), .aspect = 9.0f / 16, .farClip = 500};
        map.Aim(view, Euler(sunAngles) * Axis::Back, Distance);
        const glm::ivec4 looked = map.Looked();
        EXPECT_LT(looked.z * looked.w, Size * Size * 3 / 4);
        // The outline that is cleared lies within those texels, around the view's corners, widened.
        const std::vector<Vector2> outline = ShadowMap::OutlineBy(view, Distance, map.SunView(), Size, 6);
        ASSERT_GE(outline.size(), 3u);
        float area = 0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
            area += a.x * b.y - b.x * a.y;
            EXPECT_GE(a.x, static_cast<float>(looked.x) - 0.5f);
            EXPECT_GE(a.y, static_cast<float>(looked.y) - 0.5f);
            EXPECT_LE(a.x, static_cast<float>(looked.x + looked.z) + 0.5f);
            EXPECT_LE(a.y, static_cast<float>(looked.y + looked.w) + 0.5f);
        }
        EXPECT_LT(area / 2, 0.9f * static_cast<float>(looked.z * looked.w));
        // Between two heights, such as those of all that takes a shadow, less of it.
        constexpr float Lowest = 8, Highest = 15;
        const std::vector<Vector2> narrowed =
            ShadowMap::OutlineBy(view, Distance, map.SunView(), Size, 6, Lowest, Highest);
        const glm::ivec4 narrowedBox = ShadowMap::LookedBy(view, Distance, map.SunView(), Size, 6, Lowest, Highest);
        ASSERT_GE(narrowed.size(), 3u);
        EXPECT_LT(narrowedBox.z * narrowedBox.w, looked.z * looked.w);
        const auto inside = [](const std::vector<Vector2>& polygon, Vector2 texel) {
            // To the left of each of its sides, counterclockwise, by how much at least.
            float least = Infinity;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Vector2 a = polygon[i], side = polygon[(i + 1) % polygon.size()] - a;
                least = std::min(least, (side.x * (texel.y - a.y) - side.y * (texel.x - a.x)) / Length(side));
            }
            return least;
        };

        // Each point seen nearer than the distance is looked up, filter and normal offset included, within it.
        const Matrix4 toMap = map.FromRelative(VectorZero);
        const float margin = map.normalBias + 2;
        for (float x = 0; x <= 1; x += 0.125f)
            for (float y = 0; y <= 1; y += 0.125f)
                for (float depth = view.nearClip; depth <= Distance; depth += 7) {
                    const Vector3 seen = view.ViewportToWorld({x, y, depth});
                    const Vector4 place = toMap * Vector4(seen, 1);
                    const Vector2 texel = Vector2(place) * static_cast<float>(Size);
                    EXPECT_GE(texel.x - margin, static_cast<float>(looked.x));
                    EXPECT_GE(texel.y - margin, static_cast<float>(looked.y));
                    EXPECT_LE(texel.x + margin, static_cast<float>(looked.x + looked.z));
                    EXPECT_LE(texel.y + margin, static_cast<float>(looked.y + looked.w));
                    EXPECT_GE(inside(outline, texel), margin);
                    if (seen.y < Lowest || seen.y > Highest) continue;
                    EXPECT_GE(texel.x - margin, static_cast<float>(narrowedBox.x));
                    EXPECT_GE(texel.y - margin, static_cast<float>(narrowedBox.y));
                    EXPECT_LE(texel.x + margin, static_cast<float>(narrowedBox.x + narrowedBox.z));
                    EXPECT_LE(texel.y + margin, static_cast<float>(narrowedBox.y + narrowedBox.w));
                    EXPECT_GE(inside(narrowed, texel), margin);
                }
    }
}

TEST_F(RenderTest, FogAndFullScreenPassesChangeThePicture) {
    Square({0, 0, 10}, Color::Red, 30);
    const std::pair<std::function<void(RenderSettings&)>, Color> cases[] = {
        {[](auto& s) { s.atmosphere.fog = {.color = Color::Blue, .start = 0, .end = 20}; }, {0.5f, 0, 0.5f}},
        {[](auto& s) { s.atmosphere.altitudeFog = {Color::Green, 20, 30}; }, Color::Green},
        {[](auto& s) { s.atmosphere.altitudeFog = {Color::Green, 20, 30}, s.speedBlur = 1; }, Color::Green},
        {[](auto& s) { s.atmosphere.customFog = {true, Color::Blue, 1}; }, Color::Blue},
        {[](auto& s) { s.saturation = -100; }, {0.3f, 0.3f, 0.3f}},
        {[](auto& s) { s.renderScale = 0.5f, s.speedBlur = 1; }, Color::Red},
    };
    const RenderSettings plain = Rendering::Settings();
    for (const AntiAliasing smoothing : {AntiAliasing::Filter, AntiAliasing::Multisample})
        for (const auto& [change, expected] : cases) {
            RenderSettings& settings = Rendering::Settings() = plain;
            settings.antiAliasing = smoothing;
            change(settings);
            // The middle, and a corner that the speed blur streaks.
            const Bitmap picture = Rendering::Capture();
            EXPECT_TRUE(Near(At(picture), expected));
            EXPECT_TRUE(Near(At(picture, 0.05f, 0.05f), expected));
        }
}

TEST_F(RenderTest, ASurfaceWithoutFogKeepsItsColourInEveryFog) {
    const Ref<MeshRenderer> square = Square({0, 0, 10}, Color::Red, 30);
    const Fog fogs[] = {{.color = Color::Blue, .start = 0, .end = 20},
                        {.color = Color::Blue, .mode = FogMode::Exponential, .density = 0.07f},
                        {.color = Color::Blue, .mode = FogMode::ExponentialSquared, .density = 0.07f}};
    for (const Fog& fog : fogs)
        for (const BlendMode blend : {BlendMode::Opaque, BlendMode::Transparent}) {
            SCOPED_TRACE(fmt::format("fog {}, blend {}", static_cast<int>(fog.mode), static_cast<int>(blend)));
            Rendering::Settings().atmosphere.fog = fog;
            square->material.blend = blend;
            square->material.fog = true;
            EXPECT_FALSE(Near(At(Rendering::Capture()), Color::Red));
            square->material.fog = false;
            EXPECT_EQ(At(Rendering::Capture()).ToHex(), Color::Red.ToHex());
        }
}

TEST_F(RenderTest, FogFollowsTheDepthAlongTheViewInPerspectiveAndOrthographicViews) {
    const Ref<MeshRenderer> square = Square({0, 0, 5}, Color::Red, 60);
    for (const FogMode mode : {FogMode::Linear, FogMode::Exponential}) {
        Rendering::Settings().atmosphere.fog = {
            .color = Color::Blue, .mode = mode, .density = 0.1f, .start = 0, .end = 20};
        for (const bool orthographic : {false, true})
            for (const float depth : {5.0f, 15.0f}) {
                camera->orthographic = orthographic;
                square->GetNode().SetPosition({0, 0, depth});
                const float fog = mode == FogMode::Linear ? depth / 20 : 1 - std::exp(-0.1f * depth);
                EXPECT_TRUE(Near(At(Rendering::Capture()), {1 - fog, 0, fog})) << orthographic << " at " << depth;
            }
    }
}

TEST_F(RenderTest, SeenFromAboveTheSeaOfFogCoversAllBelowItsTopAndNothingNearerOrAbove) {
    // A floor under the fog fills the lower part of the view, a square just ahead of the eye lies above the fog's top,
    // and the background shows above the horizon: aslant when the view is rolled, level when it is not.
    struct Case {
        Vector3 angles;
        std::vector<Vector2> fogged, clear; // x and y from the top left
    };
    const Case cases[] = {
        {{30, 0, 30}, {{0.05f, 0.95f}, {0.95f, 0.95f}, {0.5f, 0.8f}, {0.05f, 0.05f}, {0.95f, 0.5f}}, {{0.95f, 0.05f}}},
        {{10, 0, 0}, {{0.05f, 0.95f}, {0.95f, 0.95f}, {0.5f, 0.7f}}, {{0.05f, 0.05f}, {0.95f, 0.3f}}},
    };
    Rendering::Settings().atmosphere.altitudeFog = {Color::Green, -3, -2};
    Square({0, -3.5f, 0}, Color::Red, 4000)->GetNode().SetRotation(Euler(90, 0, 0));
    const Ref<MeshRenderer> ahead = Square({}, Color::Blue, 0.5f);
    for (const Case& view : cases) {
        SCOPED_TRACE(fmt::format("looking {} degrees down, rolled {}", view.angles.x, view.angles.z));
        camera->GetNode().SetRotation(Euler(view.angles));
        ahead->GetNode().SetPositionAndRotation(camera->GetNode().Forward() * 2.0f, camera->GetNode().Rotation());
        const Bitmap picture = Rendering::Capture();
        EXPECT_TRUE(Near(At(picture), Color::Blue));
        for (const Vector2& point : view.fogged)
            EXPECT_TRUE(Near(At(picture, point.x, point.y), Color::Green)) << "at " << point.x << ", " << point.y;
        for (const Vector2& point : view.clear)
            EXPECT_TRUE(Near(At(picture, point.x, point.y), Color::Black)) << "at " << point.x << ", " << point.y;
    }
}

TEST_F(RenderTest, SeenFromBelowTheSeaOfFogAllIsFoggedOnceButWhereRaysRiseOutOfIt) {
    // Half the fog over the red background wherever points lie below the lower height: low in the view, all over it
    // when it looks down, and on a square just ahead even where the rays past it rise out of the fog, as a square far
    // up there does.
    struct Case {
        Vector3 angles;
        std::vector<Vector2> fogged, clear; // x and y from the top left
    };
    const Case cases[] = {
        {{-20, 0, 0}, {{0.03f, 0.97f}, {0.97f, 0.97f}}, {{0.03f, 0.03f}, {0.97f, 0.03f}, {0.5f, 0.3f}}},
        {{-20, 0, 30}, {{0.03f, 0.97f}}, {{0.97f, 0.97f}, {0.03f, 0.03f}, {0.97f, 0.03f}}},
        {{40, 0, 0}, {{0.03f, 0.03f}, {0.97f, 0.03f}, {0.03f, 0.97f}, {0.5f, 0.3f}}, {}},
    };
    camera->backgroundColor = Color::Red;
    Rendering::Settings().atmosphere.altitudeFog = {Color::Green.WithAlpha(0.5f), 20, 30};
    const Ref<MeshRenderer> square = Square({}, Color::Blue, 0.5f);
    for (const Case& view : cases) {
        SCOPED_TRACE(fmt::format("looking {} degrees down, rolled {}", view.angles.x, view.angles.z));
        camera->GetNode().SetRotation(Euler(view.angles));
        square->GetNode().SetPositionAndRotation(camera->GetNode().Forward() * 2.0f, camera->GetNode().Rotation());
        square->GetNode().SetLocalScale(Vector3(0.5f));
        Bitmap picture = Rendering::Capture();
        EXPECT_TRUE(Near(At(picture), {0, 0.5f, 0.5f}));
        for (const Vector2& point : view.fogged)
            EXPECT_TRUE(Near(At(picture, point.x, point.y), {0.5f, 0.5f, 0})) << "at " << point.x << ", " << point.y;
        for (const Vector2& point : view.clear)
            EXPECT_TRUE(Near(At(picture, point.x, point.y), Color::Red)) << "at " << point.x << ", " << point.y;

        square->GetNode().SetPosition(camera->GetNode().Forward() * 150.0f);
        square->GetNode().SetLocalScale(Vector3(40));
        picture = Rendering::Capture();
        EXPECT_TRUE(Near(At(picture), view.angles.x < 0 ? Color::Blue : Color{0, 0.5f, 0.5f}));
    }
}

TEST_F(RenderTest, TheSeaOfFogLiesOverTranslucentThingsAsOverTheSurfaceBehindThem) {
    // Looking down at a floor deep in half the fog, through a half-clear blue square above the fog: the square's own
    // alpha changes nothing of how much fog the floor takes.
    Rendering::Settings().atmosphere.altitudeFog = {Color::Green.WithAlpha(0.5f), -3, -2};
    Square({0, -3.5f, 0}, Color::Red, 4000)->GetNode().SetRotation(Euler(90, 0, 0));
    camera->GetNode().SetRotation(Euler(30, 0, 0));
    const Ref<MeshRenderer> square = Square(camera->GetNode().Forward() * 2.0f, Color::Blue, 0.5f);
    square->GetNode().SetRotation(camera->GetNode().Rotation());
    square->material.blend = BlendMode::Transparent;
    square->material.opacity = 0.5f;
    const Bitmap picture = Rendering::Capture();
    EXPECT_TRUE(Near(At(picture), {0.25f, 0.5f, 0.25f}));
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.95f), {0.5f, 0.5f, 0}));
}

TEST_F(RenderTest, TheSeaOfFogTakesOneProgramAndEachLookOneVariantUnderIt) {
    std::vector<std::string> mists, others; // the others by name and defines
    Gl::Shader::onMade = [&](std::string_view name, std::string_view defines) {
        if (name == "mist")
            mists.emplace_back(defines);
        else
            others.push_back(fmt::format("{}: {}", name, defines));
    };
    EXPECT_EQ(ProgramsMadeInAFlight(true), 0);
    Gl::Shader::onMade = nullptr;
    EXPECT_EQ(mists.size(), 1u) << "programs for the sea of fog's own pass";
    // Whether a look is in the fog or above it, over the sea of fog or under it, it takes the view's variant, as does
    // the finishing pass.
    std::set<std::string> kinds;
    for (const std::string& program : others) {
        const std::string kind = Strings::Replace(program, "#define SEA_OF_FOG\n", "");
        EXPECT_TRUE(kinds.insert(kind).second) << "a second variant of " << kind;
    }
}

TEST_F(RenderTest, TheFogVolumeLiesUnderTranslucentThingsAndOnTheSkyOnlyIfItSaysSo) {
    camera->background = Background::Sky;
    CustomFogVolume& volume = Rendering::Settings().atmosphere.customFog;
    const Color sky = At(Rendering::Capture());
    volume = {true, Color::Blue, 1};
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Blue));
    volume.applySkyFog = false;
    EXPECT_TRUE(Near(At(Rendering::Capture()), sky));

    Square({0, 0, 10}, Color::Red, 30);
    Square({0, 0, 9}, Color::Green, 2)->material.opacity = 0.5f;
    const Bitmap picture = Rendering::Capture();
    EXPECT_TRUE(Near(At(picture, 0.05f, 0.05f), Color::Blue));
    EXPECT_TRUE(Near(At(picture), {0, 0.5f, 0.5f}));
}

TEST_F(RenderTest, TheFogVolumeSwirlsAsItsWavesSayAcrossTheGround) {
    // A black wall ten metres ahead takes the volume's colour as thickly as the swirl over the middle pixel has it.
    // The volume is worked out at the vertices: the wall's four triangles meet where that pixel looks.
    const Ref<MeshRenderer> wall = Square({0, 0, 10}, Color::Black, 400);
    auto fan = std::make_shared<Mesh>();
    fan->positions = {{0, 0, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    fan->normals.assign(5, Axis::Back);
    fan->indices = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    fan->MarkChanged();
    wall->SetMesh(fan);
    const CustomFogVolume volume = SwirlingMist();
    Rendering::Settings().atmosphere.customFog = volume;
    for (const float x : {0.0f, 1.5f, 3.0f, 5.0f, 8.0f, 13.0f, 21.0f}) {
        camera->GetNode().SetPosition({x, 0, 0});
        wall->GetNode().SetPosition({x, 0, 10});
        const float px = x * volume.noiseScale * 6, py = 10 * volume.noiseScale * 6;
        const float swirl = 1 + volume.noiseIntensity * std::sin(px + 1.7f * std::sin(py * 0.8f)) *
                                    std::sin(py + 1.3f * std::sin(px * 0.6f));
        const float thickness = 1 - std::exp(-volume.fogDensity * 10 * 0.5f * swirl);
        EXPECT_TRUE(Near(At(Rendering::Capture()), Color(0, 0, thickness))) << "with the eye at x " << x;
    }
}

TEST_F(RenderTest, TheFogVolumeIsWorkedOutAtTheCornersOfAFaceAndBlendsAcrossIt) {
    // A wall as wide as five turns of the swirls, whose corners lie alike in them and as far from the eye: along the
    // middle row, level with the eye in the height fog, it takes the same colour where each pixel would have its own.
    const CustomFogVolume volume = SwirlingMist();
    Rendering::Settings().atmosphere.customFog = volume;
    Square({0, 0, 10}, Color::Black, 5 * 2 * std::numbers::pi_v<float> / (volume.noiseScale * 6));
    const Bitmap picture = Rendering::Capture();
    const Color middle = At(picture);
    EXPECT_GT(middle.b, 0.15f);
    for (const float x : {0.05f, 0.25f, 0.75f, 0.95f})
        EXPECT_TRUE(Near(At(picture, x), middle)) << "at x " << x;
}

TEST_F(RenderTest, TheFogVolumeCoversWhatReachesIntoItAndNothingWhollyClearOfIt) {
    // A black wall ten metres ahead: the height fog's top is level with the eye, the distance fog begins 11 m off.
    // Only pixels within the volume take its colour, and a wall wholly out of it is drawn as with no volume.
    struct Case {
        const char* fog;
        CustomFogVolume volume;
        Vector3 wall;
        float size;
        Vector2 fogged, clear; // x and y from the top left
    };
    const CustomFogVolume low{.enabled = true,
                              .fogColor = Color::Blue,
                              .fogDensity = 0.1f,
                              .useDistanceFog = false,
                              .heightMin = -10,
                              .heightMax = 0};
    const CustomFogVolume far{.enabled = true,
                              .fogColor = Color::Blue,
                              .fogDensity = 0.1f,
                              .distanceStart = 11,
                              .distanceEnd = 15,
                              .useHeightFog = false};
    const Case cases[] = {
        {"low", low, {0, 0, 10}, 8, {0.5f, 0.7f}, {0.5f, 0.3f}},
        {"far", far, {0, 0, 10}, 20, {0.03f, 0.03f}, {0.5f, 0.5f}},
    };
    const Ref<MeshRenderer> wall = Square({}, Color::Black);
    // A small copy of the same square, clear of either fog, is drawn in the wall's call.
    Square({2, 2, 10}, Color::Black, 0.5f);
    for (const auto& [fog, volume, at, size, fogged, clear] : cases) {
        SCOPED_TRACE(fog);
        wall->GetNode().SetPosition(at);
        wall->GetNode().SetLocalScale(Vector3(size));
        Rendering::Settings().atmosphere.customFog = volume;
        const Bitmap picture = Rendering::Capture();
        EXPECT_GT(At(picture, fogged.x, fogged.y).b, 0.15f);
        EXPECT_TRUE(Near(At(picture, clear.x, clear.y), Color::Black));
        const int drawCalls = Rendering::Stats().drawCalls;

        // Raised over the height fog, or shrunk within the distance fog's start.
        wall->GetNode().SetPosition(at + Vector3(0, volume.useHeightFog ? size : 0, 0));
        wall->GetNode().SetLocalScale(Vector3(volume.useHeightFog ? size : 2));
        const Bitmap outside = Rendering::Capture();
        Rendering::Settings().atmosphere.customFog = {};
        EXPECT_EQ(outside.bytes, Rendering::Capture().bytes);
        EXPECT_EQ(drawCalls, Rendering::Stats().drawCalls);
    }
}

TEST_F(RenderTest, TheSkyLooksTheSameAtEveryPitchWhereItsLowerHalfIsLeftToTheClear) {
    // A fog volume on the sky that thickens nowhere changes no pixel, but has the whole dome drawn.
    camera->background = Background::Sky;
    Atmosphere& atmosphere = Rendering::Settings().atmosphere;
    const CustomFogVolume none{.enabled = true, .fogDensity = 0};
    for (const bool fogged : {false, true}) {
        atmosphere.fog = {.enabled = fogged, .color = Color::FromRgb(0xc4a8e0)};
        for (const float pitch : {-90.0f, -60.0f, -25.0f, -8.0f, -3.0f, 0.0f, 2.0f, 6.0f, 20.0f, 50.0f, 90.0f})
            for (const float yaw : {0.0f, 130.0f, 250.0f}) {
                camera->GetNode().SetRotation(Euler(pitch, yaw, 0));
                atmosphere.customFog = {};
                const Bitmap cleared = Rendering::Capture();
                atmosphere.customFog = none;
                EXPECT_EQ(cleared.bytes, Rendering::Capture().bytes)
                    << "fog " << fogged << ", pitch " << pitch << ", yaw " << yaw;
            }
    }
}

TEST_F(RenderTest, SkylinesShowOverTheDomeAndTheSeaOfFogOverThemBelowItsTop) {
    // Red hills all round, rising over the eye's level from a little below the horizon; a sea of fog far below the
    // eye, which the far plane reaches just under the horizon.
    camera->background = Background::Sky;
    Sky& sky = *Rendering::Settings().atmosphere.sky;
    sky.clouds = 0;
    sky.skylines.clear();
    const Color dome = At(Rendering::Capture(), 0.5f, 0.42f);
    sky.skylines = {{.shape = SkylineShape::Hills, .color = Color::Red, .height = 40, .count = 40}};
    const Color hills = At(Rendering::Capture(), 0.5f, 0.42f);
    EXPECT_GT(hills.r - hills.b, dome.r - dome.b + 0.2f) << hills.ToHex() << " over the dome's " << dome.ToHex();

    Rendering::Settings().atmosphere.altitudeFog = {Color::Green, -30, -20};
    const Bitmap picture = Rendering::Capture();
    EXPECT_EQ(At(picture, 0.5f, 0.42f).ToHex(), hills.ToHex());
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.52f), Color::Green)); // a hill's foot, some 40 metres down on the far plane
}

TEST_F(RenderTest, TheEdgeFilterSoftensSlantedEdgesAlikeOnEitherSideAndLeavesFlatColoursAlone) {
    const Ref<MeshRenderer> square = Square({0, 0, 10}, Color::Red, 6);
    Rendering::Settings().shadowDistance = 0;
    const auto draw = [&](float degrees, AntiAliasing smoothing) {
        square->GetNode().SetEulerAngles({0, 0, degrees});
        Rendering::Settings().antiAliasing = smoothing;
        return Rendering::Capture();
    };
    const auto red = [](const Bitmap& picture, int x, int y) {
        return picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1))[0];
    };
    // At the full scale each pixel has a texel of its own, which the filter reads in a way of its own.
    for (const float scale : {1.0f, 0.5f}) {
        Rendering::Settings().renderScale = scale;
        const Bitmap sharp = draw(25, AntiAliasing::Off), smooth = draw(25, AntiAliasing::Filter);
        const Bitmap sharpMirror = draw(-25, AntiAliasing::Off), smoothMirror = draw(-25, AntiAliasing::Filter);
        const int width = sharp.width;
        int softened = 0, compared = 0;
        for (int y = 0; y < sharp.height; ++y)
            for (int x = 0; x < width; ++x) {
                bool flat = true, mirrored = true;
                for (int dy = -2; dy <= 2; ++dy)
                    for (int dx = -2; dx <= 2; ++dx) {
                        flat = flat && red(sharp, x + dx, y + dy) == red(sharp, x, y);
                        mirrored =
                            mirrored && red(sharp, x + dx, y + dy) == red(sharpMirror, width - 1 - x - dx, y + dy);
                    }
                const int change = std::abs(red(smooth, x, y) - red(sharp, x, y));
                softened += change > 25;
                if (flat) EXPECT_LE(change, 1) << "at " << x << ", " << y << " at a scale of " << scale;
                if (!mirrored || flat) continue;
                ++compared;
                EXPECT_NEAR(red(smooth, x, y), red(smoothMirror, width - 1 - x, y), 2)
                    << "at " << x << ", " << y << " at a scale of " << scale;
            }
        EXPECT_GT(softened, 20) << "at a scale of " << scale;
        EXPECT_GT(compared, 40) << "at a scale of " << scale;
    }
}

TEST_F(RenderTest, ASoftwareRasteriserDrawsTheWorldAtItsShareOfTheScaleWhoseEnlargingSmoothsTheEdgesAsAsked) {
    Screen::SetSize(96, 128);
    Rendering::Settings().shadowDistance = 0;
    Square({0, 0, 10}, Color::Red, 6)->GetNode().SetEulerAngles({0, 0, 25});
    RenderSettings& settings = Rendering::Settings();
    const auto draw = [&](float renderScale, float softwareScale, AntiAliasing smoothing) {
        settings.renderScale = renderScale;
        settings.softwareScale = softwareScale;
        settings.antiAliasing = smoothing;
        return Rendering::Capture().bytes;
    };
    const auto full = draw(1, 1, AntiAliasing::Automatic), half = draw(0.5f, 1, AntiAliasing::Automatic);
    EXPECT_NE(full, half);
    // The share takes the render scale as it is, such as the quality tuner lowers it; a graphics card leaves it out.
    const std::string_view renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = renderer.find("llvmpipe") != std::string_view::npos;
    EXPECT_EQ(draw(1, 0.5f, AntiAliasing::Automatic), software ? half : full) << renderer;
    if (!software) return;
    EXPECT_EQ(draw(0.8f, 0.625f, AntiAliasing::Automatic), half);
    // Enlarged, the edges are smoothed by the enlarging alone, unless the edge filter is asked for by name.
    EXPECT_EQ(draw(1, 0.5f, AntiAliasing::Automatic), draw(1, 0.5f, AntiAliasing::Off));
    EXPECT_NE(draw(1, 0.5f, AntiAliasing::Filter), draw(1, 0.5f, AntiAliasing::Off));
    EXPECT_NE(full, draw(1, 1, AntiAliasing::Off)) << "the edge filter at the full size";
}

TEST_F(RenderTest, TheWorldShowsEachColourAsItWasDrawnPlainGreyAndBlurred) {
    // Through the world's pass, enlarged onto the window, plain and blurred and in other colours.
    Screen::SetSize(96, 128);
    RenderSettings& settings = Rendering::Settings();
    settings.shadowDistance = 0;
    settings.softwareScale = 0.7f;
    const std::array<std::pair<Vector3, Color>, 3> squares{
        {{{-1.2f, 0, 10}, Color(1, 0.2f, 0)}, {{0, 0, 10}, Color(0, 1, 0.2f)}, {{1.2f, 0, 10}, Color(0.2f, 0, 1)}}};
    for (const auto& [position, color] : squares)
        Square(position, color, 0.8f);
    const auto check = [&](const char* finish, auto expected) {
        const Bitmap picture = Rendering::Capture();
        for (const auto& [position, color] : squares) {
            const Vector3 point = camera->WorldToViewportPoint(position);
            EXPECT_TRUE(Near(At(picture, point.x, 1 - point.y), expected(color))) << finish;
        }
    };
    check("plain", [](Color color) { return color; });
    settings.saturation = -100;
    check("grey", [](Color color) {
        const float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
        return Color(luma, luma, luma);
    });
    settings.saturation = 0;
    // The squares lie in the blur's sharp middle.
    settings.speedBlur = 1;
    check("blurred", [](Color color) { return color; });

    // A surface of one sample to a pixel reads back as drawn.
    Gl::Surface surface({8, 4}, 1);
    surface.Bind();
    glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Bitmap picture = Gl::ReadPixels(surface.Id(), surface.Size());
    EXPECT_EQ(std::vector<std::uint8_t>(picture.At(7, 3), picture.At(7, 3) + 4),
              (std::vector<std::uint8_t>{51, 102, 153, 204}));
}

TEST_F(RenderTest, TheSpeedBlurLeavesTheMiddleAsItIsAndCoversEveryPixel) {
    // A picture as wide as two and a half of the rasteriser's tiles, and one as tall again, whose top row of tiles is
    // cut.
    for (const Vector2Int& size : {Vector2Int(120, 200), Vector2Int(160, 520)}) {
        Screen::SetSize(size.x, size.y);
        Rendering::Settings().shadowDistance = 0;
        // Thin stripes at a slant, so that the blur and the edge filter have edges everywhere.
        for (int i = -12; i <= 12; ++i)
            Square({static_cast<float>(i) * 0.6f, 0, 10}, i % 2 ? Color::Red : Color::Blue, 0.6f)
                ->GetNode()
                .SetLocalScale({0.6f, 40, 1});
        camera->GetNode().SetEulerAngles({0, 0, 20});
        Rendering::Settings().speedBlur = 0;
        const Bitmap sharp = Rendering::Capture();
        Rendering::Settings().speedBlur = 1;
        const Bitmap blurred = Rendering::Capture();
        int moved = 0;
        for (int y = 0; y < sharp.height; ++y)
            for (int x = 0; x < sharp.width; ++x) {
                const Vector2 uv = (Vector2(x, y) + 0.5f) / Vector2(sharp.width, sharp.height) - 0.5f;
                const bool same = std::equal(sharp.At(x, y), sharp.At(x, y) + 4, blurred.At(x, y));
                // Only red and blue are drawn, so green shows a pixel that the pass left out.
                ASSERT_EQ(blurred.At(x, y)[1], 0) << "at " << x << ", " << y;
                if (Length(uv) < 0.2f) EXPECT_TRUE(same) << "at " << x << ", " << y;
                // Far out, where the streak alone is drawn, each pixel is a mix of the stripes that it crosses.
                if (std::max(std::abs(uv.x), std::abs(uv.y)) > 0.36f)
                    EXPECT_NEAR(blurred.At(x, y)[0] + blurred.At(x, y)[2], 255, 2) << "at " << x << ", " << y;
                moved += !same;
            }
        EXPECT_GT(moved, sharp.width * sharp.height / 20);
    }
}

TEST_F(RenderTest, WhereTheStreakTakesMostOfEachPixelTheEdgeFilterIsLeftOut) {
    // A test before may leave a scissor set, under which the pass draws the whole picture in one.
    glDisable(GL_SCISSOR_TEST);
    Screen::SetSize(120, 200);
    Rendering::Settings().shadowDistance = 0;
    for (int i = -12; i <= 12; ++i)
        Square({static_cast<float>(i) * 0.6f, 0, 10}, i % 2 ? Color::Red : Color::Blue, 0.6f)
            ->GetNode()
            .SetLocalScale({0.6f, 40, 1});
    camera->GetNode().SetEulerAngles({0, 0, 20});
    Rendering::Settings().speedBlur = 1;
    Rendering::Settings().antiAliasing = AntiAliasing::Off;
    const Bitmap plain = Rendering::Capture();
    Rendering::Settings().antiAliasing = AntiAliasing::Filter;
    const Bitmap filtered = Rendering::Capture();
    int farOut = 0, nearerFiltered = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            const Vector2 uv = (Vector2(x, y) + 0.5f) / Vector2(plain.width, plain.height) - 0.5f;
            const bool same = std::equal(plain.At(x, y), plain.At(x, y) + 4, filtered.At(x, y));
            // At full blur the streak takes the most that it takes from a third of the way out; a block's width more
            // is left for the blocks that the pass shades whole.
            if (std::max(std::abs(uv.x), std::abs(uv.y)) > 0.36f) {
                ++farOut;
                EXPECT_TRUE(same) << "at " << x << ", " << y;
            } else if (Length(uv) < 0.28f) {
                nearerFiltered += !same;
            }
        }
    EXPECT_GT(farOut, plain.width * plain.height / 3);
    EXPECT_GT(nearerFiltered, 50) << "nearer the middle, the filter still smooths the edges under the streak";
}

TEST_F(RenderTest, AFlightMakesShaderProgramsThatTheFramesBeforeItDidNotNeed) {
    // The shine, the fading, the streak, the blur and the colour.
    EXPECT_GE(ProgramsMadeInAFlight(false), 5);
}

TEST_F(RenderTest, AfterForeseeingAFlightMakesNoShaderProgram) {
    EXPECT_EQ(ProgramsMadeInAFlight(true), 0);
}

TEST_F(RenderTest, AfterForeseeingAFlightInBothPartsOfTheFogVolumeMakesNoShaderProgram) {
    // Each part is a define, and the gem comes nearer than the distance fog begins.
    EXPECT_EQ(ProgramsMadeInAFlight(true, true), 0);
}

TEST_F(RenderTest, AfterItsProgramsAreDroppedAFlightIsForeseenAgainAndMakesNoShaderProgram) {
    EXPECT_EQ(ProgramsMadeInAFlight(true, false, true), 0);
}

TEST_F(RenderTest, OnlyTheProgramsThatNothingDrewWithSinceAMarkAreDropped) {
    const Ref<MeshRenderer> unlit = Square({0, 0, 10}, Color::Red);
    Rendering::Capture();
    const std::uint64_t mark = Rendering::ProgramUses();
    unlit->forcedOff = true;
    const Ref<MeshRenderer> lit = Square({0, 0, 10}, Color::White);
    lit->material.unlit = false;
    Rendering::Capture();
    Rendering::DropProgramsUnusedSince(mark);

    const int before = Gl::Shader::Made();
    Rendering::Capture();
    EXPECT_EQ(Gl::Shader::Made(), before) << "the lit square's and the finishing pass's are kept";
    lit->forcedOff = true;
    unlit->forcedOff = false;
    const Bitmap picture = Rendering::Capture();
    EXPECT_EQ(Gl::Shader::Made(), before + 1) << "the unlit square's is made again";
    EXPECT_TRUE(Near(At(picture), Color::Red));
}

TEST_F(RenderTest, ModelsThatFadeInOverTheInterfaceMakeShaderProgramsThatTheFramesBeforeDidNotNeed) {
    // The fade of the smoothed scene and of the plain one.
    EXPECT_GE(ProgramsMadeByFadingModels(false), 2);
}

TEST_F(RenderTest, AfterForeseeingModelsThatFadeInOverTheInterfaceMakeNoShaderProgram) {
    // Made on the results' screens, the compiler's pages stood on top of all that those screens hold.
    EXPECT_EQ(ProgramsMadeByFadingModels(true), 0);
}

TEST_F(RenderTest, WhileAskedEachPartOfAFrameBooksTheOtherThreadsTimeInIt) {
    Square({0, 0, 10}, Color::Red, 30);
    PassTally tally;
    RenderSystem& rendering = GetSystem<RenderSystem>();
    rendering.passTally = &tally;
    Rendering::Capture();
    rendering.passTally = nullptr;
    for (const char* part : {"shadow", "opaque", "sky", "translucent", "fog", "finish", "interface", "other"}) {
        ASSERT_TRUE(tally.contains(part)) << part;
        EXPECT_GE(tally[part], 0) << part;
    }
    const PassTally once = tally;
    Rendering::Capture();
    EXPECT_EQ(tally, once) << "nothing is booked once it is unset";
}

TEST_F(RenderTest, ACameraDrawsUprightIntoATextureThatAnotherShows) {
    Camera& arena = Spawn(R"({"position": [500, 0, 0], "Camera": {"background": "Color", "backgroundColor": "#00f"}})")
                        ->Require<Camera>();
    arena.target = Texture::RenderTarget(32, 32);
    Square({500, 10, 10}, Color::Red, 20);
    Square({0, 0, 10}, Color::White, 12)->material.texture = arena.target;

    const Bitmap picture = Rendering::Capture();
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.25f), Color::Red));
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.75f), Color::Blue));
}

TEST_F(RenderTest, AViewDrawnIntoATextureTakesTheSeaOfFogAndKeepsAWholeAlpha) {
    // Half the fog over a red square that reaches from above the fog's top to below its lower height, and over the
    // blue background wherever the far plane lies below the top.
    Camera& arena = Spawn(R"({"position": [500, 0, 0], "Camera": {"background": "Color", "backgroundColor": "#00f"}})")
                        ->Require<Camera>();
    arena.target = Texture::RenderTarget(32, 32);
    Square({500, 0, 10}, Color::Red, 8);
    Rendering::Settings().atmosphere.altitudeFog = {Color::Green.WithAlpha(0.5f), -1, 0};
    Rendering::Capture();
    const Bitmap picture = GetSystem<RenderSystem>().ReadTexture(*arena.target);
    const std::pair<Vector2, Color> cases[] = {{{0.5f, 0.25f}, Color::Red},
                                               {{0.5f, 0.75f}, {0.5f, 0.5f, 0}},
                                               {{0.05f, 0.05f}, Color::Blue},
                                               {{0.05f, 0.95f}, {0, 0.5f, 0.5f}}};
    for (const auto& [at, expected] : cases)
        EXPECT_TRUE(Near(At(picture, at.x, at.y), expected)) << "at " << at.x << ", " << at.y;
}

TEST_F(RenderTest, ADeferredTextureLeavesMainMemoryOnceDrawnAndIsPaintedAgainForAnEdit) {
    int paints = 0;
    const auto texture = Texture::Deferred(2, 2, [&paints](Vector2Int) {
        ++paints;
        Bitmap red(2, 2);
        for (std::size_t i = 0; i < red.bytes.size(); i += 4)
            red.bytes[i] = red.bytes[i + 3] = 255;
        return red;
    });
    Square({0, 0, 10}, Color::White, 12)->material.texture = texture;
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Red));
    EXPECT_EQ(paints, 1);

    Bitmap& pixels = texture->EditPixels();
    EXPECT_EQ(paints, 2) << "the pixels that the GPU took are painted again";
    ASSERT_EQ(pixels.bytes.size(), 16u);
    for (std::size_t i = 0; i < pixels.bytes.size(); i += 4)
        std::swap(pixels.bytes[i], pixels.bytes[i + 2]);
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Blue));
    EXPECT_EQ(texture->Pixels().bytes[2], 255) << "edited pixels stay";
    EXPECT_EQ(paints, 2);
}

TEST_F(RenderTest, DeferredTexturesPaintedAheadArePaintedOnceEachOnSeveralThreadsAndNotAgainOnceDrawn) {
    std::mutex mutex;
    std::condition_variable started;
    std::vector<std::thread::id> painters;
    const auto paint = [&](Vector2Int size) {
        {
            std::unique_lock lock(mutex);
            painters.push_back(std::this_thread::get_id());
            started.notify_all();
            // Each waits until another thread paints too, so that one does not take them all before the others start,
            // however late a loaded machine starts them.
            started.wait_for(lock, std::chrono::seconds(10),
                             [&] { return std::set(painters.begin(), painters.end()).size() > 1; });
        }
        Bitmap red(size.x, size.y);
        for (std::size_t i = 0; i < red.bytes.size(); i += 4)
            red.bytes[i] = red.bytes[i + 3] = 255;
        return red;
    };
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<const Texture*> drawn;
    for (int i = 0; i < 4; ++i) {
        textures.push_back(Texture::Deferred(2, 2, paint));
        drawn.push_back(textures.back().get());
        Square({static_cast<float>(i - 2), 0, 10}, Color::White, 1)->material.texture = textures.back();
    }
    drawn.push_back(drawn.front());
    Texture::PaintAhead(drawn);
    ASSERT_EQ(painters.size(), 4u) << "each once, though given twice";
    EXPECT_GT(std::set(painters.begin(), painters.end()).size(), 1u);
    EXPECT_EQ(textures[1]->Pixels().width, 2) << "painted already";

    Rendering::Capture();
    Texture::PaintAhead(drawn);
    EXPECT_EQ(painters.size(), 4u) << "the GPU has them";
}

TEST_F(RenderTest, ABlankTextureShowsEachPasteAlsoOnceItIsOnTheGpu) {
    const auto solid = [](Color color) {
        Bitmap row(2, 1);
        for (std::size_t i = 0; i < row.bytes.size(); i += 4)
            for (const auto [channel, value] : {std::pair{0, color.r}, {1, color.g}, {2, color.b}, {3, color.a}})
                row.bytes[i + channel] = static_cast<std::uint8_t>(255 * value);
        return row;
    };
    const auto texture = Texture::Blank(2, 2, 4);
    texture->smooth = false;
    texture->Paste(solid(Color::Red), 0, 0);
    Square({0, 0, 10}, Color::White, 12)->material.texture = texture;
    EXPECT_TRUE(Near(At(Rendering::Capture(), 0.5f, 0.25f), Color::Red));

    texture->Paste(solid(Color::Blue), 0, 1);
    const Bitmap picture = Rendering::Capture();
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.25f), Color::Red)) << "an earlier paste stays on the GPU";
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.75f), Color::Blue));

    EXPECT_THROW(texture->Paste(solid(Color::Red), 1, 0), std::out_of_range);
    EXPECT_THROW(Texture(Bitmap(2, 2)).Paste(solid(Color::Red), 0, 0), std::logic_error);
}

TEST_F(RenderTest, BrightnessLampsAndTheMipmapLimitChangeThePicture) {
    // Red and blue stripes a texel wide, near enough to show each stripe until the finest levels are left out.
    Bitmap stripes(64, 64);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x) {
            std::uint8_t* pixel = stripes.At(x, y);
            pixel[x % 2 == 0 ? 0 : 2] = pixel[3] = 255;
        }
    const auto texture = std::make_shared<Texture>(stripes);
    texture->mipmaps = true;
    const Ref<MeshRenderer> near = Square({0, 0, 10}, Color::White, 16);
    near->material.texture = texture;
    const Color stripe = At(Rendering::Capture());
    EXPECT_GT(std::abs(stripe.r - stripe.b), 0.6f) << "one stripe, not their mean: " << stripe.ToHex();
    Rendering::Settings().mipmapLimit = 3;
    EXPECT_TRUE(Near(At(Rendering::Capture()), {0.5f, 0, 0.5f}));
    Rendering::Settings().mipmapLimit = 0;
    EXPECT_TRUE(Near(At(Rendering::Capture()), stripe)) << "and back";

    near->material.texture = nullptr;
    near->material.color = Color::Red;
    Screen::SetBrightness(0.5f);
    EXPECT_TRUE(Near(At(Rendering::Capture()), {0.5f, 0, 0}));
    Screen::SetBrightness(1);

    // A lit surface in a lamp's reach is lighter while lamps light it.
    near->material.unlit = false;
    near->material.color = Color::White;
    Spawn(R"({"position": [0, 0, 8], "Light": {"kind": "Lamp", "range": 20, "color": [1, 1, 1, 1]}})");
    const float lamplit = At(Rendering::Capture()).r;
    Rendering::Settings().lamps = 0;
    EXPECT_LT(At(Rendering::Capture()).r, lamplit - 0.1f);
}

TEST_F(RenderTest, AMipmappedTextureFarAwayShowsTheMeanOfItsPixelsAlsoAfterAnEdit) {
    // Red and blue stripes a texel wide, on a texture wider than high, so that one side halves to 1 before the other.
    Bitmap stripes(64, 16);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x) {
            std::uint8_t* pixel = stripes.At(x, y);
            pixel[x % 2 == 0 ? 0 : 2] = pixel[3] = 255;
        }
    const auto texture = std::make_shared<Texture>(stripes);
    texture->mipmaps = true;
    const Ref<MeshRenderer> far = Square({0, 0, 10}, Color::White, 0.6f);
    far->material.texture = texture;
    EXPECT_TRUE(Near(At(Rendering::Capture()), {0.5f, 0, 0.5f})) << "neither one stripe, nor black for missing levels";

    for (int x = 0; x < stripes.width; x += 2)
        for (int y = 0; y < stripes.height; ++y)
            texture->EditPixels().At(x, y)[1] = 255;
    EXPECT_TRUE(Near(At(Rendering::Capture()), {0.5f, 0.5f, 0.5f}));
}

TEST_F(RenderTest, APortraitOutlivesItsSubjectAndHasAClearMargin) {
    const Ref<MeshRenderer> subject = Square({7, 8, 9}, Color::Green);
    const auto icon =
        TakePortrait(subject->GetNode(), {.width = 40, .height = 40, .angles = VectorZero, .margin = 0.1f});
    subject->GetNode().DestroyImmediate();

    const Bitmap picture = GetSystem<RenderSystem>().ReadTexture(*icon);
    EXPECT_TRUE(Near(At(picture, 0.15f, 0.15f), Color::Green));
    EXPECT_EQ(At(picture, 0.05f, 0.5f).a, 0);
}

TEST_F(RenderTest, PortraitsDrawnAtOnceShareATargetThatKeepsNothingOfTheLastAndMatchTakenOnes) {
    const auto square = [](std::string_view color, std::string_view more = "") {
        return Template::FromJson(ParseJson(fmt::format(
            R"({{"MeshRenderer": {{"mesh": "quad", "material": {{"unlit": true, "color": "{}"}}}}{}}})", color, more)));
    };
    // Twice as wide as high: framed, it leaves the top and bottom clear, where the square before it was drawn.
    const Template wide = square("#ff0000", R"(, "children": [{"position": [2, 0, 0], "MeshRenderer": {"mesh": "quad",
        "material": {"unlit": true, "color": "#ff0000"}}}])");
    const Template subjects[] = {square("#00ff00"), wide, Template::FromJson(Json::object())};
    const PortraitOptions options{.width = 40, .height = 40, .angles = VectorZero, .margin = 0.1f};

    const std::vector<Bitmap> pictures = DrawPortraits(subjects, options);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_TRUE(Near(At(pictures[0], 0.15f, 0.15f), Color::Green));
    EXPECT_EQ(At(pictures[0], 0.05f, 0.5f).a, 0);
    EXPECT_TRUE(Near(At(pictures[1], 0.15f, 0.5f), Color::Red));
    EXPECT_TRUE(Near(At(pictures[1], 0.85f, 0.5f), Color::Red));
    for (const float y : {0.15f, 0.85f})
        EXPECT_EQ(At(pictures[1], 0.5f, y).a, 0) << "nothing of the square before at " << y;
    EXPECT_EQ(pictures[2].width, 40);
    EXPECT_TRUE(std::ranges::all_of(pictures[2].bytes, [](std::uint8_t byte) { return byte == 0; }))
        << "a subject without a mesh is clear";

    // The studio and the target were given back: those drawn later, either way, come out the same.
    const auto taken = TakePortrait(subjects[0], options);
    EXPECT_EQ(GetSystem<RenderSystem>().ReadTexture(*taken).bytes, pictures[0].bytes);
    EXPECT_EQ(DrawPortraits({subjects, 1}, options).front().bytes, pictures[0].bytes);
}

TEST_F(RenderTest, OverlaysDrawClaimedRenderersAndAnOverlayCameraComesBetweenThem) {
    struct Sheets : Overlay {
        std::map<int, Renderer*> byOrder;
        void Prepare(std::vector<Renderer*>& claimed) override {
            for (const auto& [order, sheet] : byOrder)
                claimed.push_back(sheet);
        }
        void Draw(OverlayContext& context, int first, int last) override {
            for (const auto& [order, sheet] : byOrder)
                if (order >= first && order <= last) context.DrawRenderers({&sheet, 1}, {.orthographic = true});
        }
    } sheets;
    sheets.byOrder = {{1, &*Square({0, 0, 1}, Color::Red, 8)}, {3, &*Square({0, 0, 2}, Color::Blue, 1)}};
    Square({0, 0, 10}, Color::Green, 5);
    Spawn(R"({"Camera": {"background": "Nothing", "overlayOrder": 2}})");

    GetSystem<RenderSystem>().AddOverlay(sheets);
    const Bitmap picture = Rendering::Capture();
    GetSystem<RenderSystem>().RemoveOverlay(sheets);
    EXPECT_TRUE(Near(At(picture, 0.03f), Color::Black));
    EXPECT_TRUE(Near(At(picture, 0.18f), Color::Red));
    EXPECT_TRUE(Near(At(picture, 0.36f), Color::Green));
    EXPECT_TRUE(Near(At(picture, 0.5f), Color::Blue));
}

TEST_F(RenderTest, ACameraLeavesOutWhatTheOverlaysDrawnAfterItCover) {
    // An overlay that claims the left half of the frame but paints nothing there shows what the frame held before:
    // neither the world, a wall across the view and a green square wholly under the cover, nor the finishing pass,
    // blurred or not, draws there. Layers drawn before a camera cover nothing of it.
    struct HalfCover : Overlay {
        int order = 0;
        void Cover(int firstOrder, std::vector<Rect>& covered) const override {
            if (order >= firstOrder) covered.push_back({0, 0, 32, 64});
        }
        void Draw(OverlayContext&, int, int) override {}
    } cover;
    Rendering::Settings().shadowDistance = 0;
    camera->backgroundColor = Color::Blue;
    const Ref<MeshRenderer> wall = Square({0, 0, 20}, Color::Red, 100);
    Square({-3, 0, 10}, Color::Green, 1);
    GetSystem<RenderSystem>().AddOverlay(cover);
    for (const float blur : {0.0f, 1.0f}) {
        Rendering::Settings().speedBlur = blur;
        wall->material.color = Color::Red;
        cover.order = -1;
        camera->overlayOrder = 0;
        const Bitmap uncovered = Rendering::Capture();
        const int triangles = Rendering::Stats().triangles;
        wall->material.color = Color::Blue;
        cover.order = 0;
        camera->overlayOrder.reset();
        const Bitmap covered = Rendering::Capture();
        const int coveredTriangles = Rendering::Stats().triangles;

        EXPECT_TRUE(Near(At(uncovered, 0.25f), Color::Green)) << blur;
        EXPECT_TRUE(Near(At(uncovered, 0.75f), Color::Red)) << blur;
        EXPECT_TRUE(Near(At(covered, 0.25f), Color::Green)) << blur;
        EXPECT_TRUE(Near(At(covered, 0.02f, 0.98f), Color::Red)) << blur;
        EXPECT_TRUE(Near(At(covered, 0.75f), Color::Blue)) << blur;
        EXPECT_TRUE(Near(At(covered, 0.98f, 0.02f), Color::Blue)) << blur;
        // Blurred, the finishing pass draws a triangle for each part of the picture that it streaks alike.
        if (blur == 0) EXPECT_EQ(triangles - coveredTriangles, 2) << "the green square is left out";
    }
    GetSystem<RenderSystem>().RemoveOverlay(cover);
}

TEST_F(RenderTest, AFrameThatNoOpaqueViewCoversKeepsNothingOfTheFrameBefore) {
    // The first frame's view covers it with its own pixels; the second's is laid over the cleared frame.
    const Ref<MeshRenderer> square = Square({0, 0, 10}, Color::Red, 100);
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Red));
    square->forcedOff = true;
    camera->background = Background::Nothing;
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::FromRgb(0x2b2140)));
}

TEST_F(RenderTest, ASkinFollowsItsBonesAndBlendShapesAndItsCloneFollowsItsOwn) {
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(2));
    mesh->boneWeights.resize(4);
    mesh->bindPoses = {Matrix4(1)};
    mesh->blendShapes = {{"tall", std::vector<Vector3>(4, {0, 2, 0})}};
    const Ref<Node> rig = Spawn(
        R"({"position": [0, 0, -50], "SkinnedMeshRenderer": {"bones": ["Bone"]}, "children": [{"name": "Bone"}]})");
    auto& skin = rig->Require<SkinnedMeshRenderer>();
    skin.SetMesh(mesh);
    skin.material = {.color = Color::Red, .unlit = true};
    skin.SetBlendShapeWeight(skin.BlendShapeIndex("tall"), 25);

    const Ref<Node> copy = Clone(*rig);
    copy->Find("Bone")->SetPosition({0, 0, 5});
    EXPECT_EQ(skin.Posed().bounds.center, Vector3(0, 0.5f, 0));
    EXPECT_EQ(copy->Require<SkinnedMeshRenderer>().Posed().bounds.center, Vector3(0, 0.5f, 55));
    EXPECT_TRUE(Near(At(Rendering::Capture()), Color::Red));
}

TEST_F(RenderTest, TerrainShowsEditsAndIsCoarserFarAway) {
    auto data =
        std::make_shared<TerrainData>(Rect{-32, 0, 64, 64}, 33, 33, std::vector<TerrainLayer>{{"grass", Color::Green}});
    auto& terrain = Spawn(R"({"position": [0, -5, 0], "TerrainRenderer": {"jitter": 0, "material": {"unlit": true}}})")
                        ->Require<TerrainRenderer>();
    terrain.SetData(data);
    EXPECT_TRUE(Near(At(Rendering::Capture(), 0.5f, 0.8f), Color::Green));
    EXPECT_TRUE(Near(At(Rendering::Capture(), 0.5f, 0.4f), Color::Black));

    for (int column = 0; column < 33; ++column)
        data->SetHeight(column, 20, 30);
    EXPECT_TRUE(Near(At(Rendering::Capture(), 0.5f, 0.4f), Color::Green));

    const int near = Rendering::Stats().triangles;
    camera->GetNode().SetPosition({0, 0, -400});
    Rendering::Capture();
    EXPECT_LT(Rendering::Stats().triangles, near / 10);
}

TEST_F(RenderTest, TerrainTakesLargerFacesWhereTheFogHidesIt) {
    auto [data, field] = GrassField();
    TerrainRenderer& terrain = *field;
    terrain.SetData(data);
    camera->GetNode().SetPosition({0, 0, -40});
    camera->GetNode().LookAt({0, -80, 300});
    // Exponential fog, which does not end the view.
    const auto triangles = [&](const Fog& fog, bool taken) {
        Rendering::Settings().atmosphere.fog = fog;
        terrain.material.fog = taken;
        runtime.RunFrame();
        Rendering::Capture();
        return Rendering::Stats().triangles;
    };
    const Fog fog{.mode = FogMode::Exponential, .density = 0.004f};
    const int clear = triangles(fog, false);
    EXPECT_LT(triangles(fog, true), clear * 3 / 4);
    EXPECT_EQ(triangles({.mode = FogMode::Exponential, .density = 1e-6f}, true), clear);
    EXPECT_EQ(triangles(fog, false), clear);
}

TEST_F(RenderTest, TerrainShowsNoCrackWhereFacesOfTwoSizesMeet) {
    // Every other vertex lowered, so that a coarser face stands above its finer neighbour's edge.
    auto [data, terrain] = GrassField();
    for (int row = 0; row < FieldVertices; ++row)
        for (int column = 0; column < FieldVertices; ++column)
            data->SetHeight(column, row, (column + row + 1) % 2 * 12.0f);
    terrain->SetData(data);
    Screen::SetSize(256, 256);
    for (const auto& [from, target] : std::vector<std::pair<Vector3, Vector3>>{
             {{0, 0, -40}, {0, -80, 300}}, {{-300, 40, 100}, {200, -80, 700}}, {{500, 20, 600}, {0, -80, 900}}}) {
        camera->GetNode().SetPosition(from);
        camera->GetNode().LookAt(target);
        const Bitmap picture = Rendering::Capture();
        int black = 0;
        // The terrain fills the lower half of the picture.
        for (int y = picture.height / 2; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                black += picture.At(x, y)[1] < 64;
        EXPECT_EQ(black, 0) << "looking from " << from.x << ", " << from.y << ", " << from.z;
    }
}

TEST_F(RenderTest, TerrainInViewTakesAFewDrawCallsAndKeepsUpWithEdits) {
    auto [data, field] = GrassField();
    TerrainRenderer& terrain = *field;
    terrain.SetData(data);
    Screen::SetSize(256, 256);
    camera->GetNode().SetPosition({0, 0, -40});
    camera->GetNode().LookAt({0, -80, 300});
    const auto lowerHalfIsGround = [](const Bitmap& picture) {
        for (int y = picture.height / 2; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.At(x, y)[1] < 64) return false;
        return true;
    };

    runtime.RunFrame();
    Bitmap picture = Rendering::Capture();
    EXPECT_TRUE(lowerHalfIsGround(picture));
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.1f), Color::Black));
    // Dozens of chunks are in view, some of them only in part, and only their quarters in view are drawn.
    EXPECT_LE(Rendering::Stats().drawCalls, 8);
    EXPECT_LT(Rendering::Stats().vertices, terrain.KeptVertices() * 9 / 10);

    // A wall far ahead, taller than the camera is high, from one frame to the next.
    for (int column = 0; column < FieldVertices; ++column)
        data->SetHeight(column, 60, 400);
    runtime.RunFrame();
    picture = Rendering::Capture();
    EXPECT_TRUE(lowerHalfIsGround(picture));
    EXPECT_TRUE(Near(At(picture, 0.5f, 0.1f), Color::Green));

    // Turned aside, the view takes other chunks, and none of those before.
    camera->GetNode().LookAt({120, -80, 300});
    runtime.RunFrame();
    EXPECT_TRUE(lowerHalfIsGround(Rendering::Capture()));
}

TEST_F(RenderTest, TerrainLooksIntoTheShadowMapOnlyWhereAShadowMayFall) {
    auto [data, field] = GrassField();
    TerrainRenderer& terrain = *field;
    terrain.SetData(data);
    terrain.material.unlit = false;
    Spawn(R"({"Light": {}, "rotation": [45, 0, 0]})");
    Screen::SetSize(128, 128);
    camera->GetNode().SetPosition({0, -60, 0});
    camera->GetNode().LookAt({0, -80, 30});
    const Vector3 shadowed{0, -80, 30};
    const auto pixel = [&](const Bitmap& picture, Vector3 point) {
        const Vector3 at = camera->WorldToViewportPoint(point);
        return At(picture, at.x, 1 - at.y).g;
    };
    const float sunlit = pixel(Rendering::Capture(), shadowed);

    // A square ten metres above the ground casts its shadow ten metres on, as the light falls at 45 degrees.
    const Ref<MeshRenderer> caster = Square(shadowed + Vector3(0, 10, -10), Color::White, 3);
    caster->GetNode().SetEulerAngles({90, 0, 0});
    const Bitmap picture = Rendering::Capture();
    EXPECT_LT(pixel(picture, shadowed), sunlit - 0.1f);
    EXPECT_NEAR(pixel(picture, shadowed + Vector3(12, 0, 0)), sunlit, 0.02f);

    // The ground in the shadows' reach takes them only in the parts that the shadow may fall on.
    struct Ground {
        std::vector<std::pair<Bounds, std::size_t>> taking; ///< the draws that look into the map, and their triangles
        std::size_t triangles = 0, draws = 0;
        std::set<const Mesh*> meshes;
    };
    ShadowMap map(1024);
    const auto groundIn = [&](View eye, bool withCaster, bool sameFrame = false) {
        if (!sameFrame) runtime.RunFrame();
        DrawList list;
        list.Begin(eye, map.Aim(eye, Euler(45, 0, 0) * Axis::Back, Rendering::Settings().shadowDistance), 1,
                   map.Reach());
        if (withCaster) RenderSystem::Submit(*caster, list);
        RenderSystem::Submit(terrain, list);
        Ground ground;
        for (const DrawList::Item& item : list.Items()) {
            if (item.material != &terrain.material) continue;
            ground.triangles += item.mesh->TriangleCount();
            ++ground.draws;
            ground.meshes.insert(item.mesh);
            if (item.options.receiveShadows && list.InShadowReach(item.bounds))
                ground.taking.emplace_back(item.bounds, item.mesh->TriangleCount());
        }
        return ground;
    };
    const View view = camera->GetView();
    const Ground unshadowed = groundIn(view, false);
    EXPECT_TRUE(unshadowed.taking.empty());
    const Ground ground = groundIn(view, true);
    EXPECT_EQ(ground.triangles, unshadowed.triangles);
    ASSERT_EQ(ground.taking.size(), 1u);
    EXPECT_TRUE(ground.taking[0].first.Contains(shadowed));
    EXPECT_LT(ground.taking[0].second * 10, ground.triangles);

    // A second view in the same frame, turned aside, takes each of the chunks that it sees once and whole, rather
    // than merge them again, those that the shadow may fall on with shadows.
    View aside = view;
    aside.rotation = Euler(0, 20, 0) * view.rotation;
    const std::size_t asideAlone = groundIn(aside, true).triangles;
    groundIn(view, true);
    const Ground again = groundIn(aside, true, true);
    EXPECT_GT(again.triangles, asideAlone);
    EXPECT_EQ(again.meshes.size(), again.draws);
    EXPECT_LT(again.taking.size(), again.draws);
    EXPECT_TRUE(std::ranges::any_of(again.taking, [&](const auto& taking) { return taking.first.Contains(shadowed); }));
}

TEST_F(RenderTest, TerrainLetsChunksLongOutOfViewGoAndBuildsThemAlikeOnReturn) {
    auto [data, field] = GrassField(true);
    TerrainRenderer& terrain = *field;
    terrain.SetData(data);
    Screen::SetSize(256, 256);
    const auto lookFrom = [&](float z) {
        camera->GetNode().SetPosition({0, 0, z});
        camera->GetNode().LookAt({0, -80, z + 340});
        return Rendering::Capture();
    };
    const Bitmap start = lookFrom(-40);
    const std::size_t kept = terrain.KeptVertices();

    // Flown on to the far end, the chunks left behind keep their meshes for a while, then let them go.
    lookFrom(1000);
    const std::size_t atEnd = terrain.KeptVertices();
    EXPECT_GT(atEnd, kept);
    for (int frame = 0; frame <= 120; ++frame)
        runtime.RunFrame();
    lookFrom(1000);
    EXPECT_LT(terrain.KeptVertices(), atEnd - kept / 2);

    EXPECT_EQ(lookFrom(-40).bytes, start.bytes);
    EXPECT_EQ(terrain.KeptVertices(), kept);
}

TEST(Window, KeepsACentredPortraitFrame) {
    EXPECT_EQ(Window::FitFrame(540, 960), (FrameArea{0, 0, 540, 960}));
    EXPECT_EQ(Window::FitFrame(1920, 1080), (FrameArea{555, 0, 810, 1080}));
    EXPECT_EQ(Window::FitFrame(270, 1000), (FrameArea{0, 185, 270, 630}));
}

} // namespace
} // namespace Engine
