/*
 * Moves the mole between waypoints and picks its animator triggers. OnChestHide starts
 * WanderAsync, which goes round the ring of waypoints with TravelToAsync, turns to the chest with
 * FaceAsync, idles and sets off again; OnChestOpened stops that for a dance. The cooldown progress
 * from BuffService decides between swimming and walking. MoveToAsync steps the position by hand
 * for both the wandering and GoIdleAsync.
 */
#include "game/chests/room/MoleVisual.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "game/chests/BuffService.h"

namespace Vostrelin {

REGISTER_COMPONENT(MoleVisual);

constexpr float SwimsBelowProgress = 0.5f;
constexpr float BugsWalkChance = 0.25f;
constexpr float AfterChestHideSeconds = 1;
constexpr float FacingDegrees = 0.1f;

void MoleVisual::Describe(Fields& f) {
    f("_animator", _animator);
    f.Optional("_idleTransform", _idleTransform);
    f.Optional("_chestTransform", _chestTransform);
    f.Optional("_waypoints", _waypoints);
    f("_swimYOffset", _swimYOffset);
    f("_idleMinSeconds", _idleMinSeconds);
    f("_idleMaxSeconds", _idleMaxSeconds);
    f("_moveSpeed", _moveSpeed);
    f("_waypointReachRadius", _waypointReachRadius);
    f("_rotationSpeed", _rotationSpeed);
    f.Optional("_idleTrigger", _idleTrigger);
    f.Optional("_happyIdleTrigger", _happyIdleTrigger);
    f.Optional("_carryIdleTrigger", _carryIdleTrigger);
    f.Optional("_danceTrigger", _danceTrigger);
    f.Optional("_walkTrigger", _walkTrigger);
    f.Optional("_bugsWalkTrigger", _bugsWalkTrigger);
    f.Optional("_swimTrigger", _swimTrigger);
}

void MoleVisual::OnChestOpened() {
    StopAll();
    _animator->SetTrigger(_danceTrigger);
}

void MoleVisual::OnChestHide() {
    WanderAsync(AfterChestHideSeconds, Restart()).Forget();
}

Task<> MoleVisual::GoIdleAsync(CancellationToken ct) {
    if (_idleTransform) {
        co_await MoveToAsync(_idleTransform->Position(), ct);
        GetNode().SetRotation(_idleTransform->Rotation());
    }
    _animator->SetTrigger(_happyIdleTrigger);
}

int MoleVisual::NearestWaypoint() const {
    // Empty slots are passed over and a tie keeps the lower index; with no usable waypoint the
    // answer is 0.
    int nearest = 0;
    float least = Infinity;
    for (int i = 0; i < static_cast<int>(_waypoints.size()); ++i) {
        const Ref<Node>& waypoint = _waypoints[static_cast<size_t>(i)];
        if (!waypoint) continue;
        if (const float distance = Distance(waypoint->Position(), GetNode().Position()); distance < least) {
            least = distance;
            nearest = i;
        }
    }
    return nearest;
}

Task<> MoleVisual::WanderAsync(float delay, CancellationToken ct) {
    if (delay > 0) co_await Delay(delay, ct);
    const int count = static_cast<int>(_waypoints.size());
    if (count == 0) {
        // There is no ring to follow, so it plays the movement on the spot.
        SetMoveTrigger(Swims());
        co_return;
    }
    for (int current = NearestWaypoint();;) {
        int target = 0;
        // With a single waypoint the redraw could never differ from the current one, so the target
        // stays 0 and the mole idles where it is.
        if (count > 1) {
            do
                target = Random::Range(0, count);
            while (target == current);
        }
        // Always forward round the ring, however far that is.
        while (current != target) {
            // With 5 waypoints, going from 3 to 1 passes 4 and 0 first.
            current = (current + 1) % count;
            co_await TravelToAsync(current, ct);
        }
        if (_chestTransform) co_await FaceAsync(_chestTransform->Position(), ct);
        _animator->SetTrigger(Random::Chance(0.5f) ? _idleTrigger : _carryIdleTrigger);
        co_await Delay(Random::Range(_idleMinSeconds, _idleMaxSeconds), ct);
    }
}

Task<> MoleVisual::TravelToAsync(int waypoint, CancellationToken ct) {
    const Ref<Node>& point = _waypoints[static_cast<size_t>(waypoint)];
    // An empty slot counts as a finished leg, and the ring goes on to the next one.
    if (!point) return {};
    // Asked once per leg, so that the animation and the height agree; a change takes effect at the
    // next waypoint.
    const bool swims = Swims();
    SetMoveTrigger(swims);
    return MoveToAsync(point->Position() + Axis::Up * (swims ? _swimYOffset : 0), ct);
}

bool MoleVisual::Swims() const {
    const BuffService* buffs = _buffService.Get();
    // Progress 0.4 swims and 0.5 walks; without a service it swims.
    return !buffs || buffs->CooldownProgress() < SwimsBelowProgress;
}

void MoleVisual::SetMoveTrigger(bool swims) {
    _animator->SetTrigger(swims ? _swimTrigger : Random::Chance(BugsWalkChance) ? _bugsWalkTrigger : _walkTrigger);
}

Task<> MoleVisual::MoveToAsync(Vector3 target, CancellationToken ct) {
    Node& node = GetNode();
    while (Distance(node.Position(), target) > _waypointReachRadius) {
        node.SetPosition(MoveTowards(node.Position(), target, _moveSpeed * Time::DeltaTime()));
        // Within about 0.32 units on the level the heading is kept, since the direction to so near
        // a point swings about.
        if (const Vector3 ahead = WithY(target - node.Position(), 0); SqrLength(ahead) > 0.1f)
            TurnTowards(LookRotation(ahead));
        co_await NextFrame(ct);
    }
}

Task<> MoleVisual::FaceAsync(Vector3 point, CancellationToken ct) {
    const Vector3 ahead = WithY(point - GetNode().Position(), 0);
    if (SqrLength(ahead) < 0.001f) co_return;
    const Quaternion facing = LookRotation(ahead);
    while (Angle(GetNode().Rotation(), facing) >= FacingDegrees) {
        TurnTowards(facing);
        co_await NextFrame(ct);
    }
    // The slerp only creeps closer, so the last fraction of a degree is set outright.
    GetNode().SetRotation(facing);
}

void MoleVisual::TurnTowards(Quaternion rotation) {
    // The factor is a share of the remaining angle, not degrees: a speed of 5 at 0.02 seconds
    // closes a tenth, from 90 to 81 and then 72.9, so the turn slows as it nears its end.
    GetNode().SetRotation(Slerp(GetNode().Rotation(), rotation, _rotationSpeed * Time::DeltaTime()));
}

} // namespace Vostrelin
