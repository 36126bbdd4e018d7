#include "engine/physics/RigidBody.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/PigController.h"
#include "game/flight/model/FlightModel.h"

namespace Vostrelin {

void PigController::StartStallTutorialPitchAssist(float seconds) {
    _lesson.pitchAssistEndTime = Time::Now() + seconds;
}

void PigController::StartStallTutorialStabilize(float seconds, float minSpeedInStallSpeeds) {
    _lesson.stabilizeEndTime = Time::Now() + seconds;
    _lesson.stabilizeMinSpeed = std::max(minSpeedInStallSpeeds, 0.0f) * ComputeAeroStallSpeed();
}

void PigController::AlignVelocityWithNose(float minSpeedInStallSpeeds) {
    _rb->SetVelocity(Nose() * std::max(Length(_rb->Velocity()), ComputeAeroStallSpeed() * minSpeedInStallSpeeds));
}

void PigController::ApplyStallTutorialPitch(float inputY, float dt) {
    if (!_config) return;
    FlightState state{.rotation = _rb->Rotation()};
    FlightModel(*_config).Control(state, {0, inputY}, dt, _tuning.maxPitchUpDeg, PitchDownLimit(true));
    _rb->SetRotation(state.rotation);
}

float PigController::PitchDownLimit(bool inLesson) const {
    return inLesson ? std::min(_tuning.maxPitchDownDeg, _tuning.stallTutorialMaxPitchDownDeg) : _tuning.maxPitchDownDeg;
}

void PigController::ApplyStallTutorialStabilize() const {
    if (Time::Now() >= _lesson.stabilizeEndTime) return;
    const Vector3 velocity = _rb->Velocity();
    const Vector3 path = SqrLength(velocity) > 0.01f ? Normalized(velocity) : Nose();
    const Vector3 direction = RotateTowards(Nose(), path, _tuning.stallTutorialStabilizeMaxAoaDeg);
    _rb->SetAngularVelocity(VectorZero);
    _rb->SetVelocity(direction * std::max(Length(velocity), _lesson.stabilizeMinSpeed));
}

void PigController::SetOverlayRenderLayer(bool overlay) {
    if (overlay)
        _overlay.Raise(GetNode());
    else
        _overlay.Restore();
}

} // namespace Vostrelin
