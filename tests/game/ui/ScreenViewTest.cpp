#include "engine/content/Content.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/screens/ScreenInputLockerService.h"
#include "game/ui/screens/ScreenService.h"
#include "tests/game/ui/UiFixture.h"

namespace Vostrelin {
namespace {

struct Idle : IGameState {
    Task<> EnterAsync(CancellationToken) override { return {}; }
    Task<> ExitAsync(CancellationToken) override { return {}; }
};

/// Slides in and out for a second each way.
struct SlowScreen : StateScreen<Idle> {
    Task<> PlayEnterAsync(CancellationToken ct) override { return Delay(1, ct); }
    Task<> PlayExitAsync(CancellationToken ct) override { return Delay(1, ct); }
    void OnShown() override { ++shows; }
    int shows = 0;
};
REGISTER_COMPONENT(SlowScreen);

class ScreenGate : public UiFixture {
protected:
    ScreenGate()
        : screen(Spawn(R"({"name": "Slow", "UiRect": {}, "CanvasGroup": {}, "SlowScreen": {"_animationGate": "."},
            "children": [{"name": "Go", "UiRect": {"size": 200}, "Image": {}, "Button": {}}]})",
                       services.Resolve<UILayerProvider>().GetLayer(UILayerType::Screen))
                     ->Require<SlowScreen>()) {
        screen->GetNode().FindDescendant("Go")->Require<Button>().clicked.Subscribe(this, [this] { ++taps; });
    }

    void TapGo() {
        const Vector2 point = UiRect::Of(*screen->GetNode().FindDescendant("Go")).ScreenCenter();
        Input::SendPointerDown(0, point);
        runtime.RunFrame();
        Input::SendPointerUp(0, point);
        runtime.RunFrame();
    }

    Ref<SlowScreen> screen;
    int taps = 0;
};

TEST_F(ScreenGate, IgnoresTapsWhileTheScreenAnimates) {
    const Task<> shown = screen->ShowAsync({});
    runtime.RunFor(0.3);
    TapGo();
    EXPECT_EQ(taps, 0);
    Await(shown);
    TapGo();
    EXPECT_EQ(taps, 1);

    const Task<> hidden = screen->HideAsync({});
    runtime.RunFor(0.3);
    TapGo();
    Await(hidden);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(screen->GetNode().IsActiveSelf());
}

TEST_F(ScreenGate, TakesTapsAgainOnlyWhenTheLastHolderOfItsLockLetsGo) {
    Await(screen->ShowAsync({}));
    ScreenInputLockerService lockers;
    ScreenInputLockerService::Hold first = lockers.AddScreenToLock(*screen);
    ScreenInputLockerService::Hold second = lockers.AddScreenToLock(*screen);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->LockerCount(), 2);
    EXPECT_EQ(log.Count("ScreenInputLocker: SlowScreen disabled. _lockerCount 1"), 1);
    TapGo();
    first.reset();
    EXPECT_EQ(second->LockerCount(), 1);
    EXPECT_TRUE(log.Has("ScreenInputLocker: SlowScreen enabled. _lockerCount 1"));
    TapGo();
    EXPECT_EQ(taps, 0);
    second.reset();
    EXPECT_TRUE(log.Has("ScreenInputLocker: SlowScreen enabled. _lockerCount 0"));
    TapGo();
    EXPECT_EQ(taps, 1);

    // Once released, the next holder locks the screen afresh.
    ScreenInputLockerService::Hold third = lockers.AddScreenToLock(*screen);
    TapGo();
    EXPECT_EQ(taps, 1);
    third.reset();
    TapGo();
    EXPECT_EQ(taps, 2);
}

// Without a screen there is no hold; the lookups see only screens with a holder; a screen forgotten while held keeps
// its old holders' release to itself, and the next lock of it is a locker of its own.
TEST_F(ScreenGate, TheLockLookupsAndAForgottenScreen) {
    Await(screen->ShowAsync({}));
    ScreenInputLockerService lockers;
    ScreenInputLockerService::Hold none = lockers.AddScreenToLock(*screen);
    EXPECT_FALSE(lockers.TryAddScreenToLock(nullptr, none));
    EXPECT_FALSE(none);
    EXPECT_TRUE(log.Has("ScreenInputLockerService screen can't be null."));
    EXPECT_FALSE(lockers.IsScreenLocked(*screen));
    EXPECT_FALSE(lockers.IsScreenLocked(Type::Of<SlowScreen>()));

    ScreenInputLockerService::Hold old;
    ASSERT_TRUE(lockers.TryAddScreenToLock(screen.Get(), old));
    EXPECT_TRUE(lockers.IsScreenLocked(*screen));
    EXPECT_TRUE(lockers.IsScreenLocked(Type::Of<SlowScreen>()));
    EXPECT_FALSE(lockers.IsScreenLocked(Type::Of<ScreenView>()));

    lockers.RemoveScreen(*screen);
    EXPECT_FALSE(lockers.IsScreenLocked(*screen));
    TapGo();
    EXPECT_EQ(taps, 0); // Forgetting releases nothing.
    ScreenInputLockerService::Hold fresh = lockers.AddScreenToLock(*screen);
    EXPECT_NE(fresh, old);
    old.reset();
    EXPECT_TRUE(lockers.IsScreenLocked(*screen)); // The old locker's end leaves the new one's entry.
    fresh.reset();
    EXPECT_FALSE(lockers.IsScreenLocked(*screen));
    TapGo();
    EXPECT_EQ(taps, 1);
}

// Shown again without a hide, a screen plays its entrance and its reaction again. Switching its taps off leaves it
// blocking them, and a hide cut short leaves it on screen, gated, and no longer hiding.
TEST_F(ScreenGate, AShowRepeatsAndACancelledHideLeavesTheScreenGatedAndOnScreen) {
    const CanvasGroup& gate = screen->GetNode().Require<CanvasGroup>();
    Await(screen->ShowAsync({}));
    const Task<> again = screen->ShowAsync({});
    runtime.RunFor(0.3);
    EXPECT_FALSE(gate.IsInteractable() || gate.BlocksRaycasts()) << "taps pass below during the entrance";
    Await(again);
    EXPECT_EQ(screen->shows, 2);
    EXPECT_TRUE(screen->IsShown() && gate.IsInteractable() && gate.BlocksRaycasts());
    screen->EnableInteractions(false);
    EXPECT_FALSE(gate.IsInteractable());
    EXPECT_TRUE(gate.BlocksRaycasts());
    screen->EnableInteractions(true);

    CancellationSource cancel;
    const Task<> hidden = screen->HideAsync(cancel.Token());
    runtime.RunFor(0.3);
    EXPECT_TRUE(screen->IsHiding());
    cancel.Cancel();
    runtime.RunFrame();
    EXPECT_EQ(hidden.Status(), TaskStatus::Cancelled);
    EXPECT_FALSE(screen->IsHiding() || screen->IsShown());
    EXPECT_TRUE(screen->GetNode().IsActiveSelf());
    EXPECT_FALSE(gate.IsInteractable() || gate.BlocksRaycasts());
}

// A fade of the whole screen runs on real time, so also while the game stands still, and stops with its token.
TEST_F(ScreenGate, FadesTheWholeScreenInRealTimeUntilItsTokenIsCancelled) {
    const CanvasGroup& gate = screen->GetNode().Require<CanvasGroup>();
    Time::SetScale(0);
    screen->DoFadeUiGroup(0, 0.5f, {});
    EXPECT_EQ(gate.Alpha(), 1) << "it returns before the fade has begun";
    runtime.RunFor(0.6);
    EXPECT_EQ(gate.Alpha(), 0);

    CancellationSource cancel;
    screen->DoFadeUiGroup(1, 1, cancel.Token());
    runtime.RunFor(0.3);
    cancel.Cancel();
    runtime.RunFrame();
    const float stopped = gate.Alpha();
    runtime.RunFor(1);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 1);
    EXPECT_EQ(gate.Alpha(), stopped);
    Time::SetScale(1);
}

// A screen destroyed under its lock is let go of quietly.
TEST_F(ScreenGate, AScreenWithoutAGateFailsAsItIsMadeAndSaysWhatToAssign) {
    Spawn(R"({"name": "Ungated", "UiRect": {}, "SlowScreen": {}})");
    EXPECT_TRUE(log.Has("MissingReference: SlowScreen (Ungated): ScreenView._animationGate is not assigned. Assign the "
                        "screen's root CanvasGroup so the base class can gate input during enter/exit animations."));
}

TEST_F(ScreenGate, ALockOutlivingItsScreenReleasesNothing) {
    ScreenInputLockerService lockers;
    ScreenInputLockerService::Hold locker = lockers.AddScreenToLock(*screen);
    screen->GetNode().Destroy();
    runtime.RunFrame();
    locker.reset();
    EXPECT_FALSE(screen);
}

// Showing a screen enables all its graphics again, so a screen's template hides a graphic by deactivating its node.
using ScreenTemplates = EngineTest;

TEST_F(ScreenTemplates, HideNothingByDisablingAGraphic) {
    for (const std::string& path : Content::List("ui/screens"))
        for (const Graphic* graphic : Template(path).Prototype().GetAllInChildren<Graphic>(Search::IncludeInactive))
            EXPECT_TRUE(graphic->IsEnabled() || graphic->GetNode().HasTag(ScreenService::AlwaysVisibleTag))
                << path << ": " << graphic->GetNode().Path();
}

} // namespace
} // namespace Vostrelin
