/*
 * Checks links inside a text, a layout rebuilt after a text change, and the rules for nicknames.
 */
#include "engine/platform/Application.h"
#include "game/common/text/NicknameValidator.h"
#include "game/common/text/TextLayoutUtility.h"
#include "tests/engine/ui/InterfaceTest.h"

namespace Vostrelin {
namespace {

using TextUtilitiesTest = InterfaceTest;

TEST_F(TextUtilitiesTest, ATappedLinkOpensWithAScheme) {
    const Text& label = Show(R"({"TextLinkOpener": {"textLabel": "."}, "Text": {
        "text": "<link=\"pigs.example/Terms\">A</link> and <link=https://pigs.example>B</link> or <link=HTTP://PIGS.EXAMPLE>C</link>"}})")
                            ->Require<Text>();
    for (const int index : {0, 3, 6, 11}) {
        const PlacedCharacter& character = label.GetLayout().characters.at(index);
        // The tap goes to the middle of the character, taken from the label's own space into the
        // scene's.
        Tap(Vector2(label.GetNode().TransformPoint({(character.min + character.max) / 2.0f, 0})));
    }
    EXPECT_EQ(
        Application::Current().OpenedUrls(),
        (std::vector<std::string>{"http://pigs.example/Terms", "https://pigs.example", "http://HTTP://PIGS.EXAMPLE"}));
}

TEST_F(TextUtilitiesTest, TheLayoutFollowsANewTextAtOnce) {
    Show(
        R"({"name": "Row", "HorizontalLayoutGroup": {}, "ContentSizeFitter": {"width": true}, "children": [{"name": "Price", "Text": {}}]})");
    // No frame runs before the check, so the row's width has to be right when this call returns.
    TextLayoutUtility::SetTextAndRebuild(Find<Text>("Price"), "1 000 000");
    EXPECT_NEAR(Find("Row").Width(), Find<Text>("Price").PreferredWidth(), 0.01f);
}

TEST_F(TextUtilitiesTest, ANameIsJudgedTrimmedAndRefusedForAnyWordTheFilterMarks) {
    // Blank names fail after trimming, and "  ADMIN" shows that neither spaces nor capitals hide a
    // word.
    for (const auto& [nickname, allowed] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"", false},
             {"   \t ", false},
             {"  Porky  ", true},
             {"Flying Pig", true},
             {"Sweet sh1t pig", false},
             {"  ADMIN", false},
             {"Flying Pig admin", false},
         })
        EXPECT_EQ(NicknameValidator::IsAllowed(nickname), allowed) << '"' << nickname << '"';
    ASSERT_TRUE(NicknameValidator::Filter());
    // Each character of the marked word becomes one asterisk, so the length stays.
    EXPECT_EQ(NicknameValidator::Filter()->Filter("big sh1t"), "big ****");
}

} // namespace
} // namespace Vostrelin
