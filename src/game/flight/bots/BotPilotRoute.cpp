/*
 * Looks ahead for obstacles and picks a course round them, far and near. PlanRoute casts long rays
 * for wide walls and asks for a gap through _gapWanted and _gapPlane. SenseObstacles watches the
 * near way, lets a reaction time pass, then has Choose score courses or rechecks the gap being
 * flown. Courses and gaps are judged by simulating the flight with Advance and casting along its
 * path. Sphere casts and overlaps count into _queries; _heedDangers and _heedMotions are switched
 * off for single checks and must be true again afterwards.
 */
#include "engine/physics/Collider.h"
#include "game/flight/bots/BotPilot.h"

namespace Vostrelin {
namespace {

constexpr float ProbeInterval = 0.1f;
constexpr float ChooseInterval = 0.2f;
constexpr float PlanInterval = 0.5f;
constexpr float PlanHorizon = 4.5f, PlanMaxRange = 500;
constexpr std::array PlanFan{0.0f, 20.0f, -20.0f};
constexpr float MinPlanDescent = -1;
constexpr float BarrierProbe = 25, BarrierProbeRadius = 2, BarrierDepth = 1;
constexpr float MaxCastDistance = 120;
constexpr float RolloutStep = 0.05f;
constexpr int RolloutSteps = 24, RolloutCastEvery = 3;
constexpr float ClearScore = 0.97f;
constexpr float ThreatDepthMargin = 30;
constexpr float FloorNormal = 0.9f, FloorTolerance = 3;
constexpr float MaxAvoidHeading = 75;
constexpr float IgnoreHold = 0.4f, AvoidHold = 0.4f, AlertHold = 1.0f;
/// An avoiding course this close to its end is checked before the bot turns back.
constexpr float AvoidEndCheck = 0.15f;
constexpr float KeepCourseBonus = 0.1f;
constexpr float DeviationCost = 0.001f;
constexpr float GapLead = 15, GapExit = 65;
constexpr float SegmentRadius = 3;
constexpr int RayHits = 32, CastHits = 64, OverlapHits = 64;

// Degrees added to the present course.
struct Maneuver {
    float yaw;
    float climb;
};

// The 28 pairs are sorted by total deviation, so the search in Choose may stop at the first clear
// one: no later one deviates less.
const std::vector<Maneuver>& Maneuvers() {
    static const std::vector<Maneuver> fan = [] {
        std::vector<Maneuver> all;
        for (const float yaw : {0.0f, 20.0f, -20.0f, 40.0f, -40.0f, 60.0f, -60.0f})
            for (const float climb : {0.0f, 12.0f, -12.0f, 25.0f})
                all.push_back({yaw, climb});
        std::ranges::stable_sort(all, {}, [](Maneuver m) { return std::abs(m.yaw) + std::abs(m.climb); });
        return all;
    }();
    return fan;
}

// Degrees in, unit vector out: heading 0 with gamma 0 is +z, heading 90 is +x.
Vector3 DirectionOf(float heading, float gamma) {
    const float h = heading * DegToRad, g = gamma * DegToRad;
    return {std::sin(h) * std::cos(g), std::sin(g), std::cos(h) * std::cos(g)};
}

} // namespace

Engine::QueryFilter BotPilot::Solids(Triggers triggers) {
    // What the pig itself would hit: the level's ground, buildings, props and hazards.
    static const LayerMask mask = Physics::CollisionMask(Layers::Index("Pig"));
    return {mask, triggers};
}

void BotPilot::PlanRoute(const FlightState& state, Vector3 direction, float dt) {
    _planTimer -= dt;
    if (_gapTimer > 0 || !TrySense(_planTimer, PlanInterval)) return;
    const Vector3 flat = WithY(direction, 0);
    // A nearly vertical course has no usable heading to spread the fan around.
    if (Length(flat) < 0.1f) return;
    const Vector3 h = Normalized(flat);
    // At 40 m/s this looks 180 m ahead; the 500 m cap takes over above about 111 m/s.
    const float range = std::min(_speed * PlanHorizon, PlanMaxRange);
    const float descent = std::min(Elevation(direction), _cruiseGamma);
    // Shared by all the rays, so a later ray moves _gapPlane only for a closer barrier.
    float nearest = std::numeric_limits<float>::max();
    for (const float angle : PlanFan) {
        const Vector3 ray = AngleAxis(angle, Axis::Up) * h;
        const Vector3 side = Cross(Axis::Up, ray);
        FindBarrier(state.position, ray, ray, side, range, nearest);
        // A level ray may pass over a wall that a descending bot would meet, so a descent gets a
        // second, tilted ray for each angle.
        if (descent < MinPlanDescent) {
            const float d = descent * DegToRad;
            FindBarrier(state.position, ray * std::cos(d) + Axis::Up * std::sin(d), ray, side, range, nearest);
        }
    }
    if (nearest < std::numeric_limits<float>::max()) _gapWanted = true;
}

// Takes a hit for a barrier when there is also something solid 25 m to the left and right of it,
// which a lone tower or tree does not pass. The probes go in along the level direction even for a
// tilted ray, so they don't sink toward the ground.
void BotPilot::FindBarrier(Vector3 position, Vector3 ray, Vector3 level, Vector3 side, float range, float& nearest) {
    Physics::RaycastAll(position, ray, range, _rayHits, Solids(Triggers::Include));
    if (_rayHits.size() > RayHits) _rayHits.resize(RayHits);
    std::ranges::stable_sort(_rayHits, {}, &RaycastHit::distance);
    for (const RaycastHit& hit : _rayHits) {
        if (hit.distance >= nearest) return;
        // A normal with y above 0.9 leans less than about 26 degrees from upright: ground or a
        // flat roof, not a wall.
        if (hit.normal.y > FloorNormal || !hit.collider || !Blocks(*hit.collider)) continue;
        const Vector3 beyond = hit.point + level * BarrierDepth;
        const Vector3 left = beyond - side * BarrierProbe, right = beyond + side * BarrierProbe;
        // Equal ends make the capsule a sphere. It sits 1 m behind the surface, inside the wall
        // rather than before it.
        if (SolidOverlap(left, left, BarrierProbeRadius) && SolidOverlap(right, right, BarrierProbeRadius)) {
            nearest = hit.distance;
            _gapPlane = hit.point.z;
            return;
        }
    }
}

// Moves the bot from unaware through reacting to alert. A threat first has to be noticed, then
// _reactTimer runs out and starts _alertTimer, and only an alert bot avoids. The timers run down
// on every call, even when no sensing is due.
void BotPilot::SenseObstacles(const FlightState& state, Vector3 direction, Vector3 laneDirection, float range,
                              float dt) {
    _ignoreTimer -= dt;
    _alertTimer -= dt;
    _avoidTimer -= dt;
    // Negative means no reaction is running, so the alert starts just once, on the tick that
    // crosses zero.
    if (_reactTimer >= 0) {
        _reactTimer -= dt;
        if (_reactTimer < 0) _alertTimer = AlertHold;
    }
    _chooseTimer -= dt;
    _probeTimer -= dt;
    if (!TrySense(_probeTimer, ProbeInterval) || range < 1) return;

    // The lane is cast only if the present course is free, so _threatPoint belongs to the first
    // course found threatened.
    const bool threat = Threat(state.position, direction, range) || Threat(state.position, laneDirection, range);
    if (!threat) {
        _missed = false;
        // Probes are 0.1 s apart, so one normally falls into the last 0.15 s. If the lane isn't
        // clear by then, the avoiding course gets another 0.4 s.
        if (_avoidTimer > 0 && _avoidTimer < AvoidEndCheck &&
            Evaluate(state, _laneHeading, _cruiseGamma, range) < ClearScore)
            _avoidTimer = AvoidHold;
        return;
    }
    if (_alertTimer > 0) {
        if (_gapTimer > 0) {
            // A gap found by ignoring dangers must be rechecked the same way, or those dangers
            // would cancel it at once.
            _heedDangers = !_braveGap;
            // The cheap straight check goes first; the simulated flight is needed only when that
            // fails.
            if (!PathClear(state.position, direction, _gapTarget) &&
                !Flyable(state, _gapTarget, _hasGapNext ? _gapNext : _gapTarget))
                _gapTimer = 0;
            _heedDangers = true;
        } else if (_chooseTimer <= 0) {
            const Clock::time_point stamp = Stamp();
            Choose(state, direction, range);
            Spend(StageChoose, stamp);
            _chooseTimer = ChooseInterval;
        }
        // Renewed while the threat lasts, so a threat returning within a second meets no new
        // reaction delay.
        _alertTimer = AlertHold;
        _avoidTimer = AvoidHold;
        return;
    }
    if (_reactTimer >= 0 || _ignoreTimer > 0) return;
    // The roll is made once for a threat. A miss blinds the bot for 0.4 s, and after that _missed
    // skips the roll, so the same threat is noticed.
    if (!_missed && _random.NextDouble() > _personality.attention) {
        _missed = true;
        _ignoreTimer = IgnoreHold;
        return;
    }
    _missed = false;
    _reactTimer = _personality.reaction;
}

// Leaves the chosen course in _avoidHeading and _avoidGamma. When no clear course close to the
// present one turns up, and the lane isn't clear without the sighted dangers either, it asks for a
// gap as well.
void BotPilot::Choose(const FlightState& state, Vector3 direction, float range) {
    // Looks at least 30 m past the threat, so a course is not called clear just because it ends
    // short of it: a threat 80 m ahead raises a range of 60 to 110.
    range = std::max(range, Dot(_threatPoint - state.position, direction) + ThreatDepthMargin);
    const bool committed = _avoidTimer > 0;
    const float keptHeading = committed ? _avoidHeading : _laneHeading;
    const float keptGamma = committed ? _avoidGamma : _cruiseGamma;
    const float kept = Evaluate(state, keptHeading, keptGamma, range);
    _avoidHeading = keptHeading;
    _avoidGamma = keptGamma;
    if (kept >= ClearScore) return;

    // A new course must beat the kept one by 0.1, which keeps the bot from wavering between near
    // equals.
    float best = kept + KeepCourseBonus;
    bool clearFound = false;
    const float heading = Heading(direction), pathAngle = Elevation(direction);
    for (const Maneuver& maneuver : Maneuvers()) {
        if (OutOfQueries()) break;
        const float h = std::clamp(heading + maneuver.yaw * _side, -MaxAvoidHeading, MaxAvoidHeading);
        const float g = std::clamp(pathAngle + maneuver.climb, MaxAvoidDive, MaxAvoidClimb);
        const float score = Evaluate(state, h, g, range);
        // At 0.001 a degree, a free course scoring 1 still totals 0.975 at 25 degrees, but 0.96 at
        // 40. The latter is flown and ends the loop, yet leaves clearFound false, so a gap may
        // still be wanted.
        const float total = score - DeviationCost * (std::abs(maneuver.yaw) + std::abs(maneuver.climb));
        if (total > best) {
            best = total;
            _avoidHeading = h;
            _avoidGamma = g;
        }
        if (total >= ClearScore) clearFound = true;
        if (score >= ClearScore) break;
    }
    if (clearFound) return;

    if (!OutOfQueries()) {
        // If only the dangers from _sightDangers bar the lane, the bot keeps to it instead of
        // swerving or looking for a gap.
        _heedMotions = false;
        const float lane = Evaluate(state, _laneHeading, _cruiseGamma, range);
        _heedMotions = true;
        if (lane >= ClearScore) {
            _avoidHeading = _laneHeading;
            _avoidGamma = _cruiseGamma;
            return;
        }
    }
    // A plane already set by an earlier request is kept.
    if (!_gapWanted) {
        _gapWanted = true;
        _gapPlane = _threatPoint.z;
    }
}

// On true, _threatPoint is the nearer of solid hit and danger. Flat ground at most 3 m above the
// level _height below the bot is no threat, or each low flight would raise an alarm.
bool BotPilot::Threat(Vector3 position, Vector3 direction, float range) {
    const float danger = DangerDistance(position, direction, range);
    if (const auto hit = Cast(position, direction, range); hit && hit->distance < danger) {
        const bool floor = hit->normal.y > FloorNormal && hit->point.y < position.y - _height + FloorTolerance;
        if (floor) return false;
        _threatPoint = hit->point;
        return true;
    }
    if (danger > range) return false;
    _threatPoint = position + direction * danger;
    return true;
}

// Scores a course from 0 to 1: below or at 0.5 for one blocked during the 1.2 s simulation, above
// it by the share of free way afterwards. State and stick are copies, so the real flight is
// untouched.
float BotPilot::Evaluate(FlightState state, float heading, float gamma, float range) {
    Vector2 stick = _stick;
    Vector3 checked = state.position;
    float flown = 0;
    for (int step = 1; step <= RolloutSteps; ++step) {
        Advance(state, stick, heading, gamma);
        if (step % RolloutCastEvery != 0) continue;
        float length = 0;
        // The later the crash, the better: blocked at step 12 of 24 gives 0.25.
        if (Blocked(checked, state.position, length)) return static_cast<float>(step) * 0.5f / RolloutSteps;
        flown += length;
        checked = state.position;
    }
    const float speed = Length(state.velocity);
    // The simulated way counts toward the range. The lower bounds keep some look ahead and a
    // divisor above zero.
    const float look = std::max({range - flown, 0.5f * speed, 1.0f});
    const Vector3 d = DirectionOf(heading, gamma);
    float free = look;
    if (const auto hit = Cast(state.position, d, look)) free = hit->distance;
    free = std::min(free, DangerDistance(state.position, d, look));
    // A climb ends when speed is spent: the height is 60 percent of v²/2g, divided by d.y for the
    // length of the slope. At 30 m/s with _gravity 10 and d.y 0.5 that is 54 m, so a look of 108 m
    // scores 0.75.
    if (d.y > 0.01f) free = std::min(free, speed * speed / (2 * _gravity) * 0.6f / d.y);
    return 0.5f + 0.5f * free / look;
}

// One simulation step. The stick moves toward the wanted position by _rolloutBlend, and the step
// flies with the mean of old and new, so turns begin with the lag of the stick.
void BotPilot::Advance(FlightState& state, Vector2& stick, float heading, float gamma) const {
    Vector2 raw = Steer(state, heading, gamma);
    if (Length(raw) > 1) raw /= Length(raw);
    const Vector2 next = stick + (raw - stick) * Clamp01(_rolloutBlend);
    _model.Step(state, (stick + next) * 0.5f, _boosting, WindsAt(state.position), RolloutStep);
    stick = next;
}

// Flies on until the target's z is passed; state and stick go back to the caller so the next leg
// starts where this one ended. Sideways misses aren't measured, only what is hit on the way.
bool BotPilot::Reaches(FlightState& state, Vector2& stick, Vector3 target, float deadline) {
    // Twice the straight flight time plus a second: 60 m at 30 m/s allows 5 s. A bot that circles
    // or stalls fails here.
    const float limit = state.time + 2 * Length(target - state.position) / std::max(1.0f, Length(state.velocity)) + 1;
    // A leg begun after the deadline passes, since nothing beyond it is judged.
    if (state.time >= limit || state.time >= deadline) return state.time >= deadline;
    Vector3 checked = state.position;
    for (int step = 1;; ++step) {
        float heading = 0, gamma = 0;
        // Aiming 15 m beyond the target keeps the aim point ahead, so the heading doesn't swing
        // about on arrival.
        Aim(state.position, target + Axis::Forward * GapLead, heading, gamma);
        Advance(state, stick, heading, gamma);
        const bool arrived = state.position.z >= target.z;
        // Arrival may fall between two casts, so the last stretch is checked then too.
        if (step % RolloutCastEvery == 0 || arrived) {
            float length = 0;
            const bool blocked = Blocked(checked, state.position, length);
            checked = state.position;
            if (arrived) return !blocked;
            if (blocked) return false;
        }
        if (state.time >= deadline) return true;
        if (state.time >= limit) return false;
    }
}

// Flies to the approach, the gap and 15 m beyond under one deadline of 6 s, then checks a straight
// 50 m more, so a gap with a wall right behind it is turned down.
bool BotPilot::Flyable(FlightState state, Vector3 first, Vector3 gap) {
    constexpr float ReachMaxTime = 6;
    const float deadline = state.time + ReachMaxTime;
    Vector2 stick = _stick;
    if (!Reaches(state, stick, first, deadline)) return false;
    if (gap != first && !Reaches(state, stick, gap, deadline)) return false;
    if (!Reaches(state, stick, gap + Axis::Forward * GapLead, deadline)) return false;
    return SegmentClear(gap + Axis::Forward * GapLead, gap + Axis::Forward * GapExit);
}

bool BotPilot::PathClear(Vector3 position, Vector3 direction, Vector3 target) {
    const Vector3 way = target - position;
    const float turn = Angle(WithY(direction, 0), WithY(way, 0));
    // Half the way flown while turning, in the present direction, stands in for the curve. A turn
    // of 30 at a _yawRate of 60 and 40 m/s puts the bend 10 m ahead, never past half way.
    const float turning = std::min(0.5f * Length(way), turn * _speed / _yawRate * 0.5f);
    const Vector3 middle = position + direction * turning;
    return SegmentClear(position, middle) && SegmentClear(middle, target);
}

// Uses a radius of at least 3 m, where Blocked uses _clearance alone. Very short segments count as
// clear, which avoids dividing by a length near zero.
bool BotPilot::SegmentClear(Vector3 from, Vector3 to) {
    const float length = Distance(from, to);
    if (length < 0.01f) return true;
    const Vector3 direction = (to - from) / length;
    if (SolidCast(from, std::max(SegmentRadius, _clearance), direction, length)) return false;
    return DangerDistance(from, direction, length) >= length;
}

bool BotPilot::Blocked(Vector3 from, Vector3 to, float& length) {
    length = Distance(from, to);
    if (length < 0.01f) return false;
    const Vector3 direction = (to - from) / length;
    return Cast(from, direction, length) || DangerDistance(from, direction, length) <= length;
}

std::optional<RaycastHit> BotPilot::SolidCast(Vector3 origin, float radius, Vector3 direction, float range) {
    if (EmergencyStop()) return std::nullopt;
    ++_queries;
    // Only the first 120 m of a longer way are examined.
    range = std::min(range, MaxCastDistance);
    _maxCastRange = std::max(_maxCastRange, range);
    Physics::SphereCastAll(origin, radius, direction, range, _castHits, Solids(Triggers::Include));
    if (_castHits.size() > CastHits) _castHits.resize(CastHits);
    std::optional<RaycastHit> nearest;
    for (const RaycastHit& hit : _castHits) {
        // Whatever the sphere starts in, its own body included, is not in its way.
        if (hit.distance <= 0 && hit.point == VectorZero) continue;
        if (!hit.collider || !Blocks(*hit.collider)) continue;
        if (!nearest || hit.distance < nearest->distance) nearest = hit;
    }
    return nearest;
}

std::optional<RaycastHit> BotPilot::Cast(Vector3 position, Vector3 direction, float range) {
    return SolidCast(position, _clearance, direction, range);
}

bool BotPilot::SolidOverlap(Vector3 from, Vector3 to, float radius) {
    if (EmergencyStop()) return false;
    ++_queries;
    Physics::OverlapCapsule(from, to, radius, _overlaps, Solids(Triggers::Include));
    if (_overlaps.size() > OverlapHits) _overlaps.resize(OverlapHits);
    return std::ranges::any_of(_overlaps, [](const Collider* c) { return c && Blocks(*c); });
}

// Queries include triggers, so each hit has to pass here: a trigger blocks only with the
// "Obstacle" tag.
bool BotPilot::Blocks(const Collider& collider) {
    return !collider.IsTrigger() || collider.HasTag("Obstacle");
}

// Infinity means no danger, so callers can compare it with any range.
float BotPilot::DangerDistance(Vector3 position, Vector3 direction, float range) const {
    if (!_heedDangers) return Infinity;
    float nearest = Infinity;
    if (_dangers)
        for (const BotDanger& danger : *_dangers)
            nearest = std::min(nearest, danger.Distance(position, direction, range, _clearance));
    if (_heedMotions)
        for (const BotDanger& danger : _sightDangers)
            nearest = std::min(nearest, danger.Distance(position, direction, range, _clearance));
    return nearest;
}

bool BotPilot::InDanger(Vector3 point, float pad) const {
    if (!_heedDangers) return false;
    const auto inside = [&](const BotDanger& danger) { return danger.Contains(point, pad); };
    return (_dangers && std::ranges::any_of(*_dangers, inside)) || std::ranges::any_of(_sightDangers, inside);
}

// Returns 500 both for ground that deep and for none found. Triggers are left out, tagged or not.
float BotPilot::GroundBelow(Vector3 position) const {
    constexpr float GroundProbeDepth = 500;
    const auto hit = Physics::Raycast(position, Axis::Down, GroundProbeDepth, Solids(Triggers::Ignore));
    return hit ? hit->distance : GroundProbeDepth;
}

} // namespace Vostrelin
