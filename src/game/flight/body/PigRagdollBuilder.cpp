/*
 * Turns a table of eleven bones into a jointed ragdoll on the pig's skeleton. `Setup` resolves the
 * table's names to the nodes held in the component's fields, and `BuildRagdoll` refuses to start
 * while one is empty. It then clears the old physics and adds bodies, colliders and joints in
 * three passes, with sizes and axes taken from the offset to each bone's child. The bodies start
 * kinematic; `ActivateRagdoll` sets them free and `DeactivateRagdoll` freezes them again.
 */
#include "game/flight/body/PigRagdollBuilder.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/common/scene/RigidbodyExtensions.h"

#include <cmath>

namespace Vostrelin {
namespace {

constexpr float LinearDamping = 0.5f;
constexpr float AngularDamping = 1;
constexpr float SphereCentreShare = 0.4f;
constexpr float SphereRadiusShare = 0.4f;
constexpr float CapsuleRadiusShare = 0.12f;
constexpr float ChildlessCapsuleHeights = 3;
// Compared with the length of a cross product of two unit vectors, which is the sine of the angle
// between them: 0.1 is a little under 6 degrees.
constexpr float ShortSwingAxis = 0.1f;

using Row = PigRagdollBuilder::SetupRow;
// Row order matters: the first row connected to a bone decides which way that bone points. The
// head therefore stands before the front legs, so that the spine is measured towards the head. The
// names must match those in `FieldOf`.
constexpr std::array<Row, 11> Table{{
    {"hips", "", 0.25f, 0.15f, {0, 0, 0}, false},
    {"spine", "hips", 0.2f, 0.14f, {20, 20, 10}, false},
    {"head", "spine", 0.1f, 0.12f, {30, 30, 15}, true},
    {"leftFrontLeg", "spine", 0.06f, 0.06f, {45, 45, 10}, false},
    {"leftFrontShin", "leftFrontLeg", 0.04f, 0.05f, {10, 10, 0}, false},
    {"rightFrontLeg", "spine", 0.06f, 0.06f, {45, 45, 10}, false},
    {"rightFrontShin", "rightFrontLeg", 0.04f, 0.05f, {10, 10, 0}, false},
    {"leftBackLeg", "hips", 0.06f, 0.06f, {45, 45, 10}, false},
    {"leftBackShin", "leftBackLeg", 0.04f, 0.05f, {10, 10, 0}, false},
    {"rightBackLeg", "hips", 0.06f, 0.06f, {45, 45, 10}, false},
    {"rightBackShin", "rightBackLeg", 0.04f, 0.05f, {10, 10, 0}, false},
}};

/// The bone's child in the bone's own frame.
Vector3 LocalOffset(const Node& bone, const Node& child) {
    return bone.InverseTransformPoint(child.Position());
}

/// The local axis along which `offset` reaches furthest; a tie goes to the later axis.
int LongestAxis(Vector3 offset) {
    int axis = 0;
    float longest = std::abs(offset.x);
    if (std::abs(offset.y) >= longest) axis = 1, longest = std::abs(offset.y);
    if (std::abs(offset.z) >= longest) axis = 2;
    return axis;
}

} // namespace

REGISTER_COMPONENT(PigRagdollBuilder);

const std::array<PigRagdollBuilder::SetupRow, 11>& PigRagdollBuilder::SetupTable() {
    return Table;
}

void PigRagdollBuilder::Describe(Fields& f) {
    f("hips", hips);
    f("spine", spine);
    f("head", head);
    f("leftFrontLeg", leftFrontLeg);
    f("leftFrontShin", leftFrontShin);
    f("rightFrontLeg", rightFrontLeg);
    f("rightFrontShin", rightFrontShin);
    f("leftBackLeg", leftBackLeg);
    f("leftBackShin", leftBackShin);
    f("rightBackLeg", rightBackLeg);
    f("rightBackShin", rightBackShin);
    f("radiusScale", radiusScale);
    f("totalMass", totalMass);
}

// A template so that one name list serves both the const and the mutable lookup; the returned
// pointer is const when `self` is.
template <class Self>
auto PigRagdollBuilder::FieldOf(Self& self, std::string_view name) -> decltype(&self.hips) {
    const std::array<std::pair<std::string_view, decltype(&self.hips)>, 11> bones{{
        {"hips", &self.hips},
        {"spine", &self.spine},
        {"head", &self.head},
        {"leftFrontLeg", &self.leftFrontLeg},
        {"leftFrontShin", &self.leftFrontShin},
        {"rightFrontLeg", &self.rightFrontLeg},
        {"rightFrontShin", &self.rightFrontShin},
        {"leftBackLeg", &self.leftBackLeg},
        {"leftBackShin", &self.leftBackShin},
        {"rightBackLeg", &self.rightBackLeg},
        {"rightBackShin", &self.rightBackShin},
    }};
    for (const auto& [boneName, bone] : bones)
        if (boneName == name) return bone;
    return nullptr;
}

Ref<Node>* PigRagdollBuilder::BoneField(std::string_view name) {
    return FieldOf(*this, name);
}

// An unknown name and an unassigned field both come back as an empty reference.
Ref<Node> PigRagdollBuilder::BoneNamed(std::string_view name) const {
    const Ref<Node>* bone = FieldOf(*this, name);
    return bone ? *bone : Ref<Node>();
}

std::array<PigRagdollBuilder::BoneSetup, 11> PigRagdollBuilder::Setup() const {
    std::array<BoneSetup, 11> setup;
    for (std::size_t i = 0; i < Table.size(); ++i) {
        const Row& row = Table[i];
        // An empty reference for the root's connection is what later keeps a joint off the hips.
        setup[i] = {BoneNamed(row.bone), row.connectedTo.empty() ? Ref<Node>() : BoneNamed(row.connectedTo),
                    row.massRatio,       row.radiusBase,
                    row.swingLimits,     row.isSphere};
    }
    return setup;
}

// Head and shins have no row connected to them, so they fall back on their first child node in the
// skeleton, if there is one. The bone itself must be set, which `BuildRagdoll` checks beforehand.
Ref<Node> PigRagdollBuilder::ChildBoneOf(const BoneSetup& entry, const std::array<BoneSetup, 11>& setup) const {
    for (const BoneSetup& other : setup)
        if (other.connectedTo == entry.bone) return other.bone;
    return entry.bone->ChildCount() > 0 ? entry.bone->Child(0) : Ref<Node>();
}

bool PigRagdollBuilder::BuildRagdoll() {
    const std::array<BoneSetup, 11> setup = Setup();
    // Checked in full before anything is cleared, so that a failed build leaves the existing
    // physics untouched.
    for (const BoneSetup& entry : setup) {
        if (entry.bone) continue;
        Log::Error("Не всі кістки призначені! Заповніть поля в інспекторі.");
        return false;
    }

    ClearBelow();
    // All bodies are added before the first joint, because `AddJoint` looks up the body on the
    // connected bone. With the default total mass of 10, the hips weigh 0.25 * 10 = 2.5.
    for (const BoneSetup& entry : setup) {
        auto& body = entry.bone->Add<RigidBody>();
        body.SetMass(entry.massRatio * totalMass);
        body.SetKinematic(true);
        body.SetInterpolation(true);
        body.SetLinearDamping(LinearDamping);
        body.SetAngularDamping(AngularDamping);
    }
    for (const BoneSetup& entry : setup)
        AddCollider(entry, ChildBoneOf(entry, setup));
    for (const BoneSetup& entry : setup)
        if (entry.connectedTo) AddJoint(entry, ChildBoneOf(entry, setup));
    Log::Info("Pig ragdoll built");
    return true;
}

// Joints go before the bodies they tie together. Removal is immediate because the build adds new
// components to the same bones straight afterwards. Components on this node itself are spared.
void PigRagdollBuilder::ClearBelow() {
    for (Joint* joint : GetNode().GetAllInChildren<Joint>(Search::IncludeInactive))
        if (&joint->GetNode() != &GetNode()) joint->DestroyImmediate();
    for (Collider* collider : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive))
        if (&collider->GetNode() != &GetNode()) collider->DestroyImmediate();
    for (RigidBody* body : GetNode().GetAllInChildren<RigidBody>(Search::IncludeInactive))
        if (&body->GetNode() != &GetNode()) body->DestroyImmediate();
}

void PigRagdollBuilder::AddCollider(const BoneSetup& entry, Ref<Node> child) const {
    const float radius = entry.radiusBase * radiusScale;
    Node& bone = *entry.bone;
    const Vector3 offset = child ? LocalOffset(bone, *child) : VectorZero;
    const float distance = Length(offset);
    if (entry.isSphere) {
        auto& sphere = bone.Add<SphereCollider>();
        if (child) {
            sphere.SetRadius(std::max(radius, SphereRadiusShare * distance) * radiusScale);
            sphere.SetCenter(offset * SphereCentreShare);
        } else {
            sphere.SetRadius(radius);
        }
        return;
    }
    auto& capsule = bone.Add<CapsuleCollider>();
    if (child) {
        constexpr std::array<CapsuleAxis, 3> Axes{CapsuleAxis::X, CapsuleAxis::Y, CapsuleAxis::Z};
        capsule.SetDirection(Axes[static_cast<std::size_t>(LongestAxis(offset))]);
        // The capsule spans from the bone to its child, centred halfway. The radius is the table's
        // or 12% of the length, whichever is larger: a shin with base 0.05 at scale 1 keeps 0.05
        // over a length of 0.3, but gets 0.06 over 0.5.
        capsule.SetCenter(offset * 0.5f);
        capsule.SetHeight(distance);
        capsule.SetRadius(std::max(radius, CapsuleRadiusShare * distance));
    } else {
        capsule.SetDirection(CapsuleAxis::Y);
        // Without a child there is no length to measure, so it follows from the radius: 0.05 gives
        // a height of 0.15.
        capsule.SetHeight(ChildlessCapsuleHeights * radius);
        capsule.SetRadius(radius);
    }
}

void PigRagdollBuilder::AddJoint(const BoneSetup& entry, Ref<Node> child) const {
    Node& bone = *entry.bone;
    const Ref<RigidBody> connected = Ref(entry.connectedTo->Get<RigidBody>());
    if (!connected) {
        Log::Error("Pig ragdoll: {} has no body to connect to", bone.Name());
        return;
    }
    auto& joint = bone.Add<Joint>();
    joint.anchor = VectorZero;
    if (child) {
        const Vector3 direction = Normalized(LocalOffset(bone, *child));
        // The swing axis must be perpendicular to the bone. For a bone along Up this product
        // vanishes, so the one with Right is used instead: (0, 1, 0) then gives (0, 0, -1).
        Vector3 swing = Cross(direction, Axis::Up);
        if (Length(swing) < ShortSwingAxis) swing = Cross(direction, Axis::Right);
        joint.axis = direction;
        joint.swingAxis = Normalized(swing);
    } else {
        joint.axis = Axis::Right;
        joint.swingAxis = Axis::Forward;
    }
    joint.swing1 = entry.swingLimits.x;
    joint.swing2 = entry.swingLimits.y;
    joint.twist = entry.swingLimits.z;
    joint.Connect(connected);
}

Task<> PigRagdollBuilder::ActivateRagdoll(CancellationToken ct) {
    // The component can be destroyed during the wait below, so it is checked through this
    // reference before the coroutine goes on. The bodies are held by reference for the same
    // reason.
    const Ref<PigRagdollBuilder> self(*this);
    std::vector<Ref<RigidBody>> bodies;
    for (RigidBody* body : GetNode().GetAllInChildren<RigidBody>(Search::IncludeInactive))
        bodies.emplace_back(*body);
    for (const Ref<RigidBody>& body : bodies)
        RigidbodyExtensions::ResetVelocity(body);
    const std::vector<Collider*> colliders = GetNode().GetAllInChildren<Collider>(Search::IncludeInactive);
    // Each pair is visited once: eleven colliders make 55 pairs. This comes before the bodies are
    // freed, so that overlapping neighbours do not push each other apart.
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = i + 1; j < colliders.size(); ++j)
            Physics::IgnoreCollision(*colliders[i], *colliders[j]);
    co_await NextPhysicsStep(ct);
    if (!self) co_return;
    for (const Ref<RigidBody>& body : bodies)
        if (body) body->SetKinematic(false);
}

// The bodies stop in the pose they have reached; the bones are not moved back.
void PigRagdollBuilder::DeactivateRagdoll() {
    for (RigidBody* body : GetNode().GetAllInChildren<RigidBody>(Search::IncludeInactive))
        body->SetKinematic(true);
}

} // namespace Vostrelin
