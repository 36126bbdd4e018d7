#pragma once

#include "engine/animation/cameras/CameraBrain.h"
#include "game/cameras/intro/IntroBubble.h"

namespace Engine {
struct AnimationClip;
class Animator;
class AudioSource;
class SplinePath;
} // namespace Engine

namespace Vostrelin {

class Giant;

/// A city's opening: holds on the shouting boss, flies along a path, and blends back to the game's camera.
/// `LevelIntroPlayer` decides when.
class LevelIntroCinematic final : public Component {
public:
    /// True once after an intro that left its music playing: the flight then starts no track of its own.
    static bool TryClaimMusicForLaunch();
    /// Fades out an intro's music that no flight has claimed.
    static void StopLingeringMusic();

    /// The length table's steps along the path.
    static constexpr int ArcSamples = 512;

    /// 0 without a camera.
    float FieldOfView() const { return _virtualCamera ? _virtualCamera->lens.fieldOfView : 0; }
    /// Whom the camera holds on while he shouts; unbound, the bubble would speak for nobody.
    const Ref<Animator>& BossAnimator() const { return _bossAnimator; }
    const Ref<Node>& BossLookTarget() const { return _bossLookTarget; }
    /// The tracks to choose from.
    void SetMusicPool(std::vector<std::string> tracks) { _musicPool = std::move(tracks); }

    /// Ends when the camera has begun to blend back.
    Task<> PlayAsync(Task<> preloaderGone, CancellationToken callerToken);
    /// Shows a frame from several places on the path, and stays live at its start.
    Task<> WarmupAsync(CancellationToken ct);
    /// For whoever lays out the intro: puts the camera at the path's start.
    void SnapCameraToSplineStart();
    /// The path's fraction that lies `travelled`, a share of its length, along it. Built by `BuildArcLength`; before
    /// that, or on a path of no length, `travelled` itself.
    double DistanceToPercent(float travelled) const;
    void BuildArcLength();

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    void TakeScreen();
    /// Replaces the brain's default blend until `ReturnBlend`.
    void BorrowBlend(CameraBlend blend);
    void ReturnBlend();
    /// At a fraction of the path, turned towards the boss by `lookBlend`.
    void ApplyPose(double percent, float lookBlend);
    bool UseAuthoredRotation() const { return _useCameraRotationOnHold && _hasAuthoredRotation; }
    float HoldBlend() const { return UseAuthoredRotation() ? 0.0f : _lookAtBossOnHold ? 1.0f : 0.0f; }
    /// Logs what is missing; the intro cannot play without its camera and its path.
    bool CanPlay(bool warn) const;
    Task<> HoldAsync(CancellationToken ct);
    Task<> TravelAsync(CancellationToken ct);
    void BeginComposerBlend();
    void BeginOutro();
    Task<> FinishOutroAsync(float seconds);
    void CleanUp();

    void HoldBossForIntro();
    void PlayBossShout();
    void PlayBossShoutSfx();
    void StopBossShout();
    void ReleaseBossPatrol();

    void StartIntroMusic();
    Task<> SoundTheShoutAsync(CancellationToken ct);
    void HandOnMusic();

    Ref<VirtualCamera> _virtualCamera;
    Ref<SplinePath> _spline;
    Ref<Node> _bossLookTarget;
    Ref<Animator> _bossAnimator;
    std::string _bossTrigger = "Shout";
    Asset<AnimationClip> _bossShoutClip; ///< For a boss whose controller lacks the trigger.
    std::string _bossShoutSfx;
    float _bossShoutVolume = 1;
    Ref<AudioSource> _bossAudioSource;
    float _bossHoldDuration = 1.5f;
    float _startDelay = 0;
    bool _playIntroMusic = true;
    float _musicDuckVolume = 0.2f;
    float _musicRestoreDelay = 1;
    float _musicRestoreDuration = 1.5f;
    bool _keepMusicAfterIntro = true;
    float _musicFadeOutDuration = 0.5f;
    bool _useCameraRotationOnHold = true; ///< Otherwise the camera turns with the path.
    IntroBubble _bubble;
    float _bubbleLeadTime = 0;
    float _accelDuration = 3;
    float _accelDistance = 0.8f; ///< A share of the path's length.
    float _brakeDuration = 1;
    float _lookYawOffset = 180;
    float _composerDelay = 1;
    float _composerBlendDuration = 1;
    float _outroBlendDuration = 2;
    Curve _outroCurve{{0, 0}, {0.4f, 0.75f, 1.2f, 1.2f}, {1, 1}};
    float _outroOverlap = 1;
    bool _lookAtBossOnHold = true;
    int _livePriority = 30;
    Ref<Node> _introHud;
    bool _keepHudAfterIntro = true;
    bool _logSpeedProfile = false; ///< The camera's speed along its path, for tuning the acceleration and the braking.

    Quaternion _authoredRotation{1, 0, 0, 0};
    bool _hasAuthoredRotation = false;
    std::vector<float> _arcLength; ///< From the start, at each of the `ArcSamples` steps.
    float _totalLength = 0;
    std::vector<std::string> _musicPool;
    bool _introMusicStarted = false;
    Ref<Giant> _bossGiant;
    Ref<VirtualCamera> _composerCamera; ///< Rides the path too, aiming at the boss.
    Ref<CameraBrain> _brain;
    CameraBlend _savedBlend; ///< The brain's own, while the intro borrows it.
    bool _outroStarted = false;
};

} // namespace Vostrelin
