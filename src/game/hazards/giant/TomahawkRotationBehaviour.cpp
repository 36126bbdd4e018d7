/*
 * Spins a thrown projectile about a level axis square to its flight, from launch on.
 */
#include "game/hazards/giant/TomahawkRotationBehaviour.h"

namespace Vostrelin {

REGISTER_COMPONENT(TomahawkRotationBehaviour);

void TomahawkRotationBehaviour::Describe(Fields& f) {
    f("_rotationRoot", _rotationRoot);
    f("_spinSpeed", _spinSpeed);
}

void TomahawkRotationBehaviour::OnLaunched(Vector3 direction) {
    const Vector3 across = Normalized(Cross(Axis::Up, direction));
    // A throw straight up or down has no such axis, so it tumbles about Right.
    _spinAxis = SqrLength(across) < 0.001f ? Axis::Right : across;
}

void TomahawkRotationBehaviour::Update() {
    if (_spinAxis && _rotationRoot)
        _rotationRoot->SetRotation(AngleAxis(_spinSpeed * Time::DeltaTime(), *_spinAxis) * _rotationRoot->Rotation());
}

} // namespace Vostrelin
