#include "engine/render/Renderer.h"
#include "game/common/Game.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using GlowEffects = EngineTest;

// A part's renderers: one that returns to its own emission, one to the tint that it names, elements that pop, one
// without a renderer; and renderers animated as materials of several, by all their slots, by slot 0, and by a slot 1
// that a renderer's one material does not have.
TEST_F(GlowEffects, APartFlashesFromItsRestingEmissionAtEveryEnablingAndPopsItsElements) {
    const Ref<Node> part = Spawn(R"({ "active": false,
        "PartGlowEffect": {
          "_rendererMaterials": [
            { "renderer": "Own", "elementTransform": "Own" },
            { "renderer": "Tinted", "initialEmissionColor": [0, 0, 0.5, 1] },
            { "elementTransform": "Bare" } ],
          "_multiRendererMaterials": [
            { "renderer": "All", "elementTransform": "All" },
            { "renderer": "First", "materialIndices": [0] },
            { "renderer": "Second", "materialIndices": [1] } ] },
        "children": [
          { "name": "Own", "scale": 2, "MeshRenderer": { "mesh": "quad", "material": { "emission": [0.2, 0, 0, 1] } } },
          { "name": "Tinted", "MeshRenderer": { "mesh": "quad" } },
          { "name": "Bare", "scale": 3 },
          { "name": "All", "MeshRenderer": { "mesh": "quad", "material": { "emission": [0, 0.3, 0, 1] } } },
          { "name": "First", "MeshRenderer": { "mesh": "quad" } },
          { "name": "Second", "MeshRenderer": { "mesh": "quad", "material": { "emission": [0.1, 0.1, 0.1, 1] } } } ] })");
    const auto emission = [&](std::string_view name) {
        return part->Find(name)->Require<Renderer>().material.emission;
    };
    const std::pair<std::string_view, Color> resting[] = {
        {"Own", {0.2f, 0, 0, 1}}, {"Tinted", {0, 0, 0.5f, 1}}, {"All", {0, 0.3f, 0, 1}}, {"First", Color::Black}};
    const std::pair<std::string_view, float> scales[] = {{"Own", 2}, {"Bare", 3}, {"All", 1}};

    for (int enabling = 0; enabling < 2; ++enabling) {
        SCOPED_TRACE(enabling);
        part->SetActive(true);
        for (const auto& [name, scale] : scales)
            EXPECT_EQ(part->Find(name)->LocalScale(), VectorZero) << name << " pops from nothing";
        // The flash, however far the glow before had faded.
        runtime.RunFor(0.05);
        for (const auto& [name, rest] : resting)
            EXPECT_NEAR(emission(name).r, 3, 0.1f) << name;
        EXPECT_EQ(emission("Second"), Color(0.1f, 0.1f, 0.1f, 1)) << "no slot 1";
        // Halfway through the fade, by the tint, and the pop, a disabling sets both at rest.
        runtime.RunFor(0.45);
        EXPECT_NEAR(emission("Own").g, 2, 0.1f) << "the tint";
        part->SetActive(false);
        for (const auto& [name, rest] : resting)
            EXPECT_EQ(emission(name), rest) << name;
        for (const auto& [name, scale] : scales)
            EXPECT_EQ(part->Find(name)->LocalScale(), Vector3(scale)) << name;
    }

    // Left to play out, the glow ends in 1.55 s at rest, and the pop in 0.7 s at the element's own size.
    part->SetActive(true);
    runtime.RunFor(1.6);
    for (const auto& [name, rest] : resting)
        EXPECT_EQ(emission(name), rest) << name;
    for (const auto& [name, scale] : scales)
        EXPECT_EQ(part->Find(name)->LocalScale(), Vector3(scale)) << name;
    part->DestroyImmediate();

    Spawn(R"({ "name": "Blank", "PartGlowEffect": {} })")->DestroyImmediate();
    EXPECT_TRUE(log.Has("'Blank': No renderers found!"));
}

} // namespace
} // namespace Vostrelin
