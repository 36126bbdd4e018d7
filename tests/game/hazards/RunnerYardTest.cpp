#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/hazards/RaceStartGrid.h"
#include "game/hazards/motion/DoorBash.h"
#include "game/hazards/runner/ScoreCounter.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class RunnerYard : public GameTest {
protected:
    RunnerYard() {
        Boot();
        yard = Instantiate(Template("hazards/runner_yard"), {0, 500, 0}, NoRotation);
    }

    Ref<Node> yard;
};

TEST_F(RunnerYard, TheRunnerKicksWhatItsLevelAllowsGrowsAndSmashes) {
    Game().Wait(3.5);
    EXPECT_EQ(yard->GetInChildren<ScoreCounter>()->CurrentLevel(), 1);
    EXPECT_NEAR(yard->Find("Runner")->LocalScale().x, 1.3f, 0.001f);
    EXPECT_EQ(yard->Find("Boulder")->LocalPosition().z, 9);
    EXPECT_TRUE(yard->Find("Lid"));
}

TEST_F(RunnerYard, AWeightDentsTheTinAndADecalCopiesOnlyTheLawnsTop) {
    const Mesh& tin = *yard->Find("Tin")->Require<MeshRenderer>().GetMesh();
    const auto before = tin.positions;
    Game().Wait(1.5);
    EXPECT_NE(tin.positions, before);
    EXPECT_EQ(yard->Find("Puddle/GeneratedDecal")->Require<MeshRenderer>().GetMesh()->TriangleCount(), 2u);
}

TEST_F(RunnerYard, TheDoorRattlesBeforeItFliesOpenAndSettlesAjar) {
    bool opened = false;
    auto& door = *yard->GetInChildren<DoorBash>();
    door.Open([&] { opened = true; });
    Game().Wait(2.3);
    EXPECT_FALSE(opened);
    Game().Wait(1.6);
    EXPECT_TRUE(opened);
    EXPECT_LT(Angle(door.GetNode().LocalRotation(), Euler(-90, 0, 17)), 0.2f);
}

TEST(RaceStartGrid, TheCameraJustFitsTheRow) {
    const Bounds slingshot{VectorZero, {2, 2, 1}};
    const std::array row{RaceStartGrid::SlotBox(slingshot, RaceStartGrid::SlotOffset(0, 4, 12)),
                         RaceStartGrid::SlotBox(slingshot, RaceStartGrid::SlotOffset(3, 4, 12))};
    const auto pose = RaceStartGrid::FitCamera(row, {.CameraPitch = 0, .CameraFov = 90, .CameraZoom = 1}, 0.5f);
    // The outer corners are 21 aside, so 42 away; they stand 2 before the centre.
    EXPECT_LT(Distance(pose.position, {0, 1.5f + 0.4f * 44, -44}), 0.01f);
}

} // namespace
} // namespace Vostrelin
