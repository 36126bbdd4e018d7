#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>

namespace Engine {
namespace {

// Apparent sizes; 0.01 is a radius of five pixels in a picture 960 high.
constexpr float ShadowlessBelow = 0.012f;
/// Casters take the detail that they would have if they looked this much smaller, or, if that is less, the detail
/// that they would have at `CasterInMapScale` times their size in the shadow map (a share of its half width). Near
/// the eye a texel of the map covers several pixels, so a coarser outline moves the shadow's edge visibly sooner.
constexpr float CasterShare = 0.35f;
constexpr float CasterInMapScale = 4;
/// A caster whose radius in the shadow map is about two texels of 1024 casts a speck that the filter blurs away.
constexpr float ShadowlessInMapBelow = 0.004f;
constexpr float DroppedBelow = 0.002f;
/// Instanced copies are dropped at sizes spread up to this, so a wood thins out instead of ending at a line.
constexpr float ThinnedBelow = 0.022f;
/// Around a caster, for the shadow map's filter and the offset along the receiver's normal.
constexpr float ShadowMargin = 1;

/// Things that look smaller hide too little to be worth the time of drawing their solids into the occlusion's cells.
constexpr float OccludesAbove = 0.08f;

/// 0..1, fixed for a place.
float Scatter(Vector3 position) {
    return glm::fract(position.x * 0.7548777f + position.z * 0.5698403f);
}

/// Whether a box, moved along `way` by up to `length`, meets another on the way: whether the spans of the move in
/// which they overlap along each axis share a moment.
bool SweepMeets(const Bounds& moved, Vector3 way, float length, const Bounds& other) {
    float from = 0, to = length;
    for (int axis = 0; axis < 3; ++axis) {
        const float gap = other.center[axis] - moved.center[axis];
        const float reach = other.extents[axis] + moved.extents[axis];
        if (std::abs(way[axis]) < 1e-6f) {
            if (std::abs(gap) > reach) return false;
            continue;
        }
        const float a = (gap - reach) / way[axis], b = (gap + reach) / way[axis];
        from = std::max(from, std::min(a, b));
        to = std::min(to, std::max(a, b));
        if (from > to) return false;
    }
    return true;
}

} // namespace

void DrawList::Begin(const View& view, const std::optional<View>& sun, float detail, float shadowReach) {
    _view = view;
    _sizeScale = detail / view.HalfSizeAt(1).y;
    _sunSizeScale = sun ? detail / sun->orthographicSize : 0;
    _volume = ViewVolume(view);
    _sunVolume = sun ? std::optional(ViewVolume(*sun)) : std::nullopt;
    _shadowedVolume.reset();
    _shadowReach = shadowReach;
    if (sun) {
        View shadowed = view;
        shadowed.farClip = Clamp(shadowReach, view.nearClip + ShadowMargin, view.farClip);
        _shadowedVolume.emplace(shadowed);
        _toShadow = sun->Forward();
        _sunDepth = sun->farClip - sun->nearClip;
        _shadowedFloor = Infinity;
        for (const float depth : {shadowed.nearClip, shadowed.farClip})
            for (const Vector2& corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 0), Vector2(1, 1)})
                _shadowedFloor = std::min(_shadowedFloor, shadowed.ViewportToWorld(Vector3(corner, depth)).y);
    }
    _fog.reset();
    _items.clear();
    options = {};
    finestSkipped = 0;
}

void DrawList::SetFog(const Fog& fog) {
    _fog = fog.enabled ? std::optional(fog) : std::nullopt;
}

float DrawList::Clearness(const Bounds& box) const {
    if (!_fog) return 1;
    // As the surface shader has it, by the depth along the view.
    const Vector3 forward = _view.Forward();
    const float depth = std::max(Dot(box.center - _view.position, forward) - Dot(box.extents, glm::abs(forward)), 0.0f);
    switch (_fog->mode) {
    case FogMode::Exponential: return std::exp(-depth * _fog->density);
    case FogMode::ExponentialSquared: return std::exp(-depth * depth * _fog->density * _fog->density);
    default: return 1 - Clamp01((depth - _fog->start) / std::max(_fog->end - _fog->start, 1e-3f));
    }
}

bool DrawList::CastsInView(const Bounds& box) const {
    if (!_sunVolume || !_sunVolume->Intersects(box)) return false;
    // The shadow runs along the light until it is below everything that could receive it, or leaves the sun's view.
    const float drop = box.center.y + box.extents.y - _shadowedFloor;
    const float length = _toShadow.y < -1e-3f ? std::min(drop / -_toShadow.y, _sunDepth) : _sunDepth;
    Bounds widened = box;
    widened.Expand(2 * ShadowMargin);
    return _shadowedVolume->Intersects(widened, _toShadow * std::max(length, 0.0f));
}

float DrawList::ApparentSize(const Bounds& box) const {
    const float distance = _view.orthographic ? 1 : std::max(Distance(box.center, _view.position), _view.nearClip);
    return Length(box.extents) * _sizeScale / distance;
}

float DrawList::CasterSize(const Bounds& box, float size) const {
    return std::min(size * CasterShare, Length(box.extents) * _sunSizeScale * CasterInMapScale);
}

DrawList::Detail DrawList::DetailFor(const Mesh& mesh, const Bounds& box) const {
    const float size = ApparentSize(box);
    return {&DetailAt(mesh, size), &DetailAt(mesh, CasterSize(box, size))};
}

const Mesh& DrawList::DetailAt(const Mesh& mesh, float size) const {
    const Mesh* chosen = &mesh;
    int steps = 0;
    while (chosen->coarser && (size < chosen->coarserBelow || steps < finestSkipped)) {
        chosen = chosen->coarser.get();
        ++steps;
    }
    return *chosen;
}

bool DrawList::InShadowReach(const Bounds& box) const {
    if (!_sunVolume) return false;
    const Vector3 forward = _view.Forward();
    return Dot(box.center - _view.position, forward) - Dot(box.extents, glm::abs(forward)) < _shadowReach;
}

std::uint64_t DrawList::ShadowFallsOn(const Bounds& around, std::span<const Bounds> boxes) const {
    if (!_sunVolume) return 0;
    _shading.clear();
    Bounds widenedAround = around;
    widenedAround.Expand(2 * ShadowMargin);
    for (const Item& item : _items)
        if (item.options.castShadows && SweepMeets(item.bounds, _toShadow, _sunDepth, widenedAround))
            _shading.push_back(&item.bounds);
    std::uint64_t shadowed = 0;
    for (std::size_t i = 0; i < boxes.size() && i < 64; ++i) {
        Bounds widened = boxes[i];
        widened.Expand(2 * ShadowMargin);
        if (std::ranges::any_of(
                _shading, [&](const Bounds* caster) { return SweepMeets(*caster, _toShadow, _sunDepth, widened); }))
            shadowed |= std::uint64_t{1} << i;
    }
    return shadowed;
}

bool DrawList::Matters(const Bounds& box, bool castsShadows) const {
    return _volume.Intersects(box) || (castsShadows && CastsInView(box));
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
    // A translucent thing casts no shadow, so one that is wholly clear is nothing to the picture.
    if (mesh.TriangleCount() == 0 || size < DroppedBelow || material.opacity <= 0 || material.IsClear()) return;

    Options chosen = options;
    chosen.castShadows = options.castShadows && size >= ShadowlessBelow &&
                         Length(bounds.extents) * _sunSizeScale >= ShadowlessInMapBelow && !material.IsTranslucent() &&
                         CastsInView(bounds);
    const bool visible = _volume.Intersects(bounds);
    if (!visible && !chosen.castShadows) return;
    // What the fog hides of a thing can be coarser; its shadow falls as far away, into as much fog.
    const float detailSize = material.fog ? size * Clearness(bounds) : size;
    const Mesh* drawn = caster ? &mesh : &DetailAt(mesh, detailSize);
    if (!caster) caster = &DetailAt(mesh, CasterSize(bounds, detailSize));
    _items.push_back({drawn, caster, &material, localToWorld, bounds, chosen, visible, {}});
}

void DrawList::AddInstanced(const Mesh& mesh, std::span<const Matrix4> localToWorld, const Material& material) {
    for (const Matrix4& matrix : localToWorld) {
        const Bounds rough{Vector3(matrix[3]), mesh.bounds.extents * Length(Vector3(matrix[1]))};
        if (ApparentSize(rough) >= ThinnedBelow * Lerp(0.4f, 1, Scatter(rough.center))) Add(mesh, matrix, material);
    }
}

void DrawList::HideOccluded() {
    _occlusion.Begin(_view);
    for (const Item& item : _items) {
        if (!item.visible || item.custom || item.mesh->solids.empty() || item.material->IsTranslucent() ||
            !item.material->depthTest || ApparentSize(item.bounds) < OccludesAbove)
            continue;
        for (const Matrix4& solid : item.mesh->solids)
            _occlusion.AddSolid(item.localToWorld * solid);
    }
    if (!_occlusion.Any()) return;
    // A thing drawn without the depth test shows through whatever lies in front of it.
    for (Item& item : _items)
        if (item.visible && !item.custom && item.material->depthTest &&
            _occlusion.Hides(item.localToWorld * Trs(item.mesh->bounds.center, NoRotation, item.mesh->bounds.extents)))
            item.visible = false;
}

void DrawList::HideCovered(std::span<const Rect> covered) {
    for (Item& item : _items) {
        if (!item.visible || item.custom) continue;
        Vector2 low(Infinity), high(-Infinity);
        bool behind = false;
        for (const Vector3& corner : item.bounds.Corners()) {
            const Vector3 point = _view.WorldToViewport(corner);
            behind = behind || (point.z <= 0 && !_view.orthographic);
            low = glm::min(low, Vector2(point));
            high = glm::max(high, Vector2(point));
        }
        if (behind) continue;
        item.visible =
            !std::ranges::any_of(covered, [&](const Rect& rect) { return rect.Contains(low) && rect.Contains(high); });
    }
}

void DrawList::AddCustom(Vector3 position, CustomDraw draw) {
    _items.push_back({.bounds = {position, VectorZero},
                      .options = {.sortingOrder = options.sortingOrder},
                      .custom = std::move(draw)});
}

} // namespace Engine
