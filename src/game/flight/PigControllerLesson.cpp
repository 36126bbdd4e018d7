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

/// A step past a limit is refused whole, so the last one is cut short to stop just inside it: else a nose a hair
/// short of the lesson's target, with the stick held all the way, would never get there while time stands still.
void PigController::ApplyStallTutorialPitch(float inputY, float dt) {
    constexpr float InsideLimitDeg = 0.01f;
    if (!_config) return;
    const float elevation = PitchElevationDeg();
    const float room = inputY > 0 ? elevation + PitchDownLimit(true) : _tuning.maxPitchUpDeg - elevation;
    if (const float step = std::abs(inputY) * _config->maxPitchDeg * dt; step > room)
        dt *= std::max(room - InsideLimitDeg, 0.0f) / step;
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
