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
        const Ref<Node> button = std::string_view(name) == "." ? root : root->FindDescendant(name);
        ASSERT_TRUE(button) << path;
        ExtendedButton* extended = button->Get<ExtendedButton>();
        ASSERT_TRUE(extended) << path;
        extended->clicked.Raise();
        Game().Wait(0.06);
        EXPECT_GT(button->LocalScale().x, 1.05f) << path << ": it gives";
        EXPECT_LT(button->LocalScale().y, 0.95f) << path;
        Game().Wait(0.4);
        EXPECT_EQ(button->LocalScale(), VectorOne) << path << ": and settles at its size";
        root->Destroy();
        Game().Wait(0.02);
    }
}

} // namespace
} // namespace Vostrelin
