/*
 * Makes a rig's colliders into triggers and tears its pieces off: by side, all together, beside
 * the wings or on one wing. Each way picks its pieces and hands them to TearOffIfVisible, which
 * passes those with something to show to `_tornOff`. The walks through the rig's children use
 * IsWingRoot to spare the wings and the groups that hold them, since tearing off such a group
 * would take the wing along.
 */
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "game/flight/body/wings/FlapsRotation.h"
#include "game/flight/body/wings/ManyRigidbodiesPigHitPart.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/SpeedRotation.h"
#include "game/flight/body/wings/WingsReferences.h"

namespace Vostrelin {
namespace {

// The list is a copy, so the walk holds even if a piece leaves its parent on the way.
std::vector<Ref<Node>> LastToFirst(const Node& parent) {
    auto children = parent.Children();
    std::ranges::reverse(children);
    return children;
}

} // namespace

void WingsReferences::ApplyAttachedColliders() {
    for (Collider* collider : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive)) {
        Node& node = collider->GetNode();
        node.SetLayer(Layers::Index("PigWing"));
        const auto* shattering = node.GetInParent<ManyRigidbodiesPigHitPart>();
        // The layer goes to every collider, but concave ones and the fragments of a shattering
        // part keep their trigger setting.
        if (collider->IsConvex() && !(shattering && shattering->IsFragment(node))) collider->SetTrigger(true);
    }
}

void WingsReferences::DetachSideParts(const PigWing* wing, Vector3 velocity) {
    const auto isOnASide = [](float x) { return std::abs(x) >= MidlineHalfWidth; };
    if (!wing) return DetachParts(isOnASide, velocity);

    const auto center = wing->TryGetVisibleCenter();
    // A wing with no visible center counts as being at 0, which is on neither side, so nothing
    // comes off.
    const float side = center ? GetNode().InverseTransformPoint(*center).x : 0;
    // With the wing at x = -1.2, a piece at -0.5 comes off, one at 0.5 is on the other side, and
    // one at -0.2 is too near the middle.
    if (isOnASide(side)) DetachParts([&](float x) { return isOnASide(x) && Sign(x) == Sign(side); }, velocity);
}

void WingsReferences::DetachAllParts(Vector3 velocity) {
    DetachParts([](float) { return true; }, velocity);
}

void WingsReferences::DetachParts(const std::function<bool(float)>& takes, Vector3 velocity) {
    for (const Ref<Node>& part : LastToFirst(GetNode())) {
        if (!part->IsActive() || IsWingRoot(*part)) continue;
        // The side is judged by the center of the piece's meshes, not by its node's position,
        // which may lie elsewhere. A piece without mesh bounds is skipped.
        const auto bounds = MeshBoundsOf(*part);
        if (bounds && takes(GetNode().InverseTransformPoint(bounds->center).x)) TearOffIfVisible(*part, velocity);
    }
}

void WingsReferences::DetachAircraft(Vector3 velocity) {
    // A wing root that is itself a hit part is not opened, so what hangs under it stays on.
    for (const Ref<Node>& child : LastToFirst(GetNode()))
        if (IsWingRoot(*child) && !child->Get<PigHitPart>()) DetachBesideWings(*child, velocity);
}

// Goes down only through groups that hold a wing, and tears off whatever else it meets there as a
// whole. Hit parts are left alone with all that is under them.
void WingsReferences::DetachBesideWings(const Node& root, Vector3 velocity) {
    for (const Ref<Node>& child : LastToFirst(root)) {
        if (child->Get<PigHitPart>()) continue;
        if (IsWingRoot(*child))
            DetachBesideWings(*child, velocity);
        else
            TearOffIfVisible(*child, velocity);
    }
}

void WingsReferences::DetachWingParts(const PigWing& wing, Vector3 velocity) {
    // The lists cover the whole rig, so they are narrowed to the pieces under this wing's hit
    // part.
    for (const Ref<Node>& part : RegisteredParts())
        if (part->IsChildOf(wing.HitPart().GetNode())) TearOffIfVisible(*part, velocity);
}

void WingsReferences::TearOffIfVisible(Node& part, Vector3 velocity) {
    if (!part.IsActive()) return;
    if (const auto bounds = MeshBoundsOf(part)) _tornOff.TearOff(part, *bounds, velocity, GetNode().Position());
}

bool WingsReferences::IsWingRoot(const Node& node) const {
    // True for a group at any height above a wing, which lets DetachBesideWings follow nested
    // groups down.
    const auto holds = [&](const Ref<PigWing>& wing) { return wing && wing->GetNode().IsChildOf(node); };
    return holds(_pigWingLeft) || holds(_pigWingRight);
}

std::vector<Ref<Node>> WingsReferences::RegisteredParts() const {
    // A list may name a piece that is gone, such as a variant that was never made.
    std::vector<Ref<Node>> parts;
    const auto add = [&](const auto& components) {
        for (const auto& component : components)
            if (component) parts.emplace_back(component->GetNode());
    };
    add(_propellers);
    add(_speedRotationsSimpleSimple);
    add(_tail);
    add(_flaps);
    add(_windBreakers);
    std::ranges::copy_if(_sideWings, std::back_inserter(parts), [](const Ref<Node>& side) { return bool(side); });
    return parts;
}

} // namespace Vostrelin
