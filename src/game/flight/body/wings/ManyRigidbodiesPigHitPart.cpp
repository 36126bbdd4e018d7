/*
 * Hides the whole body on a hit and sets its fragments flying, then puts both back on reset. Start
 * records the pose and physics settings of each fragment, and ResetPart writes them back. No flag
 * says that the part is shattered: that is read from the bodies themselves.
 */
#include "game/flight/body/wings/ManyRigidbodiesPigHitPart.h"

#include "engine/physics/RigidBody.h"
#include "game/common/scene/RigidbodyExtensions.h"
#include "game/common/scene/TransformExtensions.h"
#include "game/flight/body/CrashBreakup.h"

namespace Vostrelin {

REGISTER_COMPONENT(ManyRigidbodiesPigHitPart);

void ManyRigidbodiesPigHitPart::Describe(Fields& f) {
    f.Optional("_mainRigidbody", _mainRigidbody);
    f("_rigidbodiesParent", _rigidbodiesParent);
    f("_rigidbodies", _rigidbodies);
}

void ManyRigidbodiesPigHitPart::Start() {
    _rigidbodyData.clear();
    for (const auto& body : _rigidbodies) {
        if (!body) continue;
        const Node& node = body->GetNode();
        _rigidbodyData.push_back(
            {body, node.LocalPosition(), node.LocalRotation(), body->IsKinematic(), body->Interpolates()});
    }
}

bool ManyRigidbodiesPigHitPart::IsShattered() const {
    // One body left to physics is enough, so the fragments have to be kinematic at rest for a hit
    // to count.
    const auto isLoose = [](const Ref<RigidBody>& body) { return body && !body->IsKinematic(); };
    return isLoose(_mainRigidbody) || std::ranges::any_of(_rigidbodies, isLoose);
}

void ManyRigidbodiesPigHitPart::Hit(Vector3 velocity) {
    // After the first hit the fragments are loose, so a second one ends here and leaves their
    // flight alone.
    if (!GetNode().IsActiveSelf() || IsShattered()) return;
    if (_mainRigidbody) _mainRigidbody->GetNode().SetActive(false);
    _rigidbodiesParent->SetActive(true);
    for (const auto& body : _rigidbodies) {
        if (!body) continue;
        body->SetKinematic(false);
        // Only ever switched on here; ResetPart brings back the recorded setting.
        if (CrashBreakup::Enabled()) body->SetInterpolation(true);
        body->SetVelocity(velocity);
    }
}

void ManyRigidbodiesPigHitPart::ResetPart() {
    if (_mainRigidbody) {
        _mainRigidbody->GetNode().SetActive(true);
        _mainRigidbody->SetKinematic(true);
        TransformExtensions::LocalReset(_mainRigidbody->GetNode(), false);
        RigidbodyExtensions::ResetVelocity(_mainRigidbody);
    }
    // Goes by the records and not by the list, so fragments return to their poses only once Start
    // has run.
    for (const RigidbodyData& data : _rigidbodyData) {
        if (!data.rigidbody) continue;
        data.rigidbody->SetKinematic(data.initialKinematic);
        data.rigidbody->SetInterpolation(data.initialInterpolation);
        RigidbodyExtensions::ResetVelocity(data.rigidbody);
        data.rigidbody->GetNode().SetLocalPosition(data.initialPosition);
        data.rigidbody->GetNode().SetLocalRotation(data.initialRotation);
    }
    _rigidbodiesParent->SetActive(false);
}

} // namespace Vostrelin
