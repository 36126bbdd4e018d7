#include "engine/content/Content.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/sprites/Icon.h"
#include "engine/ui/sprites/SpriteLibrary.h"
#include "tests/engine/ui/InterfaceTest.h"

namespace Engine {
namespace {

class UiDrawingTest : public InterfaceTest {
protected:
    /// One letter for each point, given in canvas units from the middle: the channel that dominates there, or '.'.
    static std::string ColorsAt(const std::vector<Vector2>& points) {
        const Bitmap frame = GetSystem<RenderSystem>().Capture();
        std::string colors;
        for (const Vector2& point : points) {
            const std::uint8_t* pixel = frame.At(270 + RoundToInt(point.x / 2), 480 - RoundToInt(point.y / 2));
            const std::uint8_t* strongest = std::max_element(pixel, pixel + 3);
            colors += *strongest * 2 > pixel[0] + pixel[1] + pixel[2] + 20 ? "RGB"[strongest - pixel] : '.';
        }
        return colors;
    }
};

TEST_F(UiDrawingTest, AModelStandsBetweenTwoLayers) {
    Show(R"({"Image": {"color": "#00f"}, "children": [
        {"model": ["box 0,0,0 400 #0f0"]},
        {"UiRect": {"size": 100}, "Image": {"color": "#f00"}}]})");
    EXPECT_EQ(ColorsAt({{0, 0}, {150, 0}, {300, 0}}), "RGB");
}

TEST_F(UiDrawingTest, AModelSpriteIsThereInItsFirstFrame) {
    Content::Provide("crate", ParseJson(R"({"model": ["box 0,0,0 1 #0f0"]})", "crate"));
    Show(
        R"({"Image": {"color": "#00f"}, "children": [{"UiRect": {"size": 200}, "Image": {"sprite": "template:crate"}}]})");
    EXPECT_EQ(ColorsAt({{0, 0}, {98, 98}}), "GB");
}

TEST_F(UiDrawingTest, MasksFillsAndGroupsDecideWhatShows) {
    Show(R"({"Image": {"color": "#00f"}, "children": [
        {"UiRect": {"size": 200, "pos": [0, 600]}, "Mask": {}, "children": [{"UiRect": {"size": 500}, "Image": {"color": "#f00"}}]},
        {"UiRect": {"size": 400}, "Image": {"style": "circle", "color": "#0f0", "fill": "radial", "fillAmount": 0.5}},
        {"UiRect": {"size": 200, "pos": [0, -600]}, "CanvasGroup": {"alpha": 0}, "Image": {"color": "#f00"}},
        {"UiRect": {"size": 200, "pos": [300, -600]}, "Image": {"sprite": "ruby"}},
        {"UiRect": {"size": 200, "pos": [-300, -600]}, "Image": {"sprite": "ruby", "greyscale": 1}}]})");
    EXPECT_EQ(
        ColorsAt({{0, 600}, {150, 600}, {100, -50}, {-100, -50}, {190, 190}, {0, -600}, {300, -600}, {-300, -600}}),
        "RBGBBBR.");
}

TEST_F(UiDrawingTest, AnUnmaskableGraphicShowsBeyondItsMaskButWhatLiesUnderItDoesNot) {
    Show(R"({"Image": {"color": "#00f"}, "children": [
        {"UiRect": {"size": 200, "pos": [0, 600]}, "Mask": {}, "children": [
            {"UiRect": {"size": 500}, "Image": {"color": "#f00", "maskable": false}, "children": [
                {"UiRect": {"size": [500, 100]}, "Image": {"color": "#0f0"}}]}]}]})");
    EXPECT_EQ(ColorsAt({{50, 600}, {150, 600}, {150, 700}, {300, 600}}), "GRRB");
}

TEST_F(UiDrawingTest, AWorldCanvasIsDrawnByTheCamera) {
    Spawn(R"({"position": [0, 0, 20000], "children": [
        {"Camera": {"background": "Color", "backgroundColor": "#00f"}},
        {"position": [0, 0, 10], "scale": 0.01, "WorldCanvas": {}, "UiRect": {"size": 300}, "Image": {"color": "#f00"},
         "children": [{"Text": {"text": "■", "size": 150, "color": "#0f0"}}]}]})");
    EXPECT_EQ(ColorsAt({{0, 0}, {220, 0}, {400, 0}}), "GRB");
}

TEST_F(UiDrawingTest, TheWorldLeavesOutWhatAnOpaqueFlatQuadSurelyHides) {
    // A green box ahead in the middle of the view, under a panel 300 pixels square: hidden only where the panel is
    // upright, wholly opaque and flat, and what it hides takes nothing of the frame's drawing.
    // What is left out of the view still casts its shadow, so shadows are off to count its vertices.
    Rendering::Settings().shadowDistance = 0;
    Spawn(R"({"Camera": {"background": "Color", "backgroundColor": "#000"}})");
    Spawn(R"({"position": [0, 0, 20], "model": ["box 0,0,0 2 #0f0"]})");
    const auto worldVertices = [] {
        GetSystem<RenderSystem>().Capture();
        return GetSystem<RenderSystem>().Stats().vertices;
    };
    const int alone = worldVertices();
    ASSERT_GT(alone, 0);
    EXPECT_EQ(ColorsAt({{0, 0}}), "G");
    const std::array<std::pair<const char*, bool>, 5> panels{{
        {R"({"UiRect": {"size": 600}, "Image": {"color": "#00f"}})", true},
        {R"({"UiRect": {"size": 600}, "Image": {"color": "#00f8"}})", false},
        {R"({"UiRect": {"size": 600}, "CanvasGroup": {"alpha": 0.5}, "Image": {"color": "#00f"}})", false},
        {R"({"UiRect": {"size": 600}, "rotation": [0, 0, 10], "Image": {"color": "#00f"}})", false},
        {R"({"UiRect": {"size": 600, "pos": [300, 0]}, "Image": {"color": "#00f"}})", false},
    }};
    for (const auto& [panel, hides] : panels) {
        const Ref<Node> node = Show(panel);
        EXPECT_EQ(worldVertices(), hides ? 0 : alone) << panel;
        node->Destroy();
        runtime.RunFrame();
    }
}

TEST_F(UiDrawingTest, OnlyWhatPaintsWholeFlatColoursIsDrawnWithoutBlending) {
    // Each panel's two triangles over the frame's own; the same colours either way.
    const auto blended = [] {
        GetSystem<RenderSystem>().Capture();
        return GetSystem<RenderSystem>().Stats().blendedTriangles;
    };
    const int alone = blended();
    const std::array<std::pair<const char*, bool>, 4> panels{{
        {R"({"UiRect": {"size": 600}, "Image": {"color": "#00f"}})", false},
        {R"({"UiRect": {"size": 600}, "Image": {"color": "#00f8"}})", true},
        {R"({"UiRect": {"size": 600}, "CanvasGroup": {"alpha": 0.5}, "Image": {"color": "#00f"}})", true},
        {R"({"UiRect": {"size": 600}, "Image": {"sprite": "ruby"}})", true},
    }};
    for (const auto& [panel, blends] : panels) {
        const Ref<Node> node = Show(panel);
        EXPECT_EQ(blended(), alone + (blends ? 2 : 0)) << panel;
        if (!blends) EXPECT_EQ(ColorsAt({{0, 0}}), "B");
        node->Destroy();
        runtime.RunFrame();
    }
}

TEST_F(UiDrawingTest, ALongListTakesFewDrawCalls) {
    const Ref<Node> list = Show(R"({"VerticalLayoutGroup": {"spacing": 12}})");
    for (int i = 0; i < 18; ++i)
        Spawn(R"({"use": "ui/kit/row", "set": {"Value": {"Text": {"text": "<sprite=0> 5"}}}})", list);
    GetSystem<RenderSystem>().Capture();
    EXPECT_LE(GetSystem<RenderSystem>().Stats().drawCalls, 5);
}

TEST_F(UiDrawingTest, AnIconIsPaintedForItsLargestShowingAndAgainWhenItGrows) {
    // 80 canvas units are 40 pixels, which a picture 64 across covers half as large again.
    const Ref<Node> icon = Show(R"({"UiRect": {"size": 80}, "Image": {"sprite": "coin"}})");
    const std::shared_ptr<Texture> texture = GetSystem<SpriteLibrary>().TextureOf("coin");
    ColorsAt({});
    EXPECT_EQ(texture->PaintedSize(), Vector2Int(64));

    // Smaller beside it: nothing is painted again.
    Show(R"({"UiRect": {"size": 20, "pos": [200, 0]}, "Image": {"sprite": "coin"}})");
    ColorsAt({});
    EXPECT_EQ(texture->PaintedSize(), Vector2Int(64));

    // 300 pixels need more than the whole picture, and the colours of the coin show across the larger one.
    icon->Require<UiRect>().SetSizeDelta(Vector2(600));
    runtime.RunFrame();
    EXPECT_EQ(ColorsAt({{0, 0}, {-200, 0}, {0, 200}}), "RRR");
    EXPECT_EQ(texture->PaintedSize(), Vector2Int(Icon::Pixels));
}

TEST_F(UiDrawingTest, ParticlesUnderAGroupShowOverTheWorld) {
    // A camera fills the frame, which is then not cleared: what it left in the frame's depth is no part of the
    // interface. Motes that stand alone between two graphics are drawn over it all the same, once their group shows.
    Spawn(R"({"position": [0, 0, 20000], "Camera": {"background": "Color", "backgroundColor": "#00f"}})");
    Show(R"({"children": [
        {"UiRect": {"size": 40, "pos": [0, 400]}, "Image": {"color": "#f00"}},
        {"name": "Group", "UiRect": {}, "CanvasGroup": {"alpha": 0}, "children": [
          {"name": "Motes", "UiRect": {"size": 10}, "scale": [100, 100, 100], "ParticleSystem": {"look": "Glow",
           "material": {"blend": "Additive"}, "looping": true, "playOnEnable": false, "rate": 20, "lifetime": 100,
           "speed": 0, "size": 3, "colorOverLife": ["#0f0", "#0f0"]}},
          {"UiRect": {"size": 40, "pos": [0, -400]}, "Image": {"color": "#f00"}}]}]})");
    auto& motes = Find<ParticleSystem>("Motes");
    motes.Play();
    runtime.RunFor(0.5);
    EXPECT_EQ(ColorsAt({{0, 0}, {0, 400}}), "BR") << "hidden while the group is";
    Find<CanvasGroup>("Group").SetAlpha(1);
    runtime.RunFor(0.25);
    EXPECT_GT(motes.ParticleCount(), 0);
    EXPECT_EQ(ColorsAt({{0, 0}, {0, 400}, {0, -400}}), ".RR") << "green motes over blue";
}

TEST_F(UiDrawingTest, ModelsAndMotesFadeWithTheirGroup) {
    // A green box and green motes over blue: at half the group's alpha each shows half as strongly, the blue through.
    Show(R"({"Image": {"color": "#00f"}, "children": [
        {"name": "Group", "UiRect": {}, "CanvasGroup": {}, "children": [
          {"model": ["box 0,0,0 200 #0f0"]},
          {"name": "Motes", "UiRect": {"size": 10, "pos": [0, 500]}, "scale": [100, 100, 100], "ParticleSystem": {
           "look": "Glow", "material": {"blend": "Additive"}, "looping": true, "rate": 20, "lifetime": 100,
           "speed": 0, "size": 3, "colorOverLife": ["#0f0", "#0f0"]}}]}]})");
    Find<ParticleSystem>("Motes").Play();
    runtime.RunFor(0.5);
    const auto greenAndBlue = [] {
        const Bitmap frame = GetSystem<RenderSystem>().Capture();
        std::vector<int> channels;
        for (const Vector2Int& at : {Vector2Int(270, 480), Vector2Int(270, 230)})
            channels.insert(channels.end(), {frame.At(at.x, at.y)[1], frame.At(at.x, at.y)[2]});
        return channels;
    };
    const std::vector<int> whole = greenAndBlue();
    ASSERT_GT(whole[0], 200) << "the box";
    ASSERT_LT(whole[1], 40);
    ASSERT_GT(whole[2], 100) << "the motes";
    Find<CanvasGroup>("Group").SetAlpha(0.5f);
    const std::vector<int> half = greenAndBlue();
    EXPECT_NEAR(half[0], whole[0] / 2, 12);
    EXPECT_NEAR(half[1], 128, 12) << "the blue shows through the box";
    EXPECT_NEAR(half[2], whole[2] / 2, 12);
    EXPECT_GT(half[3], 240) << "blue under additive motes";
}

TEST_F(UiDrawingTest, ALoadDropsThePicturesThatOnlyTheLibraryHoldsAndKeepsThoseInUse) {
    Content::Provide("crate", ParseJson(R"({"model": ["box 0,0,0 1 #0f0"]})", "crate"));
    SpriteLibrary& library = GetSystem<SpriteLibrary>();
    // On screen, in a picture and in a text.
    Show(R"({"children": [
        {"UiRect": {"size": 200, "pos": [-300, 0]}, "Image": {"sprite": "coin"}},
        {"UiRect": {"size": 200, "pos": [-300, 400]}, "Text": {"text": "<sprite=ruby>", "size": 200}}]})");
    const Ref<Node> closed = Show(R"({"children": [
        {"UiRect": {"size": 200}, "Image": {"sprite": "template:crate"}},
        {"UiRect": {"size": 200, "pos": [300, 0]}, "Image": {"sprite": "coins"}}]})");
    // Held by code, not drawn.
    const std::shared_ptr<Texture> held = library.TextureOf("coins_bundle");
    // Asked for and never drawn, so never photographed: dropped before the studio takes it.
    library.TextureOf("model:pig");
    ColorsAt({});
    const std::weak_ptr<Texture> coin = library.TextureOf("coin"), ruby = library.TextureOf("ruby"),
                                 crate = library.TextureOf("template:crate"), coins = library.TextureOf("coins");
    closed->DestroyImmediate();

    library.DropUnused();
    EXPECT_EQ(library.TextureOf("coin"), coin.lock());
    EXPECT_EQ(library.TextureOf("ruby"), ruby.lock());
    EXPECT_EQ(library.TextureOf("coins_bundle"), held);
    EXPECT_TRUE(crate.expired());
    EXPECT_TRUE(coins.expired());
    EXPECT_EQ(ColorsAt({{-300, 0}, {-300, 400}}), "RR");

    // Shown again, they are made again: the portrait is photographed anew in its first frame.
    Show(R"({"children": [
        {"UiRect": {"size": 200}, "Image": {"sprite": "template:crate"}},
        {"UiRect": {"size": 200, "pos": [300, 0]}, "Image": {"sprite": "coins"}}]})");
    EXPECT_EQ(ColorsAt({{0, 0}}), "G");
}

TEST_F(UiDrawingTest, UnknownSpritesAndStylesAreContentErrors) {
    EXPECT_THROW(Spawn(R"({"Image": {"sprite": "no_such_icon"}})"), JsonError);
    EXPECT_THROW(Spawn(R"({"Image": {"style": "tartan"}})"), JsonError);
}

} // namespace
} // namespace Engine
