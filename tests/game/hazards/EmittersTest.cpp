/*
 * Runs a PeriodicParticleEmitter through three timings and samples at fixed moments whether its
 * effect object is active and its damage collider enabled. The two must agree at each sample, and
 * the null entries in both lists must do no harm.
 */
#include "engine/physics/Collider.h"
#include "game/common/Game.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using Emitters = EngineTest;

TEST_F(Emitters, ABurstSwitchesTheEffectsAndTheCollidersTogetherOnItsTimes) {
    struct Case {
        bool loop;
        float interval;
        /// Whether the hazard is live at 0.5 s, 1.25 s, 1.75 s, 2.25 s and 3.25 s.
        std::string live;
    };
    // All three start at 1 s and stay live for 0.5 s. With looping and a 0.5 s interval the live
    // spans are 1 to 1.5, 2 to 2.5 and 3 to 3.5, hence "-+-++"; with no interval they join up.
    for (const auto& [loop, interval, live] :
         {Case{false, 0.5f, "-+---"}, Case{true, 0.5f, "-+-++"}, Case{true, 0, "-++++"}}) {
        SCOPED_TRACE(fmt::format("loop {} interval {}", loop, interval));
        const Ref<Node> vent = Spawn(fmt::format(R"({{"PeriodicParticleEmitter": {{"_effectObjects": ["Jet", null],
            "_damageColliders": [null, "Burn"], "_startDelay": 1, "_activeDuration": 0.5, "_interval": {},
            "_loop": {}}}, "children": [{{"name": "Jet"}}, {{"name": "Burn", "BoxCollider": {{}}}}]}})",
                                                 interval, loop));
        const Node& jet = *vent->Find("Jet");
        const Collider& burn = vent->Find("Burn")->Require<Collider>();
        std::string seen;
        double at = 0;
        for (const double sample : {0.5, 1.25, 1.75, 2.25, 3.25}) {
            runtime.RunFor(sample - at);
            at = sample;
            EXPECT_EQ(jet.IsActive(), burn.IsEnabled()) << sample;
            seen += jet.IsActive() ? '+' : '-';
        }
        EXPECT_EQ(seen, live);
        vent->DestroyImmediate();
    }
}

} // namespace
} // namespace Vostrelin
