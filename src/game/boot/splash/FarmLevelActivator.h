#pragma once

#include "game/common/Game.h"

namespace Engine {
class Renderer;
class TerrainRenderer;
} // namespace Engine

namespace Vostrelin {

/// The farm's answer to the developer console's visibility switches: its dressing, its ground, its pumpkins alone,
/// and its finish can each be left out, to see what a frame costs without them.
class FarmLevelActivator final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Start() override;

    std::vector<Ref<Renderer>> _terrainItems;
    std::vector<Ref<Node>> _envItems;
    std::vector<Ref<Node>> _pumpkins;
    std::vector<Ref<Node>> _finish;
    std::vector<Ref<TerrainRenderer>> _terrains;
};

} // namespace Vostrelin
