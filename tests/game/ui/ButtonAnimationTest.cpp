/*
 * Boots the game for each test and drives its UI by letting game time run between actions and
 * checks. One test raises the clicked event of buttons from several templates and samples their
 * scale during and after the animation. The other opens a popup as a modal, reads its labels by
 * node name, then taps a link at a point worked out from the text layout.
 */
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "game/devtools/popups/UiKitPopup.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

TEST_F(GameTest, ClaimBuyAndLobbyButtonsGiveAndSpringBackWhenTapped) {
    Boot();
    const Ref<Node> canvas = Game().Services().Instantiate(Template::FromJson(Json::parse(R"({"Canvas":{}})")));
    const std::pair<const char*, const char*> buttons[] = {
        {"ui/rewards/popup", "ClaimButton"},
        {"ui/popups/WelcomeNewCityPopup", "ClaimButton"},
        {"ui/popups/FlightRewardPopup", "ClaimButton"},
        {"ui/popups/NoAdsOfferPopup", "BuyButton"},
        {"ui/popups/PiggyBankPopup", "BreakButton"},
        {"ui/liveops/piggy_fragment", "."},
        {"ui/liveops/tasks_fragment", "."},
        {"ui/shop/bundles_fragment", "."},
        {"ui/shop/no_ads_fragment", "Root"},
    };
    for (const auto& [path, name] : buttons) {
        const Ref<Node> root = Game().Services().Instantiate(Template(path), canvas);
        // A name of "." means the template's root is itself the button.
        const Ref<Node> button = std::string_view(name) == "." ? root : root->FindDescendant(name);
        ASSERT_TRUE(button) << path;
        ExtendedButton* extended = button->Get<ExtendedButton>();
        ASSERT_TRUE(extended) << path;
        // Raising the event directly bypasses pointer input, so the button's position on the
        // canvas plays no part.
        extended->clicked.Raise();
        Game().Wait(0.06);
        // Wider and flatter at once: a uniform scale would fail one of the two checks.
        EXPECT_GT(button->LocalScale().x, 1.05f) << path << ": it gives";
        EXPECT_LT(button->LocalScale().y, 0.95f) << path;
        Game().Wait(0.4);
        // Exact equality, so the animation has to end on one itself, not merely close to it.
        EXPECT_EQ(button->LocalScale(), VectorOne) << path << ": and settles at its size";
        root->Destroy();
        Game().Wait(0.02);
    }
}

TEST_F(GameTest, TheUiKitBoardFillsItsCardThroughTheLocatorAndTellsTappedLinks) {
    Boot();
    Get<PopupService>().ShowModal<UiKitPopup>();
    Game().WaitFor("ScatterButton");
    const auto text = [&](const char* name) {
        const std::vector<Node*> found = Game().Find(name);
        // A missing node yields "(none)", which fails the comparison with a readable message
        // instead of dereferencing an empty list.
        return found.empty() ? std::string("(none)") : found.front()->Require<Text>().GetText();
    };
    EXPECT_EQ(text("Nickname"), "Sir Oinksalot");
    EXPECT_EQ(text("Level"), "LV 12");
    EXPECT_EQ(text("Reputation"), "Best: 1 250 feet");
    EXPECT_EQ(text("Card/Title"), "CHAMPION");
    Game().Wait(1.2);
    ASSERT_FALSE(Game().Find("Crown").empty());
    EXPECT_TRUE(Game().Find("Crown").front()->IsActiveSelf()) << "after its second";

    Node& links = *Game().Find("Links").front();
    const Text& paragraph = links.Require<Text>();
    // The middle of the first link's glyphs.
    const RichText parsed = RichText::Parse(paragraph.GetText());
    // Inverted bounds let the first visible glyph set both corners. Glyphs spanning (10,0)-(18,12)
    // and (18,0)-(30,12) give (10,0)-(30,12), centre (20,6).
    Vector2 min{Infinity}, max{-Infinity};
    for (size_t i = 0; i < paragraph.GetLayout().characters.size() && i < parsed.characters.size(); ++i)
        if (parsed.characters[i].link == 0 && paragraph.GetLayout().characters[i].visible) {
            min = glm::min(min, paragraph.GetLayout().characters[i].min);
            max = glm::max(max, paragraph.GetLayout().characters[i].max);
        }
    const Vector2 pixel = links.TransformPoint(Vector3((min + max) / 2.0f, 0));
    // Press and release share pointer 0 and one pixel, with time between them so that each is
    // handled separately.
    Input::SendPointerDown(0, pixel);
    Game().Wait(0.05);
    Input::SendPointerUp(0, pixel);
    Game().Wait(0.05);
    EXPECT_EQ(text("LinkLabel"), "Tapped: terms");
    EXPECT_TRUE(GameLog().Has("[UiKitPopup] Link tapped: terms"));
}

} // namespace
} // namespace Vostrelin
