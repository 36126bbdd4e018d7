#include "engine/platform/Input.h"
#include "game/common/GameEvents.h"
#include "game/race/MultiplayerService.h"
#include "game/screens/settings/SettingsPopupController.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// A full screen with a way back, how to reach it from the lobby, and where its back button leads.
struct BackCase {
    const char* name;
    const char* state;
    std::function<void(Tools::Driver&)> enter;
    bool races = false; ///< Opens the races, whose promo leads in.
    const char* backTo = "LobbyState";
};

void PrintTo(const BackCase& screen, std::ostream* out) {
    *out << screen.name << " (" << screen.state << ", back to " << screen.backTo << ")";
}

void PressBack(Tools::Driver& game) {
    Input::SendKey(Key::Escape, true);
    game.Wait(1.0 / 30);
    Input::SendKey(Key::Escape, false);
    game.Wait(1.0 / 30);
}

void TapFragment(Tools::Driver& game, Feature feature, std::string_view fragment) {
    game.Get<FeatureUnlockService>().ForceUnlock(feature);
    game.WaitFor(fragment);
    game.Tap(fragment);
}

const BackCase Cases[] = {
    {"Slingshot", "LaunchState", [](Tools::Driver& t) { t.Tap("StartButton"); }},
    {"ChestRoom", "BuffChestState", [](Tools::Driver& t) { TapFragment(t, Feature::BuffChest, "BuffChestFragment"); }},
    {"PetRoom", "TamagochiState", [](Tools::Driver& t) { TapFragment(t, Feature::Tamagochi, "TamagochiFragment"); }},
    {"Showcase", "BuyState", [](Tools::Driver& t) { t.Get<GameEvents>().RequestBuy(false); }},
    {"RaceMenu", "RaceMenuState",
     [](Tools::Driver& t) {
         t.WaitFor("\"NEW: RACES!\"", 60);
         t.Get<MultiplayerService>().SetNickname("Oink");
         t.Get<MultiplayerService>().MarkNicknameChosen();
         t.Wait(1.5);
         t.Tap("Body/PlayButton");
     },
     true},
};

class BackKey : public GameTest, public testing::WithParamInterface<BackCase> {};

// Escape takes the screen's way back as its back button would, once the screen is in and nothing is in front of it; a
// popup in front takes the key for itself, and the screen behind stays.
TEST_P(BackKey, LeavesAScreenAsItsBackButtonWouldButNotFromBehindAPopup) {
    const BackCase& screen = GetParam();
    options.remoteConfig["feature_unlock"] =
        Json::parse(R"({"features": [{"feature": "Bundles", "unlock_level": 0}]})");
    if (screen.races) {
        // The promo of the open races comes before the lobby takes taps.
        options.remoteConfig["multiplayer"] = Json{{"unlock_level", 0}};
        LaunchAsReturningPlayer();
    } else {
        BootToLobby();
    }
    screen.enter(Game());
    Game().WaitForState(screen.state, 30);
    Game().WaitUntil([&] { return !Get<PopupService>().IsBusy(); }, "the screen to take taps", 30);
    Game().Wait(2);

    Get<PopupService>().ShowModal<SettingsPopupController>();
    Game().WaitUntil([&] { return Get<PopupService>().TopPopup() != nullptr; }, "the settings", 10);
    Game().Wait(1);
    PressBack(Game());
    Game().WaitUntil([&] { return !Get<PopupService>().IsBusy(); }, "the settings to close on Escape", 10);
    Game().Wait(1);
    EXPECT_EQ(Game().State(), screen.state) << "the popup's Escape went on to the screen";

    PressBack(Game());
    Game().WaitForState(screen.backTo, 30);
    EXPECT_EQ(GameLog().Count("[ScreenService] Back leaves"), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKey, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

class FirstSlingshot : public GameTest {};

// The first slingshot has no way back, and Escape finds none there.
TEST_F(FirstSlingshot, IsNotLeftOnEscape) {
    Launch().WaitForBoot();
    Game().WaitForState("LaunchState", 60);
    Game().WaitFor("\"DRAG TO LAUNCH\"", 30);
    Game().Wait(1);
    PressBack(Game());
    Game().Wait(2);
    EXPECT_EQ(Game().State(), "LaunchState");
    EXPECT_FALSE(GameLog().Has("[ScreenService] Back leaves"));
}

} // namespace
} // namespace Vostrelin
