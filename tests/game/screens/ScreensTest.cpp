#include "engine/platform/Application.h"
#include "game/device/audio/AudioService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class Screens : public GameTest {
protected:
    Screens() { options.remoteConfig["tutorial_settings"]["CatSceneEnabled"] = false; }

    LevelController& Levels() { return Get<LevelController>(); }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }

    void TakeOff() {
        Game().Tap("StartButton");
        PlaySteps("launch");
    }

    /// Gives the coins that the player had before.
    double FlyToResults() {
        BootToLobby();
        TakeOff();
        Game().WaitFor("ContinueArea", 120);
        return Coins();
    }
};

TEST_F(Screens, AFlightIsPaidOnceHoweverOftenThePlayerTaps) {
    const double before = FlyToResults();
    for (int tap = 0; tap < 4; ++tap)
        Game().TapAt({0.5f, 0.95f});
    PlaySteps("lobby");
    EXPECT_GT(Levels().LastReward(), 0);
    EXPECT_EQ(Coins(), before + Levels().LastReward());
}

TEST_F(Screens, TheFinishLeadsThroughTheMapToTheNextCityAndItsGrant) {
    BootToLobby();
    Get<UpgradeController>().SetAllUpgradeLevels(20);
    TakeOff();
    Game().Wait(1);
    Levels().CurrentPig()->ReachFinishLine();
    Game().WaitFor("ContinueButton");
    Game().Tap("ContinueButton");
    Game().WaitForState("LobbyState", 60);
    Game().WaitFor("WelcomeNewCityPopup", 60);
    Game().Wait(1);
    EXPECT_EQ(Levels().LoadedLevelIndex(), 1);
    EXPECT_GT(Levels().PendingCityStartGrant(), 0);
}

TEST_F(Screens, SettingsKeepTheirSwitchesAndOpenOnlyRealLinks) {
    options.remoteConfig["project_links"] = {
        {"PrivacyPolicyUrl", "https://example.org/privacy"}, {"IsSupportLinkEnabled", true}, {"SupportUrl", ""}};
    BootToLobby();
    Game().Tap("SettingsButton");
    Game().WaitFor("Music/Toggle");
    Game().Tap("Music/Toggle");
    Game().Tap("PrivacyButton");
    Game().Tap("User/CopyUserId");
    EXPECT_FALSE(Game().IsVisible("SupportButton"));
    EXPECT_EQ(Application::Current().OpenedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_EQ(Application::Current().Clipboard(), Get<UserService>().UserId());
    Game().Tap("WorldMapButton");
    Game().WaitFor("ChapterMapPopup");

    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_FALSE(Get<AudioService>().IsMusicEnabled());
    EXPECT_TRUE(Get<AudioService>().IsSoundEnabled());
}

} // namespace
} // namespace Vostrelin
