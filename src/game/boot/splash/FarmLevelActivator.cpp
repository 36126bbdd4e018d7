/*
 * Applies the developer switches once, when the farm level starts, by turning listed nodes and
 * renderers off. Null entries in the lists are skipped. Ground pieces lose only their renderers,
 * so their nodes stay active.
 */
#include "game/boot/splash/FarmLevelActivator.h"

#include "engine/render/TerrainRenderer.h"
#include "game/config/DeveloperSwitches.h"

namespace Vostrelin {

REGISTER_COMPONENT(FarmLevelActivator);

void FarmLevelActivator::Describe(Fields& f) {
    f.Optional("_terrainItems", _terrainItems);
    f.Optional("_envItems", _envItems);
    f.Optional("_pumpkins", _pumpkins);
    f.Optional("_finish", _finish);
    f.Optional("_terrains", _terrains);
}

void FarmLevelActivator::Start() {
    constexpr DeveloperSwitches developer;
    const auto setActive = [](const std::vector<Ref<Node>>& nodes, bool active) {
        for (const Ref<Node>& node : nodes)
            if (node) node->SetActive(active);
    };
    if (!developer.IsEnvActive()) {
        setActive(_envItems, false);
        setActive(_pumpkins, false);
    }
    if (!developer.IsTerrainActive()) {
        for (const Ref<Renderer>& renderer : _terrainItems)
            if (renderer) renderer->SetEnabled(false);
        for (const Ref<TerrainRenderer>& terrain : _terrains)
            if (terrain) terrain->SetEnabled(false);
    }
    // Has to come after the environment block, which switches the pumpkins off: with the
    // environment off and only pumpkins on, they go inactive and then active again.
    if (developer.IsOnlyPumpkinsActive()) setActive(_pumpkins, true);
    if (!developer.IsFinishActive()) setActive(_finish, false);
}

} // namespace Vostrelin
