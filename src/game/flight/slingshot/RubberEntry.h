#pragma once

#include "engine/core/Color.h"
#include "engine/json/Fields.h"
#include "engine/render/MeshAsset.h"

namespace Vostrelin {

enum class RubberType { Material, Mesh };

/// One look of the slingshot: its frame, and a band that is a striped tube or a chain of meshes.
struct RubberEntry {
    Engine::MeshAsset frame;
    RubberType type = RubberType::Material;
    std::vector<Engine::Color> stripes;
    Engine::Color emission = Engine::Color::Black;
    float thicknessScale = 0.8f;
    Engine::MeshAsset sourceMesh;
    int instances = 8; ///< Stripes or links on each side.
    bool hiddenInRace = false;

    void Describe(Engine::Fields& f) {
        f("frame", frame);
        f("type", type);
        f("stripes", stripes);
        f("emission", emission);
        f("thicknessScale", thicknessScale);
        f.Optional("sourceMesh", sourceMesh);
        f("instances", instances);
        f("hiddenInRace", hiddenInRace);
    }
};

} // namespace Vostrelin
