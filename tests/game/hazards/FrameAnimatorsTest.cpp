#include "game/common/Game.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using FrameAnimators = EngineTest;

TEST_F(FrameAnimators, AWaypointMoverPassesOverEmptyPointsAndWaitsOutItsPauseBeforeTheNextLeg) {
    // Two points 60 apart on the level, the nearer second in the list after an empty entry; a slope at each end that
    // the mover, holding its height, never climbs.
    const Ref<Node> yard = Spawn(R"({ "children": [
        { "name": "Near", "position": [0, 30, 10] }, { "name": "Far", "position": [0, -30, 70] },
        { "name": "Mover", "PropWaypointMover": { "_points": [null, "Near", "Far"], "_speed": 120, "_turnSpeed": 3600,
          "_pause": 0.5 } }] })");
    Node& mover = *yard->Find("Mover");
    runtime.RunFor(0.55);
    EXPECT_NEAR(Distance(mover.Position(), Vector3(0, 0, 10)), 0, 1e-3)
        << "pausing at the nearest point, at its height";

    // Then it turns on the spot and covers the 60 to the next at 120 a second, and stays: the list goes on empty.
    runtime.RunFor(0.85);
    EXPECT_NEAR(Distance(mover.Position(), Vector3(0, 0, 70)), 0, 1e-3);
    runtime.RunFor(1);
    EXPECT_NEAR(Distance(mover.Position(), Vector3(0, 0, 70)), 0, 1e-3);
    yard->DestroyImmediate();
}

TEST_F(FrameAnimators, ABounceWithoutSquashLeavesTheScaleAlone) {
    const Ref<Node> ball =
        Spawn(R"({ "scale": [2, 2, 2], "PropBounce": { "_squash": 0, "_startDelayRange": [0.3, 0.3] } })");
    ball->SetLocalScale(Vector3(3));
    runtime.RunFor(1);
    EXPECT_EQ(ball->LocalScale(), Vector3(3));
    ball->DestroyImmediate();
}

} // namespace
} // namespace Vostrelin
