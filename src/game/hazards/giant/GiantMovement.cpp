/*
 * Moves and turns the giant: an endless patrol between two points, timed turns and a continuous
 * turn toward the target. Patrol and timed turns are tasks that advance once a frame until they
 * finish or their token is cancelled. Pausing does not end the patrol task; it idles in its loop
 * and carries on toward the same point. The patrol's fall speed is kept between frames and cleared
 * after each leg and each teleport.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

// A slight downward push on the ground keeps the controller touching it; with none, the grounded
// check could flicker.
constexpr float GroundedFallSpeed = -0.5f;
constexpr float TurnSeconds = 0.5f;
/// Squared: a target closer than this on the level, straight above or below, gives no way to face.
constexpr float MinFacingSqrDistance = 0.01f;

} // namespace

void Giant::PausePatrol() {
    _isPatrolPaused = true;
    SetWalking(false);
}

void Giant::Teleport(Vector3 position, Quaternion rotation) {
    GetNode().SetPositionAndRotation(position, rotation);
    _verticalVelocity = 0;
}

bool Giant::IsWalking() const {
    return _animator && _animator->GetBool(_walkStateName);
}

void Giant::SetWalking(bool walking) const {
    if (_animator) _animator->SetBool(_walkStateName, walking);
}

void Giant::Walk(Vector3 motion, float& verticalVelocity) const {
    const float dt = Time::DeltaTime();
    // In the air the speed builds up: with gravity -10 and a frame of 0.02 s, it goes from 0 to
    // -0.2, and the giant drops 0.004.
    verticalVelocity = _controller->IsGrounded() ? GroundedFallSpeed : verticalVelocity + Physics::Gravity().y * dt;
    _controller->Move(WithY(motion, verticalVelocity * dt));
}

Vector3 Giant::ToPatrolLine(Vector3 point) const {
    if (!_pointA || !_pointB) return OffsetTo(point);
    const Vector3 start = _pointA->Position();
    const Vector3 line = WithY(_pointB->Position() - start, 0);
    // The nearest point of the segment, seen from above. From (0, 0, 0) to (10, 0, 0), the point
    // (4, 0, 3) gives a share of 0.4 and so (4, 0, 0). Points beyond an end clamp to it, and two
    // ends in one place give the first without dividing by zero.
    const float share = SqrLength(line) > 0 ? Clamp01(Dot(point - start, line) / SqrLength(line)) : 0;
    return OffsetTo(start + line * share);
}

void Giant::StartPatrol() {
    if (_pointA && _pointB) PatrolAsync(_patrol.Restart(DestroyToken())).Forget();
}

Task<> Giant::PatrolAsync(CancellationToken ct) {
    for (bool towardsA = true;; towardsA = !towardsA) {
        if (!_isPatrolPaused) SetWalking(true);
        co_await MoveToAsync(towardsA ? _pointA : _pointB, ct);
        _verticalVelocity = 0;
        SetWalking(false);
        co_await Delay(Random::Range(_waitTimeMin, _waitTimeMax), ct);
    }
}

Task<> Giant::MoveToAsync(Ref<Node> point, CancellationToken ct) {
    float best = Infinity;
    // The wait is the loop's increment, so `continue` also passes a frame. Paused frames add no
    // stuck time.
    for (float stuckSeconds = 0;; co_await NextFrame(ct)) {
        if (_isPatrolPaused || !_controller->IsActiveAndEnabled()) continue;
        SetWalking(true);
        const Vector3 offset = OffsetTo(point->Position());
        const float distance = Length(offset);
        const float step = _moveSpeed * Time::DeltaTime();
        // One frame's step counts as arrival too, or a long frame would overshoot: at speed 3, a
        // frame of 0.2 s stops within 0.6 instead of 0.3.
        if (distance <= std::max(_stoppingDistance, step)) co_return;

        // Only a gain of more than the stopping distance over the best so far counts as progress,
        // so jitter against a wall does not reset the timer. After 2 s without it, by default, the
        // leg ends as if the giant had arrived.
        if (distance < best - _stoppingDistance) {
            best = distance;
            stuckSeconds = 0;
        } else if ((stuckSeconds += Time::DeltaTime()) >= _stuckTimeout) {
            co_return;
        }
        Walk(Normalized(offset) * step, _verticalVelocity);
        GetNode().SetRotation(LookRotation(offset));
    }
}

std::optional<Vector3> Giant::OffsetToTarget() {
    if (!HasTarget()) return std::nullopt;
    return OffsetTo(TargetPosition());
}

void Giant::FacePig() {
    const auto offset = OffsetToTarget();
    if (!offset || SqrLength(*offset) < MinFacingSqrDistance) return;
    RotateToAsync(LookRotation(Normalized(*offset)), TurnSeconds, _turn.Restart(DestroyToken())).Forget();
}

Task<> Giant::RotateToAsync(Quaternion target, float duration, CancellationToken ct) {
    const Quaternion start = GetNode().Rotation();
    // Starts one frame in, so the turn shows at once. Over 0.5 s with frames of 0.2 s the shares
    // are 0.4 and 0.8, and the line after the loop lands exactly on the target.
    for (float elapsed = Time::DeltaTime(); elapsed < duration; elapsed += Time::DeltaTime()) {
        GetNode().SetRotation(Slerp(start, target, elapsed / duration));
        co_await NextFrame(ct);
    }
    GetNode().SetRotation(target);
}

void Giant::StartPigTracking(float speed) {
    _trackSpeed = speed;
    FacePig();
}

void Giant::FacePigSmooth(float speed) {
    const auto offset = OffsetToTarget();
    if (!offset || SqrLength(*offset) <= MinFacingSqrDistance) return;
    // Covers a share of the remaining way each frame, about a tenth at speed 5 and 0.02 s, so the
    // turn slows as it closes in.
    GetNode().SetRotation(LookRotation(Lerp(GetNode().Forward(), Normalized(*offset), Time::DeltaTime() * speed)));
}

} // namespace Vostrelin
