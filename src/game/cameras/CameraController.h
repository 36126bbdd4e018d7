#pragma once

#include "engine/animation/cameras/CameraRig.h"
#include "game/common/IGameState.h"
#include "game/economy/UpgradeCategory.h"

namespace Engine {
class ImpulseSource;
}

namespace Vostrelin {

class CameraPoint;
class PlayCameraPoint;

/// Where the live camera swoops to when an upgrade of that category is bought, in its parent's space.
struct HeroicCameraEntry {
    UpgradeCategory category{};
    Vector3 position{0};
    Vector3 localEulerAngles{0};
    float fov = 60;

    void Describe(Fields& f);
};

struct CameraControllerConfig {
    std::vector<HeroicCameraEntry> heroicEntries;

    void Describe(Fields& f) { f("heroicEntries", heroicEntries); }
};

/// Shows the camera point of the current game state, and passes effects on to it.
class CameraController {
public:
    CameraController(ImpulseSource& impulseSource, const CameraControllerConfig& config);

    /// Replaces an earlier point of the same state.
    void RegisterCameraPoint(CameraPoint& point);
    /// Null when the state has none.
    CameraPoint* TryGetPoint(Type state) const;
    /// By the point's class: `TryGetPoint<PlayCameraPoint>()`.
    template <class TPoint>
    TPoint* TryGetPoint() const {
        return dynamic_cast<TPoint*>(TryGetPoint(Type::Of<typename TPoint::State>()));
    }
    /// Null until the first switch.
    CameraPoint* CurrentPoint() const { return _currentPoint; }

    template <class TState>
    void SwitchToState() {
        SwitchToState(Type::Of<TState>());
    }
    /// Switches without a blend, this once.
    template <class TState>
    void CutToState() {
        CutToState(Type::Of<TState>());
    }

    // These act on the live point, and do nothing when it is not of the kind that they need.
    void SetFollowTarget(Ref<Node> target);
    void SetLookAtTarget(Ref<Node> target);
    void SnapToTargets();
    void StartSledShake();
    void StopSledShake();
    void StartNitroShake() { StartSledShake(); }
    void StopNitroShake() { StopSledShake(); }
    void StartWindSpeedLines();
    void StopWindSpeedLines();
    void SetLaunchDistanceOffset(float extraDistance);

    /// Reaches the launch point whether it is live or not.
    void SetLaunchUpgradeZOffset(float upgradeOffset);
    void ShakeCamera(float velocity);

    Task<> WaitForBlendAsync(CancellationToken ct = {});
    /// Ends when the picture has been at rest for five frames, or after `maxSeconds` of real time.
    Task<> WaitUntilStillAsync(float maxSeconds, CancellationToken ct = {});

    /// Swoops the live camera in on what was upgraded, and back. Ignored while a move runs.
    void PlayHeroicMove(UpgradeCategory category, float inDuration = 1, float outDuration = 0.6f, float holdTime = 1);
    Task<> WaitForHeroicMoveAsync() const { return _heroicMove; }

    /// Where the heroic move brings the camera back to: its place before the first move, kept from then on.
    Vector3 PosBeforeUpgrade{0};

private:
    void SwitchToState(Type state);
    void CutToState(Type state);
    CameraBlend CutBlend(const VirtualCamera* from, const VirtualCamera& to, CameraBlend blend);
    VirtualCamera* LiveCamera() const;
    PlayCameraPoint* LiveFlightPoint() const;
    Task<> HeroicMoveAsync(Ref<VirtualCamera> camera, HeroicCameraEntry entry, float inDuration, float outDuration,
                           float holdTime);

    ImpulseSource& _impulseSource;
    const CameraControllerConfig& _config;
    Ref<CameraBrain> _brain;
    std::unordered_map<Type, CameraPoint*> _cameraPoints;
    CameraPoint* _currentPoint = nullptr;

    Ref<VirtualCamera> _cutTo;
    std::shared_ptr<const CameraRig::BlendOverride> _cutBlend;
    std::shared_ptr<const CameraRig::BlendOverride> _blendBeforeCut;
    Task<> _heroicMove;
};

} // namespace Vostrelin
