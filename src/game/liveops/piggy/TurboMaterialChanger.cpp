/*
 * Puts one material on a list of meshes and shows an optional node whenever the component is
 * enabled.
 */
#include "game/liveops/piggy/TurboMaterialChanger.h"

#include "engine/render/MeshRenderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(TurboMaterialChanger);

void TurboMaterialChanger::Describe(Fields& f) {
    f("meshRenderers", meshRenderers);
    f("newMaterial", newMaterial);
    f.Optional("crachedCloak", crachedCloak);
}

void TurboMaterialChanger::OnEnable() {
    // Without a material the cloak is left alone too, not just the meshes.
    if (!newMaterial) return;
    for (const Ref<MeshRenderer>& renderer : meshRenderers)
        if (renderer) renderer->material = *newMaterial;
    if (crachedCloak) crachedCloak->SetActive(true);
}

} // namespace Vostrelin
