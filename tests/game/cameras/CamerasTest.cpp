/*
 * Runs the main scene's cameras frame by frame and checks who holds the view, where the eye ends
 * up and what is given back afterwards. The Cameras fixture builds the rig, hands its points to a
 * controller and starts in the lobby, so a test begins from a settled lobby view. From there a
 * test either switches states through the controller or spawns nodes that bring cameras of their
 * own, such as an intro, a portal or a house shot. It then advances simulated time through the
 * runtime and reads the outcome from the brain, the nodes, the log or the music. A test that
 * expects a new camera to be live runs at least one frame first.
 */
#include "engine/animation/SplinePath.h"
#include "engine/animation/cameras/ImpulseSource.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/PortalCamera.h"
#include "game/cameras/StallTutorialPigOverlayCamera.h"
#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/cameras/points/LaunchCameraPoint.h"
#include "game/cameras/points/LevelFailCameraPoint.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/cameras/points/TamagochiCameraPoint.h"
#include "game/hazards/destruction/DestroyableCameraPoint.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/EngineTest.h"

#include <regex>

namespace Vostrelin {
namespace {

/// The main scene's cameras, and nothing else of the game.
class Cameras : public EngineTest {
protected:
    // Points are registered before the first switch, because a state without a registered point
    // just logs a message and leaves the current point in place. The single frame lets the brain
    // pick up the lobby camera before a test body reads the eye or the live name.
    Cameras() {
        for (CameraPoint* point : rig->GetAllInChildren<CameraPoint>())
            controller.RegisterCameraPoint(*point);
        controller.SwitchToState<LobbyState>();
        runtime.RunFrame();
    }

    // The pool holds a single track, so the music doesn't depend on which track is picked. A test
    // that needs the fallback music instantiates the template itself instead of calling this.
    Ref<LevelIntroCinematic> SpawnIntro() {
        const Ref<LevelIntroCinematic> intro = Instantiate<LevelIntroCinematic>(Template("levels/intro"));
        intro->SetMusicPool({"PigFlyMusic2"});
        return intro;
    }

    // Reads the brain's choice rather than the controller's, so it also reports cameras the
    // controller knows nothing about, such as those of an intro or a house shot.
    std::string LiveName() const { return brain.LiveCamera()->GetNode().Name(); }
    // The brain's node carries the blended result, so during a blend this lies between cameras and
    // settles once the blend is over.
    Vector3 Eye() const { return brain.GetNode().Position(); }

    // Declaration order matters from here down: the brain and the controller are looked up inside
    // the rig and the controller takes the config, so rig and config must be initialised first.
    // Destruction runs in reverse, so the controller goes before both.
    Ref<Node> rig = Instantiate(Template("scenes/main/cameras"));
    CameraBrain& brain = *rig->GetInChildren<CameraBrain>();
    std::shared_ptr<CameraControllerConfig> config = Content::Load<CameraControllerConfig>("config/camera");
    CameraController controller{*rig->GetInChildren<ImpulseSource>(), *config};
};

// The launch cut is requested twice before a frame has run, so a repeated cut must not leave its
// override behind. After that one frame the launch camera is live without a blend and the hook is
// empty, which is why the next ordinary switch blends again.
TEST_F(Cameras, ACutHoldsForOneSwitchAndGivesTheHookBack) {
    controller.CutToState<LaunchState>();
    controller.CutToState<LaunchState>();
    runtime.RunFrame();
    EXPECT_EQ(LiveName(), "LaunchCamera");
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_FALSE(CameraRig::Current().blendOverride);

    controller.SwitchToState<LobbyState>();
    runtime.RunFrame();
    EXPECT_TRUE(brain.IsBlending());
    Await(controller.WaitForBlendAsync());
    EXPECT_FALSE(brain.IsBlending());

    // The rig has no point for this state. The switch is logged and the controller stays on the
    // lobby point, so callers still get a usable current point.
    controller.SwitchToState<BuyState>();
    EXPECT_TRUE(log.Has("No camera point registered for BuyState"));
    EXPECT_EQ(controller.CurrentPoint(), controller.TryGetPoint<LobbyCameraPoint>());
}

TEST_F(Cameras, AHeroicMoveComesHomeAndIgnoresASecondRequest) {
    const Vector3 home = Eye();
    const float fov = Camera::Main()->fieldOfView;
    controller.PlayHeroicMove(UpgradeCategory::Income);
    // An Income upgrade has no move to show, so the wait is finished at once, without a frame
    // being run.
    EXPECT_TRUE(controller.WaitForHeroicMoveAsync().IsDone());

    const float start = Time::Now();
    controller.PlayHeroicMove(UpgradeCategory::Pig);
    runtime.RunFor(1);
    EXPECT_GT(Distance(Eye(), home), 1);
    // This request arrives one second into the Pig move and must be dropped. The total is still
    // measured from the first request: about 2.6 s, where starting again with a move of that
    // length would end near 3.6 s.
    controller.PlayHeroicMove(UpgradeCategory::Slingshot);
    Await(controller.WaitForHeroicMoveAsync());
    EXPECT_NEAR(Time::Now() - start, 2.6f, 0.05f);
    EXPECT_LT(Distance(Eye(), home), 1e-3f);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, fov);

    // The home is kept from the first move: a camera moved since still comes back to it.
    Node& lobby = controller.CurrentPoint()->GetVirtualCamera().GetNode();
    // The saved position is in local space, so it is compared with the lobby camera's local
    // position and not with the eye.
    const Vector3 first = controller.PosBeforeUpgrade;
    EXPECT_EQ(first, lobby.LocalPosition());
    // Shifts the lobby camera up by 3 between two moves. If the second move saved its start
    // afresh, it would end at the shifted place; the check expects the shift to be undone.
    lobby.SetLocalPosition(first + Vector3(0, 3, 0));
    controller.PlayHeroicMove(UpgradeCategory::Pig);
    Await(controller.WaitForHeroicMoveAsync());
    EXPECT_LT(Distance(lobby.LocalPosition(), first), 1e-3f);
}

// An impulse source without a brain of its own leaves the controller the main camera's brain to wait on.
TEST_F(Cameras, TheWaitsWatchTheMainCamerasBrainWhenTheImpulseSourceHasNone) {
    const Ref<Node> shaker = Node::Create("Shaker");
    CameraController apart{shaker->Add<ImpulseSource>(), *config};
    // Zero leaves nothing to wait for, so the task is finished before a frame runs.
    EXPECT_TRUE(apart.WaitUntilStillAsync(0).IsDone());

    const int64_t start = Time::FrameCount();
    // The cameras are at rest here, yet the task isn't finished at once: stillness has to be seen
    // over several frames, and the wait ends after five.
    Task<> still = apart.WaitUntilStillAsync(10);
    EXPECT_FALSE(still.IsDone());
    Await(still);
    EXPECT_EQ(Time::FrameCount() - start, 5);
    Await(apart.WaitForBlendAsync());
}

// Under the main camera the overlay takes its lens; placed on its own it keeps its own, and stays off until asked.
TEST_F(Cameras, ThePigOverlayCameraTakesTheLensOfAParentCameraIfThereIsOne) {
    Camera& main = *Camera::Main();
    // Set before the overlay is spawned, so 41 is there to be taken whether the lens is read on
    // creation or on activation. The lone camera's 70 differs from it, which shows that it didn't
    // take the main camera's lens.
    main.fieldOfView = 41;
    const Ref<Node> under =
        Spawn(R"({"name": "Overlay", "Camera": {}, "StallTutorialPigOverlayCamera": {}})", main.GetNode());
    const Ref<Node> alone =
        Spawn(R"({"name": "Alone", "Camera": {"fieldOfView": 70}, "StallTutorialPigOverlayCamera": {}})");
    for (const Ref<Node>& node : {under, alone}) {
        EXPECT_FALSE(node->Get<Camera>()->IsEnabled()) << node->Name();
        node->Get<StallTutorialPigOverlayCamera>()->SetActive(true);
        EXPECT_TRUE(node->Get<Camera>()->IsEnabled()) << node->Name();
    }
    EXPECT_FLOAT_EQ(under->Get<Camera>()->fieldOfView, 41);
    EXPECT_FLOAT_EQ(alone->Get<Camera>()->fieldOfView, 70);
}

// Two offsets add up on one node. The upgrade offset of 3 moves it along world z even in the
// lobby, while the pull of 5 has no effect there and must be set again after the switch to launch.
TEST_F(Cameras, TheLaunchCameraBacksAwayByUpgradeAlwaysAndByPullOnlyWhenLive) {
    auto& launch = *controller.TryGetPoint<LaunchCameraPoint>();
    const Node& node = launch.GetNode();
    // Worked out before either offset is set, because the node itself moves as soon as the upgrade
    // offset is applied.
    const Vector3 upgraded = node.Position() - Vector3{0, 0, 3};
    controller.SetLaunchUpgradeZOffset(3);
    controller.SetLaunchDistanceOffset(5);
    EXPECT_LT(Distance(node.Position(), upgraded), 1e-4f);

    controller.SwitchToState<LaunchState>();
    controller.SetLaunchDistanceOffset(5);
    EXPECT_LT(Distance(node.Position(), upgraded - 5.0f * node.Forward()), 1e-4f);
    EXPECT_EQ(launch.PullRise(), 1) << "straight back along the view unless a lesson says otherwise";
    // A rise of 1 keeps the vertical part of the backward pull and 0 removes it, so the height
    // equals the upgraded position's. The distance is set again afterwards so that the position is
    // worked out with the new rise.
    launch.SetPullRise(0);
    controller.SetLaunchDistanceOffset(5);
    EXPECT_FLOAT_EQ(node.Position().y, upgraded.y);
}

// Both framings write to the same virtual camera, so applying the flag's after the dice's must
// replace the follow offset as well as the aim offset, with nothing left over from the first.
TEST_F(Cameras, TheFailCameraFramesTheDiceAndTheFlagEachAsTheSceneSays) {
    auto& fail = *controller.TryGetPoint<LevelFailCameraPoint>();
    const VirtualCamera& camera = fail.GetVirtualCamera();
    fail.ApplyCubeFraming();
    EXPECT_EQ(camera.offsetBody->followOffset, (Vector3{0, 2.5f, -15}));
    EXPECT_EQ(camera.aim->trackedOffset, (Vector3{0, -1.5f, 0}));
    // The scene sets only the dice's framing; the flag's keeps the component's defaults.
    fail.ApplyFlagFraming();
    EXPECT_EQ(camera.offsetBody->followOffset, (Vector3{0, 12, -22}));
    EXPECT_EQ(camera.aim->trackedOffset, (Vector3{0, 5, 0}));
}

// The immediate call places the camera on its target, and the later calls ease towards theirs.
// Being at rest means exact equality here: a turn of 0.05 degrees must leave the rotation
// untouched, not merely close.
TEST_F(Cameras, ThePetRoomCameraRestsOnItsTargetAndIgnoresATurnTooSmallToSee) {
    auto& point = *controller.TryGetPoint<TamagochiCameraPoint>();
    const Node& camera = point.GetVirtualCamera().GetNode();
    const Vector3 offset{1, 2, 3};
    const Quaternion aim = point.BaseRotation() * AngleAxis(20, Axis::Up);
    point.SetFollowOffsetImmediate(offset, aim);
    for (const Quaternion& rotation : {aim, aim * AngleAxis(0.05f, Axis::Up)}) {
        point.SetFollowOffset(offset, rotation);
        runtime.RunFor(0.2);
        EXPECT_EQ(camera.Position(), point.BasePosition() + offset);
        EXPECT_EQ(camera.Rotation(), aim);
    }
    // One degree is large enough to be followed. After two seconds the camera may have turned by
    // anything from 0.8 to 1.2 degrees, since easing may stop once the remainder is too small to
    // count.
    point.SetFollowOffset(offset, aim * AngleAxis(1, Axis::Up));
    runtime.RunFor(2);
    EXPECT_NEAR(Angle(camera.Rotation(), aim), 1, 0.2f)
        << "a turn that shows is followed, to within what counts as one";
}

// The share of the heading that is followed shrinks as the heading grows: 1.5 degrees gives no
// turn, -30 gives -28 (about 93%), 100 gives 55.6 and -180 gives -70 (about 39%). The sign is
// kept, so left and right both work.
TEST_F(Cameras, TheFlightCameraFollowsAHeadingLessAndLess) {
    const auto& flight = *controller.TryGetPoint<PlayCameraPoint>();
    for (const auto& [heading, yaw] : {std::pair{1.5f, 0.0f}, {-30, -28}, {100, 55.6f}, {-180, -70}})
        EXPECT_NEAR(flight.ComputeTargetYaw(heading), yaw, 1e-3f) << heading;
}

// The blend time and the eye are recorded before the intro exists, as it changes both while it
// plays. The task is held while time advances, which lets the test look at the path's start and at
// the later composer camera before awaiting the end.
TEST_F(Cameras, AnIntroFliesItsPathGivesEverythingBackAndLeavesItsMusicToOneLaunch) {
    const float blend = brain.defaultBlend.seconds;
    const Vector3 home = Eye();
    const auto intro = SpawnIntro();
    Await(intro->WarmupAsync({}));
    const Task<> play = intro->PlayAsync({}, {});
    runtime.RunFor(1);
    EXPECT_LT(Distance(Eye(), {0, 60, 400}), 1e-2f);
    // Sampled while the intro is playing, when the music is turned down to a fifth. The check
    // after the end expects five times this value.
    const float ducked = Audio::Music().Volume();
    runtime.RunFor(3);
    EXPECT_EQ(LiveName(), "IntroCamera (Composer)");

    Await(play);
    // The task ends before the view is fully home, so the blend back gets two more seconds before
    // the eye is compared.
    runtime.RunFor(2);
    EXPECT_LT(Distance(Eye(), home), 1e-3f);
    EXPECT_EQ(brain.defaultBlend.seconds, blend);
    // The composer camera exists just for the flight; finding it afterwards would mean the intro
    // left a node behind.
    EXPECT_FALSE(intro->GetNode().Find("IntroCamera (Composer)"));
    EXPECT_NEAR(Audio::Music().Volume(), 5 * ducked, 1e-3f);
    // The claim is a static one-shot: the first call takes the intro's music and uses the claim
    // up, so the second is refused. Swapping or repeating these calls changes their results.
    EXPECT_TRUE(LevelIntroCinematic::TryClaimMusicForLaunch());
    EXPECT_FALSE(LevelIntroCinematic::TryClaimMusicForLaunch());
}

// With an overlap the camera turns back while it still brakes; without one only once it has stopped. Either way the
// intro camera aims at the boss again once it is done.
TEST_F(Cameras, AnIntroTurnsBackDuringItsBrakingOnlyWhenItOverlapsIt) {
    for (const float overlap : {1.0f, 0.0f}) {
        // Doubled braces are literal braces to fmt, and the single pair takes the overlap. The
        // boss hold is set to zero so that the braking leads straight into the way back.
        const Ref<Node> node = Spawn(fmt::format(
            R"({{"use": "levels/intro", "LevelIntroCinematic": {{"_outroOverlap": {}, "_bossHoldDuration": 0}}}})",
            overlap));
        const Ref<LevelIntroCinematic> intro = node->Get<LevelIntroCinematic>();
        intro->SetMusicPool({"PigFlyMusic2"});
        const VirtualCamera& camera = *node->Find("IntroCamera")->Get<VirtualCamera>();
        const Task<> play = intro->PlayAsync({}, {});
        // This moment falls within the braking. With an overlap of 1 the intro camera has already
        // dropped to priority 0 and given up the view; with 0 it still holds 30. In both cases its
        // aim at the boss is released by now.
        runtime.RunFor(3.7);
        EXPECT_EQ(camera.priority, overlap > 0 ? 0 : 30) << overlap;
        EXPECT_FALSE(camera.lookAt) << overlap;
        Await(play);
        EXPECT_EQ(camera.priority, 0);
        EXPECT_EQ(camera.lookAt, node->Find("LookTarget")) << overlap;
        // Lets the view settle back before the node is destroyed, so that the second pass starts
        // from the lobby as the first did.
        runtime.RunFor(3);
        node->Destroy();
        runtime.RunFrame();
    }
}

// No pool is set here on purpose. One second in, the music that is playing must be one of the
// default flight tracks, whichever was picked.
TEST_F(Cameras, AnIntroThatWasGivenNoTracksPlaysACommonFlightTrack) {
    const Ref<LevelIntroCinematic> intro = Instantiate<LevelIntroCinematic>(Template("levels/intro"));
    const Task<> play = intro->PlayAsync({}, {});
    runtime.RunFor(1);
    const std::vector<std::string> common = SkinReferences::DefaultFlightMusic();
    EXPECT_NE(std::ranges::find(common, Audio::MusicId()), common.end()) << Audio::MusicId();
    Await(play);
}

// An intro set to log its speed profile writes a line at most every 0.4 s of the travel, with the speed of the camera
// since the line before; the acceleration and the braking show in it.
TEST_F(Cameras, AnIntroThatLogsItsSpeedProfileShowsTheCameraSpeedUpAndBrake) {
    const Ref<Node> node =
        Spawn(R"({"use": "levels/intro", "LevelIntroCinematic": {"_logSpeedProfile": true, "_bossHoldDuration": 0}})");
    const Ref<LevelIntroCinematic> intro = node->Get<LevelIntroCinematic>();
    intro->SetMusicPool({"PigFlyMusic2"});
    Await(intro->PlayAsync({}, {}));

    // Captures the time, the percentage of the path and the speed, in that order. The Cyrillic
    // letters must match the log text exactly; lines with the prefix but another shape are skipped
    // below.
    const std::regex line(R"(\[LevelIntro\] (\d+\.\d) с \| шлях (\d+)% \| (\d+) од/с)");
    std::vector<float> times, speeds;
    for (const std::string& text : log.LinesWith("[LevelIntro] ")) {
        std::smatch match;
        if (!std::regex_search(text, match, line)) continue;
        times.push_back(std::stof(match[1]));
        speeds.push_back(std::stof(match[3]));
    }
    // An assertion that stops the test, because the code below dereferences the fastest entry and
    // reads the first and last speeds, which need a non-empty list. Four seconds at 0.4 s a line
    // would give about ten, so eight leaves some slack.
    ASSERT_GE(times.size(), 8u) << "four seconds of travel";
    // Times are printed with one decimal, so the limit of 0.35 accepts a printed gap of 0.4
    // despite float error and still rejects 0.3.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 0.35f) << i;
    const auto fastest = std::ranges::max_element(speeds) - speeds.begin();
    EXPECT_GT(speeds[fastest], 2 * speeds.front()) << "it speeds up";
    EXPECT_GT(speeds[fastest], 2 * speeds.back()) << "and brakes";
}

// The camera rides its path at the travel's pace in units of length, whatever the path's own parameter does; an intro
// without its path says so and plays nothing.
TEST_F(Cameras, AnIntroTravelsByLengthAndOneWithoutItsPathDoesNotPlay) {
    // The points lie 10 and then 90 units apart, so equal steps of the path's parameter cover very
    // different lengths. An evenly spaced path would pass even if the length were ignored.
    const Ref<Node> node =
        Spawn(R"({"use": "levels/intro", "SplinePath": {"points": [[0, 0, 0], [0, 0, 10], [0, 0, 100]]}})");
    LevelIntroCinematic& intro = *node->Get<LevelIntroCinematic>();
    const SplinePath& path = node->Require<SplinePath>();
    // Must be read before the table is built, since it checks the fallback in which the share is
    // returned unchanged.
    EXPECT_EQ(intro.DistanceToPercent(0.5f), 0.5) << "without its table, a share of the length is a fraction";
    intro.BuildArcLength();
    // Compares the table with the path's own walk by length, including both ends. The comparison
    // is between positions, because a tiny difference in parameter may mean a large one in space.
    for (const float share : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f})
        EXPECT_LT(Distance(path.Evaluate(intro.DistanceToPercent(share)).position,
                           path.Evaluate(path.Travel(0, share * path.Length()).fraction).position),
                  0.1f)
            << share;
    EXPECT_GT(std::abs(path.Evaluate(0.5).position.z - path.Evaluate(intro.DistanceToPercent(0.5f)).position.z), 10)
        << "the path's own parameter runs unevenly";
    // Shares beyond the end are clamped to the end of the path.
    EXPECT_EQ(intro.DistanceToPercent(2), 1);

    // Both points coincide, so the length is zero and a share of it can't be worked out by
    // division. The share comes back unchanged instead.
    const Ref<Node> still = Spawn(R"({"use": "levels/intro", "SplinePath": {"points": [[0, 5, 0], [0, 5, 0]]}})");
    still->Get<LevelIntroCinematic>()->BuildArcLength();
    EXPECT_EQ(still->Get<LevelIntroCinematic>()->DistanceToPercent(0.3f), 0.3f)
        << "a path of no length goes by fraction";

    const Ref<Node> lost = Spawn(R"({"use": "levels/intro", "LevelIntroCinematic": {"_spline": null}})");
    const Task<> play = lost->Get<LevelIntroCinematic>()->PlayAsync({}, {});
    // The task is already finished without a frame having run, so whoever awaits a misconfigured
    // intro isn't held up, and the lobby camera keeps the view.
    EXPECT_TRUE(play.IsDone());
    EXPECT_TRUE(log.Has("[LevelIntro] Intro: не призначений Spline."));
    EXPECT_EQ(LiveName(), "LobbyCamera");
}

// The goal's icon on the intro's display throbs three times inside its outline as the display shows, which takes
// 3.95 s, and then rests at its own size without the outline.
TEST_F(Cameras, TheIntrosGoalIconThrobsInItsOutlineAndThenRests) {
    const Ref<Node> node = Spawn(R"({"use": "levels/intro"})");
    Node& hud = *node->Find("IntroCanvas/Hud");
    Node& goal = *hud.Find("Goal");
    const Graphic& outline = goal.Find("Outline")->Require<Image>();
    // Showing the display is what starts the throb. One frame later the icon is already at its
    // largest, 1.5 times its own size.
    hud.SetActive(true);
    runtime.RunFrame();
    EXPECT_NEAR(goal.LocalScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(outline.IsEnabled());
    // The two waits bracket the end at 3.95 s: after about 3.8 s the outline is still on, and 0.3
    // s later, at about 4.1 s, it must be off with the icon at scale 1.
    runtime.RunFor(3.8);
    EXPECT_TRUE(outline.IsEnabled()) << "its red fades last";
    runtime.RunFor(0.3);
    EXPECT_NEAR(goal.LocalScale().x, 1, 1e-4f);
    EXPECT_FALSE(outline.IsEnabled());
}

// The four moments run from before the first frame to well into the sequence. Whichever one is
// hit, the task must end as cancelled and not as finished, and the live camera, the default blend
// time and the music must all be put back.
TEST_F(Cameras, DestroyingTheLevelAtAnyMomentCancelsItsIntro) {
    const float blend = brain.defaultBlend.seconds;
    for (const double seconds : {0.0, 0.8, 3.0, 5.0}) {
        const auto intro = SpawnIntro();
        const Task<> play = intro->PlayAsync({}, {});
        runtime.RunFor(seconds);
        intro->GetNode().Destroy();
        runtime.RunFor(3);
        EXPECT_EQ(play.Status(), TaskStatus::Cancelled) << seconds;
        EXPECT_EQ(LiveName(), "LobbyCamera");
        EXPECT_EQ(brain.defaultBlend.seconds, blend);
        EXPECT_EQ(Audio::MusicId(), "");
    }
}

// The player starts at the origin, 30 units in front of the entry. The view's yaw is the player's
// turn relative to the entry, applied to the exit: 20 - 180 + 90 = -70 degrees. The view's
// position stays at the exit, so the player's offset from the entry is not carried over.
TEST_F(Cameras, APortalTurnsItsViewOutOfTheExitWhileItsEntryIsNearAndAhead) {
    const Ref<Node> portals = Spawn(R"({ "name": "Portals", "children": [
        { "name": "Player", "Camera": { "fieldOfView": 48, "nearClip": 0.5, "farClip": 900 } },
        { "name": "In", "position": [0, 0, 30], "rotation": [0, 180, 0] },
        { "name": "Out", "position": [400, 0, 0], "rotation": [0, 90, 0] },
        { "name": "View", "position": [400, 0, 0], "Camera": {},
          "PortalCamera": { "playerCamera": "Player", "portalIn": "In", "portalOut": "Out", "optimizeRendering": true, "maxRenderDistance": 50 } } ] })");
    Node& player = *portals->Find("Player");
    Node& view = *portals->Find("View");
    const Camera& lens = *view.Get<Camera>();
    player.SetRotation(Euler(0, 20, 0));
    runtime.RunFrame();
    EXPECT_TRUE(lens.IsEnabled());
    EXPECT_LT(Angle(view.Rotation(), Euler(0, -70, 0)), 0.01f);
    EXPECT_EQ(view.Position(), Vector3(400, 0, 0));
    EXPECT_EQ(lens.fieldOfView, 48);
    EXPECT_EQ(lens.farClip, 900);

    // Each case breaks one condition alone. At the origin facing 180 degrees, the entry is 30
    // units away but behind; at z -30 facing it, the entry is ahead but 60 units away, past the
    // limit of 50.
    for (const auto& [position, yaw] : {std::pair{Vector3{0, 0, 0}, 180.0f}, std::pair{Vector3{0, 0, -30}, 0.0f}}) {
        player.SetPositionAndRotation(position, Euler(0, yaw, 0));
        runtime.RunFrame();
        EXPECT_FALSE(lens.IsEnabled()) << "behind, or too far";
    }
    // Back in range and facing the entry, the lens must come on again, so switching it off doesn't
    // stop the portal from checking.
    player.SetPositionAndRotation(VectorZero, NoRotation);
    runtime.RunFrame();
    EXPECT_TRUE(lens.IsEnabled());

    Spawn(R"({ "name": "Blind", "PortalCamera": { "portalIn": "Blind", "portalOut": "Blind" } })");
    runtime.RunFrame();
    EXPECT_TRUE(log.Has("Blind has no camera"));

    const Ref<Node> unlinked =
        Spawn(R"({ "name": "Unlinked", "rotation": [0, 30, 0], "Camera": {}, "PortalCamera": {} })");
    runtime.RunFrame();
    EXPECT_TRUE(unlinked->Get<Camera>()->IsEnabled()) << "without its portals it does nothing";
    EXPECT_LT(Angle(unlinked->Rotation(), Euler(0, 30, 0)), 0.01f);
}

/// A house shot as a template carries it, the camera on its own node, holding for 1.5 s of game time.
class HouseShot : public Cameras {
protected:
    // The template's priority of 7 is there to be overwritten: the point puts the camera at its
    // inactive priority when it is created. The members below look up nodes inside this one, so it
    // has to be declared first.
    Ref<Node> house = Spawn(R"({"children":[{"name":"HouseShot","VirtualCamera":{"priority":7}},
        {"name":"Point","DestroyableCameraPoint":{"_virtualCamera":"HouseShot","_holdDuration":1.5}}]})");
    Ref<Node> holder = house->Find("Point");
    VirtualCamera& camera = house->Find("HouseShot")->Require<VirtualCamera>();
    DestroyableCameraPoint& point = holder->Require<DestroyableCameraPoint>();
};

TEST_F(HouseShot, AnImpactTakesTheViewForItsHoldOfGameTimeAndGivesItBack) {
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::InactivePriority) << "created standing back";
    runtime.RunFrame();
    EXPECT_EQ(LiveName(), "LobbyCamera");

    // At half speed the hold of 1.5 s of game time takes 3 s of runtime. After 2.6 s just 1.3 s of
    // it has passed; another 0.6 s brings it to 1.6 s, past the end.
    Time::SetScale(0.5f);
    point.TriggerImpact();
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::ImpactPriority);
    runtime.RunFrame();
    EXPECT_EQ(LiveName(), "HouseShot") << "it outranks the state's camera";
    runtime.RunFor(2.6);
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::ImpactPriority) << "1.3 s of game time is still the hold";
    runtime.RunFor(0.6);
    Time::SetScale(1);
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::InactivePriority);
    runtime.RunFrame();
    EXPECT_EQ(LiveName(), "LobbyCamera");

    point.TriggerImpact();
    runtime.RunFor(1);
    EXPECT_EQ(LiveName(), "HouseShot") << "a later impact takes it again";
}

// The impact raises its camera to a fixed priority that beats the lobby's but not 30. The priority
// is still set, although the view doesn't change.
TEST_F(HouseShot, AHigherCameraKeepsTheViewThroughTheImpact) {
    const Ref<Node> higher = Spawn(R"({"name":"Higher","VirtualCamera":{"priority":30}})");
    point.TriggerImpact();
    runtime.RunFrame();
    EXPECT_EQ(LiveName(), "Higher");
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::ImpactPriority);
}

// Destroying the point 0.5 s into the hold cancels the rest of it, including the step that lowers
// the priority. Two more seconds go well past the 1.5 s hold, so a surviving wait would show up as
// a lowered priority.
TEST_F(HouseShot, ADestroyedPointEndsItsWaitAndLeavesTheCameraAsItWas) {
    point.TriggerImpact();
    runtime.RunFor(0.5);
    holder->Destroy();
    runtime.RunFor(2);
    EXPECT_EQ(camera.priority, DestroyableCameraPoint::ImpactPriority);
}

// The camera reference is left unset, so the impact has nothing to raise. Three seconds are enough
// to show that no later step of a hold disturbs the view either.
TEST_F(Cameras, AHouseShotWithoutACameraDoesNothing) {
    const Ref<Node> holder = Spawn(R"({"DestroyableCameraPoint":{}})");
    holder->Require<DestroyableCameraPoint>().TriggerImpact();
    runtime.RunFor(3);
    EXPECT_EQ(LiveName(), "LobbyCamera");
}

} // namespace
} // namespace Vostrelin
