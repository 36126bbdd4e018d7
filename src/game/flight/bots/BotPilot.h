#pragma once

#include "engine/physics/Physics.h"
#include "game/flight/bots/BotDanger.h"
#include "game/flight/bots/BotPersonality.h"
#include "game/flight/bots/BotWind.h"
#include "game/flight/model/FlightModel.h"

#include <array>
#include <chrono>
#include <limits>
#include <map>
#include <set>

namespace Vostrelin {

class BotSight;
class PropMotion;

/// The AI that flies a bot: once a physics step it looks at the level, rolls candidate courses forward on its own
/// flight model, and answers with a stick and a wish for nitro. Its habits come from a personality: a lane with a
/// slow weave, a cruise height, a reaction time, lapses of attention, a lagging and slightly shaky stick.
///
/// A decision runs six stages in order (wind, ground, gap, plan, probe, choose). Each senses only when its own timer
/// has run out and the owner allows it this tick; physics queries count against a budget per tick and one allowance
/// that all pilots share, so that many bots together keep to a frame's budget. The budget counts work, never time: a
/// pilot decides the same on a slow machine as on a fast one. Run pilots one after another.
class BotPilot {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int StageWind = 0, StageGround = 1, StageGap = 2, StagePlan = 3, StageProbe = 4, StageChoose = 5,
                         StageCount = 6;
    static constexpr std::array<const char*, StageCount> StageNames{"wind", "ground", "gap", "plan", "probe", "choose"};
    /// Counted queries a tick before looping stages stop...
    static constexpr int QueriesPerTick = 150;
    /// ...and before every query reports nothing, as it does this many queries past the allowance.
    static constexpr int EmergencyQueriesPerTick = 600;
    static constexpr int EmergencyOverrunQueries = 300;
    static constexpr int GapQueriesPerTick = 100;
    static constexpr float MaxAvoidClimb = 35, MaxAvoidDive = -20;

    static constexpr int Unlimited = std::numeric_limits<int>::max();
    /// Shared by all pilots: the counted queries that the next decision may make before its looping stages stop. The
    /// owner sets it before a pilot decides and resets it after.
    static inline int QueryAllowance = Unlimited;

    /// The model, the dangers and the sight must outlive the pilot; either of the last two may be null.
    BotPilot(const BotPersonality& personality, const FlightModel& model, int seed,
             const std::vector<BotDanger>* dangers, const BotSight* sight);
    ~BotPilot();

    struct Decision {
        Vector2 stick{0};
        bool boost = false;
    };
    /// The state is the pilot's to look ahead from; the caller's is never changed.
    Decision Decide(FlightState state, float dt);

    float Clearance() const { return _clearance; }
    /// Sets the safety radius from the body's half span.
    void SetBodyHalfSpan(float metres);
    bool MaySense = true;
    bool Sensed() const { return _sensed; }
    bool Deferred() const { return _deferred; }
    bool SearchedGap() const { return _searchedGap; }
    /// Of the last decision.
    int Queries() const { return _lastQueries; }
    float MaxCastRange() const { return _maxCastRange; }
    const std::array<double, StageCount>& StageMs() const { return _stageMs; }
    const BotPersonality& Personality() const { return _personality; }

    /// Heading and climb in degrees from one point to another; the climb within −20..35.
    static void Aim(Vector3 from, Vector3 to, float& heading, float& gamma);
    /// The way it flies; its nose when it barely moves.
    static Vector3 Direction(const FlightState& state);
    static float Heading(Vector3 direction);
    static float Elevation(Vector3 direction);
    static float TrimSpeed(const PigFlightRuntimeConfig& config, float aoaDeg, float gravity);

private:
    // BotPilot.cpp: the decision, the ground, steering and the budget.
    static Engine::QueryFilter Solids(Engine::Triggers triggers);
    void SenseGround(const FlightState& state, Vector3 direction);
    float CruiseGamma() const;
    bool WantsNitro(const FlightState& state, float targetGamma) const;
    void FollowGap(const FlightState& state, float dt);
    Vector2 Steer(const FlightState& state, float heading, float gamma) const;
    float Jitter(float time, float offset) const;
    bool TrySense(float& timer, float period);
    bool OutOfQueries() const;
    bool EmergencyStop() const;
    int TickQueries() const { return _queries - _tickQueriesStart; }
    Clock::time_point Stamp() const { return Clock::now(); }
    void Spend(int stage, Clock::time_point stamp);

    // BotPilotRoute.cpp: walls, obstacles and the choice of a course around them.
    void PlanRoute(const FlightState& state, Vector3 direction, float dt);
    void FindBarrier(Vector3 position, Vector3 ray, Vector3 level, Vector3 side, float range, float& nearest);
    void SenseObstacles(const FlightState& state, Vector3 direction, Vector3 laneDirection, float range, float dt);
    void Choose(const FlightState& state, Vector3 direction, float range);
    bool Threat(Vector3 position, Vector3 direction, float range);
    float Evaluate(FlightState state, float heading, float gamma, float range);
    bool Flyable(FlightState state, Vector3 first, Vector3 gap);
    bool Reaches(FlightState& state, Vector2& stick, Vector3 target, float deadline);
    void Advance(FlightState& state, Vector2& stick, float heading, float gamma) const;
    bool PathClear(Vector3 position, Vector3 direction, Vector3 target);
    bool SegmentClear(Vector3 from, Vector3 to);
    bool Blocked(Vector3 from, Vector3 to, float& length);
    std::optional<RaycastHit> SolidCast(Vector3 origin, float radius, Vector3 direction, float range);
    std::optional<RaycastHit> Cast(Vector3 position, Vector3 direction, float range);
    bool SolidOverlap(Vector3 from, Vector3 to, float radius);
    static bool Blocks(const Collider& collider);
    float DangerDistance(Vector3 position, Vector3 direction, float range) const;
    bool InDanger(Vector3 point, float pad) const;
    float GroundBelow(Vector3 position) const;

    // BotPilotGap.cpp: an opening in a wall ahead.
    bool FindGap(const FlightState& state, Vector3 direction);
    int ScanGap(const FlightState& state, Vector3 direction, int budget);
    int ScanPass(const FlightState& state, Vector3 direction, int start, int budget);
    bool GapOpen(Vector3 point, bool openSky);
    bool Nudge(Vector3& point, bool openSky);
    void ResetScan();
    bool HasDangers() const;
    float GapHold(Vector3 position, Vector3 target, float max) const;

    // BotPilotWind.cpp: wind zones worth flying through, and the moving props seen on the way.
    void SeekWind(const FlightState& state, Vector3 direction, float dt);
    void LookAround(Vector3 center);
    bool ReachesWind(FlightState state, const BotWind& wind);
    std::span<const Vector3> WindsAt(Vector3 position) const;
    bool InWind(Vector3 position) const;

    // Set at construction.
    BotPersonality _personality;
    const FlightModel& _model;
    const std::vector<BotDanger>* _dangers;
    const BotSight* _sight;
    RandomGenerator _random;
    float _noise = 0;
    float _side = 1;
    float _maxAoa = 0;
    float _trimAoa = 0;
    float _glideGamma = 0;
    float _trimSpeed = 0;
    float _maxSpeed = 0;
    float _gravity = 0;
    float _yawRate = 0;
    float _rolloutBlend = 0;

    // What it has sensed.
    float _height = 500;
    float _terrainHeight = 500;
    float _terrainGamma = -90;
    float _clearance = 1.5f;
    float _speed = 0;
    float _climbReserve = 0;
    Vector3 _threatPoint = VectorZero;

    // Where it means to go.
    float _laneHeading = 0;
    float _cruiseGamma = 0;
    float _avoidHeading = 0;
    float _avoidGamma = 0;
    std::optional<BotWind> _windTarget;
    bool _inWind = false;
    Vector3 _gapTarget = VectorZero;
    Vector3 _gapNext = VectorZero;
    float _gapPlane = 0;
    bool _gapWanted = false;
    bool _braveGap = false;
    bool _hasGapNext = false;
    bool _missed = false;

    // Seconds, counted down.
    float _groundTimer = 0;
    float _probeTimer = 0;
    float _planTimer = 0;
    float _searchTimer = 0;
    float _gapTimer = 0;
    float _windTimer = 0;
    float _chooseTimer = 0;
    float _ignoreTimer = 0;
    float _reactTimer = -1; ///< −1: no reaction pending.
    float _alertTimer = 0;
    float _avoidTimer = 0;

    Vector2 _stick{0};
    bool _boosting = false;

    // The gap search, resumable across ticks.
    bool _gapScanning = false;
    bool _scanOpenSky = false;
    bool _scanBrave = false;
    int _scanIndex = 0;
    int _scanProbes = 0;
    int _scanSights = 0;
    int _scanRollouts = 0;
    int _scanRefines = 0;
    bool _heedDangers = true;
    bool _heedMotions = true;

    // The wind stage's memory, which only grows.
    std::vector<BotWind> _winds;
    std::map<const Collider*, std::optional<BotWind>> _examined;
    std::set<const PropMotion*> _handledMotions;
    std::vector<BotDanger> _sightDangers;
    std::vector<bool> _seenWinds;
    std::vector<bool> _seenMotions;
    std::vector<const BotWind*> _windCandidates;
    mutable std::vector<Vector3> _windVelocities;

    // This tick's bookkeeping.
    bool _sensed = false;
    bool _deferred = false;
    bool _searchedGap = false;
    float _maxCastRange = 0;
    std::array<double, StageCount> _stageMs{};
    int _queries = 0;
    int _tickQueriesStart = 0;
    int _lastQueries = 0;

    // Query buffers, grown once.
    std::vector<Collider*> _sightColliders;
    std::vector<Engine::RaycastHit> _rayHits;
    std::vector<Engine::RaycastHit> _castHits;
    std::vector<Collider*> _overlaps;
};

} // namespace Vostrelin
