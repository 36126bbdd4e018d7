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
    f("_idleTransform", _idleTransform);
    f("_chestTransform", _chestTransform);
    f("_waypoints", _waypoints);
    f("_swimYOffset", _swimYOffset);
    f("_idleMinSeconds", _idleMinSeconds);
    f("_idleMaxSeconds", _idleMaxSeconds);
    f("_moveSpeed", _moveSpeed);
    f("_waypointReachRadius", _waypointReachRadius);
    f("_rotationSpeed", _rotationSpeed);
    f.Require(!_waypoints.empty(), "the mole needs a waypoint");
}

void MoleVisual::OnChestOpened() {
    StopAll();
    _animator->SetTrigger("Dance");
}

void MoleVisual::OnChestHide() {
    WanderAsync(AfterChestHideSeconds, Restart()).Forget();
}

Task<> MoleVisual::GoIdleAsync(CancellationToken ct) {
    co_await MoveToAsync(_idleTransform->Position(), ct);
    GetNode().SetRotation(_idleTransform->Rotation());
    _animator->SetTrigger("HappyIdle");
}

int MoleVisual::NearestWaypoint() const {
    const auto distance = [this](const Ref<Node>& waypoint) {
        return Distance(waypoint->Position(), GetNode().Position());
    };
    return static_cast<int>(std::ranges::min_element(_waypoints, {}, distance) - _waypoints.begin());
}

Task<> MoleVisual::WanderAsync(float delay, CancellationToken ct) {
    if (delay > 0) co_await Delay(delay, ct);
    const int count = static_cast<int>(_waypoints.size());
    for (int current = NearestWaypoint();;) {
        for (int legs = count > 1 ? Random::Range(1, count) : 0; legs > 0; --legs) {
            current = (current + 1) % count;
            co_await TravelToAsync(current, ct);
        }
        co_await FaceAsync(_chestTransform->Position(), ct);
        _animator->SetTrigger(Random::Chance(0.5f) ? "Idle" : "CarryIdle");
        co_await Delay(Random::Range(_idleMinSeconds, _idleMaxSeconds), ct);
    }
}

Task<> MoleVisual::TravelToAsync(int waypoint, CancellationToken ct) {
    const bool swims = _buffService->CooldownProgress() < SwimsBelowProgress;
    _animator->SetTrigger(swims ? "Swim" : Random::Chance(BugsWalkChance) ? "BugsWalk" : "Walk");
    return MoveToAsync(_waypoints[waypoint]->Position() + Axis::Up * (swims ? _swimYOffset : 0), ct);
}

Task<> MoleVisual::MoveToAsync(Vector3 target, CancellationToken ct) {
    Node& node = GetNode();
    while (Distance(node.Position(), target) > _waypointReachRadius) {
        node.SetPosition(MoveTowards(node.Position(), target, _moveSpeed * Time::DeltaTime()));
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
    GetNode().SetRotation(facing);
}

void MoleVisual::TurnTowards(Quaternion rotation) {
    GetNode().SetRotation(Slerp(GetNode().Rotation(), rotation, _rotationSpeed * Time::DeltaTime()));
}

} // namespace Vostrelin
