/*
 * Raises the pig's model until it sits on the sled, and moves the sled back down by the same
 * amount. Start finds the model and the meshes, LateUpdate measures the sled, and Lift applies the
 * change against the offset already in place. The last position written shows whether other code
 * has moved the model since.
 */
#include "game/flight/sled/SledRiderLift.h"

#include "engine/render/MeshRenderer.h"
#include "game/flight/PigController.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(SledRiderLift);

void SledRiderLift::Describe(Fields& f) {
    f("_sink", _sink);
    f("_extraOffset", _extraOffset);
}

void SledRiderLift::Start() {
    _pig = GetNode().GetInParent<PigController>();
    if (_pig && _pig->SkinRefs()) _model = _pig->SkinRefs()->GetNode();
    for (MeshRenderer* mesh : GetNode().GetAllInChildren<MeshRenderer>(Search::IncludeInactive))
        _meshes.emplace_back(mesh);
}

void SledRiderLift::LateUpdate() {
    if (!_model) return;
    if (_model->LocalPosition() != _liftedPosition) {
        // The pig has put its model back, and the sled with it.
        MoveSled(_appliedLocalOffset);
        // Makes Lift apply the whole offset again, not just its difference from the lost one.
        _appliedLocalOffset = VectorZero;
    }
    // A top of 0.5 and a sink of 0.1 lift by 0.4 without an extra offset. With no meshes the top
    // is minus infinity and the lift 0.
    const float lift = std::max(0.0f, SledTop() - _sink + _extraOffset);
    Lift(_model->Parent()->InverseTransformVector(_pig->GetNode().TransformVector(Axis::Up * lift)));
}

void SledRiderLift::OnDisable() {
    // If the model was moved elsewhere, its position no longer holds a lift to take away.
    if (_model && _model->LocalPosition() == _liftedPosition) Lift(VectorZero);
}

float SledRiderLift::SledTop() const {
    float top = -Infinity;
    // Every corner is compared, since a tilted mesh may have any of them on top.
    for (const Ref<MeshRenderer>& mesh : _meshes) {
        if (!mesh || !mesh->GetMesh()) continue;
        for (const Vector3& corner : mesh->LocalBounds().Corners())
            top = std::max(top, _pig->GetNode().InverseTransformPoint(mesh->GetNode().TransformPoint(corner)).y);
    }
    return top;
}

void SledRiderLift::Lift(Vector3 localOffset) {
    // Only the difference moves the model: from 0.4 to 0.5 it rises by 0.1.
    const Vector3 change = localOffset - std::exchange(_appliedLocalOffset, localOffset);
    _liftedPosition = _model->LocalPosition() + change;
    _model->SetLocalPosition(_liftedPosition);
    // The sled hangs on the model, and has to stay on the ground.
    MoveSled(-change);
}

void SledRiderLift::MoveSled(Vector3 localOffset) const {
    Node& sled = GetNode();
    // Converts a vector, not a point, so the positions of the two parents do not matter.
    const Vector3 offset = sled.Parent()->InverseTransformVector(_model->Parent()->TransformVector(localOffset));
    sled.SetLocalPosition(sled.LocalPosition() + offset);
}

} // namespace Vostrelin
