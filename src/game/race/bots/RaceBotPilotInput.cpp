/*
 * Turns a bot pilot's steering into the stick that a pig's physics step would otherwise get from a
 * joystick. `Read` hands the pilot the pig's pose, velocity, wing count and half span, then clamps
 * the answer and keeps it for `Active`. The half span comes from the pig's colliders, which are
 * gathered once and measured once, as soon as the pig has more than one wing.
 */
#include "game/race/bots/RaceBotPilotInput.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "game/flight/PigController.h"
#include "game/flight/body/wings/PigHitPart.h"
#include "game/race/bots/IRaceBotPilot.h"

namespace Vostrelin {
namespace {

/// The farthest reach along `right` from `origin` of the corners of a box in a node's space.
float BoxReach(const Node& node, Vector3 center, Vector3 halfSize, Vector3 origin, Vector3 right) {
    float reach = 0;
    for (const Vector3& corner : Bounds{center, halfSize}.Corners())
        reach = std::max(reach, std::abs(Dot(right, node.TransformPoint(corner) - origin)));
    return reach;
}

float Reach(Collider& collider, Vector3 origin, Vector3 right) {
    const Node& node = collider.GetNode();
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const Vector3 scale = glm::abs(node.WorldScale());
        return std::abs(Dot(right, node.TransformPoint(sphere->Center()) - origin)) +
               sphere->Radius() * std::max({scale.x, scale.y, scale.z});
    }
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return BoxReach(node, box->Center(), box->Size() * 0.5f, origin, right);
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vector3 half{capsule->Radius()};
        // The capsule is measured as the box around it. A height below the diameter still leaves a
        // full sphere: radius 0.5 and height 0.6 give max(0.6, 1) / 2 = 0.5 along the axis.
        half[static_cast<int>(capsule->Direction())] = std::max(capsule->Height(), 2 * capsule->Radius()) / 2;
        return BoxReach(node, capsule->Center(), half, origin, right);
    }
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider))
        if (const std::shared_ptr<const Mesh> mesh = meshCollider->CollisionMesh())
            return BoxReach(node, mesh->bounds.center, mesh->bounds.extents, origin, right);
    // Other colliders, and a mesh collider without a mesh, have only world bounds to go by. The
    // projection of such a box adds each extent weighted by the axis: `right` (0.6, 0, 0.8) with
    // extents (1, 2, 3) gives 0.6 + 2.4 = 3 beyond the centre.
    const Bounds bounds = collider.WorldBounds();
    return std::abs(Dot(right, bounds.center - origin)) + std::abs(right.x) * bounds.extents.x +
           std::abs(right.y) * bounds.extents.y + std::abs(right.z) * bounds.extents.z;
}

} // namespace

RaceBotPilotInput::RaceBotPilotInput(Ref<PigController> pig, std::shared_ptr<IRaceBotPilot> pilot)
    : _pig(std::move(pig)), _pilot(std::move(pilot)) {}

bool RaceBotPilotInput::Active() const {
    // Compared with a squared length, so a stick shorter than 0.001 counts as idle.
    constexpr float Still = 1e-6f;
    return SqrLength(_stick) > Still;
}

Vector2 RaceBotPilotInput::Read() {
    if (!_pig || !_pilot) return _stick = {0, 0};
    if (!_halfSpanMeasured) MeasureBody();
    const Node& node = _pig->GetNode();
    const RaceBotSensors sensors{.Position = node.Position(),
                                 .Forward = node.Forward(),
                                 .Up = node.Up(),
                                 .Velocity = _pig->VelocityVector(),
                                 .WingCount = _pig->WingCount(),
                                 .HalfSpan = _halfSpan};
    const Vector2 stick = _pilot->Steer(sensors);
    _stick = {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
    return _stick;
}

void RaceBotPilotInput::MeasureBody() {
    if (!_pig || _pig->WingCount() <= 1) return;
    GatherColliders();
    _halfSpan = MeasureHalfSpan(_pig->GetNode(), _parts) * HalfSpanScale;
    _halfSpanMeasured = true;
}

// The flag goes along with the value, so a body not measured yet is still measured by the first
// `Read` that can.
void RaceBotPilotInput::KeepMeasureOf(const RaceBotPilotInput& before) {
    _halfSpan = before._halfSpan;
    _halfSpanMeasured = before._halfSpanMeasured;
}

void RaceBotPilotInput::GatherColliders() {
    if (!_parts.empty()) return;
    // The roll sphere, which stands in for the body only after a crash, is on the ragdoll's layer.
    static const int rollLayer = Layers::Index("Ragdoll");
    // Inactive nodes are gathered too, since the list is built only once; whether a collider
    // counts is settled when it is measured.
    for (Collider* collider : _pig->GetNode().GetAllInChildren<Collider>(Search::IncludeInactive)) {
        if (collider->GetNode().Layer() == rollLayer) continue;
        _parts.push_back({*collider, collider->GetNode().GetInParent<PigHitPart>() != nullptr});
    }
}

float RaceBotPilotInput::MeasureHalfSpan(const Node& pig, std::span<const Part> parts) {
    const Vector3 origin = pig.Position(), right = pig.Right();
    float halfSpan = 0;
    for (const Part& part : parts) {
        // A part may be gone, disabled or inactive by now. With none left to count, the half span
        // is 0.
        Collider* collider = part.collider.Get();
        if (!collider || !collider->IsEnabled() || !collider->GetNode().IsActive()) continue;
        if (collider->IsTrigger() && !part.hitPart) continue;
        halfSpan = std::max(halfSpan, Reach(*collider, origin, right));
    }
    return halfSpan;
}

} // namespace Vostrelin
