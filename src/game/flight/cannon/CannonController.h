#pragma once

#include "game/flight/cannon/CannonConfig.h"

namespace Engine {
class SkinnedMeshRenderer;
class Tween;
} // namespace Engine

namespace Vostrelin {

class CannonProjectile;
class CannonTrajectoryPreview;

/// A cannon that needs nothing but a place in a scene: drag to aim, let go to fire, and it reloads.
class CannonController final : public Component {
public:
    Event<CannonProjectile&> OnProjectileFired;

    /// The elevation, in degrees.
    float CurrentAngle() const { return _currentAngle; }
    void Describe(Fields& f) override;

private:
    void Start() override;
    void Update() override;
    void HandleTouch();
    void Aim(Vector2 position);
    void ApplyBarrelPose() const;
    Vector3 LaunchDirection() const;
    Task<> FireAndReloadAsync();
    void Load();
    void HoldProjectile() const;
    Tween TweenShape(int index, float weight, float seconds) const;

    Asset<CannonConfig> _config;
    Ref<Node> _barrel;
    Ref<Node> _muzzle;
    Template _projectilePrefab;
    Ref<CannonTrajectoryPreview> _trajectoryPreview;
    Ref<SkinnedMeshRenderer> _cannonMesh;
    int _blendShape0Index = 0;
    int _blendShape1Index = 1;
    float _chargeDuration = 0.3f;
    float _fireShape1Duration = 0.25f;
    float _shape0StartAt = 0.2f; ///< A share of `_fireShape1Duration`.
    float _fireShape0Duration = 0.35f;
    float _currentAngle = 45;
    float _currentYaw = 0;
    float _reloadDelay = 0.5f;

    std::optional<Vector2> _aimingAt; ///< The touch's last position.
    Ref<CannonProjectile> _stagedProjectile;
};

} // namespace Vostrelin
