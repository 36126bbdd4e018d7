/*
 * Breaks the wings and the rest of the aircraft off the pig, and puts them back for another
 * flight. The break-up methods differ in how much they detach but share one path: smaller parts go
 * first, `DropWing` sheds the wings, and `CollectFallingParts` lists the bodies and stops the
 * loose ones from colliding with the pig. Without a wing rig nothing breaks. The ignored collider
 * pairs are remembered until `ResetWings`.
 */
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/SimpleRigidbodyPigHitPart.h"
#include "game/flight/body/wings/WingsReferences.h"

namespace Vostrelin {

void PigPartsHolder::SetWings(Ref<WingsReferences> rig) {
    _wingsRig = std::move(rig);
}

std::vector<PigWing*> PigPartsHolder::Wings() const {
    if (!_wingsRig) return {};
    std::vector wings{_wingsRig->PigWingLeft().Get(), _wingsRig->PigWingRight().Get()};
    std::erase(wings, nullptr);
    return wings;
}

void PigPartsHolder::ActivateTrails() {
    for (PigWing* wing : Wings())
        wing->ActivateTrail();
    for (PigWing* wing : Wings())
        wing->ArmHitPart();
}

void PigPartsHolder::HitWings(Vector3 velocity) {
    if (!_wingsRig) return;
    // With the break-up switched off, the wings are hit without any velocity and no falling parts
    // are collected.
    if (!CrashBreakup::Enabled()) {
        for (PigWing* wing : Wings())
            wing->HitWing(VectorZero);
        return;
    }
    _wingsRig->DetachSideParts(nullptr, velocity);
    for (PigWing* wing : Wings())
        DropWing(*wing, velocity);
    CollectFallingParts();
}

void PigPartsHolder::BreakApart(Vector3 velocity) {
    if (!_wingsRig) return;
    _wingsRig->DetachAllParts(velocity);
    for (PigWing* wing : Wings())
        DropWing(*wing, velocity);
    _wingsRig->DetachAircraft(velocity);
    CollectFallingParts();
}

void PigPartsHolder::TearOffWing(Ref<PigWing> wing, bool both, Vector3 velocity) {
    if (!_wingsRig) return;
    _wingsRig->DetachSideParts(both ? nullptr : wing.Get(), velocity);
    if (wing) DropWing(*wing, velocity);
    if (both) _wingsRig->DetachAircraft(velocity);
    CollectFallingParts();
}

// Needs a wing rig, which the callers check. The kick away from the rig's centre is added only
// while the wing has a visible centre to measure from.
void PigPartsHolder::DropWing(PigWing& wing, Vector3 velocity) {
    _wingsRig->DetachWingParts(wing, velocity);
    if (const auto center = wing.TryGetVisibleCenter())
        velocity += TornOffParts::BreakKick(*center, _wingsRig->GetNode().Position());
    // Read before the hit, so that the spin goes only to a wing which this very hit tears off. One
    // that was already loose is not spun again.
    const bool wasAttached = !wing.IsDetached();
    wing.HitWing(velocity);
    if (!wasAttached || !wing.IsDetached()) return;
    if (const auto* whole = dynamic_cast<SimpleRigidbodyPigHitPart*>(&wing.HitPart()))
        whole->Rigidbody().SetAngularVelocity(TornOffParts::BreakSpinVelocity(GetNode()));
}

void PigPartsHolder::CollectFallingParts() {
    // The list is rebuilt from scratch, so a second tear-off does not pile up duplicates.
    _fallingParts = _wingsRig->TornOffBodies();
    for (const PigWing* wing : Wings())
        for (RigidBody* body : wing->HitPart().GetNode().GetAllInChildren<RigidBody>())
            _fallingParts.emplace_back(body);
    HoldPartsOffPig();
}

void PigPartsHolder::HoldPartsOffPig() {
    const auto* pig = GetNode().GetInParent<PigController>();
    if (!pig) return;
    const auto pigColliders = pig->GetNode().GetAllInChildren<Collider>(Search::IncludeInactive);
    for (const auto& part : _fallingParts) {
        if (!part || part->IsKinematic()) continue;
        for (Collider* own : part->GetNode().GetAllInChildren<Collider>(Search::IncludeInactive)) {
            // Parts that broke off earlier turn up again at the next tear-off, and their colliders
            // have been paired already.
            if (std::ranges::count(_keptOffPig, Ref(own)) > 0) continue;
            _keptOffPig.emplace_back(own);
            for (Collider* pigs : pigColliders) {
                // A part still parented below the pig is also found among the pig's colliders, and
                // must not be paired with its own.
                if (pigs->GetNode().IsChildOf(part->GetNode())) continue;
                Physics::IgnoreCollision(*own, *pigs);
                _ignoredWithPig.emplace_back(own, pigs);
            }
        }
    }
}

void PigPartsHolder::ResetWings() {
    for (PigWing* wing : Wings())
        wing->ResetWing();
    if (_wingsRig) _wingsRig->RestoreParts();
    for (const auto& [part, pig] : _ignoredWithPig)
        if (part && pig && part->IsActiveAndEnabled() && pig->IsActiveAndEnabled())
            Physics::IgnoreCollision(*part, *pig, false);
    // Forgetting the handled colliders lets the next break-up pair them anew.
    _ignoredWithPig.clear();
    _keptOffPig.clear();
    _fallingParts.clear();
}

} // namespace Vostrelin
