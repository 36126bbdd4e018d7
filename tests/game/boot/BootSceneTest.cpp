/*
 * Checks what happens on screen and to the machine while the main scene loads. LaunchLoadingBoost
 * raises process-wide settings in Apply and puts them back in Restore, and the tests look at them
 * directly. BootSplash must first be kept across the scene change; then the loading screen takes
 * it over through the static HandOff, or it leaves by itself. These parts run in a bare engine,
 * where the test spawns nodes and advances the frames, while the last tests start the real game.
 */
#include "engine/core/SideBySide.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Rendering.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/boot/splash/BootSplash.h"
#include "game/boot/splash/LaunchLoadingBoost.h"
#include "game/devtools/DevConsoleOptions.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using LoadingBoost = EngineTest;

TEST_F(LoadingBoost, TakesTheMachineOnceAndLeavesAnotherSettingAlone) {
    ASSERT_EQ(GetLoadingPriority(), LoadingPriority::Normal);
    const std::size_t normal = SideBySideHelpers();
    LaunchLoadingBoost::Apply();
    // The second Apply must not take High for the setting to go back to; otherwise the single
    // Restore would leave the machine boosted.
    LaunchLoadingBoost::Apply();
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::High);
    // Not strictly more, since a machine with few cores may have no further helpers to give.
    EXPECT_GE(SideBySideHelpers(), normal);
    LaunchLoadingBoost::Restore();
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::Normal) << "one Restore undoes both Applies";
    EXPECT_EQ(log.Count("[LaunchLoadingBoost] loading priority Normal → High for the MainScene load"), 1);

    LaunchLoadingBoost::Apply();
    // Restore puts the old priority back only if the present one is still what Apply set, so a
    // choice made in between survives it.
    SetLoadingPriority(LoadingPriority::Low);
    LaunchLoadingBoost::Restore();
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::Low) << "changed by someone else meanwhile";
    EXPECT_EQ(SideBySideHelpers(), 0u);
    LaunchLoadingBoost::Restore();
    EXPECT_EQ(log.Count("[LaunchLoadingBoost] loading priority restored to Normal"), 2) << "the second did nothing";
    SetLoadingPriority(LoadingPriority::Normal);
}

// The frames of the load get at least 8 ms to put programs onto the GPU, and afterwards what they had before.
TEST_F(LoadingBoost, GivesTheLoadsFramesAnUploadTimeSliceOfAtLeastEight) {
    const int before = Rendering::UploadTimeSliceMs();
    const struct {
        int saved;
        int boosted;
        std::optional<int> changedMeanwhile;
        // A slice of 2 is raised to 8 and goes back to 2; 8 and 12 are enough already and stay. In
        // the last row someone sets 5 during the load, and Restore leaves that 5 instead of
        // returning to 2.
        int restored;
    } cases[] = {{2, 8, {}, 2}, {8, 8, {}, 8}, {12, 12, {}, 12}, {2, 8, 5, 5}};
    for (const auto& [saved, boosted, changedMeanwhile, restored] : cases) {
        Rendering::SetUploadTimeSliceMs(saved);
        LaunchLoadingBoost::Apply();
        EXPECT_EQ(Rendering::UploadTimeSliceMs(), boosted) << saved;
        if (changedMeanwhile) Rendering::SetUploadTimeSliceMs(*changedMeanwhile);
        LaunchLoadingBoost::Restore();
        EXPECT_EQ(Rendering::UploadTimeSliceMs(), restored) << saved;
    }
    // The slice is a setting of the renderer and not of this test, so it is put back for whatever
    // runs next.
    Rendering::SetUploadTimeSliceMs(before);
}

using Splash = EngineTest;

// Only the splash that was kept is handed off, once; a splash gone or already fading hands nothing off.
TEST_F(Splash, HandsOffOnlyTheKeptSplashOnceAndLeavesWhenAsked) {
    const Ref<Node> boot = Spawn(R"({"name": "Boot"})");
    const Ref<BootSplash> kept =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": ".", "_fadeOutSec": 0.1}})", boot)
            ->Require<BootSplash>();
    runtime.RunFrame();
    EXPECT_FALSE(BootSplash::HandOff()) << "no splash was kept yet";

    // Keeping the splash takes it out of the boot node's tree, and this must come before that node
    // is destroyed, or the splash would go with it. It also makes the splash the one that HandOff
    // finds.
    kept->KeepAcrossSceneLoad();
    EXPECT_FALSE(kept->GetNode().Parent()) << "out of the boot scene's tree";
    boot->Destroy();
    runtime.RunFrame();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(BootSplash::HandOff());
    EXPECT_FALSE(BootSplash::HandOff()) << "already fading";
    runtime.RunFor(0.5f);
    // A Ref turns false once its object is destroyed, so this checks that the node is gone and not
    // merely transparent.
    EXPECT_FALSE(kept) << "faded out and gone";
    EXPECT_FALSE(BootSplash::HandOff());

    const Ref<BootSplash> other =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    runtime.RunFrame();
    other->KeepAcrossSceneLoad();
    // Leave starts the same departure as a hand-off would, so a loading screen that asks
    // afterwards is told there is nothing to take over.
    other->Leave();
    EXPECT_FALSE(BootSplash::HandOff()) << "leaving";
    runtime.RunFor(0.5f);
    EXPECT_FALSE(other);

    const Ref<BootSplash> bare =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    bare->GetNode().Require<CanvasGroup>().Destroy();
    runtime.RunFrame();
    bare->Leave();
    runtime.RunFrame();
    EXPECT_FALSE(bare) << "without a group to fade it goes at once";
}

// Loading makes frames long: each step of the fade is held to a thirtieth of a second, so the fade stays visible.
TEST_F(Splash, ALongFrameLowersTheFadeByOneThirtiethOfASecondOnly) {
    const Ref<BootSplash> kept =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    runtime.RunFrame();
    kept->KeepAcrossSceneLoad();
    const CanvasGroup& group = kept->GetNode().Require<CanvasGroup>();
    ASSERT_TRUE(BootSplash::HandOff());
    EXPECT_FLOAT_EQ(group.Alpha(), 1);
    int frames = 0;
    // Each frame lasts a whole second, but takes only (1/30) / 0.25, about 0.133, off the alpha.
    // After seven frames some 0.067 is left, and the eighth ends the fade and destroys the splash,
    // which ends the loop.
    for (float expected = 1; kept; ++frames) {
        runtime.Clock().Advance(1);
        runtime.RunFrame();
        expected -= (1.0f / 30) / 0.25f;
        // The group is destroyed together with the splash, so kept is asked first; after the last
        // frame the reference must not be read.
        if (kept && expected > 0) EXPECT_NEAR(group.Alpha(), expected, 1e-4f) << "frame " << frames;
    }
    EXPECT_EQ(frames, 8) << "0.25 s in steps of 1/30 s";

    // A splash removed by someone else in mid-fade ends its fade quietly.
    const Ref<BootSplash> removed =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    runtime.RunFrame();
    removed->KeepAcrossSceneLoad();
    ASSERT_TRUE(BootSplash::HandOff());
    // One frame puts the fade under way, so that the Destroy below falls into the middle of it.
    runtime.RunFrame();
    removed->GetNode().Destroy();
    runtime.RunFor(0.5);
    EXPECT_FALSE(removed);
    EXPECT_FALSE(BootSplash::HandOff()) << "nothing kept any more";
}

// A splash that nobody takes over hides itself after its wait, with a warning, and is then no longer handed off.
TEST_F(Splash, HidesItselfWhenNoLoadingScreenTakesOverInTime) {
    const Ref<BootSplash> kept =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    runtime.RunFrame();
    kept->KeepAcrossSceneLoad();
    // The 15 s wait starts here and not when the splash was kept. The runs of 14.9 s and 0.2 s
    // below end just before and just after it.
    kept->OnMainSceneLoaded();
    constexpr std::string_view warning =
        "[BootSplash] No preloader took over 15 s after MainScene loaded — hiding the splash.";
    runtime.RunFor(14.9);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(log.Has(warning));
    runtime.RunFor(0.2);
    EXPECT_EQ(log.Count(warning), 1);
    EXPECT_FALSE(BootSplash::HandOff()) << "already leaving";
    runtime.RunFor(0.5);
    EXPECT_FALSE(kept);

    // A splash taken over in time, or gone before its wait ends, says nothing.
    const Ref<BootSplash> taken =
        Spawn(R"({"Canvas": {}, "CanvasGroup": {}, "BootSplash": {"_canvasGroup": "."}})")->Require<BootSplash>();
    runtime.RunFrame();
    taken->KeepAcrossSceneLoad();
    taken->OnMainSceneLoaded();
    ASSERT_TRUE(BootSplash::HandOff());
    // Runs past the 15 s of the wait. The count stays at the one warning from the first half of
    // the test, so the hand-off has ended the wait too.
    runtime.RunFor(16);
    EXPECT_EQ(log.Count(warning), 1);
}

using BootScene = GameTest;

TEST_F(BootScene, TheMainSceneLoadsBoostedAndTheBoostEndsWithIt) {
    Launch().WaitForBoot();
    EXPECT_TRUE(GameLog().Has("[LaunchLoadingBoost] loading priority Normal → High for the MainScene load"));
    EXPECT_TRUE(GameLog().Has("[LaunchLoadingBoost] loading priority restored to Normal"));
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::Normal);
}

// With the dressing switched off and the pumpkins alone on, the farm keeps its pumpkins, its obstacles and its ground.
TEST_F(BootScene, TheFarmLeavesOutWhatTheDeveloperSwitchesOff) {
    BootToLobby();
    // The switches are set while the game runs, and the farm is judged only after the Restart
    // below has built it again with them.
    Preferences::SetInt(DevConsoleOptions::IsEnvActiveKey, 0);
    Preferences::SetInt(DevConsoleOptions::IsOnlyPumpkinsActiveKey, 1);
    Preferences::SetInt(DevConsoleOptions::IsFinishActiveKey, 0);
    Game().Restart();
    Game().WaitForBoot();
    Game().WaitUntil([&] { return Get<LevelController>().IsLevelReady(); }, "the farm", 60);
    const Node& level = Get<LevelController>().CurrentLevel()->GetNode();
    const auto active = [&](const char* path) { return level.Find(path)->IsActive(); };
    EXPECT_FALSE(active("Props/barn"));
    EXPECT_FALSE(active("Props/lavender"));
    EXPECT_FALSE(active("Finish"));
    EXPECT_TRUE(active("Props/pumpkin"));
    EXPECT_TRUE(active("Props/big_pumpkin"));
    EXPECT_TRUE(active("Props/windmill")) << "an obstacle, not dressing";
    // The ground's node being active would not show that the ground is drawn, so its renderer is
    // asked instead.
    EXPECT_TRUE(level.Find("Ground")->Require<TerrainRenderer>().IsEnabled());
}

} // namespace
} // namespace Vostrelin
