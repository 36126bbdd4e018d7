/*
 * Drives the scene's on-screen stick with simulated fingers and keys, then checks the direction it
 * reports, the limits on its settings and the visibility of its ring. Input is sent first and the
 * runtime then steps forward, since fades need frames to play out. The last test also calls the
 * stick's pointer handlers directly, to tell what happens at once from what the next frame does.
 */
#include "game/ui/widgets/MobileJoystick.h"

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "tests/game/ui/UiFixture.h"

namespace Vostrelin {
namespace {

using Joystick = UiFixture;

TEST_F(Joystick, TheFirstFingerSteersAndTheKeysTakeOverWhenItLifts) {
    const MobileJoystick& stick = *Scene::Current().FindFirst<MobileJoystick>();
    Input::SendPointerDown(0, {200, 400});
    Input::SendPointerDown(1, {400, 700});
    Input::SendPointerMove(0, {250, 400}); // 100 canvas units, at half scale.
    Input::SendPointerMove(1, {400, 900});
    Input::SendKey(Key::W, true);
    runtime.RunFor(0.5);
    // 100 canvas units give 0.555, which fits a full throw of about 180 units (100 / 180 =
    // 0.5556).
    EXPECT_NEAR(stick.Horizontal(), 0.555f, 0.001f);
    // Both the second finger's vertical move and the held W key would show up here if either were
    // mixed into the first finger's steering.
    EXPECT_EQ(stick.Vertical(), 0);

    Input::SendPointerUp(0, {250, 400});
    runtime.RunFor(0.5);
    // W has been down all along, so lifting the finger is enough for the key to steer at full
    // strength; no new key press is needed.
    EXPECT_EQ(stick.Direction(), Vector2(0, 1));

    Input::SendKey(Key::W, false);
    runtime.RunFor(0.5);
    EXPECT_FALSE(stick.IsActive());
}

TEST_F(Joystick, ItsKnobRangeAndDeadZoneStayWithinTheirBounds) {
    MobileJoystick& stick = *Scene::Current().FindFirst<MobileJoystick>();
    stick.SetHandleRange(5);
    stick.SetDeadZone(3);
    Input::SendPointerDown(0, {200, 400});
    Input::SendPointerMove(0, {250, 400}); // 100 canvas units, at half scale.
    runtime.RunFor(0.1);
    // The knob stops at 10 although the range was set to 5 and the finger is 100 units away, so a
    // small range is raised to 10.
    EXPECT_NEAR(UiRect::Of(*stick.GetNode().Find("Ring/Knob")).AnchoredPosition().x, 10, 0.01f);
    // 99 / 179 is (100 - 1) / (180 - 1), which fits a dead zone of 3 being brought down to 1. The
    // small knob range does not change the reported direction.
    EXPECT_NEAR(stick.Horizontal(), 99.0f / 179, 0.001f);
    Input::SendPointerUp(0, {250, 400});
    runtime.RunFor(0.1);
}

TEST_F(Joystick, ItsRingShowsUnderTheFingerOnlyWhileAFlightIsSteered) {
    MobileJoystick& stick = *Scene::Current().FindFirst<MobileJoystick>();
    const Ref<Node> ring = Scene::Current().Find("Ring");
    ASSERT_TRUE(ring);
    // Reads the ring while the finger is still down, then lifts it and waits two seconds, so a
    // caller can check straight afterwards that the ring has gone.
    const auto pressAndLook = [&](Vector2 where) {
        Input::SendPointerDown(0, where);
        runtime.RunFor(0.5);
        const bool shown = ring->IsActive();
        Input::SendPointerUp(0, where);
        runtime.RunFor(2);
        return shown;
    };
    EXPECT_FALSE(pressAndLook({200, 400})) << "a press in a room without a flight, on the pet or beside it";
    EXPECT_FALSE(ring->IsActive());

    stick.SetSteering(true);
    EXPECT_TRUE(pressAndLook({200, 400}));
    EXPECT_FALSE(ring->IsActive()) << "and it goes when the finger lifts";

    Input::SendPointerDown(0, {200, 400});
    runtime.RunFor(0.5);
    // The finger stays down here, so only the end of steering can take the ring away.
    stick.SetSteering(false);
    runtime.RunFor(2);
    EXPECT_FALSE(ring->IsActive()) << "the flight's end takes it away under a finger";
    Input::SendPointerUp(0, {200, 400});
    runtime.RunFor(0.1);
}

TEST_F(Joystick, HidingOnReleaseShowsAndHidesTheRingAtOnceAndTheFadeTakesOverNextFrame) {
    // The scene's stick hides on release; a copy of it that does not only fades.
    MobileJoystick& hiding = *Scene::Current().FindFirst<MobileJoystick>();
    const Ref<Node> fadingNode = Spawn(
        R"({ "use": "ui/widgets/joystick", "MobileJoystick": { "hideOnRelease": false } })", hiding.GetNode().Parent());
    MobileJoystick& fading = fadingNode->Require<MobileJoystick>();
    struct Case {
        MobileJoystick& stick;
        bool hides;
    };
    for (const Case& c : {Case{hiding, true}, Case{fading, false}}) {
        SCOPED_TRACE(c.hides ? "hides on release" : "only fades");
        c.stick.SetSteering(true);
        const CanvasGroup& group = c.stick.GetNode().Find("Ring")->Require<CanvasGroup>();
        runtime.RunFor(1);
        ASSERT_EQ(group.Alpha(), 0) << "idle, faded to the content's inactive alpha";

        const PointerEvent press{.pointerId = 0, .position = {200, 400}};
        // The pointer is held in Input for the frames that follow, while the direct handler call
        // lets the alpha be read before a frame has run.
        Input::SendPointerDown(0, press.position);
        c.stick.OnPointerDown(press);
        EXPECT_EQ(group.Alpha(), c.hides ? 1 : 0) << "the press";
        runtime.RunFrame();
        EXPECT_GT(group.Alpha(), 0);
        // This holds for the hiding stick too: its alpha was set to 1 by the press, yet the fade
        // carries on from its own value near 0 and overwrites it.
        EXPECT_LT(group.Alpha(), 0.5f) << "the fade starts from its own alpha";
        runtime.RunFor(1);
        const float held = group.Alpha();
        ASSERT_GT(held, 0.99f);

        c.stick.OnPointerUp(press);
        EXPECT_EQ(group.Alpha(), c.hides ? 0 : held) << "the release";
        runtime.RunFrame();
        // The mirror case: the hiding ring dropped to 0 on release, but the fade resumes from its
        // own value near 1.
        EXPECT_GT(group.Alpha(), 0.5f) << "the fade goes on from where it was";
        Input::SendPointerUp(0, press.position);
        runtime.RunFor(1);

        Input::SendPointerDown(0, press.position);
        c.stick.OnPointerDown(press);
        runtime.RunFor(1);
        const float steered = group.Alpha();
        // The second argument keeps the current input, so even the stick that hides on release
        // leaves its ring alone; the plain lock below acts on the ring like a release.
        c.stick.SetLocked(true, true);
        EXPECT_EQ(group.Alpha(), steered) << "a lock that keeps the input keeps the ring";
        c.stick.SetLocked(true);
        EXPECT_EQ(group.Alpha(), c.hides ? 0 : steered) << "a lock that resets";
        runtime.RunFrame();
        EXPECT_GT(group.Alpha(), 0.5f);
        c.stick.SetLocked(false);
        Input::SendPointerUp(0, press.position);
        runtime.RunFor(1);
    }

    const Ref<Node> fresh = Spawn(R"({ "use": "ui/widgets/joystick", "MobileJoystick": { "inactiveAlpha": 0.3 } })",
                                  hiding.GetNode().Parent());
    EXPECT_EQ(fresh->Find("Ring")->Require<CanvasGroup>().Alpha(), 0) << "hidden at the start";
    runtime.RunFrame();
    // One frame is enough to get from 0 to about 0.3, so the fade starts at the inactive alpha and
    // does not climb up from the hidden start.
    EXPECT_GT(fresh->Find("Ring")->Require<CanvasGroup>().Alpha(), 0.29f);
}

} // namespace
} // namespace Vostrelin
