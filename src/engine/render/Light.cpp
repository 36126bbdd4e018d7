/*
 * Keeps the enabled lights in the render system's list: each appends itself when enabled and
 * erases itself when disabled, so among several suns `Sun` returns the one that was enabled
 * earliest.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

REGISTER_COMPONENT(Light);

Light* Light::Sun() {
    for (Light* light : GetSystem<RenderSystem>().lights)
        if (light->kind == LightKind::Sun) return light;
    return nullptr;
}

void Light::Describe(Fields& f) {
    f("kind", kind);
    f("color", color);
    f("intensity", intensity);
    f("shadowStrength", shadowStrength);
    f("range", range);
}

void Light::OnEnable() {
    GetSystem<RenderSystem>().lights.push_back(this);
}

void Light::OnDisable() {
    std::erase(GetSystem<RenderSystem>().lights, this);
}

} // namespace Engine
