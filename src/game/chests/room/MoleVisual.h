#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

class BuffService;

/// The mole that seeks the chest: it burrows round its waypoints for the first half of the cooldown and walks them
/// for the second. Each behaviour ends the one before.
class MoleVisual final : public Component {
public:
    void StartIdle() { GoIdleAsync(Restart()).Forget(); }
    void StartWander() { WanderAsync(0, Restart()).Forget(); }
    void OnChestOpened();
    void OnChestHide();
    void StopAll() { _behaviour.Cancel(); }

    void Describe(Fields& f) override;

private:
    CancellationToken Restart() { return _behaviour.Restart(DestroyToken()); }
    Task<> GoIdleAsync(CancellationToken ct);
    Task<> WanderAsync(float delay, CancellationToken ct);
    Task<> TravelToAsync(int waypoint, CancellationToken ct);
    Task<> MoveToAsync(Vector3 target, CancellationToken ct);
    Task<> FaceAsync(Vector3 point, CancellationToken ct);
    void TurnTowards(Quaternion rotation);
    /// The first of the nearest, among the waypoints that are there.
    int NearestWaypoint() const;
    bool Swims() const;
    void SetMoveTrigger(bool swims);

    Ref<Animator> _animator;
    Ref<Node> _idleTransform;
    Ref<Node> _chestTransform;
    std::vector<Ref<Node>> _waypoints; ///< a ring
    float _swimYOffset = -1;
    float _idleMinSeconds = 5;
    float _idleMaxSeconds = 10;
    float _moveSpeed = 2;
    float _waypointReachRadius = 0.1f;
    float _rotationSpeed = 8;
    std::string _idleTrigger = "Idle";
    std::string _happyIdleTrigger = "HappyIdle";
    std::string _carryIdleTrigger = "CarryIdle";
    std::string _danceTrigger = "Dance";
    std::string _walkTrigger = "Walk";
    std::string _bugsWalkTrigger = "BugsWalk";
    std::string _swimTrigger = "Swim";
    Injected<BuffService> _buffService{*this};
    CancellationSource _behaviour;
};

} // namespace Vostrelin
