#include "game/hazards/motion/SledUprightVisual.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// A pig that wears a sled under its "SledRoot" and a rider part beside it.
class SledUpright : public GameTest {
protected:
    SledUpright() {
        Boot();
        pig = Node::Create("Pig");
        rider = Node::Create("ScaleHolder", pig);
        rider->SetLocalPosition({0, 1, 0});
        sled = Node::Create("Sled", Node::Create("SledRoot", pig));
        upright = &sled->Add<SledUprightVisual>();
    }

    Ref<Node> pig, rider, sled;
    SledUprightVisual* upright = nullptr;
};

TEST_F(SledUpright, ARollingPigKeepsItsNoseButTheSledAndRiderStayLevel) {
    pig->SetRotation(Euler(20, 0, 35)); // Nose down and rolled.
    Game().Wait(0.05);
    for (const Ref<Node>& node : {sled, rider}) {
        EXPECT_NEAR(node->Right().y, 0, 1e-4f) << node->Name();
        EXPECT_GT(Dot(node->Up(), Axis::Up), 0.9f) << node->Name();
        EXPECT_LT(Distance(node->Forward(), pig->Forward()), 1e-4f) << node->Name();
    }
    const Vector3 held = rider->Position();
    Game().Wait(0.2); // Corrections do not pile up from frame to frame.
    EXPECT_LT(Distance(rider->Position(), held), 1e-4f);

    rider->SetLocalPosition({0, 2, 0}); // As an animation would: the new pose is its base.
    rider->SetLocalRotation(NoRotation);
    Game().Wait(0.05);
    EXPECT_NEAR(Distance(rider->Position(), pig->Position()), 2, 1e-4f);
    EXPECT_NEAR(rider->Right().y, 0, 1e-4f);

    upright->SetEnabled(false);
    EXPECT_EQ(sled->LocalRotation(), NoRotation);
    EXPECT_EQ(rider->LocalPosition(), Vector3(0, 2, 0));
    EXPECT_LT(Angle(rider->LocalRotation(), NoRotation), 0.01f);
}

TEST_F(SledUpright, APigPointingStraightDownIsLeftAlone) {
    pig->SetRotation(Euler(89, 0, 40));
    Game().Wait(0.05);
    EXPECT_EQ(sled->LocalRotation(), NoRotation);
    EXPECT_LT(Angle(rider->Rotation(), pig->Rotation()), 0.01f);
}

} // namespace
} // namespace Vostrelin
