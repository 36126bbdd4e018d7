#include "game/swag/popups/SwagBoxGlowVolume.h"

#include "engine/render/effects/ParticleSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

using SwagBoxGlowVolumeTest = EngineTest;

// The glow of an open box is clipped to the box, in the box's own space, until the volume is switched off.
TEST_F(SwagBoxGlowVolumeTest, EveryGlowUnderTheVolumeIsClippedToItsBoxUntilItGoesOff) {
    const Ref<Node> box = Spawn(R"({"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2,
        "SwagBoxGlowVolume": {"_center": [0, 1, 0], "_size": [2, 1, 4], "_edgeSoftness": 0.2},
        "children": [{"name": "Motes", "ParticleSystem": {}}]})");
    auto& volume = box->Require<SwagBoxGlowVolume>();
    runtime.RunFrame();
    const auto& clip = box->Find("Motes")->Require<ParticleSystem>().material.clipBox;
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->softness, 0.2f);
    // The box's top far corner, in the world: local (1, 1.5, 2) turned a quarter and doubled.
    EXPECT_TRUE(Near(MultiplyPoint(clip->worldToBox, {14, 3, -2}), {0.5f, 0.5f, 0.5f}));

    const Ref<Node> late = Spawn(R"({"ParticleSystem": {}})");
    late->SetParent(box);
    runtime.RunFrame();
    EXPECT_TRUE(late->Require<ParticleSystem>().material.clipBox) << "a glow added later is clipped too";

    volume.SetEnabled(false);
    EXPECT_FALSE(box->Find("Motes")->Require<ParticleSystem>().material.clipBox);
}

TEST_F(SwagBoxGlowVolumeTest, AFlatBoxStillClipsToAThinSlab) {
    const Ref<Node> box = Spawn(R"({"SwagBoxGlowVolume": {"_size": [1, 0, 1]}, "children": [{"ParticleSystem": {}}]})");
    runtime.RunFrame();
    const Vector3 inBox = MultiplyPoint(box->Require<SwagBoxGlowVolume>().WorldToBox(), {0, 0.00005f, 0});
    EXPECT_NEAR(inBox.y, 0.5f, 1e-3f);
}

} // namespace
} // namespace Vostrelin
