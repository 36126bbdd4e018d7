/*
 * Flies whole flights from the lobby to the results and checks the states, the screens, the pig
 * and the saved progress along the way. Most tests launch a fresh save, jump to a city, take off
 * and then steer, glide or warp to the moment they are about. Some first break one UI template in
 * a copy of the content and check that the game logs the failure and still finds its way on.
 * Options and broken templates have to be in place before the launch.
 */
#include "engine/core/Build.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/chests/BuffService.h"
#include "game/common/GameEvents.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/user/UserService.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/PigController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/markers/FinishLine.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tools/driver/Autopilot.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {
namespace {

/// Flights played through the real states and screens, by a player's taps, drags and stick.
class FlightStates : public GameTest {
protected:
    /// A fresh save that has come to the farm's lobby with both wings.
    void ComeToTheLobby() {
        // Each call launches the game again, so a test that loops over this helper starts every
        // round from the same state.
        Launch();
        Tools::JumpToCity(Game(), 0, 12);
        PlaySteps("lobby");
    }

    /// A copy of the content in which one template names a component that does not exist.
    void BreakTemplate(const std::string& path) {
        // The whole content is copied to a temporary folder and one file is overwritten there, so
        // the source tree stays as it is. The path is relative to the content folder and has no
        // extension.
        std::filesystem::copy(Build::SourceDir() / "content", _content.Path(),
                              std::filesystem::copy_options::recursive);
        Files::Write(_content.Path() / (path + ".json"), R"({ "name": "Broken", "Unheard": {} })");
        // Takes effect at the next launch, so this helper must be called before it.
        options.contentDir = _content.Path();
    }

    // Looked up at each call, so it gives the new pig after a city switch. There has to be a
    // current pig.
    PigController& Pig() { return *Get<LevelController>().CurrentPig(); }

    void TakeOff() {
        Game().Tap("StartButton");
        PlaySteps("launch");
    }

    /// Steers by a fixed plan, and notes where the pig is four times a second until the flight ends.
    std::vector<Vector3> Steer() {
        std::vector<Vector3> path;
        for (int quarter = 0; Game().State() == "PlayState"; ++quarter) {
            // 240 quarters are 60 seconds of flight. Beyond that the test fails with a clear
            // message instead of running on.
            if (quarter == 240) throw std::runtime_error("the flight does not end");
            // Quarters 0 to 3 leave the stick centred, 4 to 9 push it right and up, and the rest
            // hold it left and down. The samples path[3] and path[9] thus enclose exactly the
            // first turn.
            Game().Stick(quarter < 4 ? Vector2{0, 0} : quarter < 10 ? Vector2{0.6f, 0.3f} : Vector2{-0.4f, -0.2f});
            Game().Wait(0.25);
            path.push_back(Pig().GetNode().Position());
        }
        // Lets go of the stick, so the last push does not carry over into what follows.
        Game().Stick({0, 0});
        return path;
    }

private:
    Files::TemporaryFolder _content;
};

TEST_F(FlightStates, APullLeftWithoutALaunchIsReportedAsACancelledAttempt) {
    ComeToTheLobby();
    const auto count = [](const char* name) { return JournalEvents(name).size(); };
    // The counts are taken before the attempt, and the checks look only at the growth, so earlier
    // events do not matter.
    const std::size_t started = count("play_attempt_started"), cancelled = count("play_attempt_cancelled");
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState");
    // Leaves the launch state without a launch, which is what makes the attempt a cancelled one.
    Get<GameEvents>().RequestReturnToLobby();
    Game().WaitForState("LobbyState");
    Game().Wait(0.5);
    EXPECT_EQ(count("play_attempt_started"), started + 1);
    EXPECT_EQ(count("play_attempt_cancelled"), cancelled + 1);

    // The second attempt enters through the event instead of the button and must count as started
    // all the same.
    Get<GameEvents>().RequestLaunchState();
    PlaySteps("launch");
    Game().Wait(0.5);
    EXPECT_EQ(count("play_attempt_started"), started + 2);
    EXPECT_EQ(count("play_attempt_cancelled"), cancelled + 1) << "a launch is no cancellation";
}

TEST_F(FlightStates, TheSameSeedFliesTheSameFlightTwice) {
    std::vector<std::vector<Vector3>> paths;
    std::vector<double> rewards;
    // Both runs start from a fresh launch and get the same stick plan, so a difference between
    // them can only come from the game.
    for (int run = 0; run < 2; ++run) {
        ComeToTheLobby();
        TakeOff();
        paths.push_back(Steer());
        PlaySteps("collect");
        rewards.push_back(Get<LevelController>().LastReward());
        EXPECT_TRUE(GameLog().UnclaimedErrors().empty());
    }
    ASSERT_GT(paths[0].size(), 8u);
    EXPECT_GT(std::abs(paths[0][9].x - paths[0][3].x), 1) << "the stick steers";
    // Compared without tolerance: the positions must match to the last bit, as must the rewards.
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_GT(rewards[0], 0);
    EXPECT_EQ(rewards[0], rewards[1]);
}

TEST_F(FlightStates, TheNitroButtonLightsTheFlamesShakesThePigAndBlursTheView) {
    ComeToTheLobby();
    // One charge is all the pig has, so the single tap below must bring the count to 0.
    Get<NitroService>().AddCharges(1);
    TakeOff();
    Game().Wait(1);
    // Speed and blur just before the tap, as the boost is judged by the change and not by fixed
    // values.
    const float speed = Pig().Velocity(), blur = Rendering::Settings().speedBlur;
    const Node& flames = *Pig().GetNode().FindDescendant("Flames");
    const Node& skins = *Pig().GetNode().FindDescendant("Skins");
    // The shake moves this node away from its rest position, and the end of the nitro has to put
    // it back exactly there.
    const Vector3 rest = skins.LocalPosition();
    EXPECT_FALSE(flames.IsActive());

    Game().Tap("BoostButton");
    Game().Wait(0.5);
    EXPECT_TRUE(Pig().IsBoostActive());
    EXPECT_TRUE(flames.IsActive());
    EXPECT_NE(skins.LocalPosition(), rest);
    EXPECT_GT(Pig().Velocity(), speed + 10);
    EXPECT_GT(Rendering::Settings().speedBlur, blur);
    EXPECT_EQ(Get<NitroService>().Charges(), 0);

    Game().WaitUntil([&] { return !Pig().IsBoostActive(); }, "the nitro to burn out", 10);
    // A short wait for the flames and the shake to stop after the boost itself has ended.
    Game().Wait(0.2);
    EXPECT_FALSE(flames.IsActive());
    EXPECT_EQ(skins.LocalPosition(), rest);
}

// A tap spends one charge a flight: the button goes at once, and the energy bars go with the last charge.
TEST_F(FlightStates, TheNitroButtonGoesAfterItsTapAndTheBarsGoWithTheLastCharge) {
    ComeToTheLobby();
    for (const int charges : {2, 1}) {
        SCOPED_TRACE(charges);
        // Adds only the difference, so the count is exactly the one wanted. The first flight
        // starts with 2 and spends 1, so the second adds 1 - 1 = 0.
        Get<NitroService>().AddCharges(charges - Get<NitroService>().Charges());
        TakeOff();
        Game().Wait(1);
        Node& bars = *Game().Find("Nitro/Energy").at(0);
        EXPECT_TRUE(bars.IsActive());
        Game().Tap("BoostButton");
        Game().Wait(0.5);
        EXPECT_TRUE(Pig().IsBoostActive());
        EXPECT_FALSE(Game().IsVisible("BoostButton"));
        // With 2 charges one is left and the bars stay. With 1 none is left and they go.
        EXPECT_EQ(bars.IsActive(), charges > 1);
        // Collecting the reward brings the game back to the lobby, where the next round takes off.
        PlaySteps("collect");
    }
}

// The dial takes presses over it, and the label under it waits unseen until a lesson or a hint calls for it.
TEST_F(FlightStates, TheDialHoldsItsPressesAndItsLabelWaitsUnseen) {
    ComeToTheLobby();
    TakeOff();
    Game().Wait(0.5);
    const CanvasGroup& dial = Game().Find("Speedometer").at(0)->Require<CanvasGroup>();
    // A press on the dial stops there and does not reach what lies under it.
    EXPECT_TRUE(dial.BlocksRaycasts());
    EXPECT_EQ(dial.Alpha(), 1);
    Node& label = *Game().Find("Speedometer/SpeedUp").at(0);
    EXPECT_EQ(label.Require<Text>().GetText(), "SPEED ");
    const CanvasGroup& group = label.Require<CanvasGroup>();
    // An alpha of 0 only hides the label. The two checks below make sure it does not take presses
    // while unseen.
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.IsInteractable());
    EXPECT_FALSE(group.BlocksRaycasts());
}

// Past full scale the needle rests at its end and the number stops at 250.
TEST_F(FlightStates, TheDialStopsAtItsFullScale) {
    ComeToTheLobby();
    TakeOff();
    Game().Wait(0.5);
    const Node& needle = *Game().Find("Speedometer/Needle").at(0);
    const Text& number = Game().Find("Speedometer/Speed").at(0)->Require<Text>();
    // The speed is set again before each frame, as the flight would change it in between. A full
    // second at 300 gives the needle time to reach its end.
    for (int frame = 0; frame < 60; ++frame) {
        Pig().Body().SetVelocity(Pig().Body().Rotation() * Axis::Forward * 300.0f);
        Game().Wait(1.0 / 60);
    }
    EXPECT_EQ(number.GetText(), "250");
    // The needle's end lies at -75 degrees. Half a degree is allowed for it still settling.
    EXPECT_LT(Angle(needle.LocalRotation(), Euler(0, 0, -75)), 0.5f);
}

TEST_F(FlightStates, AWarpedPigIsFollowedByTheCameraAtOnce) {
    constexpr float Trail = 30; // The flight camera trails by 8 to 25.
    ComeToTheLobby();
    TakeOff();
    Game().Wait(0.5);
    Tools::Autopilot(Game()).Warp("GiantPost", {0, 30, -330});
    // A single frame: a camera that eased over to the pig would still be far away.
    Game().Wait(1.0 / 60);
    EXPECT_LT(Distance(Camera::Main()->GetNode().Position(), Pig().GetNode().Position()), Trail);
}

// Crossing the finish high, just under its sign, or low: the celebration's camera stays out of the sign, and the
// trophy screen shows the pig under its cup.
TEST_F(FlightStates, TheCelebrationKeepsOutOfTheFinishSignAndShowsThePigUnderTheTrophy) {
    for (const float height : {8.0f, 38.0f}) {
        ComeToTheLobby();
        TakeOff();
        Game().Wait(0.5);
        // Places the pig 60 short of the finish at the wanted height, and the glide carries it
        // across.
        Tools::Autopilot(Game()).Warp("Finish", {0, height, -60});
        Tools::Autopilot(Game()).Glide(60);
        Game().WaitForState("CompleteLevelState");
        Game().WaitFor("ContinueButton");
        Game().Wait(1);

        const Vector3 eye = Camera::Main()->GetNode().Position();
        const FinishLine& finish = *Get<LevelController>().CurrentLevel()->GetNode().GetInChildren<FinishLine>();
        Bounds sign = finish.SignBand().value();
        // The sign is widened by the near clip distance, since a camera just outside it could
        // still cut into it with its near plane.
        sign.Expand(2 * Camera::Main()->nearClip);
        EXPECT_FALSE(sign.Contains(eye)) << "crossed " << height << " m up";

        // In viewport coordinates x and y run from 0 to 1 across the view, and z is positive in
        // front of the camera.
        const Vector3 head = Camera::Main()->WorldToViewportPoint(Pig().HeadTransform()->Position());
        EXPECT_GT(head.z, 0) << "the pig is behind the camera, crossed " << height << " m up";
        EXPECT_TRUE(head.x > 0.1f && head.x < 0.9f) << head.x << ", crossed " << height << " m up";
        // Under the trophy, which takes the middle of the view, and above the continue button.
        EXPECT_TRUE(head.y > 0.26f && head.y < 0.41f) << head.y << " up the view, crossed " << height << " m up";
    }
}

TEST_F(FlightStates, ABoosterStrengthensTheNitroOnceHoweverOftenTheCitiesLoad) {
    Launch();
    Tools::JumpToCity(Game(), 1, 12);
    PlaySteps("lobby");
    // A separate config with the pig's plain nitro power. Applying the buff to it once gives the
    // value the pig must keep.
    PigFlightRuntimeConfig boosted;
    boosted.nitroPower = Pig().Config()->nitroPower;
    const float plain = boosted.nitroPower;
    Get<BuffService>().ActivateBuff(BuffType::NitroPower);
    Get<BuffService>().ApplyToConfig(boosted);
    // Makes sure the booster changes something, as otherwise the comparisons below would hold
    // without it.
    ASSERT_GT(boosted.nitroPower, plain);
    EXPECT_FLOAT_EQ(Pig().Config()->nitroPower, boosted.nitroPower); // The pig takes a booster at once.

    // Four city loads, each ending in the lobby. A booster applied on top of an already boosted
    // value would grow with each of them.
    for (const int city : {0, 1, 0, 1}) {
        Await(Get<LevelController>().SwitchToCityAsync(city, Get<GameStateMachine>(), {}));
        PlaySteps("lobby");
    }
    EXPECT_FLOAT_EQ(Pig().Config()->nitroPower, boosted.nitroPower);
}

TEST_F(FlightStates, AnAdBreakThatFailsStillLeadsToTheResultsAndTheLobby) {
    BreakTemplate("ui/popups/CoffeeBreakPopup");
    // Ads are set to start at the second attempt with no delay. The first flight passes without
    // one, and the take-off after it meets the broken popup.
    options.remoteConfig["ad_settings"] = {{"interstitial_enabled", true},
                                           {"fs_before_fail_screen_enabled", true},
                                           {"coffee_break_enabled", true},
                                           {"fs_first_ever_delay_seconds", 0},
                                           {"fs_first_ever_from_attempt", 2}};
    Launch();
    PlaySteps("first_flight");
    TakeOff();
    Game().WaitFor("ContinueArea", 120);
    // The name of the unknown component in the log proves that the broken popup was really asked
    // for.
    EXPECT_TRUE(GameLog().Has("Unheard"));
    PlaySteps("collect");
}

TEST_F(FlightStates, ASwagBoxThatFailsStillLeadsThroughTheMapToTheNextCity) {
    BreakTemplate("ui/popups/SwagBoxPopup");
    Launch();
    Tools::JumpToCity(Game(), 0, 30);
    PlaySteps("lobby");
    TakeOff();
    // Glides far enough to reach the finish, which is where the broken box would be shown.
    Tools::Autopilot(Game()).Glide(300);
    Game().WaitFor("ContinueButton");
    Game().Tap("ContinueButton");
    Game().WaitFor("\"YOUR RANK\"", 30);
    Game().Tap("Content/ContinueButton");
    Game().WaitFor("\"2. BONES ISLAND\"");
    Game().WaitFor("\"Coins for a fresh start\"", 60);
    EXPECT_TRUE(GameLog().Has("Unheard"));
    EXPECT_EQ(Game().State(), "LobbyState");
    // The index counts from 0, so the second city on the map is 1.
    EXPECT_EQ(Get<LevelController>().LoadedLevelIndex(), 1);
}

TEST_F(FlightStates, AFinishWithoutItsScreenGoesStraightBackToTheLobby) {
    BreakTemplate("ui/screens/CompleteScreen");
    Launch();
    Tools::JumpToCity(Game(), 0, 30);
    Game().WaitForState("LobbyState", 60);
    Game().WaitFor("StartButton", 60);
    // The fault is already reported while the screens are loaded, before any state asks for this
    // one.
    EXPECT_TRUE(GameLog().Has("'ui/screens/CompleteScreen' must inherit ScreenView<TState>"));
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState", 60);
    // Both messages are awaited before the launch, so the flight begins when the screen's warm-up
    // is known to have failed.
    Game().WaitUntil([&] { return GameLog().Has("No prefab for state 'CompleteLevelState'"); }, "the screen missed");
    Game().WaitUntil([&] { return GameLog().Has("No screen registered for state 'CompleteLevelState'"); },
                     "its warm-up failed");
    PlaySteps("launch");
    Tools::Autopilot(Game()).Glide(300);
    Game().WaitForState("CompleteLevelState", 60);
    // Collects the names of the popups closed on the way, as a popup that came and went would not
    // show in the final state.
    std::vector<std::string> closed;
    Get<PopupService>().OnPopupClosed.Subscribe(
        this, [&](PopupController& popup) { closed.push_back(popup.GetNode().Name()); });
    Game().WaitForState("LobbyState", 60); // no leaderboard, box nor map waits for a tap
    EXPECT_TRUE(GameLog().Has("No prefab for state 'CompleteLevelState'"));
    EXPECT_TRUE(GameLog().Has("No screen registered for state 'CompleteLevelState'"));
    // Without the finish screen there is no move to another city, so no closed popup may be the
    // chapter map.
    for (const std::string& popup : closed)
        EXPECT_EQ(popup.find("ChapterMap"), std::string::npos) << popup;
}

TEST_F(FlightStates, OfflineTheFinishKeepsThePlayerInTheCityUntilTheNextOneCanBeFetched) {
    Launch();
    Tools::JumpToCity(Game(), 0, 30);
    // Allows this save to be played without a connection. It is saved before the restart, which
    // then boots with the network already off.
    Get<UserService>().Data().NoAdsPlayOffline = true;
    Get<UserService>().Save();
    Game().SetNetwork(false);
    Game().Restart();
    PlaySteps("lobby");
    // Checks that the game really is in offline play, as the rest means nothing otherwise.
    ASSERT_TRUE(Get<OfflineBlocker>().PlaysOffline());

    TakeOff();
    Tools::Autopilot(Game()).Glide(300);
    Tools::Autopilot(Game()).PassScreens();
    EXPECT_EQ(Get<LevelController>().LoadedLevelIndex(), 0);
    // The save notes the city whose finish could not lead on, here 0. Once the next city has
    // loaded, the field goes back to -1.
    EXPECT_EQ(Get<SaveController>().GameData().advanceHeldCity, 0);
    Game().WaitFor("\"Internet connection is needed to download resources\"", 10);

    Game().SetNetwork(true);
    Game().Restart();
    Game().WaitForState("LobbyState", 60);
    // The lobby can come up before the held advance is made, so the level index is waited for and
    // not read at once.
    Game().WaitUntil([&] { return Get<LevelController>().LoadedLevelIndex() == 1; }, "the next city", 60);
    EXPECT_EQ(Get<SaveController>().GameData().advanceHeldCity, -1);
}

} // namespace
} // namespace Vostrelin
