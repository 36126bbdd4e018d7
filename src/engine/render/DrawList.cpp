#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {
namespace {

// Apparent sizes; 0.01 is a radius of five pixels in a picture 960 high.
constexpr float CoarserBelow = 0.1f;
constexpr float CoarserStep = 0.35f;
constexpr float ShadowlessBelow = 0.012f;
/// Casters take the detail that they would have if they looked this much smaller.
constexpr float CasterShare = 0.35f;
constexpr float DroppedBelow = 0.002f;
/// Instanced copies are dropped at sizes spread up to this, so a wood thins out instead of ending at a line.
constexpr float ThinnedBelow = 0.022f;

/// 0..1, fixed for a place.
float Scatter(Vector3 position) {
    return glm::fract(position.x * 0.7548777f + position.z * 0.5698403f);
}

} // namespace

void DrawList::Begin(const View& view, const std::optional<View>& sun, float detail) {
    _view = view;
    _sizeScale = detail / view.HalfSizeAt(1).y;
    _volume = ViewVolume(view);
    _sunVolume = sun ? std::optional(ViewVolume(*sun)) : std::nullopt;
    _items.clear();
    options = {};
}

float DrawList::ApparentSize(const Bounds& box) const {
    const float distance = _view.orthographic ? 1 : std::max(Distance(box.center, _view.position), _view.nearClip);
    return Length(box.extents) * _sizeScale / distance;
}

DrawList::Detail DrawList::DetailFor(const Mesh& mesh, const Bounds& box) const {
    const float size = ApparentSize(box);
    return {&DetailAt(mesh, size), &DetailAt(mesh, size * CasterShare)};
}

const Mesh& DrawList::DetailAt(const Mesh& mesh, float size) const {
    const Mesh* chosen = &mesh;
    for (float limit = CoarserBelow; chosen->coarser && size < limit; limit *= CoarserStep)
        chosen = chosen->coarser.get();
    return *chosen;
}

bool DrawList::Matters(const Bounds& box, bool castsShadows) const {
    return _volume.Intersects(box) || (castsShadows && _sunVolume && _sunVolume->Intersects(box));
}

void DrawList::Add(const Mesh& mesh, const Matrix4& localToWorld, const Material& material) {
    Add(mesh, nullptr, localToWorld, material);
}

void DrawList::Add(const Mesh& mesh, const Mesh& caster, const Matrix4& localToWorld, const Material& material) {
    Add(mesh, &caster, localToWorld, material);
}

/// Without a `caster`, chooses both versions from `mesh`.
void DrawList::Add(const Mesh& mesh, const Mesh* caster, const Matrix4& localToWorld, const Material& material) {
    const Bounds bounds = mesh.bounds.Transformed(localToWorld);
    const float size = ApparentSize(bounds);
    if (mesh.indices.empty() || size < DroppedBelow || material.opacity <= 0) return;

    Options chosen = options;
    chosen.castShadows = options.castShadows && _sunVolume && size >= ShadowlessBelow && !material.IsTranslucent() &&
                         _sunVolume->Intersects(bounds);
    const bool visible = _volume.Intersects(bounds);
    if (!visible && !chosen.castShadows) return;
    const Mesh* drawn = caster ? &mesh : &DetailAt(mesh, size);
    if (!caster) caster = &DetailAt(mesh, size * CasterShare);
    _items.push_back({drawn, caster, &material, localToWorld, bounds, chosen, visible, {}});
}

void DrawList::AddInstanced(const Mesh& mesh, std::span<const Matrix4> localToWorld, const Material& material) {
    for (const Matrix4& matrix : localToWorld) {
        const Bounds rough{Vector3(matrix[3]), mesh.bounds.extents * Length(Vector3(matrix[1]))};
        if (ApparentSize(rough) >= ThinnedBelow * Lerp(0.4f, 1, Scatter(rough.center))) Add(mesh, matrix, material);
    }
}

void DrawList::AddCustom(Vector3 position, CustomDraw draw) {
    _items.push_back({.bounds = {position, VectorZero},
                      .options = {.sortingOrder = options.sortingOrder},
                      .custom = std::move(draw)});
}

} // namespace Engine
