#pragma once

#include "engine/render/Material.h"
#include "game/common/Game.h"

namespace Engine {
class MeshRenderer;
}

namespace Vostrelin {

/// The turbo look of a pig: its meshes take the turbo material and the cracked cloak is shown, each time the pig is
/// switched on. Without a material the pig keeps its own look.
class TurboMaterialChanger final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnEnable() override;

    std::vector<Ref<MeshRenderer>> meshRenderers;
    std::optional<Material> newMaterial;
    Ref<Node> crachedCloak;
};

} // namespace Vostrelin
