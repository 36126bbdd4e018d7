/*
 * Plays the tutorials in a running game with the taps, stick moves, keys and restarts a player
 * would use, and checks what they leave behind: completion marks, the gate for popups, the clock,
 * the pig's state and the log. Many tests first get past the pig card's hint, then change an
 * authored tutorial's steps or a saved counter and have the service run a tutorial. Requests are
 * queued and run one at a time, so waiting until IsBusy() is false marks the end of a run. The
 * stall lesson stops game time, so tests around it must choose between scaled and unscaled time
 * with care.
 */
#include "engine/animation/cameras/CameraBrain.h"
#include "engine/animation/cameras/CameraRig.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/common/GameEvents.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/flight/sled/SledReferences.h"
#include "game/levels/LevelController.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/food/TamagochiFoodPopup.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/shop/NewShopPopup.h"
#include "game/tutorial/FeaturePreview.h"
#include "game/tutorial/FeaturePreviewLock.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/tutorial/TutorialButton.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/tutorial/lessons/StallRecoveryTutorial.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"
#include "game/ui/states/GameStateMachine.h"
#include "game/ui/widgets/MobileJoystick.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameTest.h"
#include "tools/driver/Autopilot.h"

namespace Vostrelin {
namespace {

using namespace TutorialIds;

class Tutorials : public GameTest {
protected:
    // Set in the constructor, before any test body launches the game with these options.
    Tutorials() { options.tutorials = true; }

    TutorialService& Service() { return Get<TutorialService>(); }

    // Leaves the hint on screen with its step still waiting. A test that needs a free lobby uses
    // BootPastPigCardHint() instead.
    void BootToPigCardHint() {
        LaunchAsReturningPlayer();
        Game().WaitFor("\"my wings will grow\"", 60);
    }

    // Skips the hint instead of buying, so no card is bought on the way. The button appears only
    // after a delay, hence the wait before the tap.
    void BootPastPigCardHint() {
        BootToPigCardHint();
        Game().WaitFor("SkipButton");
        Game().Tap("SkipButton");
        PlaySteps("lobby");
    }

    /// The second wing comes with the tenth pig card, and with it the call to try it.
    void LaunchWithBothWings() {
        BootPastPigCardHint();
        // With nine levels on the cards the next pig card is the tenth, and the balance covers its
        // price. That last card is bought through its button because the purchase is what brings
        // the call to try the wings.
        Get<UpgradeController>().SetAllUpgradeLevels(9);
        Get<CurrencyService>().SetBalance(Currency::Coins, 1e6);
        Game().Tap("PigCard/Face/BuyButton");
        Game().WaitFor("\"Let's try these wings!\"");
        EXPECT_TRUE(Game().IsVisible("SkipButton")); // but greyed: this step must be taken
        EXPECT_FALSE(Game().CanTap("SkipButton"));
        Game().Tap("StartButton");
        PlaySteps("launch");
    }

    /// The authored tutorial's steps, for a test to change.
    std::vector<TutorialStepConfig>& StepsOf(std::string_view id) {
        // The cast edits in place the config that the service runs. Change it after the boot and
        // before TryStart(), and pass only the id of a configured tutorial.
        return const_cast<TutorialConfig*>(Get<TutorialSetup>().FindConfig(id))->steps;
    }
};

// A skippable step's button is usable only after its delay of game time; a press before that skips nothing, and the
// next step's preparation takes back a delay still pending.
TEST_F(Tutorials, TheSkipButtonSkipsOnlyOnceItsDelayHasPassed) {
    BootPastPigCardHint();
    TutorialScreen& screen = Get<TutorialSetup>().Screen();
    // No tutorial is running, so the test shows the screen itself and has to clear and hide it
    // again at the end.
    screen.GetNode().SetActive(true);
    Button& skip = Game().Find("TutorialScreen").at(0)->FindDescendant("SkipButton")->Require<Button>();
    int skipped = 0;
    screen.StepSkipped.Subscribe(this, [&] { ++skipped; });

    screen.RestartSkipDelay(true);
    EXPECT_FALSE(skip.GetNode().IsActiveSelf());
    // Raising the event goes past the pointer's own checks, so the screen itself has to ignore a
    // press that comes too early.
    skip.clicked.Raise();
    // The delay is 2 s: the button is still hidden at 1.9 s and shown at 2.1 s.
    Game().Wait(1.9);
    EXPECT_FALSE(skip.GetNode().IsActiveSelf());
    Game().Wait(0.2);
    EXPECT_TRUE(skip.GetNode().IsActiveSelf());
    EXPECT_TRUE(skip.IsInteractable());
    skip.clicked.Raise();
    EXPECT_EQ(skipped, 1);

    screen.RestartSkipDelay(true);
    // The next step is prepared 1 s into the delay. By the last check 2.5 s have passed, so a
    // delay still pending would have made the button usable.
    Game().Wait(1);
    screen.PrepareSkipButton(false);
    EXPECT_TRUE(skip.GetNode().IsActiveSelf()) << "greyed for a step that must be taken";
    EXPECT_FALSE(skip.IsInteractable());
    Game().Wait(1.5);
    EXPECT_FALSE(skip.IsInteractable()) << "the earlier delay was taken back";
    skip.clicked.Raise();
    EXPECT_EQ(skipped, 1);
    // The callback writes to a local counter and must be gone before the test returns.
    screen.StepSkipped.Unsubscribe(this);
    screen.Clear();
    screen.GetNode().SetActive(false);
}

// The nitro hint's figures read a negative value as 0; an entry left out keeps the defaults. The document read is
// noted.
TEST_F(Tutorials, TheNitroHintsFiguresReadANegativeValueAsNothing) {
    options.remoteConfig["tutorial_settings"]["Tutorials"] = ParseJson(
        R"([{"Id": "nitro_use_tutorial", "Enabled": true, "NitroUseVisibleSeconds": -3, "NitroUseSpeedThreshold": -1}])");
    Launch();
    Game().WaitForBoot();
    // The document gives -3 and -1, and both read as 0. The start delay and the cooldown are not
    // in it, so 3 and 60 are the defaults.
    EXPECT_EQ(Service().NitroUseVisibleSeconds(), 0);
    EXPECT_EQ(Service().NitroUseSpeedThreshold(), 0);
    EXPECT_EQ(Service().NitroUseStartDelaySeconds(), 3);
    EXPECT_EQ(Service().NitroUseCooldownSeconds(), 60);
    EXPECT_TRUE(Service().IsEnabled(NitroUse));
    EXPECT_EQ(GameLog().Count("[TutorialConfig] raw="), 1) << "the document is noted as it came, once";
}

using TutorialHandTest = EngineTest;

// A hand laid out without its cursor or its arrow still places, taps, swipes and hides; only a cursor is mirrored.
TEST_F(TutorialHandTest, AHandWithoutCursorOrArrowStillShowsAndHides) {
    // Only the canvas group is wired, to the hand's own node, which leaves the references to the
    // cursor and the arrow empty.
    const Ref<Node> hand =
        Spawn(R"({"UiRect": {"size": 0}, "CanvasGroup": {"alpha": 0}, "TutorialHand": {"_canvasGroup": "."}})");
    TutorialHand& tutorialHand = hand->Require<TutorialHand>();
    const CanvasGroup& fade = hand->Require<CanvasGroup>();
    const Ref<Node> target = Spawn(R"({"UiRect": {"pos": [30, 40], "size": 10}})");
    // Mirroring is asked for, yet the hand's own scale must stay 1 because there is no cursor to
    // mirror.
    tutorialHand.PlaceTo(*target, true);
    EXPECT_EQ(hand->Position(), target->Position());
    EXPECT_EQ(hand->LocalScale(), Vector3(1));
    tutorialHand.Show();
    runtime.RunFor(0.4);
    EXPECT_FLOAT_EQ(fade.Alpha(), 1);
    tutorialHand.ShowSwipe(0.5f);
    EXPECT_EQ(hand->LocalScale(), Vector3(0.5f));
    runtime.RunFor(0.25 + 0.9 * 0.5);
    EXPECT_GT(fade.Alpha(), 0.5f) << "the swipe's ramp runs without a cursor to move";
    tutorialHand.Hide();
    // The scale is restored at once, while the node is switched off only after the fade has run.
    EXPECT_EQ(hand->LocalScale(), Vector3(1));
    runtime.RunFor(0.4);
    EXPECT_FALSE(hand->IsActiveSelf());
}

// A scaled swipe sizes the hand until it hides; one at scale 1 leaves its size alone. The arrow comes up from clear.
TEST_F(Tutorials, AScaledSwipeSizesTheHandUntilItHides) {
    BootPastPigCardHint();
    TutorialScreen& screen = Get<TutorialSetup>().Screen();
    screen.GetNode().SetActive(true);
    Node& hand = screen.Hand().GetNode();
    // The hand's authored size need not be 1, so it is noted here and the scaled swipe is checked
    // as a share of it.
    const Vector3 size = hand.LocalScale();
    const CanvasGroup& arrow = hand.FindDescendant("Arrow")->Require<CanvasGroup>();
    screen.ShowHandSwipe({}, 1);
    EXPECT_EQ(hand.LocalScale(), size);
    EXPECT_EQ(arrow.Alpha(), 0);
    Game().Wait(0.5);
    EXPECT_EQ(arrow.Alpha(), 1);
    screen.ShowHandSwipe({}, 0.5f);
    EXPECT_EQ(hand.LocalScale(), size * 0.5f);
    // The size comes back as soon as hiding starts, not when the fade ends, so the next use of the
    // hand starts from its authored size.
    screen.HideHand();
    EXPECT_EQ(hand.LocalScale(), size);
    Game().Wait(0.5);
    EXPECT_FALSE(hand.IsActiveSelf());
    screen.Clear();
    screen.GetNode().SetActive(false);
}

TEST_F(Tutorials, TheFirstFlightIsSteeredOnItsRailAndSlowedOnlyForTheGiant) {
    Launch();
    PlaySteps("launch");
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    // Noted at normal speed, because the fixed step is scaled together with the clock.
    const float step = Time::FixedDeltaTime();
    Game().Stick({1, 0});
    Game().Wait(1.5);
    EXPECT_TRUE(pig->IsScripted());
    EXPECT_GT(pig->GetNode().Position().x, 15); // The rail itself bends right by 4 at most so far.
    Game().Stick({0, 0});

    Game().WaitUntil([] { return Time::Scale() < 1; }, "the giant");
    EXPECT_FLOAT_EQ(Time::Scale(), 0.6f);
    // Shrinking the step along with the scale keeps the number of physics steps per real second:
    // time passes at 0.6 of its rate in steps of 0.6 of their length.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), step * 0.6f);
    // From the giant's close-up to the slingshot every change of view is a cut, the last one too.
    const CameraBrain& brain = *CameraRig::Current().Brain();
    int blendingFrames = 0;
    // The probe sits inside the conditions of the waits, so it looks at the camera while they run.
    // The comma operator throws its result away and leaves the second expression to decide when
    // the wait ends.
    const auto probe = [&] { blendingFrames += brain.IsBlending(); };
    Game().WaitUntil([&] { return probe(), Game().IsVisible("\"OUCHHH!\""); }, "the trough");
    // Compared exactly: the old values have to be back, not a product that has picked up a
    // rounding error.
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(Time::FixedDeltaTime(), step);
    Game().WaitUntil([&] { return probe(), Game().IsVisible("\"Need to get my wings back!\""); }, "the slingshot");
    // The condition first holds on its thirty-first look, which keeps the probe running past the
    // message, so that a blend in the last change of view would be caught too.
    int frames = 30;
    Game().WaitUntil([&] { return probe(), frames-- == 0; }, "the launch view");
    EXPECT_EQ(blendingFrames, 0);
    EXPECT_EQ(Game().State(), "LaunchState");
    const Image& dim = *Game().Find("LineDim").at(0)->Get<Image>();
    EXPECT_TRUE(dim.GetNode().IsActiveSelf());
    const Color shade = dim.GetColor();
    EXPECT_EQ(std::tuple(shade.r, shade.g, shade.b), std::tuple(0.0f, 0.0f, 0.0f)) << "it darkens in black";
    EXPECT_NEAR(shade.a, 0.85f, 1e-4f);
    EXPECT_TRUE(Service().IsCompleted(FirstFlight));
    EXPECT_FALSE(pig->IsScripted());
    EXPECT_TRUE(pig->NoWings()); // They were lent for this flight; cards grow them.
}

// The fall ends with the pig on his back on top of the trough, in the middle of the close-up, not sunk inside it.
TEST_F(Tutorials, TheFirstFlightsFallLeavesThePigOnTheTroughInView) {
    Launch();
    PlaySteps("launch");
    Game().WaitFor("\"OUCHHH!\"", 60);
    const Node* trough = nullptr;
    // The pig can carry a sled of his own, so the trough is the one that has no PigController
    // among its parents.
    for (const SledReferences* sled : Scene::Current().FindAll<SledReferences>())
        if (!sled->GetNode().GetInParent<PigController>()) trough = &sled->GetNode();
    ASSERT_TRUE(trough);
    const Bounds tub = MeshBoundsOf(*trough).value();
    const Bounds pig = MeshBoundsOf(Get<LevelController>().CurrentPig()->GetNode()).value();
    // For a tub from 0 to 1 in height and a pig 1 high, his lowest point must lie above 0.3 and
    // his highest above 1.5.
    EXPECT_GT(pig.Min().y, tub.Min().y + tub.Size().y * 0.3f) << "the pig lies in the trough's top, not under it";
    EXPECT_GT(pig.Max().y, tub.Max().y + pig.Size().y * 0.5f) << "most of him shows above the rim";
    const Vector3 seen = Camera::Main()->WorldToViewportPoint(pig.center);
    // The depth is checked as well because a point behind the camera can also project into the
    // rectangle. Viewport coordinates run from 0 to 1, so 0.2 to 0.8 is the middle 60% of the view
    // each way.
    EXPECT_GT(seen.z, 0);
    EXPECT_TRUE(Rect::FromMinMax(Vector2(0.2f), Vector2(0.8f)).Contains(Vector2(seen))) << seen.x << ", " << seen.y;
}

// A developer jumps away from the slingshot that waits for the scripted first flight: that flight belongs to the farm
// and its giant, and the pig flies the next city under the player's hand, to an end.
TEST_F(Tutorials, AJumpAwayFromTheWaitingFirstFlightGivesThePigBackToThePlayer) {
    Launch();
    Game().WaitForState("LaunchState");
    LevelController& levels = Get<LevelController>();
    const Ref<PigController> pig = levels.CurrentPig();
    // The script already holds the pig while he waits at the slingshot, before any launch, so the
    // jump has something to release.
    ASSERT_TRUE(pig->IsScripted());

    Await(levels.JumpToCityCheatAsync(1, &Get<GameStateMachine>(), {}));
    Game().WaitUntil([&] { return levels.LoadedLevelIndex() == 1; }, "the jumped-to city");
    Tools::Autopilot autopilot(Game());
    autopilot.PassScreens();
    EXPECT_FALSE(pig->IsScripted());
    EXPECT_FALSE(Service().IsCompleted(FirstFlight)) << "it was never flown";

    autopilot.Launch();
    // Checked again after the launch, since the launch is the other moment at which the script
    // could take hold of the pig.
    EXPECT_FALSE(pig->IsScripted());
    autopilot.Glide(300);
    EXPECT_NE(Game().State(), "PlayState") << "the flight ends";
    EXPECT_FALSE(GameLog().Has("has been destroyed"));
}

// Back on the farm, a player who has still never flown finds the scripted first flight staged again at the next start;
// one who flew meanwhile, in the other city, has had a first flight and flies the farm by hand.
TEST_F(Tutorials, BackOnTheFarmAfterAJumpAwayTheFirstFlightIsStagedAgainUnlessThePlayerFlewMeanwhile) {
    for (const bool flewMeanwhile : {false, true}) {
        SCOPED_TRACE(flewMeanwhile ? "flew in the other city" : "never flew");
        // Each pass launches anew and has to start as a player who has never flown; the assertion
        // on the scripted pig below makes sure of it.
        Launch();
        Game().WaitForState("LaunchState");
        LevelController& levels = Get<LevelController>();
        const Ref<PigController> pig = levels.CurrentPig();
        ASSERT_TRUE(pig->IsScripted());
        Tools::Autopilot autopilot(Game());
        // Jumps to the other city and then back to the farm, which has index 0. In the lobby of
        // each the pig must be free, whatever is staged at the next start.
        for (const int city : {1, 0}) {
            Await(levels.JumpToCityCheatAsync(city, &Get<GameStateMachine>(), {}));
            Game().WaitUntil([&] { return levels.LoadedLevelIndex() == city; }, "the jumped-to city");
            autopilot.PassScreens();
            EXPECT_FALSE(pig->IsScripted()) << "the lobby's pig is the player's";
            // This flight is the one difference between the two passes, so whatever differs
            // afterwards comes from it.
            if (city == 1 && flewMeanwhile) {
                autopilot.PlayFlight();
                autopilot.PassScreens();
            }
        }
        ASSERT_TRUE(Game().CanTap("StartButton"));
        Game().Tap("StartButton");
        Game().WaitForState("LaunchState");
        // Staging happens on the way from the lobby to the slingshot, so this is the first point
        // at which the two passes can be told apart.
        EXPECT_EQ(pig->IsScripted(), !flewMeanwhile);
        PlaySteps("launch");
        if (flewMeanwhile) {
            autopilot.Glide(300);
            EXPECT_NE(Game().State(), "PlayState") << "the flight ends";
            // A flight by hand keeps the scripted one from being staged, but it does not mark that
            // tutorial as completed.
            EXPECT_FALSE(Service().IsCompleted(FirstFlight));
            continue;
        }
        Game().WaitFor("\"OUCHHH!\"");
        Game().WaitFor("\"Need to get my wings back!\"");
        EXPECT_EQ(Game().State(), "LaunchState");
        EXPECT_TRUE(Service().IsCompleted(FirstFlight));
        EXPECT_FALSE(pig->IsScripted());
    }
}

TEST_F(Tutorials, AJumpDuringTheFirstFlightsRailEndsItAndTheNextCityIsFlownByHand) {
    Launch();
    PlaySteps("launch");
    LevelController& levels = Get<LevelController>();
    const Ref<PigController> pig = levels.CurrentPig();
    // A second into the flight the pig is on the rail, so this jump interrupts a moving pig and
    // not a waiting one.
    Game().Wait(1);
    ASSERT_TRUE(pig->IsScripted());

    Await(levels.JumpToCityCheatAsync(1, &Get<GameStateMachine>(), {}));
    Game().WaitUntil([&] { return levels.LoadedLevelIndex() == 1; }, "the jumped-to city");
    Tools::Autopilot autopilot(Game());
    autopilot.PassScreens();
    EXPECT_FALSE(pig->IsScripted());
    // The seat is noted and compared a second later. A rail still running would move the pig, and
    // a speed left over from it would be added to the next launch.
    const Vector3 seated = pig->GetNode().Position();
    Game().Wait(1);
    EXPECT_LT(Distance(pig->GetNode().Position(), seated), 0.1f) << "nothing flies it on, off the slingshot";
    EXPECT_TRUE(pig->IsIdle());
    EXPECT_LT(pig->Velocity(), 0.1f) << "the rail's speed is not kept for the next launch";

    autopilot.Launch();
    autopilot.Glide(300);
    EXPECT_NE(Game().State(), "PlayState") << "the flight ends";
}

TEST_F(Tutorials, ThePigCardHintTakesOnlyItsButtonAndSurvivesAKill) {
    BootToPigCardHint();
    EXPECT_FALSE(Game().IsVisible("SkipButton")); // not for its first 2 s
    // The balance is read before and after the kill. The same 150 both times means that the start
    // does not pay out its coins twice.
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), 150);
    Game().KillAndRestart();
    Game().WaitFor("SkipButton", 60);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), 150);
    // The hint's cover must let a tap through to its own button only, so other buttons are tried
    // from different parts of the lobby.
    for (const char* covered : {"StartButton", "SettingsButton", "IncomeCard/Face/BuyButton"})
        EXPECT_FALSE(Game().CanTap(covered)) << covered;

    Game().Tap("PigCard/Face/BuyButton");
    PlaySteps("lobby");
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), 1);
    // The step waits for its button, so the one tap both buys the card and completes the tutorial.
    EXPECT_TRUE(Service().IsCompleted(FirstMapPigCard));
    EXPECT_FALSE(Service().IsBusy());
}

TEST_F(Tutorials, ThePigCardHintComesBackWhenThePurchaseThatTheDiskRefusedIsToldOf) {
    BootToPigCardHint();
    {
        // The disk is full only within this block: the save that belongs to the purchase fails,
        // and later ones work again.
        const FullDisk full(Game().DataDir());
        Game().Tap("PigCard/Face/BuyButton");
        Game().WaitFor("\"Ok\"", 5);
    }
    // Proves that a write really was refused; without that the checks below would say nothing
    // about a failed save.
    EXPECT_GE(GameLog().Count("File too large"), 1);
    // The purchase and the completed tutorial are taken back together. Were only the card undone,
    // the hint would not return and the player would lose the lesson.
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), 0);
    EXPECT_FALSE(Service().IsCompleted(FirstMapPigCard));
    Game().Tap("\"Ok\"");
    Game().Wait(2);
    EXPECT_TRUE(Game().IsVisible("\"my wings will grow\""));
    EXPECT_TRUE(Game().CanTap("PigCard/Face/BuyButton"));
    EXPECT_FALSE(Game().CanTap("StartButton")) << "the hint covers the lobby again";

    Game().Tap("PigCard/Face/BuyButton");
    PlaySteps("lobby");
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), 1);
    EXPECT_TRUE(Service().IsCompleted(FirstMapPigCard));
    // The restart shows that the second purchase and the completion reached the disk.
    Game().KillAndRestart();
    Game().WaitForBoot();
    PlaySteps("lobby");
    EXPECT_FALSE(Game().IsVisible("\"my wings will grow\""));
}

TEST_F(Tutorials, AfterThreeFlightsThePetsLessonLeadsFromTheLobbyToItsFreeBurgers) {
    LaunchAsReturningPlayer();
    // Stands in for three flights. It has to be set before the lobby looks for tutorials that are
    // due.
    Get<SaveController>().GameData().totalFlights = 3;
    Game().WaitFor("\"Your own pet pig lives here now! Let's go and say hello.\"", 60);
    EXPECT_FALSE(Game().CanTap("StartButton"));
    // The lesson goes on through three screens: the lobby, the pet's room and the food popup. Each
    // tap leads to the next text, so a step that fails to carry over shows up as a wait that runs
    // out.
    Game().Tap("TamagochiFragment");
    Game().WaitFor("\"Pets grow on burgers. Tap here to get some!\"", 60);
    Game().Tap("AddFood");
    Game().WaitFor("\"The first ones are free: take them!\"", 30);
    Game().Tap("FreeButton");
    Game().WaitUntil([&] { return Service().IsCompleted(Tamagochi); }, "the pet's lesson", 30);
    EXPECT_FALSE(Service().IsCompleted(FirstMapPigCard)) << "the pig's card waits for the next lobby";
}

TEST_F(Tutorials, ASkippedPetLessonEndsThereAndIsNotAskedAgain) {
    LaunchAsReturningPlayer();
    Get<SaveController>().GameData().totalFlights = 3;
    Game().WaitFor("\"Your own pet pig lives here now! Let's go and say hello.\"", 60);
    Game().WaitFor("SkipButton");
    Game().Tap("SkipButton");
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the pet's lesson to end", 10);
    // Skipping counts as completing. The missing "Aborted" line tells this apart from a run that
    // broke off.
    EXPECT_TRUE(Service().IsCompleted(Tamagochi));
    EXPECT_EQ(GameLog().Count("Aborted: 'tamagochi_tutor'"), 0);
    EXPECT_TRUE(Game().CanTap("StartButton"));

    Game().Restart();
    PlaySteps("lobby");
    // Gives the lesson time to appear if it were still due, since a check made at once could pass
    // too early.
    Game().Wait(5);
    EXPECT_FALSE(Game().IsVisible("\"Your own pet pig lives here now! Let's go and say hello.\""));
}

TEST_F(Tutorials, AFailingStepGivesTheGameBackAndTheNextTutorialStillRuns) {
    // Runs after the pressed step: it opens the gate, asks for a second tutorial, waits a second
    // and throws. So the request arrives while the first runner is still alive, and the failure
    // comes after it was queued.
    struct Failing : IAfterStepBehaviour {
        Task<> ExecuteAsync(TutorialStepContext context, CancellationToken ct) const override {
            context.gate.IsRunning = false; // As while a screen loads: a request must not start a second runner.
            context.tutorial.TryStart(NitroClaim);
            co_await Delay(1, ct);
            throw std::runtime_error("broken step");
        }
    };
    BootPastPigCardHint();
    StepsOf(FirstMapPigCard).front().afterStep = std::make_shared<Failing>();
    // The hint was skipped on the way here and counts as done, so it has to be reset before it can
    // start again.
    Service().ResetTutorial(FirstMapPigCard);
    Service().TryStart(FirstMapPigCard);
    Game().WaitFor("SkipButton");
    Game().Tap("SkipButton");
    // Still inside the behaviour's delay of 1 s: the request must be waiting in the queue and not
    // yet running.
    Game().Wait(0.9);
    EXPECT_EQ(GameLog().Count("Started: 'nitro_claim'"), 0);

    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the queue to empty");
    EXPECT_EQ(GameLog().Count("broken step"), 1);
    // The queued tutorial did get its turn after the failure. Its button is not in the lobby, so
    // it gives up after 120 frames and is not completed either.
    EXPECT_EQ(GameLog().Count("Button 'nitro_claim_button' not found after 120 frames"), 1);
    EXPECT_FALSE(Service().IsCompleted(FirstMapPigCard));
    EXPECT_FALSE(Service().IsCompleted(NitroClaim));
    EXPECT_TRUE(Game().CanTap("StartButton"));
}

TEST_F(Tutorials, APressedStepOpensTheGateOnlyForWhatItWaitsFor) {
    // What the gate must look like while the named behaviour waits: whether it is still running,
    // and which popup type it lets through, empty for none.
    struct Case {
        const char* behaviour;
        bool gateRunning;
        std::optional<Type> allowed;
    };
    // Waiting for a screen load opens the gate altogether. The other three keep it running and
    // make an exception for one popup type.
    const Case cases[] = {{"WaitForScreenLoadAfterStep", false, std::nullopt},
                          {"WaitForScheduledPopupAfterStep", true, Type::Of<NewShopPopup>()},
                          {"WaitForFoodPopupAfterStep", true, Type::Of<TamagochiFoodPopup>()},
                          {"WaitForBuffChestScreen", true, Type::Of<LoadingPopupController>()}};
    BootPastPigCardHint();
    Get<CurrencyService>().SetBalance(Currency::Coins, 1e6);
    const TutorialGate& gate = Get<TutorialGate>();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.behaviour);
        // No button registers as "none", so a wait for it runs out after 60 frames and the
        // tutorial goes on to its second step.
        const Json step = {{"buttonId", "pig_card"},
                           {"text", "Buy it!"},
                           {"afterStep", {{"type", each.behaviour}, {"awaitButtonId", "none"}, {"timeoutFrames", 60}}}};
        StepsOf(FirstMapPigCard) = {FromJson<TutorialStepConfig>(step), {.text = "And then?"}};
        Service().ResetTutorial(FirstMapPigCard);
        Service().TryStart(FirstMapPigCard);
        Game().WaitFor(R"("Buy it!")");
        Game().Tap("PigCard/Face/BuyButton");
        Game().WaitUntil([&] { return gate.IsRunning == each.gateRunning && gate.AllowedPopupType == each.allowed; },
                         "the way to open");
        // While the gate is open for a screen load the service reads as not busy, although this
        // tutorial still has a step to go.
        EXPECT_EQ(Service().IsBusy(), each.gateRunning);

        Game().WaitFor(R"("And then?")", 10);
        // By the second step the gate must be closed again with its exception withdrawn, or popups
        // could come up over that step.
        EXPECT_TRUE(gate.IsRunning);
        EXPECT_FALSE(gate.AllowedPopupType);
        Game().WaitFor("SkipButton");
        Game().Tap("SkipButton");
        Game().WaitUntil([&] { return !Service().IsBusy(); }, "the tutorial's end");
        EXPECT_TRUE(Service().IsCompleted(FirstMapPigCard));
    }
    // The log runs on through all the passes, so this is a total: three of the four behaviours
    // report the timeout.
    EXPECT_EQ(GameLog().Count("did not register within 60 frames"), 3);
}

// Alternatives must be there and usable when the step starts: the others are named and left out, and a press on one
// that was lit ends the step as the main button would.
TEST_F(Tutorials, AStepLightsOnlyTheUsableAlternativesAndEndsOnAPressOfOne) {
    BootPastPigCardHint();
    Service().ForceAlternativeButtons = true;
    // Both buttons must be usable to begin with, or the messages checked below could come from a
    // lobby laid out differently.
    for (const char* id : {"tamagochi", "shop"})
        ASSERT_TRUE(Service().FindButton(id, true)) << id << " is not on the lobby";
    // Hidden but still registered, which makes it a different case from the unknown id.
    Service().FindButton("tamagochi")->GetNode().SetActive(false);
    Node& shop = Service().FindButton("shop")->GetNode();
    // The button has no canvas beforehand, so one found during the step was added by the step and
    // has to be removed by it.
    ASSERT_FALSE(shop.Get<Canvas>());
    // One alternative for each case: an empty id is passed over without a message, an unknown one
    // and a hidden one are named in the log, and shop is lit.
    StepsOf(FirstMapPigCard) = {
        {.buttonId = "pig_card", .alternativeButtonIds = {"", "nowhere", "tamagochi", "shop"}, .text = "Buy it!"}};
    Service().ResetTutorial(FirstMapPigCard);
    Service().TryStart(FirstMapPigCard);
    Game().WaitFor(R"("Buy it!")");
    EXPECT_EQ(GameLog().Count("Alternative button 'nowhere' is not registered — step runs without it."), 1);
    EXPECT_EQ(GameLog().Count("Alternative button 'tamagochi' is hidden or non-interactable — step runs without it."),
              1);
    EXPECT_EQ(GameLog().Count("Alternative button ''"), 0);
    // A lit button draws in front of the dim on a canvas of its own, which goes with the step.
    ASSERT_TRUE(shop.Get<Canvas>());
    EXPECT_TRUE(shop.Get<Canvas>()->overrideSorting);

    // The hint has already run once on the way here and may have logged the same line, so the
    // count is compared with its value before the press.
    const int finished = GameLog().Count("Step finished: #0 'pig_card'");
    // The press comes from the alternative, yet the log names the step by its main button.
    Service().FindButton("shop")->Pressed.Raise();
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the tutorial's end");
    EXPECT_EQ(GameLog().Count("Step finished: #0 'pig_card'"), finished + 1);
    EXPECT_TRUE(Service().IsCompleted(FirstMapPigCard));
    EXPECT_FALSE(shop.Get<Canvas>());
}

TEST_F(Tutorials, TutorialsAskedTogetherRunOneAtATimeInTheOrderOfAskingEachOnce) {
    BootPastPigCardHint();
    // Forced open in place of the flights that would otherwise unlock the chest.
    Get<FeatureUnlockService>().ForceUnlock(Feature::BuffChest);
    StepsOf(FirstMapPigCard) = {{.text = "First"}};
    StepsOf(BuffChest) = {{.text = "Second"}};
    Service().ResetTutorial(FirstMapPigCard);
    const int hints = GameLog().Count("Started: 'first_map_pig_card'");
    // Four requests for two tutorials, with the repeats placed so that one follows its own kind
    // and the other comes round after a different tutorial.
    for (const std::string_view id : {FirstMapPigCard, BuffChest, BuffChest, FirstMapPigCard})
        Service().TryStart(id);
    EXPECT_TRUE(Service().IsBusy());

    for (const char* text : {R"("First")", R"("Second")"}) {
        Game().WaitFor(text, 10);
        // Comparing with a string_view compares characters, not pointers. The first text must show
        // in the first pass and be gone in the second, so the two never share the screen.
        EXPECT_EQ(Game().IsVisible(R"("First")"), text == std::string_view(R"("First")"));
        Game().WaitFor("SkipButton");
        Game().Tap("SkipButton");
    }
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the tutorials' end", 10);
    EXPECT_EQ(GameLog().Count("Started: 'first_map_pig_card'"), hints + 1)
        << "asked again while it waited: done by its turn";
    EXPECT_EQ(GameLog().Count("Started: 'buff_chest_tutor'"), 1);
    EXPECT_TRUE(Service().IsCompleted(BuffChest));
}

TEST_F(Tutorials, ATutorialAskedForDuringAScriptedLessonRunsAfterIt) {
    BootPastPigCardHint();
    TutorialGate& gate = Get<TutorialGate>();
    StepsOf(FirstMapPigCard) = {{.text = "After the lesson"}};
    Service().ResetTutorial(FirstMapPigCard);
    // An empty handle is accepted, and the log says that there is nothing to wait for.
    Service().WaitForPopup({});
    EXPECT_EQ(GameLog().Count("WaitForPopup(null — nothing scheduled)"), 1);
    const PopupHandle map = Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Service().WaitForPopup(map);
    EXPECT_EQ(GameLog().Count("WaitForPopup(ChapterMapPopupController)"), 1) << "named by the popup it waits for";
    map.Close();
    // The map has to be closed for good before the next part, so that only the gate can hold the
    // runner back there.
    Game().WaitUntil([&] { return map.IsClosed(); }, "the map's closing");

    gate.IsRunning = true; // as the stall lesson does
    Service().TryStart(FirstMapPigCard);
    Game().Wait(1);
    // The request counts as accepted while it waits: the service is busy although no text is on
    // screen.
    EXPECT_TRUE(Service().IsBusy());
    EXPECT_FALSE(Game().IsVisible(R"("After the lesson")"));
    // Logged once, although the runner was held back for a whole second of frames.
    EXPECT_EQ(GameLog().Count("Runner blocked: a lesson is running"), 1);
    gate.IsRunning = false;
    Game().WaitFor(R"("After the lesson")", 10);
    Game().WaitFor("SkipButton");
    Game().Tap("SkipButton");
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the tutorial's end", 10);

    // Disposed while it waits, the runner ends there and runs nothing.
    Service().ResetTutorial(FirstMapPigCard);
    gate.IsRunning = true;
    const int runs = GameLog().Count("Started: 'first_map_pig_card'");
    Service().TryStart(FirstMapPigCard);
    Game().Wait(0.2);
    Service().Dispose();
    Game().Wait(0.2);
    EXPECT_EQ(GameLog().Count("Runner cancelled while waiting for popups"), 1);
    // Opening the gate is what would let a surviving runner go on, so the unchanged count after it
    // proves that the runner has ended.
    gate.IsRunning = false;
    Game().Wait(1);
    EXPECT_EQ(GameLog().Count("Started: 'first_map_pig_card'"), runs);
}

TEST_F(Tutorials, SkippingTheChestTutorialGivesTheLobbyBackAtOnce) {
    BootPastPigCardHint();
    // The counter is changed behind the service's back, so Revalidate() is needed to make it work
    // out again what is open.
    Get<LevelController>().GameData().totalFlights = 6;
    Get<FeatureUnlockService>().Revalidate();
    Service().TryStart(BuffChest);
    Game().WaitFor("SkipButton");
    Game().Tap("SkipButton");
    // The limit of 1 s is the check itself: anything slower than the fades would make the wait
    // fail.
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the tutorial's end", 1); // The dim's fades take 0.55 s.
    EXPECT_TRUE(Service().IsCompleted(BuffChest));
    EXPECT_TRUE(Game().CanTap("StartButton"));
    EXPECT_EQ(Game().State(), "LobbyState");
}

TEST_F(Tutorials, FreeNitroIsClaimedAndThenUsedUnderTheHand) {
    BootPastPigCardHint();
    // Makes the free charge claimable without a flight that is long enough to earn it.
    Get<NitroService>().ForceCanClaimFreeNitro();
    Game().Tap("StartButton");
    PlaySteps("launch");
    // The time allowed has to cover the whole flight and the results after it, where the claim's
    // step comes up.
    Game().WaitFor("SkipButton", 90);
    // The way on is covered while the claim's step waits, so the player cannot leave the results
    // past it.
    EXPECT_FALSE(Game().CanTap("ContinueArea"));
    EXPECT_FALSE(Game().IsVisible("NitroProgress/Left"));
    Game().Tap("ClaimNitro");
    Game().Wait(1.5);
    EXPECT_TRUE(Game().IsVisible("NitroProgress/Left")) << "the distance to the next charge, once it is claimed";
    PlaySteps("collect");
    EXPECT_EQ(Get<NitroService>().Charges(), 1);
    EXPECT_TRUE(Service().IsCompleted(NitroClaim));

    // The charge is carried into a second flight, since the hint to use it appears only in the
    // air.
    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitFor("\"USE NITRO!\"");
    Game().Tap("BoostButton");
    Game().Wait(0.5);
    // One tap starts the boost, spends the only charge and completes the lesson, after which the
    // hint has to go.
    EXPECT_TRUE(Get<LevelController>().CurrentPig()->IsBoostActive());
    EXPECT_EQ(Get<NitroService>().Charges(), 0);
    EXPECT_TRUE(Service().IsCompleted(NitroUse));
    EXPECT_FALSE(Game().IsVisible("\"USE NITRO!\""));
}

TEST_F(Tutorials, TheDeveloperPanelStartsTheNitroClaimOnlyOnTheFlightsResults) {
    options.development = true;
    options.remoteConfig["nitro"] = ParseJson(R"({"FreeNitroThresholds": [100000]})"); // out of a first flight's reach
    BootPastPigCardHint();
    DebugMenu& panel = Game().GetRuntime().Get<DebugMenu>();
    // This point of the screen opens the developer panel, whose rows are then tapped by their
    // names.
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Tutorials");
    Game().TapPanelRow("Start Nitro Claim");
    EXPECT_EQ(GameLog().Count("lives on FinishScreen, which isn't showing right now"), 1);
    // The refusal must leave nothing behind: a claim granted here would turn up later on the
    // results and spoil the second half of the test.
    EXPECT_FALSE(Get<NitroService>().CanClaimFreeNitro());
    panel.Hide();

    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitFor("ContinueArea", 90);
    // The flight stayed short of the threshold and earned nothing, so the claim that appears next
    // can come only from the panel.
    EXPECT_FALSE(Get<NitroService>().CanClaimFreeNitro());
    panel.Show();
    Game().Wait(0.1);
    Game().TapPanelRow("Start Nitro Claim");
    panel.Hide();
    EXPECT_TRUE(Get<NitroService>().CanClaimFreeNitro());
    EXPECT_EQ(GameLog().Count("[DEV] Tutorial forced: nitro_claim"), 1);
    Game().WaitFor("SkipButton", 90);
    EXPECT_FALSE(Game().IsVisible("NitroProgress/Left"));
    Game().Tap("ClaimNitro");
    Game().Wait(1.5);
    EXPECT_TRUE(Game().IsVisible("NitroProgress/Left")) << "the distance to the next charge, once it is claimed";
    PlaySteps("collect");
    EXPECT_EQ(Get<NitroService>().Charges(), 1);
    EXPECT_TRUE(Service().IsCompleted(NitroClaim));
}

TEST_F(Tutorials, ResetAllTutorialsResetsTheRaceRerollAndLeavesTheFirstFlightDone) {
    options.development = true;
    BootPastPigCardHint();
    // Four tutorials are marked as done: two that the full reset clears and two that it leaves
    // alone, the first flight and the use of nitro.
    for (const char* id : {RaceReroll, Shop, FirstFlight, NitroUse})
        Service().MarkCompleted(id);
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Tutorials");
    Game().TapPanelRow("Reset All Tutorials");
    EXPECT_FALSE(Service().IsCompleted(RaceReroll));
    EXPECT_FALSE(Service().IsCompleted(Shop));
    EXPECT_TRUE(Service().IsCompleted(FirstFlight));
    EXPECT_TRUE(Service().IsCompleted(NitroUse));
    // Marked again, so that the effect of the single row can be told from that of the full reset.
    Service().MarkCompleted(RaceReroll);
    Game().TapPanelRow("Reset Race Reroll");
    EXPECT_FALSE(Service().IsCompleted(RaceReroll));
}

TEST_F(Tutorials, SpaceFiresTheNitroOnlyWhereATapWould) {
    // Keeps the key down for 0.3 s, so that the game sees it held over several frames.
    const auto pressSpace = [this] {
        Input::SendKey(Key::Space, true);
        Game().Wait(0.3);
        Input::SendKey(Key::Space, false);
    };
    BootPastPigCardHint();
    Get<NitroService>().ForceCanClaimFreeNitro();
    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitFor("SkipButton", 90);
    Game().Tap("ClaimNitro");
    PlaySteps("collect");
    // The charge is already there, so only the missing button keeps the key from spending it.
    pressSpace(); // in the lobby, with no flame on screen
    EXPECT_EQ(Get<NitroService>().Charges(), 1);

    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitFor("\"USE NITRO!\"");
    pressSpace();
    EXPECT_TRUE(Get<LevelController>().CurrentPig()->IsBoostActive());
    EXPECT_EQ(Get<NitroService>().Charges(), 0);
}

TEST_F(Tutorials, TheFirstStallWithBothWingsFreezesTimeUntilTheNoseGoesDown) {
    LaunchWithBothWings();

    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    // The wait still ends although the game's clock stands at 0. Time stays frozen for as long as
    // the player does nothing.
    Game().Wait(3);
    EXPECT_EQ(Time::Scale(), 0);
    Game().Stick({0, 1});
    Game().WaitUntil([] { return Time::Scale() == 1; }, "the rescue");
    // The elevation is negative with the nose down, so the rescue asks for at least 14 degrees
    // below the horizon.
    EXPECT_LE(pig->PitchElevationDeg(), -14);
    Game().Stick({0, 0});
    Game().WaitUntil([&] { return !Service().IsRunning(); }, "the lesson's end");
    EXPECT_TRUE(Service().IsCompleted(StallRecovery));
    // The lesson hands back a flight that is still going on; it does not end it.
    EXPECT_EQ(Game().State(), "PlayState");
}

// On the way out of the stall the label types its two lines on real time, the first while the world is still frozen and
// erased before the second, which stays to the end; the stick is held forward, then locked at rest, then given back.
TEST_F(Tutorials, TheStallLessonsWayOutTypesItsLinesAndHoldsThenLocksTheStick) {
    LaunchWithBothWings();
    // Inactive nodes are included because the lesson may not be switched on yet.
    const auto& lesson = *Scene::Current().FindAll<StallRecoveryTutorial>(Search::IncludeInactive).front();
    const Text& label = *lesson.GetNode().Find("StallLesson/Message")->Get<Text>();
    // The label's text before the stall, used to leave the hint out of the record and to check
    // that it is put back at the end.
    const std::string hint = label.GetText();
    std::vector<std::pair<std::string, int>> typed;
    // Records the label's text and its number of visible characters each time the pair changes,
    // leaving out the hint. Repeats are dropped, so frames without a new character add nothing and
    // the list can be compared whole with the expected one.
    const auto probe = [&] {
        const std::pair<std::string, int> now{label.GetText(), label.MaxVisibleCharacters()};
        if (now.first != hint && (typed.empty() || typed.back() != now)) typed.push_back(now);
    };
    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    const MobileJoystick& joystick = Get<MobileJoystick>();
    // The joystick's canvas is lifted only for the lesson. The pointer is kept to check at the end
    // that the canvas went back to its normal order.
    const Canvas* lifted = joystick.GetNode().Get<Canvas>();
    ASSERT_TRUE(lifted && lifted->overrideSorting);
    EXPECT_EQ(lifted->sortingOrder, TutorialOverlayOrder) << "in front of the tutorial's dim";
    Game().Stick({0, 1});
    Game().WaitUntil([&] { return probe(), Time::Scale() == 1; }, "the rescue");
    // The world's clock has just started again. The hold and the lock are measured from here in
    // game time, not in real time.
    const double rescued = Time::Now();
    ASSERT_FALSE(typed.empty()) << "typing starts while the world is frozen";
    EXPECT_TRUE(lesson.IsExitLockRunning());

    // Goes on probing while it waits by real time. A plain Wait() would leave gaps in the record
    // of typed characters.
    const auto watch = [&](double seconds) {
        const double until = Time::UnscaledNow() + seconds;
        Game().WaitUntil([&] { return probe(), Time::UnscaledNow() >= until; }, "a while");
    };
    Game().Stick({0, -1}); // pulled back at once: the stick is not the player's yet
    watch(0.1);
    EXPECT_EQ(joystick.Direction(), Vector2(0, 1)) << "held forward";
    Game().WaitUntil([&] { return probe(), joystick.Direction() != Vector2(0, 1); }, "the end of the hold");
    // The stick is held forward for half a second. The lock at rest then takes it to 3.5 s after
    // the rescue, which is 3 s more.
    EXPECT_NEAR(Time::Now() - rescued, 0.5, 0.1);
    EXPECT_EQ(joystick.Direction(), Vector2(0)) << "locked at rest";
    Game().WaitUntil([&] { return probe(), !lesson.IsExitLockRunning(); }, "the end of the lock");
    EXPECT_NEAR(Time::Now() - rescued, 3.5, 0.1);

    // Without its tags the second line reads WATCH YOUR SPEED, 16 characters. The first has 10.
    const std::string first = "NICE SAVE!", second = "WATCH YOUR <COLOR=#FFFFFF>SPEED</COLOR>";
    std::vector<std::pair<std::string, int>> expected;
    // The first line grows from 1 to 10 characters, is erased from 9 down to 0, and then the
    // second grows from 1 to 16. That makes 36 entries, and one skipped or repeated out of order
    // would fail the comparison.
    for (int shown = 1; shown <= 10; ++shown)
        expected.emplace_back(first, shown);
    for (int shown = 9; shown >= 0; --shown)
        expected.emplace_back(first, shown);
    for (int shown = 1; shown <= 16; ++shown)
        expected.emplace_back(second, shown);
    EXPECT_EQ(typed, expected) << "each character in turn; the colour's tags are not shown as characters";
    Game().WaitUntil([&] { return !lesson.IsRunning(); }, "the lesson's end");
    EXPECT_EQ(label.GetText(), hint);
    EXPECT_FALSE(lifted->overrideSorting);
    Game().Stick({0, 0}); // a finger held through the lock is not taken up: it comes down again
    Game().Stick({0, -1});
    Game().Wait(0.1);
    EXPECT_LT(joystick.Vertical(), -0.5f) << "the stick is the player's again";
    Game().Stick({0, 0});
}

TEST_F(Tutorials, AStallLessonWithoutItsLabelsAndGlowStillRunsToItsEnd) {
    LaunchWithBothWings();
    // The pieces are destroyed before the stall, so the lesson has to start without them and not
    // only survive losing them halfway.
    Node& screen = Scene::Current().FindAll<StallRecoveryTutorial>(Search::IncludeInactive).front()->GetNode();
    for (const char* piece : {"StallLesson/Message", "StallLesson/Hint"})
        screen.Find(piece)->Destroy();
    screen.FindDescendant("Speedometer")->Find("Glow")->Destroy();
    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    Game().Stick({0, 1});
    // With no glow to fade in, the world's clock runs again as the lesson is passed.
    Game().WaitUntil([&] { return Service().IsCompleted(StallRecovery); }, "the pitch down");
    EXPECT_EQ(Time::Scale(), 1);
    Game().Stick({0, 0});
    Game().WaitUntil([&] { return !Service().IsRunning(); }, "the lesson's end");
    EXPECT_TRUE(Service().IsCompleted(StallRecovery));
}

TEST_F(Tutorials, AShortPressDownPassesTheStallLesson) {
    LaunchWithBothWings();
    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    // The Up key pushes the stick forward, which takes the nose down.
    Input::SendKey(Key::Up, true);
    Game().Wait(0.3);
    Input::SendKey(Key::Up, false);
    // The key is already up again, so the lesson has to carry the pitch through by itself within
    // the 5 s.
    Game().WaitUntil([] { return Time::Scale() == 1; }, "the rescue", 5);
    EXPECT_LE(pig->PitchElevationDeg(), -13);
    Game().WaitUntil([&] { return !Service().IsRunning(); }, "the lesson's end");
    EXPECT_TRUE(Service().IsCompleted(StallRecovery));
}

/// A flick's moves and its lift may reach the game in one frame, in which the stick is back at rest before the lesson
/// looks: the stroke counts by how far it went.
TEST_F(Tutorials, AQuickSwipeUpPassesTheStallLessonAndAGrazeDoesNot) {
    LaunchWithBothWings();
    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    const MobileJoystick& joystick = Get<MobileJoystick>();
    // Makes one stroke straight up from the stick's resting point. Its length is given as a share
    // of the stick's reach, so 0.8 goes four fifths of the way whatever the size of the screen.
    const auto flick = [&](float reach) {
        const Vector2 from = joystick.RestingPoint();
        const Vector2 to = from + Vector2(0, reach) * joystick.ReachInPixels();
        // One pointer id is kept from the press to the lift, so that the events belong to a single
        // finger.
        Input::SendPointerDown(7, from);
        Game().Wait(0.05);
        // Both moves and the lift are sent with no wait between them. The lesson cannot count on
        // seeing the stick pushed, only on what the stroke leaves behind.
        Input::SendPointerMove(7, Lerp(from, to, 0.5f));
        Input::SendPointerMove(7, to);
        Input::SendPointerUp(7, to);
        Game().Wait(0.5);
    };
    // 0.3 of the reach must not pass and 0.8 must, so the limit may lie anywhere between the two.
    flick(0.3f);
    EXPECT_EQ(Time::Scale(), 0) << "a graze is no decision";
    flick(0.8f);
    Game().WaitUntil([] { return Time::Scale() == 1; }, "the rescue", 5);
    EXPECT_LE(pig->PitchElevationDeg(), -13);
    Game().WaitUntil([&] { return !Service().IsRunning(); }, "the lesson's end");
    EXPECT_TRUE(Service().IsCompleted(StallRecovery));
}

/// The lesson stops the world's clock, not the interface's: a popup over it still opens and closes.
TEST_F(Tutorials, ANetworkLostDuringTheFrozenStallShowsItsPopupAndTheLessonGoesOnAfter) {
    LaunchWithBothWings();
    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    Game().SetNetwork(false);
    Game().WaitUntil([this] { return Game().IsVisible("\"No internet connection\""); }, "the popup", 5);
    // A finger put down on the popup is the popup's; once it has gone, the player puts the finger down again.
    EXPECT_EQ(Ui::PressTargetAt(Get<MobileJoystick>().RestingPoint())->Name(), "Backdrop");
    Game().Stick({0, 1});
    Game().SetNetwork(true);
    // The network counts as back only when the blocker says so. The popup then closes while the
    // world's clock is still at 0.
    Await(Get<OfflineBlocker>().WaitUntilOnlineAsync(), 6);
    Game().WaitUntil([this] { return !Game().IsVisible("\"No internet connection\""); }, "the popup's end", 5);
    Game().Stick({0, 1});
    Game().WaitUntil([] { return Time::Scale() == 1; }, "the rescue");
    Game().Stick({0, 0});
}

TEST_F(Tutorials, AKillDuringTheFrozenStallLeavesTimeRunningAndTheLessonDue) {
    LaunchWithBothWings();
    Game().WaitUntil([] { return Time::Scale() == 0; }, "the stall");
    Game().KillAndRestart();
    PlaySteps("lobby");
    // The clock stood at 0 when the game was killed, so the new run must begin at normal speed and
    // with the gate free.
    EXPECT_EQ(Time::Scale(), 1);
    // The lesson was started but not passed, so it stays due for the next stall.
    EXPECT_FALSE(Service().IsCompleted(StallRecovery));
    EXPECT_FALSE(Get<TutorialGate>().IsRunning);
}

TEST_F(Tutorials, AFlightPastTheStallLessonsDistancePassesItWithoutAFreeze) {
    options.remoteConfig["tutorial_settings"]["Tutorials"] = {
        {{"Id", StallRecovery}, {"Enabled", true}, {"StallRecoveryAutoPassMeters", 100}}};
    LaunchWithBothWings();

    Game().WaitUntil([&] { return Service().IsCompleted(StallRecovery); }, "the pass");
    // One unit of distance along z counts as 3 m: 100 m is passed at about 33.3 units.
    EXPECT_GT(Get<LevelController>().CurrentPig()->GetNode().Position().z, 100 / 3.0f);
    // Waiting for the landing gives the lesson the rest of the flight in which it could still
    // start wrongly.
    Game().WaitUntil([&] { return Game().State() == "LevelFailState"; }, "the landing", 60);
    EXPECT_EQ(GameLog().Count("stall_recovery_auto_passed"), 1);
    EXPECT_EQ(GameLog().Count("stall_recovery_started"), 0);
}

TEST_F(Tutorials, TheHandLeadsIntoTheChestRoomOnceItOpens) {
    BootPastPigCardHint();
    // The nitro claim would come up on the same results and take the first turn, so it is marked
    // as done.
    Service().MarkCompleted(NitroClaim);
    // The pet's and the piggy bank's lessons, due too after these flights, come before the chest's.
    Service().MarkCompleted(Tamagochi);
    Service().MarkCompleted(PiggyBank);
    // The flight below makes it six, the number of flights that the test of skipping this tutorial
    // sets directly.
    Get<LevelController>().GameData().totalFlights = 5;
    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitFor("ContinueArea", 120);
    Game().Tap("\"TAP TO CONTINUE\"");
    // The skip button shows that the chest's step is up, so the tap after it is the one that the
    // step waits for.
    Game().WaitFor("SkipButton");
    Game().Tap("BuffChestFragment");
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the tutorial's end");
    EXPECT_EQ(Game().State(), "BuffChestState");
    EXPECT_TRUE(Service().IsCompleted(BuffChest));
}

TEST_F(Tutorials, ABurgerBroughtHomeIsFedUnderTheLessonOnceAndUnderThePointerAfter) {
    BootPastPigCardHint();
    Get<FeatureUnlockService>().ForceUnlock(Feature::Tamagochi);
    Get<CurrencyService>().SetBalance(Currency::Food, 5);
    // Sets the mark of a burger brought home before the pet's room is entered. Feeding clears it,
    // so it has to be set again for the second visit.
    const auto visitWithABurger = [&] {
        Get<GameEvents>().PendingBurgerFeed = true;
        Game().WaitFor("TamagochiFragment");
        Game().Tap("TamagochiFragment");
        Game().WaitForState("TamagochiState");
        Game().WaitFor("FeedButton", 10);
    };
    visitWithABurger();
    Game().WaitFor("\"You brought a burger home! Tap to feed your pig.\"", 10);
    // The lesson and the pointer lead to the same button, so the pointer stays away while the
    // lesson is showing it.
    EXPECT_FALSE(Game().IsVisible("FeedHint"));
    Game().Tap("FeedButton");
    Game().WaitUntil([&] { return !Service().IsBusy(); }, "the lesson's end");
    EXPECT_TRUE(Service().IsCompleted(BurgerFeed));
    Game().WaitUntil([&] { return Get<TamagochiController>().FoodProgress() == 1; }, "the feed");
    EXPECT_FALSE(Get<GameEvents>().PendingBurgerFeed);

    // Leaves time for the feeding to play out before the room is left.
    Game().Wait(2);
    Game().Tap("BackButton");
    PlaySteps("lobby");
    visitWithABurger();
    Game().Wait(1);
    EXPECT_TRUE(Game().IsVisible("FeedHint")) << "the lesson is done, so a pointer shows the way";
    EXPECT_FALSE(Service().IsBusy());
}

TEST_F(Tutorials, ARebuildRelocksWhatWasSavedAndDropsWhatWasForced) {
    options.remoteConfig["feature_unlock"]["features"] = {{{"feature", "Tamagochi"}, {"unlock_level", 3}}};
    Boot();
    auto& features = Get<FeatureUnlockService>();
    std::vector<Feature> opened, closed;
    features.OnFeatureUnlocked.Subscribe(this, [&](Feature feature) { opened.push_back(feature); });
    features.OnFeatureRelocked.Subscribe(this, [&](Feature feature) { closed.push_back(feature); });
    // Written straight into the saved data: a feature whose level has not been reached, and an
    // unknown one.
    features.Data().unlockedFeatures = {Feature::Unknown, Feature::Tamagochi}; // as an older run left it
    // Forced twice on purpose: the second call finds the feature open and must not raise the event
    // again.
    features.ForceUnlock(Feature::BuffChest);
    features.ForceUnlock(Feature::BuffChest);
    EXPECT_TRUE(features.IsFeatureUnlocked(Feature::BuffChest));

    // Works the open features out anew from the config. Tamagochi needs level 3 and is locked with
    // an event, while the forced chest and the unknown entry go without one.
    features.Revalidate();
    EXPECT_EQ(opened, std::vector{Feature::BuffChest});
    EXPECT_EQ(closed, std::vector{Feature::Tamagochi});
    EXPECT_FALSE(features.IsFeatureUnlocked(Feature::BuffChest));
    EXPECT_TRUE(features.Data().unlockedFeatures.empty());
    EXPECT_EQ(features.GetUnlockLevel(Feature::Tamagochi), 3);
    EXPECT_EQ(features.GetUnlockLevel(Feature::BuffChest), -1) << "not listed, so no level opens it";
    EXPECT_EQ(features.GetPreviewFromLevel(Feature::BuffChest), -1);
    // The callbacks write to local lists and must be gone before the test returns.
    features.OnFeatureUnlocked.Unsubscribe(this);
    features.OnFeatureRelocked.Unsubscribe(this);
}

// Checked when the tests are compiled. With the first argument false the widget is hidden even
// though the second is true; with both true it is unlocked, and the level to preview from does not
// matter.
static_assert(FeaturePreview::Resolve(false, true, 0, 5) == FeatureWidgetState::Hidden);
static_assert(FeaturePreview::Resolve(true, true, -1, 0) == FeatureWidgetState::Unlocked);
// The preview starts at its level: 3 against 3 shows it and 3 against 2 does not. A level of -1
// means that there is no preview, even at 99.
static_assert(FeaturePreview::Resolve(true, false, 3, 3) == FeatureWidgetState::Preview);
static_assert(FeaturePreview::Resolve(true, false, 3, 2) == FeatureWidgetState::Hidden);
static_assert(FeaturePreview::Resolve(true, false, -1, 99) == FeatureWidgetState::Hidden);

TEST_F(Tutorials, ALockedWidgetIsGreyShakesAndNamesItsLevel) {
    Boot();
    const Ref<Node> canvas = Instantiate(Template::FromJson(ParseJson(R"({"Canvas": {"order": 2000}, "children": [
        {"name": "Widget", "use": "ui/kit/button_purple", "set": {"Label": {"Text": {"text": "RACE"}}},
         "FeaturePreviewLock": {"_messagePrefab": "ui/features/locked_message", "_lockedOnly": ["Lock"], "_levelText": "Lock",
                                "_keptInColour": ["Badge"]},
         "children": [{"name": "Lock", "active": false, "Text": {}},
                      {"name": "Badge", "children": [{"name": "New", "Text": {"text": "NEW"}}]}]}]})")));
    Node& widget = *canvas->Find("Widget");
    auto& lock = widget.Require<FeaturePreviewLock>();
    const Text& label = widget.Find("Label")->Require<Text>();
    // Locking twice must not take the dimmed colour for the original one: the label would be
    // dimmed again, to 0.49, and would not return to 1 when unlocked.
    for (int twice = 0; twice < 2; ++twice)
        lock.SetLocked(true, FeaturePreview::DisplayLevel(4), true);
    EXPECT_EQ(widget.Require<Image>().Greyscale(), 1);
    EXPECT_FLOAT_EQ(label.GetColor().r, 0.7f);

    lock.Shake();
    lock.ShowUnlockLevel();
    // Looks in the middle of the shake, when the widget is off its resting place.
    Game().Wait(0.12);
    EXPECT_NE(widget.LocalPosition().x, 0);
    Game().Wait(0.5);
    // Levels count from 0 inside and from 1 on screen, so level 4 reads as 5.
    EXPECT_TRUE(Game().IsVisible("\"LEVEL 5\""));
    EXPECT_TRUE(Game().IsVisible("\"Unlocks from level 5\""));
    EXPECT_EQ(widget.Find("Badge/New")->Require<Text>().GetColor().r, 1) << "kept in colour";

    // A second tap restarts the message, which then stays a whole clip from that tap.
    Game().Wait(1.5);
    // This tap comes about 2.1 s after the first. The message is still there 1.7 s after it and
    // gone after 2.7 s, so one that had not been restarted would have ended before the next check.
    lock.ShowUnlockLevel();
    Game().Wait(1.7);
    EXPECT_TRUE(Game().IsVisible("\"Unlocks from level 5\""));
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible("\"Unlocks from level 5\""));

    lock.SetLocked(false, 5, false);
    EXPECT_EQ(widget.Require<Image>().Greyscale(), 0);
    EXPECT_EQ(label.GetColor().r, 1);

    // A feature that no level opens, as the races with a negative "unlock_level", names no level at all.
    Game().Wait(3);
    // Turned into a number for the screen, -1 would give level 0, a text that must not appear. The
    // widget is greyed all the same.
    lock.SetLocked(true, FeaturePreview::DisplayLevel(-1), true);
    lock.ShowUnlockLevel();
    Game().Wait(0.5);
    EXPECT_FALSE(Game().IsVisible("\"LEVEL 0\""));
    EXPECT_FALSE(Game().IsVisible("\"Unlocks from level 0\""));
    EXPECT_EQ(widget.Require<Image>().Greyscale(), 1);
}

} // namespace
} // namespace Vostrelin
