/*
 * Spawns particle systems, trails and ropes from JSON, advances the runtime by set times, and
 * checks particle counts, world bounds, callbacks and submitted quads. Sizes, widths and radii of
 * 0 make the bounds those of the bare points, so that they can be compared with plain numbers. The
 * times are chosen to fall clear of the moments when something is born or dies.
 */
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/effects/RopeRenderer.h"
#include "engine/render/effects/TrailRenderer.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using Effects = EngineTest;

TEST_F(Effects, RatesAndBurstsRepeatWhileLoopingAndParticlesOutliveAStop) {
    auto& system = Spawn(R"({"ParticleSystem": {"playOnEnable": true, "looping": true, "duration": 0.5, "rate": 10,
                                                "bursts": [3, [0.25, 2]], "lifetime": 5}})")
                       ->Require<ParticleSystem>();
    // A copy, not a reference: it stays where the shared generator was before any particle was
    // made.
    RandomGenerator gameplay = Random::Shared();
    runtime.RunFor(1.95);
    // In 1.95 seconds a rate of 10 gives 19 particles. Loops begin at 0, 0.5, 1 and 1.5, and each
    // has had its bursts of 3 and 2 by then, the last at 1.75.
    EXPECT_EQ(system.ParticleCount(), 19 + 4 * 5);
    // Equal only if the particles drew nothing from the shared generator, so effects cannot change
    // the course of the game.
    EXPECT_EQ(Random::Value(), gameplay.Value());
    system.Stop();
    runtime.RunFor(1);
    // Stopping ends the births, not the lives: the oldest particle is 2.95 seconds old and lives
    // for 5.
    EXPECT_EQ(system.ParticleCount(), 39);
    runtime.RunFor(4.1);
    // The time is now 7.05, and the youngest particle was born no later than 1.95, so it was gone
    // by 6.95.
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(Effects, AttractedParticlesArriveWhileTheGameIsPaused) {
    // Scaled time stands still from here, so only a system on unscaled time can move.
    Time::SetScale(0);
    auto& system =
        Spawn(R"({"ParticleSystem": {"unscaledTime": true, "bursts": [1, [0.5, 1]], "speed": 30, "size": 0}})")
            ->Require<ParticleSystem>();
    system.SetAttractor(Spawn(R"({"position": [500, 0, 0]})"));
    std::string heard;
    system.OnFirstParticleFinished.Subscribe(&system, [&] { heard += "first "; });
    system.OnLastParticleFinished.Subscribe(&system, [&] { heard += "last"; });
    system.Play();
    runtime.RunFor(1.48);
    EXPECT_EQ(heard, "first ");
    // The first particle has arrived, so the bounds are those of the second alone, which left half
    // a second later and is close to the attractor at 500.
    EXPECT_GT(system.WorldBounds().center.x, 420);
    runtime.RunFor(1);
    EXPECT_EQ(heard, "first last");
}

TEST_F(Effects, EveryOneShotEffectShowsSomethingAndThenGoesAway) {
    for (const std::string& path : Content::List("effects")) {
        const Template effect(path);
        const auto* system = effect.Prototype().Get<ParticleSystem>();
        // Looping effects would not end by themselves, so the wait below would fail for them.
        if (!system || system->settings.looping) continue;
        const Ref<ParticleSystem> playing = ParticleSystem::PlayOnce(effect, {0, 0, 100});
        EXPECT_TRUE(runtime.RunUntil([&] { return playing->ParticleCount() > 0; }, 1)) << path;
        // The reference turns empty when the effect has been destroyed, not merely when its last
        // particle is gone.
        EXPECT_TRUE(runtime.RunUntil([&] { return !playing; })) << path;
    }
}

TEST_F(Effects, AQuadTurnsToTheEyeWhenBillboardsFaceTheCamera) {
    // Well above the middle of the view, 22 degrees off its axis.
    auto& system = Spawn(R"({"position": [0, 12, 30],
                            "ParticleSystem": {"playOnEnable": true, "bursts": [1], "lifetime": 5, "speed": 0,
                                               "size": 2}})")
                       ->Require<ParticleSystem>();
    runtime.RunFor(0.1);
    ASSERT_EQ(system.ParticleCount(), 1);
    const View eye{.position = {0, 0, 0}};
    const Vector3 sight = Normalized(Vector3(0, 12, 30));
    const auto facing = [&](bool faceCamera) {
        GetSystem<RenderSystem>().settings.billboardsFaceCamera = faceCamera;
        DrawList list;
        list.Begin(eye, std::nullopt, 1);
        system.Submit(list);
        const auto& corners = list.Items().at(0).mesh->positions;
        // The normal of the quad from two of its edges, against the line of sight; the sign is
        // dropped because it depends only on the winding.
        return std::abs(Dot(Normalized(Cross(corners[1] - corners[0], corners[3] - corners[0])), sight));
    };
    // A quad parallel to the view plane is off by the angle of the sight: 30 / 32.3, about 0.93.
    EXPECT_NEAR(facing(false), Dot(eye.Forward(), sight), 1e-4f);
    EXPECT_NEAR(facing(true), 1, 1e-4f);
    GetSystem<RenderSystem>().settings.billboardsFaceCamera = false;
}

TEST_F(Effects, ATrailIsAsLongAsItsTime) {
    auto& trail = Spawn(R"({"TrailRenderer": {"time": 0.21, "width": 0}})")->Require<TrailRenderer>();
    for (int frame = 0; frame < 60; ++frame) {
        trail.GetNode().SetPosition(Vector3(0, 0, frame));
        runtime.RunFrame();
    }
    // The node moves one unit a frame at 60 frames a second, so 0.21 seconds of trail are 12.6
    // units long.
    EXPECT_NEAR(trail.WorldBounds().Size().z, 0.21 * 60, 0.1);
    // Standing still for longer than the trail's time lets every older point run out.
    runtime.RunFor(0.3);
    EXPECT_EQ(trail.WorldBounds().Size().z, 0);
}

TEST_F(Effects, AReleasedRopeOvershootsAndSettles) {
    auto& rope = Spawn(R"({"RopeRenderer": {"points": ["A", "B", "C"], "radius": 0}, "children": [
        {"name": "A", "position": [-3, 0, 0]}, {"name": "B", "position": [0, 0, -5]}, {"name": "C", "position": [3, 0, 0]}]})")
                     ->Require<RopeRenderer>();
    runtime.RunFrame();
    // While held the rope goes through B at z = -5. Released, it must swing past the straight line
    // to the other side before it rests there.
    rope.SetHeld(false);
    rope.points[1]->SetPosition(VectorZero);
    EXPECT_TRUE(runtime.RunUntil([&] { return rope.WorldBounds().Max().z > 1; }, 0.3));
    runtime.RunFor(2);
    EXPECT_LT(rope.WorldBounds().Size().z, 0.01);
}

} // namespace
} // namespace Engine
