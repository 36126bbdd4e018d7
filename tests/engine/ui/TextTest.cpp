/*
 * Builds text components from JSON templates and checks what markup, wrapping, shrinking and line
 * scaling do to their characters and quads, then goes a layer down to the faces and the glyph
 * atlas. The text cases read the layout or mesh straight after a setter, with no frame in between,
 * so those getters have to reflect the latest setting. The font cases look glyphs up by character
 * and compare rendering them in a batch with rendering them singly.
 */
#include "engine/ui/Text.h"

#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "tests/engine/ui/InterfaceTest.h"

#include <map>

namespace Engine {
namespace {

using UiTextTest = InterfaceTest;

TEST_F(UiTextTest, OnlyWellFormedTagsDisappear) {
    Text& label = Show(R"({"Text": {}})")->Require<Text>();
    // An unknown name, a size that is not a number, a two-digit colour and a bare bracket stay as
    // text. Closing tags with nothing open still vanish, and so does an opening tag that is not
    // closed.
    for (const auto& [markup, plain] : std::vector<std::pair<std::string, std::string>>{
             {"A <COLOR=#FFFFFF>B</COLOR><br><sprite=0>C", "A B\nC"},
             {"1 < 2 <b>and</b> 3 > 2", "1 < 2 and 3 > 2"},
             {"<noparse><b>x</b></noparse><b>y", "<b>x</b>y"},
             {"<destroyed> <size=big> <color=#12> <", "<destroyed> <size=big> <color=#12> <"},
             {"</color></size>ok", "ok"}}) {
        label.SetText(markup);
        EXPECT_EQ(label.PlainText(), plain);
    }
}

TEST_F(UiTextTest, TagsNestAndMoveTheGlyphs) {
    const Text& label =
        Show(R"({"Text": {"size": 40, "text": "a<size=150%>b<size=20>c</size>d</size><voffset=0.5em>e"}})")
            ->Require<Text>();
    const auto& placed = label.GetLayout().characters;
    std::vector<float> sizes;
    for (const PlacedCharacter& character : placed)
        sizes.push_back(character.size);
    // The percentage works on the size around it, 150% of 40 being 60, while a plain 20 is
    // absolute. Closing a tag goes back one level, so d is 60 again and e is 40.
    EXPECT_EQ(sizes, (std::vector<float>{40, 60, 20, 60, 40}));
    // Half an em at size 40 is 20 units upwards.
    EXPECT_NEAR(placed[4].origin.y - placed[0].origin.y, 20, 0.01f);
}

TEST_F(UiTextTest, WrapsAtWordsAndShrinksToFit) {
    Text& label =
        Show(R"({"UiRect": {"size": [300, 400]}, "Text": {"size": 60, "wrap": true, "text": "flying pigs forever"}})")
            ->Require<Text>();
    ASSERT_EQ(label.GetLayout().lines.size(), 2U);
    // The second line starts at the f of "forever", so the break fell between words.
    EXPECT_EQ(label.GetLayout().characters[label.GetLayout().lines[1].first].code, U'f');
    // Wrapping alone made the text fit, so nothing was shrunk.
    EXPECT_EQ(label.GetLayout().fontSize, 60);

    label.SetWrap(false);
    // The preferred width is that of the unshrunk text, whereas the layout below it has been
    // shrunk into the box's 300.
    EXPECT_GT(label.PreferredWidth(), 400);
    EXPECT_NEAR(label.GetLayout().size.x, 297, 3);

    label.SetAutoSize(false);
    EXPECT_EQ(label.GetLayout().fontSize, 60);
}

TEST_F(UiTextTest, OneLineGrowsAboutItsMiddleAndTheOthersStay) {
    Text& label =
        Show(R"({"UiRect": {"size": [400, 400]}, "Text": {"size": 40, "text": "12\n345\n6"}})")->Require<Text>();
    // The corners of each character's own quads, by the character.
    const auto corners = [&] {
        // Kept by character index, as the mesh holds one flat list of quads.
        std::map<int, std::vector<Vector2>> byCharacter;
        for (const UiQuad& quad : label.GetMesh().quads)
            for (const UiVertex& corner : quad.corners)
                byCharacter[quad.character].push_back(corner.position);
        return byCharacter;
    };
    const auto before = corners();
    label.SetLineScale(1, 2);
    const auto grown = corners();
    // Line breaks take an index too: 0 and 1 are "12", 2 is a break, 6 is the next break and 7 is
    // the "6".
    for (const int untouched : {0, 1, 7})
        EXPECT_EQ(grown.at(untouched), before.at(untouched)) << "character " << untouched;
    // "345" is characters 3 to 5; its middle character keeps its centre and doubles its width.
    const auto width = [](const std::vector<Vector2>& quad) { return quad[2].x - quad[0].x; };
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
    const auto middle = [](const std::vector<Vector2>& quad) { return (quad[0] + quad[2]) * 0.5f; };
    EXPECT_NEAR(width(grown.at(4)), 2 * width(before.at(4)), 1e-3f);
    EXPECT_NEAR(glm::distance(middle(grown.at(4)), middle(before.at(4))), 0, 1);
    EXPECT_GT(glm::distance(middle(grown.at(3)), middle(before.at(3))), 5) << "its ends spread out";
    // A line of -1 addresses the whole text, which puts the mesh back exactly.
    label.SetLineScale(-1, 1);
    EXPECT_EQ(corners(), before);
}

TEST_F(UiTextTest, FallsBackForOtherScriptsAndEmoji) {
    for (const char32_t character : {U'Ж', U'→', U'🐷'})
        EXPECT_TRUE(Text::HasCharacter(character));
    EXPECT_FALSE(Text::HasCharacter(U'豚'));
}

TEST_F(UiTextTest, TheMainTypefaceIsNamedFromItsFileAndAMissingFileIsToldWithoutAThrow) {
    EXPECT_EQ(GetSystem<Fonts>().MainFaceName(), "Comic Neue Bold");
    Fonts missing("/nonexistent/fonts/Nothing-Bold.otf");
    // Both the constructor and this query must get past the missing path; the error waits until a
    // glyph is asked for.
    EXPECT_EQ(missing.MainFaceName(), std::nullopt);
    EXPECT_THROW(missing.Find(U'A'), std::runtime_error) << "text itself still names the file";
}

TEST_F(UiTextTest, GlyphsPreparedTogetherMatchThoseRenderedOneByOne) {
    // The A comes twice, so the batch has to answer per request and not per distinct glyph: six
    // letters in, six fields out.
    const std::u32string letters = U"Ag→ЖA%";
    Fonts& fonts = GetSystem<Fonts>();
    std::vector<Glyph> glyphs;
    for (const char32_t letter : letters)
        glyphs.push_back(fonts.Find(letter));
    const std::vector<GlyphField> together = fonts.RenderFields(glyphs);
    ASSERT_EQ(together.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const GlyphField alone = fonts.RenderField(glyphs[i]);
        // Without this, two empty renderings would count as a match.
        EXPECT_FALSE(alone.pixels.bytes.empty());
        EXPECT_EQ(together[i].pixels.bytes, alone.pixels.bytes) << "letter " << i;
        EXPECT_EQ(together[i].topLeft, alone.topLeft) << "letter " << i;
    }

    // Equal UVs require Prepare to give out places in the atlas in the order of the characters, as
    // the single lookups do.
    GlyphAtlas prepared, oneByOne;
    prepared.Prepare(letters);
    for (const char32_t letter : letters) {
        const GlyphAtlas::Entry& expected = oneByOne.Find(letter);
        const GlyphAtlas::Entry& actual = prepared.Find(letter);
        EXPECT_EQ(actual.uv.Min(), expected.uv.Min());
        EXPECT_EQ(actual.uv.Max(), expected.uv.Max());
        EXPECT_EQ(actual.box.Min(), expected.box.Min());
    }
}

} // namespace
} // namespace Engine
