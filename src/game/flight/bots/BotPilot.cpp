/*
 * Keeps two courses, each a heading and a climb: the cruise course, built from the lane, the wind
 * target and the ground, and the avoiding course, which wins while its timer runs. Decide
 * refreshes what is due, picks one course, and Steer turns it into a raw stick that is then
 * shaken, limited and smoothed. Timers, courses and the stick persist between ticks, so the order
 * of the stages matters: later ones read what earlier ones left.
 */
#include "game/flight/bots/BotPilot.h"

#include "engine/core/Noise.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Vostrelin {
namespace {

constexpr float GroundProbeInterval = 0.125f;
constexpr float TerrainLookSeconds = 6;
constexpr int TerrainLookSteps = 6;
constexpr float TerrainProbeRise = 20;
constexpr float TerrainMargin = 5;
constexpr float ClimbEnergyShare = 0.6f;
constexpr float MaxLaneHeading = 40;
constexpr float WindMaxHeading = 60;
constexpr float SurplusToClimb = 0.15f, SurplusClimbGain = 30, SurplusMaxClimb = 30;
constexpr float HeightGain = 0.5f;
constexpr float MinGlide = 1, MaxGlide = 12;
constexpr float GammaGain = 0.8f;
constexpr float MinAoa = -4;
constexpr float PitchErrorForFullStick = 8;
constexpr float YawErrorForFullStick = 10;
constexpr float GapMaxHold = 8;
constexpr float GapLead = 15;
constexpr float GapFollowAvoidHold = 0.1f;
constexpr float NitroReserve = 0.02f;
constexpr float NitroHysteresis = 0.1f;
constexpr float NitroMinGamma = -5;
/// Of the stall angle: the pilot keeps this far below it.
constexpr float UsableStallShare = 0.8f;

} // namespace

BotPilot::BotPilot(const BotPersonality& personality, const FlightModel& model, int seed,
                   const std::vector<BotDanger>* dangers, const BotSight* sight)
    : _personality(personality), _model(model), _dangers(dangers), _sight(sight), _random(seed) {
    const PigFlightRuntimeConfig& config = model.Config();
    _noise = static_cast<float>(_random.NextDouble()) * 1000;
    _side = _random.NextDouble() < 0.5 ? -1.0f : 1.0f;
    // A stall angle of 20 degrees gives a limit of 16.
    _maxAoa = config.stallAngleRad * RadToDeg * UsableStallShare;
    // The floor keeps the divisions by gravity finite.
    _gravity = std::max(0.1f, model.Gravity());
    _trimAoa = model.BestGlideAoa(_maxAoa);
    _glideGamma = model.GlideAngle(_trimAoa);
    _trimSpeed = TrimSpeed(config, _trimAoa, _gravity);
    _maxSpeed = config.maxFlightSpeed;
    _yawRate = std::max(1.0f, config.yawSpeed);
    // The share of its way that the stick covers in 0.05 s, by the lag formula of Decide: a lag of
    // 0.1 s gives 1 - exp(-0.5), about 0.39.
    _rolloutBlend = 1 - std::exp(-0.05f / std::max(personality.inputLag, 0.001f));
    _rayHits.reserve(32);
    _castHits.reserve(64);
    _overlaps.reserve(64);
    _sightColliders.reserve(512);
}

BotPilot::~BotPilot() = default;

void BotPilot::SetBodyHalfSpan(float metres) {
    constexpr float ClearanceMargin = 1.5f, MaxClearance = 10;
    _clearance = std::clamp(metres + ClearanceMargin, ClearanceMargin, MaxClearance);
}

// Solves speed² * lift = gravity for the speed. Without positive lift it returns 0, which
// CruiseGamma takes as having no trim speed.
float BotPilot::TrimSpeed(const PigFlightRuntimeConfig& config, float aoaDeg, float gravity) {
    const float lift = std::sin(2 * aoaDeg * DegToRad) * config.aeroK * config.liftK;
    return lift > 0 ? std::sqrt(gravity / lift) : 0;
}

void BotPilot::Aim(Vector3 from, Vector3 to, float& heading, float& gamma) {
    const Vector3 d = to - from;
    heading = std::atan2(d.x, d.z) * RadToDeg;
    gamma = std::clamp(std::atan2(d.y, std::hypot(d.x, d.z)) * RadToDeg, MaxAvoidDive, MaxAvoidClimb);
}

Vector3 BotPilot::Direction(const FlightState& state) {
    const float speed = Length(state.velocity);
    return speed > 0.1f ? state.velocity / speed : state.Forward();
}

float BotPilot::Heading(Vector3 direction) {
    return std::atan2(direction.x, direction.z) * RadToDeg;
}

float BotPilot::Elevation(Vector3 direction) {
    // Rounding can push y of a unit vector just past 1, where asin would give NaN.
    return std::asin(std::clamp(direction.y, -1.0f, 1.0f)) * RadToDeg;
}

BotPilot::Decision BotPilot::Decide(FlightState state, float dt) {
    _sensed = _deferred = _searchedGap = false;
    _maxCastRange = 0;
    _stageMs.fill(0);
    // The query counter runs on across ticks, and this mark makes TickQueries count from the start
    // of the decision.
    _tickQueriesStart = _queries;

    _speed = Length(state.velocity);
    // The height that the speed could buy, v² / 2g, cut to a share: 20 m/s at gravity 10 gives 20
    // m, of which 12 count.
    _climbReserve = _speed * _speed / (2 * _gravity) * ClimbEnergyShare;
    const Vector3 direction = Direction(state);
    const float heading = Heading(direction);

    const float ahead = std::max(30.0f, 1.2f * _speed);
    const float weave = _personality.weaveAmplitude *
                        (2 * PerlinNoise(_noise, (ahead + state.position.z) / _personality.weaveWavelength) - 1);
    // Steers for a point on the weaving lane at least 30 m ahead. A lane 10 m to the side at that
    // distance gives about 18 degrees.
    _laneHeading = std::clamp(std::atan2(_personality.laneX + weave - state.position.x, ahead) * RadToDeg,
                              -MaxLaneHeading, MaxLaneHeading);
    _inWind = InWind(state.position);

    Clock::time_point stamp = Stamp();
    SeekWind(state, direction, dt);
    Spend(StageWind, stamp);
    if (_windTarget) {
        float windHeading = 0, windGamma = 0;
        Aim(state.position, _windTarget->Center(), windHeading, windGamma);
        _laneHeading = std::clamp(windHeading, -WindMaxHeading, WindMaxHeading);
    }
    // Turned about the up axis, so the present climb is kept. It has to follow the wind override
    // to point along the final lane heading.
    const Vector3 laneDirection = AngleAxis(DeltaAngle(heading, _laneHeading), Axis::Up) * direction;

    stamp = Stamp();
    _groundTimer -= dt;
    if (TrySense(_groundTimer, GroundProbeInterval)) SenseGround(state, direction);
    Spend(StageGround, stamp);

    stamp = Stamp();
    _searchTimer -= dt;
    if ((_gapWanted || _gapScanning) && _gapTimer <= 0 && FindGap(state, direction))
        _gapTimer = GapHold(state.position, _gapTarget, GapMaxHold);
    // The wish for a gap lasts one tick, unless some sensing was put off and the gap's plane is
    // still ahead.
    if (!(_deferred && state.position.z < _gapPlane)) _gapWanted = false;
    Spend(StageGap, stamp);

    _cruiseGamma = CruiseGamma();
    // Replaces the cruise climb with one straight at the zone, until the pilot is in a wind. The
    // heading is discarded here, as the lane heading already has it, clamped.
    if (!_inWind && _windTarget) {
        float windHeading = 0;
        Aim(state.position, _windTarget->Center(), windHeading, _cruiseGamma);
    }

    stamp = Stamp();
    PlanRoute(state, direction, dt);
    Spend(StagePlan, stamp);

    stamp = Stamp();
    const double chooseBefore = _stageMs[StageChoose];
    SenseObstacles(state, direction, laneDirection, _speed * _personality.lookahead, dt);
    Spend(StageProbe, stamp);
    // Choosing happens inside the probe stage and is timed separately, so its share is taken out
    // to avoid counting it twice.
    _stageMs[StageProbe] -= _stageMs[StageChoose] - chooseBefore;

    // Runs after the probe, so that a gap being followed overwrites any avoiding course set there.
    FollowGap(state, dt);

    const bool avoiding = _avoidTimer > 0;
    const float targetHeading = avoiding ? _avoidHeading : _laneHeading;
    const float targetGamma = avoiding ? _avoidGamma : _cruiseGamma;
    const Vector2 raw = Steer(state, targetHeading, targetGamma);
    Vector2 wanted = raw + Vector2{Jitter(state.time, 0), Jitter(state.time, 100)};
    if (Length(wanted) > 1) wanted /= Length(wanted);
    // The exponential makes the lag independent of the step length: 0.02 s with a lag of 0.1 s
    // closes about 18% of the difference.
    _stick += (wanted - _stick) * Clamp01(1 - std::exp(-dt / std::max(_personality.inputLag, 0.001f)));

    _boosting = WantsNitro(state, targetGamma);
    _lastQueries = TickQueries();
    return {_stick, _boosting};
}

bool BotPilot::WantsNitro(const FlightState& state, float targetGamma) const {
    if (state.boostEnergy <= NitroReserve) return false;
    const float limit = _personality.boostBelow01 * _maxSpeed;
    // A higher limit while boosting prevents flicker: with a top speed of 50 and a share of 0.6,
    // nitro starts below 30 and runs until 35.
    if (_boosting) return _speed < limit + NitroHysteresis * _maxSpeed;
    return _speed < limit && targetGamma > NitroMinGamma;
}

float BotPilot::CruiseGamma() const {
    const float glide = -std::clamp(_glideGamma * _personality.glideSlack, MinGlide, MaxGlide);
    float gamma = glide;
    if (_trimSpeed > 0) {
        // Speed above trim is traded for height: 26 against a trim of 20 is a surplus of 0.3 and
        // asks for 9 degrees. A smaller surplus climbs only when below the cruise height.
        const float surplus = _speed / _trimSpeed - 1;
        if (surplus > SurplusToClimb)
            gamma = std::min(SurplusClimbGain * surplus, std::max(_personality.maxClimb, SurplusMaxClimb));
        else if (surplus > 0 && _terrainHeight < _personality.cruiseHeight)
            gamma = std::min(HeightGain * (_personality.cruiseHeight - _terrainHeight), _personality.maxClimb);
    }
    if (gamma < _terrainGamma) gamma = std::min(_terrainGamma, _personality.maxClimb);
    return gamma;
}

void BotPilot::SenseGround(const FlightState& state, Vector3 direction) {
    _height = _terrainHeight = GroundBelow(state.position);
    _terrainGamma = -90;
    const Vector3 flat = WithY(direction, 0);
    // Near-vertical flight has no forward line to probe, so the terrain angle stays at -90 and
    // demands nothing.
    if (Length(flat) < 0.1f) return;
    const Vector3 along = Normalized(flat);
    for (int i = 1; i <= TerrainLookSteps; ++i) {
        const float distance = _speed * TerrainLookSeconds * static_cast<float>(i) / TerrainLookSteps;
        const Vector3 probe = state.position + along * distance + Axis::Up * TerrainProbeRise;
        // Probing from 20 m up still finds ground that rises above the pilot. Taking the rise off
        // again makes the height relative to the pilot: ground 5 m higher gives 15 - 20 = -5,
        // which at 20 m with a clearance of 1.5 asks for about 30 degrees.
        const float height = GroundBelow(probe) - TerrainProbeRise;
        _terrainHeight = std::min(_terrainHeight, height);
        _terrainGamma = std::max(_terrainGamma,
                                 std::atan2(_clearance + TerrainMargin - height, std::max(1.0f, distance)) * RadToDeg);
    }
}

void BotPilot::FollowGap(const FlightState& state, float dt) {
    _gapTimer -= dt;
    // Once past the target, the pilot goes on to the second point if there is one, and otherwise
    // lets go of the gap.
    if (_gapTimer > 0 && state.position.z > _gapTarget.z) {
        if (_hasGapNext) {
            _gapTarget = _gapNext;
            _gapTimer = GapHold(state.position, _gapTarget, GapMaxHold);
        } else {
            _gapTimer = 0;
        }
        _hasGapNext = false;
    }
    if (_gapTimer > 0) {
        // Aims 15 m beyond the opening, so the course stays steady as the target comes close.
        Aim(state.position, _gapTarget + Axis::Forward * GapLead, _avoidHeading, _avoidGamma);
        _avoidTimer = std::max(_avoidTimer, GapFollowAvoidHold);
    }
}

Vector2 BotPilot::Steer(const FlightState& state, float heading, float gamma) const {
    const Vector3 direction = Direction(state);
    const float headingError = DeltaAngle(Heading(direction), heading);
    const float pathAngle = Elevation(direction);
    const float pitch = Elevation(state.Forward());
    // Flying level with a trim of 6, a wanted climb of 5 asks for 6 + 0.8 * 5 = 10 degrees of
    // attack. With the nose at 4 the stick's y is (4 - 10) / 8 = -0.75. Large errors exceed 1, and
    // Decide limits them.
    const float aoa = std::clamp(_trimAoa + GammaGain * (gamma - pathAngle), MinAoa, _maxAoa);
    return {headingError / YawErrorForFullStick, ((pitch - pathAngle) - aoa) / PitchErrorForFullStick};
}

float BotPilot::Jitter(float time, float offset) const {
    return _personality.jitter * (2 * PerlinNoise(_noise + offset, 1.5f * time) - 1);
}

bool BotPilot::TrySense(float& timer, float period) {
    if (timer > 0) return false;
    if (!MaySense) {
        // The timer stays expired, so the stage tries again next tick.
        _deferred = true;
        return false;
    }
    _sensed = true;
    timer = period;
    return true;
}

bool BotPilot::OutOfQueries() const {
    return TickQueries() >= std::min(QueriesPerTick, QueryAllowance);
}

bool BotPilot::EmergencyStop() const {
    if (TickQueries() >= EmergencyQueriesPerTick) return true;
    // The check for Unlimited comes first because adding to the largest int would overflow.
    return QueryAllowance != Unlimited && TickQueries() >= QueryAllowance + EmergencyOverrunQueries;
}

void BotPilot::Spend(int stage, Clock::time_point stamp) {
    _stageMs[static_cast<std::size_t>(stage)] +=
        std::chrono::duration<double, std::milli>(Clock::now() - stamp).count();
}

} // namespace Vostrelin
