/*
 * Answers whom the giant is after, where that target is and whether it is lost. The answers come
 * from one of two sources: the racer list, once SetRacers has been given a fill, or else the
 * single `_pig`. The AI steps read the target through Target and its two shorthands, and hits on a
 * pig pass through TryHitPig, which spares one past the hit line.
 */
#include "game/flight/PigController.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

void Giant::SetRacers(GiantRacers::Fill fillRacers) {
    _racers.reset();
    if (fillRacers) _racers.emplace(std::move(fillRacers));
}

bool Giant::TryEngageRacer(float distance, bool forwardDistanceOnly) {
    return _racers && _racers->TryEngage(distance, [&](Vector3 position) -> std::optional<float> {
        if (IsPastHitLine(position)) return std::nullopt;
        const Vector3 gap = position - GetNode().Position();
        return forwardDistanceOnly ? std::abs(gap.z) : Length(gap);
    });
}

void Giant::RefreshRacers() {
    if (_racers) _racers->Refresh();
}

bool Giant::TryFindRacer(const void* id, GiantRacer& racer) const {
    const std::optional<GiantRacer> found = _racers ? _racers->Find(id) : std::nullopt;
    racer = found.value_or(GiantRacer{});
    return found.has_value();
}

bool Giant::HasTarget() const {
    return _racers ? _racers->Target().has_value() : static_cast<bool>(_pig);
}

// Call it only while HasTarget is true: both branches take a target for granted. The lone pig
// always reads as flying, so for it only the hit line makes TargetGone true.
GiantRacer Giant::Target() {
    if (!_racers) return {nullptr, true, _pig->GetNode().Position(), _pig->VelocityVector()};
    RefreshRacers();
    return _racers->Target().value();
}

Vector3 Giant::TargetPosition() {
    return Target().Position;
}

Vector3 Giant::TargetVelocity() {
    return Target().Velocity;
}

bool Giant::TargetGone() {
    if (!HasTarget()) return InRace();
    const GiantRacer target = Target();
    return !target.Flying || IsPastHitLine(target.Position);
}

void Giant::TryHitPig(PigController& pig) const {
    if (!IsPastHitLine(pig.GetNode().Position())) pig.OnProjectileHit(true, false);
}

void Giant::OnTriggerEnter(Collider& other) {
    if (!_isMeleeActive || other.IsTrigger()) return;
    if (auto* pig = other.GetNode().GetInParent<PigController>()) TryHitPig(*pig);
}

} // namespace Vostrelin
