/*
 * Finds wind zones and moving props ahead and picks a wind the bot can reach. SeekWind has
 * LookAround add what has come into sight to _winds and _sightDangers, then keeps or replaces
 * _windTarget by the flights ReachesWind simulates. Those flights feel the same _winds through
 * WindsAt, so looking has to come before judging.
 */
#include "engine/physics/Collider.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/bots/BotPilot.h"
#include "game/flight/bots/BotSight.h"
#include "game/hazards/motion/PropMotion.h"

namespace Vostrelin {
namespace {

constexpr float WindSearchInterval = 1;
constexpr float WindSightAhead = 250;
constexpr float WindSightRadius = 300;
constexpr float WindSearchRange = 600;
constexpr float WindMaxHeading = 60;
constexpr std::size_t WindCandidates = 2;
constexpr float WindReachTime = 8;
constexpr std::size_t SightBuffer = 512;

} // namespace

void BotPilot::SeekWind(const FlightState& state, Vector3 direction, float dt) {
    // A wind entered or passed has served its purpose; the zeroed timer lets the search for the
    // next begin without a wait.
    if (_windTarget && (_inWind || state.position.z >= _windTarget->Center().z)) {
        _windTarget.reset();
        _windTimer = 0;
    }
    _windTimer -= dt;
    if (!TrySense(_windTimer, WindSearchInterval)) return;

    const Vector3 flat = WithY(direction, 0);
    // With a radius of 300 m around a point 250 m ahead, the view runs from 50 m behind to 550 m
    // ahead.
    LookAround(state.position + (Length(flat) < 0.1f ? Axis::Forward : Normalized(flat)) * WindSightAhead);
    if (_winds.empty()) return;
    // A target still within reach is kept even if a nearer wind has appeared, so the bot doesn't
    // switch back and forth.
    if (_windTarget && ReachesWind(state, *_windTarget)) return;
    _windTarget.reset();
    if (_inWind) return;

    // Holds addresses of entries in _winds, so it is refilled at each search, after LookAround may
    // have added to that list.
    _windCandidates.clear();
    const Vector3 p = state.position;
    for (const BotWind& wind : _winds) {
        const Vector3 c = wind.Center();
        if (c.z <= p.z || wind.MinZ() - p.z > WindSearchRange) continue;
        // A centre 100 m aside and 50 m ahead lies at about 63 degrees and is dropped.
        if (std::abs(std::atan2(c.x - p.x, std::max(1.0f, c.z - p.z)) * RadToDeg) > WindMaxHeading) continue;
        _windCandidates.push_back(&wind);
    }
    std::ranges::stable_sort(_windCandidates, {}, &BotWind::MinZ);
    // Simulated flights are costly, so only the two winds that begin nearest in z are tried.
    for (std::size_t i = 0; i < std::min(WindCandidates, _windCandidates.size()); ++i) {
        if (OutOfQueries()) break;
        if (ReachesWind(state, *_windCandidates[i])) {
            _windTarget = *_windCandidates[i];
            break;
        }
    }
}

void BotPilot::LookAround(Vector3 center) {
    if (_sight) {
        _seenWinds.resize(static_cast<std::size_t>(_sight->WindCount()));
        _seenMotions.resize(static_cast<std::size_t>(_sight->MotionCount()));
        for (int i = 0; i < _sight->WindCount(); ++i) {
            const auto seen = _seenWinds.begin() + i;
            // The flag is set before conversion, so a zone that yields no wind isn't tried again.
            // A prop that isn't playing gets no flag and is looked at again later.
            if (*seen || !_sight->WindInSight(i, center, WindSightRadius)) continue;
            *seen = true;
            if (auto wind = BotWind::FromZone(_sight->Wind(i))) _winds.push_back(*wind);
        }
        for (int i = 0; i < _sight->MotionCount(); ++i) {
            const auto seen = _seenMotions.begin() + i;
            PropMotion* prop = _sight->Motion(i);
            if (*seen || !prop || !prop->IsPlaying() || !_sight->MotionInSight(i, center, WindSightRadius)) continue;
            *seen = true;
            if (auto danger = BotDanger::FromMotion(prop)) _sightDangers.push_back(*danger);
        }
        return;
    }

    Physics::OverlapSphere(center, WindSightRadius, _sightColliders, {LayerMask::All(), Triggers::Include});
    if (_sightColliders.capacity() < SightBuffer) _sightColliders.reserve(SightBuffer);
    for (Collider* collider : _sightColliders) {
        if (!collider || _examined.contains(collider)) continue;
        std::optional<BotWind> wind;
        if (collider->IsTrigger())
            if (auto* zone = collider->GetNode().Get<WindBoost>()) wind = BotWind::FromZone(zone);
        _examined.emplace(collider, wind);
        if (wind) {
            _winds.push_back(*wind);
            continue;
        }
        PropMotion* prop = collider->GetNode().GetInParent<PropMotion>();
        // Several colliders may share one prop; the set lets it add a single danger.
        if (!prop || !prop->IsPlaying() || !_handledMotions.insert(prop).second) continue;
        if (auto danger = BotDanger::FromMotion(prop)) _sightDangers.push_back(*danger);
    }
}

// Steers a copy of the flight at the wind's centre for up to 8 s. Touching the box anywhere is
// enough; passing its far end or hitting something fails.
bool BotPilot::ReachesWind(FlightState state, const BotWind& wind) {
    const float deadline = state.time + WindReachTime;
    Vector2 stick = _stick;
    Vector3 checked = state.position;
    for (int step = 1; state.time < deadline; ++step) {
        float heading = 0, gamma = 0;
        Aim(state.position, wind.Center(), heading, gamma);
        Advance(state, stick, heading, gamma);
        if (wind.Contains(state.position)) return true;
        if (state.position.z > wind.MaxZ()) return false;
        if (step % 3 == 0) {
            float length = 0;
            if (Blocked(checked, state.position, length)) return false;
            checked = state.position;
        }
    }
    return false;
}

// The view points into _windVelocities, which the next call overwrites, so use it at once.
// Overlapping zones each add their velocity.
std::span<const Vector3> BotPilot::WindsAt(Vector3 position) const {
    _windVelocities.clear();
    for (const BotWind& wind : _winds)
        if (wind.Contains(position)) _windVelocities.push_back(wind.Velocity());
    return _windVelocities;
}

bool BotPilot::InWind(Vector3 position) const {
    return std::ranges::any_of(_winds, [&](const BotWind& wind) { return wind.Contains(position); });
}

} // namespace Vostrelin
