/*
 * Cancels the tilt that a node takes from its parent, and swings chosen nodes beside the sled by
 * the same amount about the same pivot. Each LateUpdate works out one correction from the parent's
 * rotation, sets it on this node, then applies it in world space to the parts. A part remembers
 * its own pose and the corrected one, so that corrections do not pile up. Disabling puts the poses
 * back, and the next enabling looks the parts up anew.
 */
#include "game/flight/sled/SledUprightVisual.h"

namespace Vostrelin {
namespace {

constexpr char SledRootName[] = "SledRoot";
/// Nearer the vertical than this, a heading is no longer clear.
constexpr float SteepDot = 0.98f;

} // namespace

REGISTER_COMPONENT(SledUprightVisual);

void SledUprightVisual::Describe(Fields& f) {
    f("_pivot", _pivot);
    f("_keepPitch", _keepPitch);
    f("_strength", _strength);
    f("_uprightRider", _uprightRider);
    f("_riderParts", _riderParts);
}

bool SledUprightVisual::StillAsLeft(const Part& part) {
    return Dot(part.T->LocalRotation(), part.LastRot) > 0.999999f &&
           SqrLength(part.T->LocalPosition() - part.LastPos) < 1e-10f;
}

void SledUprightVisual::FindParts() {
    // Filled even when no part is found, so the search runs once for each enabling.
    _parts.emplace();
    if (!_uprightRider) return;
    const Node* root = &GetNode();
    while (root && root->Name() != SledRootName)
        root = root->ParentPointer();
    if (!root || !root->ParentPointer()) return;
    for (const std::string& name : _riderParts)
        if (const Ref<Node> part = root->ParentPointer()->Find(name)) _parts->push_back({.T = part});
}

void SledUprightVisual::LateUpdate() {
    Node& node = GetNode();
    const Node* parent = node.ParentPointer();
    if (!parent) return;
    if (!_parts) FindParts();

    const Quaternion r = parent->Rotation();
    Vector3 forward = r * Axis::Forward;
    if (!_keepPitch) forward.y = 0;
    Quaternion q = NoRotation;
    // Without a clear heading q stays the identity and the model follows its parent. Otherwise r *
    // q is the level rotation at full strength.
    if (SqrLength(forward) >= 1e-6f && std::abs(Dot(Normalized(forward), Axis::Up)) <= SteepDot)
        q = Slerp(NoRotation, Inverse(r) * LookRotation(forward, Axis::Up), _strength);
    node.SetLocalRotation(q);
    // Keeps the pivot still: q * _pivot plus this position gives _pivot again.
    node.SetLocalPosition(_pivot - q * _pivot);

    // The same turn as q, but in world space, as the parts have parents of their own.
    const Quaternion d = r * q * Inverse(r);
    const Vector3 p = parent->TransformPoint(_pivot);
    for (Part& part : *_parts) {
        if (!part.T || !part.T->IsActive()) continue;
        // An untouched part goes back to its own pose first, or d would be added again every
        // frame.
        if (part.Applied && StillAsLeft(part)) {
            part.T->SetLocalRotation(part.BaseRot);
            part.T->SetLocalPosition(part.BasePos);
        } else {
            // Something else moved it: that is its pose now.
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
    if (_parts)
        for (Part& part : *_parts) {
            // A part that something else has moved since then keeps its new pose.
            if (part.T && part.Applied && StillAsLeft(part)) {
                part.T->SetLocalRotation(part.BaseRot);
                part.T->SetLocalPosition(part.BasePos);
            }
            part.Applied = false;
        }
}

} // namespace Vostrelin
