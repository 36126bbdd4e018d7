/*
 * Moves pieces of a rig into carriers driven by physics, and back. TearOff records where a piece
 * hung, makes a carrier at the centre of its bounds and throws it; RestoreAll returns the pieces
 * by those records. DestroyDebris drops the records too, so nothing can be restored after it.
 */
#include "game/flight/body/wings/TornOffParts.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "game/flight/PigController.h"

#include <ranges>

namespace Vostrelin {

Vector3 TornOffParts::BreakKick(Vector3 partCenter, Vector3 from) {
    const Vector3 away = partCenter - from;
    // A piece straight to the side gets (1, 0.5, 0), normalized and times 4: about (3.58, 1.79,
    // 0). Within 0.01 of the source there is no usable direction, and it goes straight up.
    return Normalized((SqrLength(away) < 1e-4f ? Axis::Up : Normalized(away)) + 0.5f * Axis::Up) * BreakSpeed;
}

Vector3 TornOffParts::BreakSpinVelocity(const Node& part) {
    return PigController::RandomOf(part).OnUnitSphere() * BreakSpin;
}

void TornOffParts::TearOff(Node& part, const Bounds& bounds, Vector3 velocity, Vector3 from) {
    // The spin and the realm are both read while the piece still hangs below its pig.
    const Vector3 spin = BreakSpinVelocity(part);
    // The piece stays in the world of the pig that it leaves.
    const PigController* pig = part.GetInParent<PigController>();
    const int realm = pig ? Physics::RealmOf(pig->GetNode()) : 0;
    const Ref<Node> carrier = Node::Create(part.Name() + " (torn off)");
    carrier->SetLayer(Layers::Index("PigWing"));
    carrier->SetPosition(bounds.center);
    // Recorded before the change of parent, which would overwrite the place and the local pose.
    _parts.push_back({part, part.Parent(), part.SiblingIndex(), part.LocalPosition(), part.LocalRotation(),
                      part.LocalScale(), carrier});
    part.SetParent(carrier);

    auto& body = carrier->Add<RigidBody>();
    // No side is thinner than 0.1, so a flat piece still gets a box with some depth.
    carrier->Add<BoxCollider>().SetSize(glm::max(bounds.Size(), MinDebrisSize));
    Physics::SetRealm(*carrier, realm);
    body.SetInterpolation(true);
    body.SetVelocity(velocity + BreakKick(bounds.center, from));
    body.SetAngularVelocity(spin);
}

void TornOffParts::RestoreAll() {
    // Backward, so that each finds its siblings as it left them.
    for (const TornOffPart& torn : _parts | std::views::reverse) {
        // A piece whose old parent is gone stays in its carrier and goes with it.
        if (!torn.Part || !torn.Parent) continue;
        torn.Part->SetParent(torn.Parent, Keep::LocalPose);
        torn.Part->SetSiblingIndex(torn.SiblingIndex);
        torn.Part->SetLocalPosition(torn.LocalPosition);
        torn.Part->SetLocalRotation(torn.LocalRotation);
        torn.Part->SetLocalScale(torn.LocalScale);
    }
    // Comes last, since a carrier would take along any piece still inside.
    DestroyDebris();
}

void TornOffParts::DestroyDebris() {
    for (const TornOffPart& torn : _parts)
        if (torn.Debris) torn.Debris->Destroy();
    _parts.clear();
}

std::vector<Ref<RigidBody>> TornOffParts::Bodies() const {
    std::vector<Ref<RigidBody>> bodies;
    for (const TornOffPart& torn : _parts)
        if (torn.Debris) bodies.emplace_back(torn.Debris->Require<RigidBody>());
    return bodies;
}

} // namespace Vostrelin
