/*
 * Spawns small node trees from JSON, runs single frames and checks the pose that SledUprightVisual
 * leaves on its own node and on the rider parts named to it. The first test carries one component
 * through a correction, a repeated frame, an outside move of the rider and a disabling, so its
 * steps depend on their order. The other two spawn a fresh tree for each setting and look at it
 * after one frame.
 */
#include "game/flight/sled/SledUprightVisual.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using SledUprightTest = EngineTest;

// A sled under a pig that dives and rolls keeps the dive, loses the roll, and takes its rider with it.
TEST_F(SledUprightTest, TheSledLosesItsRollKeepsItsHeadingAndTakesItsRiderAlong) {
    const Ref<Node> pig = Spawn(R"({"name": "Pig", "children": [
        {"name": "SledRoot", "rotation": [20, 40, 30], "children": [{"name": "Sled", "children": [
            {"name": "Model", "SledUprightVisual": {"_pivot": [0, 0.5, 0], "_riderParts": ["Rider", "Missing"]}}]}]},
        {"name": "Rider", "position": [0, 1, 0]}]})");
    Node& model = *pig->Find("SledRoot/Sled/Model");
    Node& rider = *pig->Find("Rider");
    const Vector3 heading = pig->Find("SledRoot")->Rotation() * Axis::Forward;
    runtime.RunFrame();
    EXPECT_LT(Angle(model.Rotation(), LookRotation(heading)), 0.01f) << "nose down as before, level across";
    // The pivot lies 0.5 above the sled root's origin, where the model began, so a turn about that
    // pivot keeps the model 0.5 away from it.
    EXPECT_LT(Distance(model.Position(), pig->Find("SledRoot")->TransformPoint({0, 0.5f, 0})), 0.5f + 0.001f);
    const Quaternion turned = rider.LocalRotation();
    EXPECT_GT(Angle(turned, NoRotation), 1) << "the rider is turned with the sled";

    runtime.RunFrame();
    EXPECT_LT(Angle(rider.LocalRotation(), turned), 0.01f) << "from its own pose, not once more";
    rider.SetLocalPosition({0, 2, 0}); // as an animation would
    runtime.RunFrame();
    EXPECT_GT(rider.Position().y, 1.5f) << "the animation's pose is the new base";

    model.Require<SledUprightVisual>().SetEnabled(false);
    EXPECT_EQ(model.LocalRotation(), NoRotation);
    EXPECT_EQ(rider.LocalPosition(), Vector3(0, 2, 0));
    // The outside move changed the position alone, so the base taken after it holds the turn
    // already applied. Disabling therefore returns to `turned`, not to NoRotation.
    EXPECT_LT(Angle(rider.LocalRotation(), turned), 0.01f) << "the base that the move left it in";
}

TEST_F(SledUprightTest, NoCorrectionPointingStraightDownOrAtNoStrength) {
    for (const char* sled : {R"({"rotation": [89.5, 0, 30], "children": [{"SledUprightVisual": {}}]})",
                             R"({"rotation": [0, 0, 30], "children": [{"SledUprightVisual": {"_strength": 0}}]})"}) {
        const Ref<Node> root = Spawn(sled);
        runtime.RunFrame();
        EXPECT_EQ(root->Children()[0]->LocalRotation(), NoRotation) << sled;
    }
}

TEST_F(SledUprightTest, WithoutKeepingThePitchTheSledLiesLevel) {
    const Ref<Node> root =
        Spawn(R"({"rotation": [25, 10, -15], "children": [{"SledUprightVisual": {"_keepPitch": false}}]})");
    runtime.RunFrame();
    EXPECT_NEAR(Dot(root->Children()[0]->Rotation() * Axis::Up, Axis::Up), 1, 1e-4f);
}

} // namespace
} // namespace Vostrelin
