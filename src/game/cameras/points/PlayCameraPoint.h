#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Geometry.h"
#include "game/cameras/points/CameraPoint.h"
#include "game/cameras/points/SpeedLines.h"

namespace Vostrelin {

class PigController;

/// How the flight camera answers to speed in one city.
struct PlayCameraPointFOVPerCity {
    int cityIndex = 0;
    Curve fovCurve{{0, 60}, {30, 60}, {40, 50}, {70, 45}, {100, 40}};
    float thresholdSpeedKmh = 20;
    float distancePerKmh = 0.5f;
    float distanceSmoothSpeed = 3; ///< Per second.

    void Describe(Fields& f);
};

/// The flight camera: trails the pig by its speed, turns after its heading, and adds shakes and speed lines.
class PlayCameraPoint final : public CameraPointOf<PlayState> {
public:
    void SetPig(PigController& pig);
    void SetCityIndex(int index) { _currentCityIndex = index; }
    /// Jumps to that distance; speed then pulls the camera back to its own.
    void SetBaseDistance(float distance) { _currentDistance = distance; }
    /// Also the only thing that undoes `StopMove`.
    void TriggerLaunchEffects();
    /// The offset body in world space, or turning with the pig but never rolling with it.
    void DisableLockRoll();
    void EnableLockRoll();
    bool LocksRoll() const;
    /// After a break-up: holds the last speed and looks down the course, whichever way the pig tumbles.
    void LookAlongLevelAxis();
    /// Freezes the shot where it is.
    void StopMove();
    /// Pushes a frozen shot forward and up. A push that would run into one of `keepOutOf` goes straight down under
    /// it instead, or straight up from above it: close up, a sign fills the whole view.
    Task<> MoveForwardAsync(CancellationToken ct, std::span<const Bounds> keepOutOf = {});

    void StartSledShake();
    void StopSledShake() { _sledShakeActive = false; }
    void StartWindSpeedLines();
    void StopWindSpeedLines() { _windSpeedLines.Stop(); }
    void StopAllSpeedLines(bool immediate);

    /// The current city's record, else the last one.
    const PlayCameraPointFOVPerCity& GetFOVConfig() const;
    /// The camera's yaw for a heading, both in degrees from the course.
    float ComputeTargetYaw(float heading) const;

    void Describe(Fields& f) override;

private:
    /// A wobble of up to `amplitude` on two axes.
    struct Shake {
        float amplitude, frequency;
        Vector2 seed{0};

        Vector2 At(float strength, float pace = 1) const;
    };

    void OnCreate() override;
    void LateUpdate() override;
    /// After the pig and its anchors have moved.
    int ExecutionOrder() const override { return 100; }

    void ResetCameraState();
    std::optional<float> PigHeading() const;
    void SetAimDamping(float share);
    void EaseAimDamping();
    void UpdateLensAndDistance(float speed, bool boosting);
    void UpdateYaw();
    Vector2 AdvanceShakes(float speed, bool boosting);
    void PlaceBody(float speed, Vector2 shake);
    void UpdateSpeedLines(bool boosting);

    float _baseDistance = 8;
    float _maxDistance = 25;
    bool _useVerticalOffset = true;
    float _minVerticalOffset = 2;
    float _maxVerticalOffset = 4;
    float _maxOffsetSpeedKmh = 80;
    float _yawFollowMaxDeg = 45;
    float _yawSoftFollow = 0.2f;
    float _yawSoftMaxDeg = 70;
    float _yawSmoothTime = 0.35f;
    float _yawDeadZoneDeg = 2;
    bool _holdYawWhenUnstable = true;
    float _dutchPerYawDeg = 0.33f;
    std::vector<PlayCameraPointFOVPerCity> _fovPerCity; ///< Never empty once created.
    Shake _sledShake{0.07f, 3.8f};
    float _sledShakeMaxSpeed = 20;
    Curve _sledShakeSpeedCurve = Curve::Linear();
    float _nitroExtraDistance = 2.5f;
    float _nitroExtraFov = 8;
    Shake _nitroShake{0.1f, 9};
    Template _nitroSpeedLinesPrefab;
    float _nitroSpawnDistance = 3;
    float _velocitySpeedLinesThreshold = 60;
    float _launchSpeedLinesDuration = 2;
    float _microShakeDuration = 2;
    float _microShakeFadeOut = 0.5f;
    Shake _microShake{0.05f, 18};
    Curve _microShakeCurve{{0, 0}, {0.08f, 1}, {0.6f, 0.6f}, {1, 0}};
    float _completeForwardDistance = 5;
    float _completeUpDistance = 5;
    float _completeForwardDuration = 0.5f;

    Vector3 _baseOffset{0}; ///< The body's authored offset.
    Vector2 _baseAimDamping{0};

    Ref<PigController> _pigController;
    int _currentCityIndex = 0;
    bool _frozen = false;
    bool _alongLevelAxis = false;
    std::optional<float> _aimDampingEaseStart;
    float _lastFlightSpeedKmh = 0;
    float _currentDistance = 0;
    float _cameraYawDeg = 0;
    float _cameraYawVel = 0;
    float _lastPigYawDeg = 0;
    float _nitroBlend = 0; ///< How much of the nitro's extra distance and field of view applies, 0..1.
    bool _sledShakeActive = false;
    float _microShakeTimeLeft = 0;

    SpeedLines _windSpeedLines, _nitroSpeedLines, _velocitySpeedLines;
    float _launchSpeedLinesTimeLeft = 0;
    bool _wasNitroActive = false;
    bool _wasVelocityLines = false;
    bool _velocitySpeedLinesExpired = false;
};

} // namespace Vostrelin
