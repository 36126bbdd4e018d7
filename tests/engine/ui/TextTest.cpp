#include "engine/ui/Text.h"

#include "tests/engine/ui/InterfaceTest.h"

namespace Engine {
namespace {

using UiTextTest = InterfaceTest;

TEST_F(UiTextTest, OnlyWellFormedTagsDisappear) {
    Text& label = Show(R"({"Text": {}})")->Require<Text>();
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
    EXPECT_EQ(sizes, (std::vector<float>{40, 60, 20, 60, 40}));
    EXPECT_NEAR(placed[4].origin.y - placed[0].origin.y, 20, 0.01f);
}

TEST_F(UiTextTest, WrapsAtWordsAndShrinksToFit) {
    Text& label =
        Show(R"({"UiRect": {"size": [300, 400]}, "Text": {"size": 60, "wrap": true, "text": "flying pigs forever"}})")
            ->Require<Text>();
    ASSERT_EQ(label.GetLayout().lines.size(), 2U);
    EXPECT_EQ(label.GetLayout().characters[label.GetLayout().lines[1].first].code, U'f');
    EXPECT_EQ(label.GetLayout().fontSize, 60);

    label.SetWrap(false);
    EXPECT_GT(label.PreferredWidth(), 400);
    EXPECT_NEAR(label.GetLayout().size.x, 297, 3);

    label.SetAutoSize(false);
    EXPECT_EQ(label.GetLayout().fontSize, 60);
}

TEST_F(UiTextTest, FallsBackForOtherScriptsAndEmoji) {
    for (const char32_t character : {U'Ж', U'→', U'🐷'})
        EXPECT_TRUE(Text::HasCharacter(character));
    EXPECT_FALSE(Text::HasCharacter(U'豚'));
}

} // namespace
} // namespace Engine
