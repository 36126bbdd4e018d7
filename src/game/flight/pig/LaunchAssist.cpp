/*
 * Works out by how many degrees to lower the nose in each step after a launch, using whichever
 * assist is armed, and gives 0 when none is. The arc limits its turn to a rate taken from the
 * ballistic path; the trim follows a timed curve between two elevations. Both disarm themselves on
 * arrival.
 */
#include "game/flight/pig/LaunchAssist.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/model/FlightModel.h"

namespace Vostrelin {

void LaunchAssist::ArmTrim(const LaunchTrimRemoteConfig::Settings& settings) {
    _kind = Kind::Trim;
    _trim = settings;
    // A turn left over from an earlier flight would bring its old angles and start time into this
    // one.
    _turn.reset();
}

void LaunchAssist::YieldTo(float stickY, bool wasSteered) {
    if (_kind == Kind::Arc ? std::abs(stickY) > FlightModel::StickDeadZone : wasSteered) Disarm();
}

float LaunchAssist::Step(const PigFlightRuntimeConfig& config, const FlightState& state, float maxPitchDownDeg,
                         float dt) {
    if (_kind == Kind::Arc) return StepArc(config, state, maxPitchDownDeg, dt);
    return _kind == Kind::Trim ? StepTrim(config, state) : 0;
}

float LaunchAssist::StepArc(const PigFlightRuntimeConfig& config, const FlightState& state, float maxPitchDownDeg,
                            float dt) {
    constexpr float ArrivedDeg = 0.5f;
    const float elapsed = state.time - config.launchArcDelaySec;
    if (elapsed <= 0) return 0;

    // The target is never below the pitch limit: a target of -80 with a limit of 70 becomes -70.
    const float excess = FlightModel::Elevation(state.rotation) - std::max(config.launchArcTargetDeg, -maxPitchDownDeg);
    if (excess <= ArrivedDeg) {
        Disarm();
        return 0;
    }

    // The ramp brings the turn in over time and the ease slows it near the target; a setting of 0
    // skips either, and avoids a division by zero. An excess of 5 with an ease of 10 halves the
    // rate.
    const float ramp = config.launchArcRampSec > 0 ? Clamp01(elapsed / config.launchArcRampSec) : 1;
    const float ease = config.launchArcEaseDeg > 0 ? Clamp01(excess / config.launchArcEaseDeg) : 1;
    const float speed = std::max(Length(state.velocity), 1.0f);
    // A ballistic path bends by horizontal speed times gravity over speed squared, in radians per
    // second. Flying level at 20 with a gravity of 10 gives 0.5, about 29 degrees per second.
    const float pathTurnRate =
        Length(WithY(state.velocity, 0)) * FlightModel(config).Gravity() / (speed * speed) * RadToDeg;
    return std::min(excess, dt * ease * ramp * pathTurnRate * config.launchArcK);
}

float LaunchAssist::StepTrim(const PigFlightRuntimeConfig& config, const FlightState& state) {
    constexpr float UsableShareOfStallAngle = 0.8f;
    const float elevation = FlightModel::Elevation(state.rotation);
    // The start is recorded once, when the delay is over and the forward speed has dropped far
    // enough; speeding up later does not undo it.
    if (!_turn) {
        if (state.time < _trim.DelaySec || Dot(state.velocity, state.Forward()) > _trim.StartSpeed) return 0;
        const FlightModel model(config);
        const float aoa = model.BestGlideAoa(config.stallAngleRad * RadToDeg * UsableShareOfStallAngle);
        // The nose points above the path by the angle of attack, and the path falls by the glide
        // angle: 6 - 9 + 1 gives an elevation of -2.
        _turn = Turn{elevation, aoa - model.GlideAngle(aoa) + _trim.PitchAboveGlideDeg, state.time};
    }

    const float progress = (state.time - _turn->startTime) / std::max(_trim.TurnSec, 0.01f);
    if (progress >= 1) Disarm();
    // Measured from the present elevation, so drift off the curve is corrected too, and a negative
    // result raises the nose. The step that disarms still lands on the final angle.
    return elevation - SmoothStep(_turn->fromDeg, _turn->toDeg, Clamp01(progress));
}

} // namespace Vostrelin
