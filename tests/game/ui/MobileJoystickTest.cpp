#include "game/ui/widgets/MobileJoystick.h"

#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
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
    EXPECT_NEAR(stick.Horizontal(), 0.555f, 0.001f);
    EXPECT_EQ(stick.Vertical(), 0);

    Input::SendPointerUp(0, {250, 400});
    runtime.RunFor(0.5);
    EXPECT_EQ(stick.Direction(), Vector2(0, 1));

    Input::SendKey(Key::W, false);
    runtime.RunFor(0.5);
    EXPECT_FALSE(stick.IsActive());
}

TEST_F(Joystick, ItsRingShowsUnderTheFingerOnlyWhileAFlightIsSteered) {
    MobileJoystick& stick = *Scene::Current().FindFirst<MobileJoystick>();
    const Ref<Node> ring = Scene::Current().Find("Ring");
    ASSERT_TRUE(ring);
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
    stick.SetSteering(false);
    runtime.RunFor(2);
    EXPECT_FALSE(ring->IsActive()) << "the flight's end takes it away under a finger";
    Input::SendPointerUp(0, {200, 400});
    runtime.RunFor(0.1);
}

} // namespace
} // namespace Vostrelin
