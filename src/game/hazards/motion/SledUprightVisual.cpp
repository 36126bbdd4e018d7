/*
 * Counter-rotates its node against the parent's tilt, about a pivot that stays in place, and gives
 * the same world turn to the rider parts. This runs in `LateUpdate`, and each part remembers both
 * its uncorrected pose and the one it was left in. Comparing the latter with the present pose
 * tells whether something else has posed the part since. Disabling takes the correction off again.
 */
#include "game/hazards/motion/SledUprightVisual.h"

namespace Vostrelin {

REGISTER_COMPONENT(SledUprightVisual);

void SledUprightVisual::Describe(Fields& f) {
    f("_pivot", _pivot);
    f("_keepPitch", _keepPitch);
    f("_strength", _strength);
    f("_uprightRider", _uprightRider);
    f("_riderParts", _riderParts);
}

namespace {

/// True while nothing but this component has moved the part since it was last corrected.
bool StillAsLeft(const SledUprightVisual::Part& part) {
    return part.Applied && Dot(part.T->LocalRotation(), part.LastRot) > 0.999999f &&
           SqrLength(part.T->LocalPosition() - part.LastPos) < 1e-10f;
}

} // namespace

void SledUprightVisual::FindParts() {
    // Made before the lookup, so that a failed search leaves an empty list and is not repeated
    // until the next enable.
    _parts.emplace();
    if (!_uprightRider) return;
    Ref<Node> root = GetNode();
    while (root && root->Name() != "SledRoot")
        root = root->Parent();
    if (!root || !root->Parent()) return;
    for (const std::string& name : _riderParts)
        if (const Ref<Node> found = root->Parent()->Find(name)) _parts->push_back({.T = found});
}

void SledUprightVisual::LateUpdate() {
    Node& node = GetNode();
    const Ref<Node> parent = node.Parent();
    if (!parent) return;
    if (!_parts) FindParts();

    const Quaternion r = parent->Rotation();
    Vector3 f = r * Axis::Forward;
    if (!_keepPitch) f = WithY(f, 0);
    Quaternion q = NoRotation;
    // Close to vertical, within about 11 degrees, the forward direction gives no steady heading,
    // so no correction is made.
    if (SqrLength(f) >= 1e-6f && std::abs(Dot(Normalized(f), Axis::Up)) <= 0.98f)
        q = Slerp(NoRotation, Inverse(r) * LookRotation(f, Axis::Up), _strength);
    node.SetLocalRotation(q);
    // Keeps the pivot fixed: q * pivot + (pivot - q * pivot) = pivot.
    node.SetLocalPosition(_pivot - q * _pivot);

    // The local correction `q`, expressed as a turn in world space.
    const Quaternion d = r * q * Inverse(r);
    const Vector3 p = parent->TransformPoint(_pivot);
    for (Part& part : *_parts) {
        if (!part.T || !part.T->IsActive()) continue;
        // An untouched part still holds the last correction. It goes back to its base first, or
        // the corrections would pile up frame after frame.
        if (StillAsLeft(part)) {
            part.T->SetLocalRotation(part.BaseRot);
            part.T->SetLocalPosition(part.BasePos);
        } else {
            part.BaseRot = part.T->LocalRotation();
            part.BasePos = part.T->LocalPosition();
        }
        part.T->SetPositionAndRotation(p + d * (part.T->Position() - p), d * part.T->Rotation());
        part.LastRot = part.T->LocalRotation();
        part.LastPos = part.T->LocalPosition();
        part.Applied = true;
    }
}

void SledUprightVisual::OnDisable() {
    GetNode().SetLocalRotation(NoRotation);
    GetNode().SetLocalPosition(VectorZero);
    if (!_parts) return;
    for (Part& part : *_parts) {
        // A part that something else has posed since keeps that pose.
        if (part.T && StillAsLeft(part)) {
            part.T->SetLocalRotation(part.BaseRot);
            part.T->SetLocalPosition(part.BasePos);
        }
        part.Applied = false;
    }
}

} // namespace Vostrelin
