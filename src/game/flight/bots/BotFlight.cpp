/*
 * Each fixed step saves the old state, lets the pilot and the model advance the current one, then
 * corrects it against the level: first an overlap test at the old position, then a sweep from old
 * to new, then the finish and the bounds. Launch has to come first, as Tick does nothing without a
 * model and a pilot. LateUpdate places the node between the two states, so they carry the motion
 * and the node only shows it.
 */
#include "game/flight/bots/BotFlight.h"

#include "engine/physics/BoxCollider.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/bots/BotPilot.h"

namespace Vostrelin {
namespace {

Engine::QueryFilter Solids() {
    static const LayerMask mask = Physics::CollisionMask(Layers::Index("Pig"));
    return {mask, Triggers::Ignore};
}

} // namespace

REGISTER_COMPONENT(BotFlight);

void BotFlight::Launch(const FlightModel& model, std::shared_ptr<BotPilot> pilot, const FlightState& start,
                       std::optional<PlayBoundsConfig> bounds, float finishZ,
                       const std::vector<Ref<WindBoost>>& winds) {
    _model = &model;
    _pilot = std::move(pilot);
    _state = _previous = start;
    _bounds = bounds;
    _finishZ = finishZ;
    _winds.clear();
    // Null zones and zones without a box are dropped, so Winds searches only those it can test.
    for (const Ref<WindBoost>& zone : winds)
        if (zone)
            if (auto* box = zone->GetNode().Get<BoxCollider>()) _winds.emplace_back(*box, zone);
    _hit = {};
    _hitNormal = Axis::Up;
    _isFlying = true;
    _stepTime = Time::FixedNow();
    GetNode().SetPositionAndRotation(start.position, start.rotation);
}

void BotFlight::FixedUpdate() {
    if (_isFlying) Tick(Time::FixedDeltaTime());
}

void BotFlight::Tick(float dt) {
    if (!_model || !_pilot) return;
    _previous = _state;
    _stepTime = Time::FixedNow();
    const BotPilot::Decision decision = _pilot->Decide(_state, dt);
    _stick = decision.stick;
    // The state is advanced in place, with the winds taken where the step began.
    _model->Step(_state, decision.stick, decision.boost, Winds(_previous.position), dt);
    if (EndIfEmbedded() || Sweep(dt)) return;
    if (_state.position.z >= _finishZ || (_bounds && !_bounds->Contains(_state.position))) End(nullptr);
}

bool BotFlight::EndIfEmbedded() {
    // The sphere is smaller than the swept one: after a slide the centre rests about 1.05 m from
    // the surface, so a 0.9 m sphere does not touch it.
    Physics::OverlapSphere(_previous.position, Radius * EmbeddedShare, _overlaps, Solids());
    for (std::size_t i = 0; i < std::min<std::size_t>(_overlaps.size(), 4); ++i) {
        if (!IsLethal(*_overlaps[i])) continue;
        _state = _previous;
        _hitNormal = Axis::Up;
        End(_overlaps[i]);
        return true;
    }
    return false;
}

bool BotFlight::Sweep(float dt) {
    const Vector3 move = _state.position - _previous.position;
    const float length = Length(move);
    if (length <= 0) return false;
    const auto hit = Physics::SphereCast(_previous.position, Radius, move / length, length, Solids());
    if (!hit) return false;
    // Stops at the contact, 5 cm off the surface. The rest of the move is dropped, not turned
    // along the surface.
    _state.position = _previous.position + move / length * hit->distance + hit->normal * ContactOffset;
    _hitNormal = hit->normal;
    if (IsLethal(*hit->collider)) {
        End(hit->collider.Get());
        return true;
    }
    _state.velocity -= hit->normal * Dot(_state.velocity, hit->normal);
    // With gravity 10 and a step of 0.02 s this takes 0.12 m/s, so 20 becomes 19.88. Slower bodies
    // stop instead of reversing.
    const float friction = _model->Gravity() * SlideFriction * dt;
    const float speed = Length(_state.velocity);
    _state.velocity = speed > friction ? _state.velocity * ((speed - friction) / speed) : VectorZero;
    // A body that has slid to a near halt ends its flight too, so the reported hit may be a
    // harmless collider.
    if (Length(_state.velocity) < StuckSpeed) {
        End(hit->collider.Get());
        return true;
    }
    return false;
}

void BotFlight::End(Collider* collider) {
    _hit = collider;
    _isFlying = false;
}

void BotFlight::Stop(Collider* collider) {
    End(collider);
}

// The span views a member buffer that the next call overwrites. A point inside a box is its own
// closest point, so the test accepts points inside or within 1 cm.
std::span<const Vector3> BotFlight::Winds(Vector3 position) {
    constexpr float Inside = 0.0001f;
    _windVelocities.clear();
    for (const auto& [box, zone] : _winds)
        if (box && zone && SqrLength(box->ClosestPoint(position) - position) <= Inside)
            _windVelocities.push_back(zone->WindWorldVelocity());
    return _windVelocities;
}

bool BotFlight::IsLethal(const Collider& collider) const {
    return collider.HasTag("Obstacle") || (collider.HasTag("Ground") && _state.time >= GroundGrace);
}

void BotFlight::LateUpdate() {
    // Drawn 0.005 s into a 0.02 s step, t is 0.25. An ended flight is held at its last state.
    const float t = _isFlying ? Clamp01((Time::Now() - _stepTime) / Time::FixedDeltaTime()) : 1;
    GetNode().SetPositionAndRotation(Lerp(_previous.position, _state.position, t),
                                     Slerp(_previous.rotation, _state.rotation, t));
}

} // namespace Vostrelin
