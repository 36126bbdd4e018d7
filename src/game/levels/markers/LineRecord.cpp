/*
 * Lays a ribbon along the ground at a record's place and fades it in or out. Appear moves the
 * node, then Generate samples the ground along the node's forward axis and builds a fresh mesh in
 * its local space. Each sample goes through GetGroundPosition, which tries several sources of
 * height. Every fade ends in FadeTo, which leaves one tween at a time on the renderer's opacity.
 */
#include "game/levels/markers/LineRecord.h"

#include "engine/animation/Tweens.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Terrain.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(LineRecord);

constexpr float LeadZ = 5;
constexpr float ParkedZ = -95;
constexpr float AppearSeconds = 1;
constexpr float AppearDelaySeconds = 0.5f;

} // namespace

void LineRecord::Describe(Fields& f) {
    f("_terrainMask", _terrainMask);
    f("_fallbackMask", _fallbackMask);
    f.Optional("_terrain", _terrain);
    f("_raycastHeight", _raycastHeight);
    f("_raycastDistance", _raycastDistance);
    f("_height", _height);
    f("_length", _length);
    f("_segments", _segments);
    f.Require(_segments > 0, "a ribbon needs at least one segment");
}

MeshRenderer& LineRecord::GetRenderer() const {
    return GetNode().Require<MeshRenderer>();
}

void LineRecord::Appear(const Vector3& position) {
    // A record at z 120 puts the ribbon at 125; one at 0 or less parks it. The move must come
    // before Generate, which reads the node's place.
    GetNode().SetPosition({position.x, position.y, position.z > 0 ? position.z + LeadZ : ParkedZ});
    Generate();
    // The lobby looks backward, and would show a parked ribbon. Hidden rather than disabled, the renderer stays known
    // to the lobby's foreseeing, so that the flight does not compile the ribbon's program when it shows.
    GetRenderer().forcedOff = position.z <= 0;
    FadeIn(AppearSeconds, AppearDelaySeconds);
}

void LineRecord::FadeIn(float duration, float delay) {
    // Cleared at once, because FadeTo starts from the present opacity and the old ribbon would
    // otherwise stay visible through the delay.
    GetRenderer().material.opacity = 0;
    FadeTo(1, duration, delay);
}

void LineRecord::FadeOut(float duration) {
    FadeTo(0, duration, 0);
}

void LineRecord::FadeTo(float opacity, float duration, float delay) {
    MeshRenderer& renderer = GetRenderer();
    // An older fade would go on writing the same opacity. SetTarget below is what lets this call
    // find it.
    Tweens::Kill(renderer);
    // The callback keeps a reference to the renderer, which must therefore outlive the tween.
    Tweens::Value(renderer.material.opacity, opacity, duration,
                  [&renderer](float value) { renderer.material.opacity = value; })
        .SetDelay(delay)
        .SetTarget(renderer);
}

std::optional<Vector3> LineRecord::Probe(const Vector3& worldPos, LayerMask mask) const {
    const auto hit =
        Physics::Raycast(worldPos + Axis::Up * _raycastHeight, Axis::Down, _raycastDistance, {mask, Triggers::Ignore});
    return hit ? std::optional(hit->point) : std::nullopt;
}

Vector3 LineRecord::GetGroundPosition(const Vector3& worldPos) const {
    // Colliders on the terrain mask come first, then the terrain's own height. The fallback mask
    // is tried only when no terrain is set, and if that misses too, the point keeps its own
    // height.
    if (const auto ground = Probe(worldPos, _terrainMask)) return *ground;
    if (_terrain) return {worldPos.x, _terrain->HeightAt(worldPos), worldPos.z};
    return Probe(worldPos, _fallbackMask).value_or(worldPos);
}

void LineRecord::Generate() {
    const Node& node = GetNode();
    auto mesh = std::make_shared<Mesh>();
    // One more pair of vertices than segments: 4 segments give 5 pairs at t 0, 0.25 and so on to
    // 1, with 10 vertices and 24 indices. Describe demands at least one segment, as t divides by
    // the count.
    for (int i = 0; i <= _segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(_segments);
        const Vector3 ground = GetGroundPosition(node.Position() + node.Forward() * (t * _length));
        mesh->positions.push_back(node.InverseTransformPoint(ground));
        // The height is added in world space before the conversion, so the ribbon stands upright
        // even on a tilted node.
        mesh->positions.push_back(node.InverseTransformPoint(ground + Axis::Up * _height));
        mesh->uvs.insert(mesh->uvs.end(), {{t, 0}, {t, 1}});
        const auto foot = static_cast<uint32_t>(2 * i);
        // Each quad joins this pair to the next, so the last pair starts none. The first quad is
        // the triangles 0, 2, 1 and 1, 2, 3, both wound the same way.
        if (i < _segments)
            mesh->indices.insert(mesh->indices.end(), {foot, foot + 2, foot + 1, foot + 1, foot + 2, foot + 3});
    }
    mesh->RecalculateNormals();
    mesh->MarkChanged();
    GetRenderer().SetMesh(mesh);
}

} // namespace Vostrelin
