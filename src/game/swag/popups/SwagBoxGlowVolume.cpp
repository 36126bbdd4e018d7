/*
 * Writes a clip box into the material of each particle system under its node, again on every late
 * update so that the box follows the node, and takes it away when disabled.
 */
#include "game/swag/popups/SwagBoxGlowVolume.h"

#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {
namespace {

constexpr float SmallestSide = 0.0001f;

} // namespace

REGISTER_COMPONENT(SwagBoxGlowVolume);

void SwagBoxGlowVolume::Describe(Fields& f) {
    f("_center", _center);
    f("_size", _size);
    f("_edgeSoftness", _edgeSoftness);
}

void SwagBoxGlowVolume::OnEnable() {
    CacheRenderers();
    ApplyClip();
}

void SwagBoxGlowVolume::OnDisable() {
    for (const Ref<ParticleSystem>& renderer : _renderers)
        if (renderer) renderer->material.clipBox.reset();
}

void SwagBoxGlowVolume::CacheRenderers() {
    _renderers.clear();
    for (ParticleSystem* renderer : GetNode().GetAllInChildren<ParticleSystem>(Search::IncludeInactive))
        _renderers.emplace_back(renderer);
}

Matrix4 SwagBoxGlowVolume::WorldToBox() const {
    // A side of 0 would leave the matrix without an inverse.
    const Vector3 size = glm::max(_size, Vector3(SmallestSide));
    // Applied from right to left: world to local, then centre and size undone. With centre 0 and
    // side 2, a local 1 becomes 0.5.
    return Inverse(Trs(_center, NoRotation, size)) * GetNode().WorldToLocal();
}

void SwagBoxGlowVolume::ApplyClip() {
    // An empty list is searched again.
    if (_renderers.empty()) CacheRenderers();
    const ClipBox clip{.worldToBox = WorldToBox(), .softness = _edgeSoftness};
    for (const Ref<ParticleSystem>& renderer : _renderers)
        if (renderer) renderer->material.clipBox = clip;
}

} // namespace Vostrelin
