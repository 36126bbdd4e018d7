/*
 * Changes the scene's light set by set and keeps a stack of former values for undoing. Each
 * applied set adds one entry, even when it is empty, and each revert removes the newest. The light
 * is looked up once, at initialization; without it, applying and reverting do nothing.
 */
#include "game/device/light/LightService.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

#include <ranges>

namespace Vostrelin {

Task<> LightService::Initialize(CancellationToken) {
    _light = FindSceneLight();
    if (!_light) Log::Warning("[LightService] No Light found in the scene.");
    return {};
}

Ref<Light> LightService::FindSceneLight() {
    if (Light* sun = Light::Sun()) return sun;
    const auto& lights = GetSystem<RenderSystem>().lights;
    return lights.empty() ? nullptr : lights.front();
}

void LightService::ApplyOverrides(const LightOverridesSet& overrides) {
    if (!_light) return;
    auto& changes = _appliedSets.emplace_back();
    for (const auto& change : overrides.Overrides()) {
        changes.push_back({change, change->ReadCurrent(*_light)});
        change->Apply(*_light);
    }
}

void LightService::ApplyOverrides(const Asset<LightOverridesHolder>& holder) {
    if (holder) ApplyOverrides(holder->ToOverridesSet());
}

void LightService::RevertLastOverrides() {
    if (!_light || _appliedSets.empty()) return;
    // Intensity 1 changed to 2 and then to 3 has recorded 1 and 2. Going backwards writes 2, then
    // 1; forwards would end at 2.
    for (const Change& change : std::views::reverse(_appliedSets.back()))
        change.kind->WriteValue(*_light, change.before);
    _appliedSets.pop_back();
}

} // namespace Vostrelin
