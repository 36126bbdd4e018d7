#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"
#include "game/flight/pig/OverlayLayerSwap.h"
#include "game/flight/slingshot/RubberEntry.h"
#include "game/flight/slingshot/SlingshotConfig.h"

namespace Engine {
class MeshRenderer;
class RopeRenderer;
} // namespace Engine

namespace Vostrelin {
class PigController;

/// Turns a drag into a pull (0.25 to 1) and an aim (-1 to 1), shows both on the band and the pig, and launches the
/// pig when a long enough pull is let go. Positions are screen pixels.
class SlingshotController final : public Component {
public:
    static constexpr float LaunchThreshold = 0.4f;
    static constexpr float PerfectShotMinQuality = 1;
    /// A pull let go at or below this eases back instead of launching.
    static constexpr float MinReleasePull = 0.4f;

    struct BotLaunchPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 direction;
    };

    Event<> ReleasePig;
    Event<float> OnPullChanged;
    Event<float> OnPullQualityChanged;
    Event<uint64_t> OnPerfectShot;
    Event<> OnDragStarted;
    Event<> OnReturnedToStart;

    /// For a slingshot whose template does not name its pig.
    void SetPigController(Ref<PigController> pig) { _pigController = std::move(pig); }
    /// Seats the pig, which takes that long to hop in.
    void SetPig(Vector2 screenPosition, float returnSeconds);
    void HandlePointerDown(Vector2 screenPosition);
    void HandlePointerMove(Vector2 screenPosition) { UpdatePull(screenPosition); }
    /// Each drag move while dragging and unlocked.
    void UpdatePull(Vector2 screenPosition);
    void HandlePointerUp();
    void Release();
    void ReturnToStart(Ease ease, float seconds);
    /// Slackens the band and sends the pig back to its place in the lobby.
    void CancelDrag();
    void SetInputLock(bool locked);
    /// Puts the band at rest at once, without a pull.
    void ResetToRest();
    bool IsDragging() const { return _isDragging; }
    float Pull01() const { return _pull01; }
    float PerfectShotQuality() const;

    // The scripted first flight's adjustments.
    void SetStraightOnly(bool straightOnly) { _straightOnly = straightOnly; }
    void SetPullScale(float scale) { _pullScale = scale; }
    void SetCameraPullScale(float scale) { _cameraPullScale = scale; }

    // The band: SlingshotControllerBand.cpp

    /// A band that is not enabled swings freely.
    void SetRopeEnabled(bool enabled);
    void SetRopeAboveUi(bool above);
    void SetActivateFire(bool active);
    /// The left band's fire, which stands for both.
    const Ref<Node>& FireVisual() const { return _lineLeft; }
    void ApplyUpgradeZOffset(int level);
    void ApplyStretchMultiplier(float extraDistance);
    void ApplyRubberMaterial(int globalLevel, bool race);
    /// The pull's reference points are its children, so they move with it.
    void MoveTo(Vector3 position);
    float UpgradeZOffsetPerLevel() const { return _config->upgradeZOffsetPerLevel; }
    /// How much further back the launch camera must stand.
    Vector3 MaxPullExtraDisplacement() const { return Axis::Back * _cameraStretch; }
    BotLaunchPose GetBotLaunchPose(float pull01, float sideways) const;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;
    /// Each frame after a launch: the band's middle rides with the pig until it passes the release point.
    void FollowPig();
    void SetPull(float pull01, float aim);
    void PlayLaunchMusic() const;
    bool IsPerfectShot() const;

    float Travel(float pull01) const { return Clamp01(_pullCurve.Evaluate(pull01)); }
    Vector3 BandPoint(float travel, float aim) const;
    void UpdatePoints();
    void PlaceBand();
    void SquashPig(float weight, float seconds);
    void StopFollowing();
    void PlaceMaxPullPoint(float back);

    Asset<SlingshotConfig> _config;
    Ref<PigController> _pigController;
    Ref<Node> _startPoint; ///< The band at rest.
    Ref<Node> _maxPullPoint;
    Ref<Node> _centerPoint;       ///< The band's middle.
    Ref<Node> _holderPoint;       ///< The same, without the shake.
    Ref<Node> _worldReleasePoint; ///< The band follows the pig this far.
    Ref<Node> _pigHolder;
    Ref<Node> _lineLeft;
    Ref<Node> _lineRight;
    Ref<MeshRenderer> _frame;
    Ref<RopeRenderer> _rope;
    std::vector<RubberEntry> _rubberEntries; ///< One for every five levels.
    Curve _pullCurve;                        ///< From the pull to the band's travel.
    Vector3 _pigHolderMinPos = VectorZero;
    Vector3 _pigHolderMaxPos = VectorZero;
    float _maxPullPixels = 300; ///< These two are measured on the 1080 by 1920 canvas.
    float _maxHorizontalPixels = 200;
    float _maxHorizontalOffset = 1.5f;
    float _shakeAmplitude = 0.05f;
    float _shakeFrequency = 20;
    float _pigYawMaxDeg = 6;

    bool _straightOnly = false;
    float _pullScale = 1;
    float _cameraPullScale = 1;
    float _upgradeZOffset = 0;
    float _cameraStretch = 0;
    Vector3 _maxPullPointBase = VectorZero; ///< Local, so that it moves with the slingshot.

    bool _isInputLocked = true;
    bool _isDragging = false;
    /// What the band's middle follows after a launch, and where it is in that space.
    Ref<Node> _pigTransform;
    std::optional<Vector3> _followOffset;
    float _pull01 = 0;
    float _horizontalPull = 0;
    float _lastHapticPull = 0;
    Vector2 _dragStartPos{0};
    Tween _returnTween;
    Tween _blendShapeTween;
    OverlayLayerSwap _overlay;
};

} // namespace Vostrelin
