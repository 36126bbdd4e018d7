#pragma once

#include "game/flight/presets/LaunchAssistConfigs.h"

namespace Vostrelin {

struct FlightState;
struct PigFlightRuntimeConfig;

/// Lowers the nose after a launch for a player who does not steer. The arc follows the bend of a ballistic path; the
/// trim waits for the pig to slow down and then turns it to its best glide. A flight has one of them at most.
class LaunchAssist {
public:
    void ArmArc() { _kind = Kind::Arc; }
    void ArmTrim(const LaunchTrimRemoteConfig::Settings& settings);
    void Disarm() { _kind = Kind::None; }

    /// Pitching ends the arc, and any steering the trim.
    void YieldTo(float stickY, bool wasSteered);
    /// The degrees by which to lower the nose in this step.
    float Step(const PigFlightRuntimeConfig& config, const FlightState& state, float maxPitchDownDeg, float dt);

private:
    enum class Kind { None, Arc, Trim };
    struct Turn {
        float fromDeg, toDeg, startTime;
    };

    float StepArc(const PigFlightRuntimeConfig& config, const FlightState& state, float maxPitchDownDeg, float dt);
    float StepTrim(const PigFlightRuntimeConfig& config, const FlightState& state);

    Kind _kind = Kind::None;
    LaunchTrimRemoteConfig::Settings _trim;
    std::optional<Turn> _turn;
};

} // namespace Vostrelin
