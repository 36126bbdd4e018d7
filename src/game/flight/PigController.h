#pragma once

#include "engine/audio/Audio.h"
#include "engine/core/RandomGenerator.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Layers.h"
#include "game/common/Game.h"
#include "game/flight/PigFlightConfig.h"
#include "game/flight/body/PigAnimationTriggerType.h"
#include "game/flight/body/outfit/PigOutfit.h"
#include "game/flight/pig/CrashAnchors.h"
#include "game/flight/pig/FinishTracker.h"
#include "game/flight/pig/LaunchAssist.h"
#include "game/flight/pig/OverlayLayerSwap.h"
#include "game/flight/pig/PigRecords.h"
#include "game/flight/pig/PigSteering.h"
#include "game/flight/sled/SledRide.h"

#include <set>

namespace Engine {
struct AnimationClip;
class ParticleSystem;
struct RaycastHit;
struct RendererGroup;
class RigidBody;
class Sprite;
} // namespace Engine

namespace Vostrelin {
class BuffService;
class CameraController;
class FlapsRotation;
class LevelHolder;
class NitroService;
class PigAnimator;
class PigHitPart;
class PigNearCrashDetector;
class PigPartsHolder;
class PigParticlesBoost;
class PigRubyPlusOneAnimation;
class PigShakeBoost;
class PigWing;
class SkinReferences;
class SledReferences;
class TerrainCrater;
class TextRecord;
class UpgradeController;
class WindBoost;
enum class BuffType;
enum class PigAnimationTriggerType;
enum class UpgradeCategory;
enum class UpgradeEffectType;
struct PigFlightRuntimeConfig;
struct SkinConfig;

/// The flying pig: idle, seated on the slingshot, in flight, crashed or finished, and reset for the next attempt.
/// Each section below has a source file of its own.
class PigController final : public Component, public CollisionListener, public TriggerListener {
public:
    static constexpr float DefaultSlingshotReturnSeconds = 0.7f;

    Event<> OnPlacedOnSlingshot;
    Event<> OnLaunch;
    /// A flight ends with exactly one of these two.
    Event<> OnGround;
    Event<> OnFinishLineCrossed;
    /// Raised just before the end of a flight that a hazard or the play bounds cut short.
    Event<> OnHitByProjectile;
    Event<> OnResetAfterFly;
    Event<UpgradeCategory> OnHeroicEffectTriggered;
    Event<float> OnBoostChange01;
    Event<bool> OnBoostActiveChanged;

    // Wiring and readings: PigController.cpp

    void SetUpgradeController(UpgradeController* upgrades) { _upgradeController = upgrades; }
    void SetBaseConfig(Asset<PigFlightConfig> config) { _baseConfig = std::move(config); }
    void SetJoystick(Ref<MobileJoystick> joystick) { _steering.SetJoystick(std::move(joystick)); }
    void SetCameraController(CameraController* camera) { _cameraController = camera; }
    void SetBuffService(BuffService* buffs);
    void SetNitroService(NitroService* nitro);
    void SetupSledSurface(Ref<TerrainSurfaceDetector> detector, std::vector<Asset<SurfaceProfile>> profiles);
    void SetFinishGates(std::vector<FinishGate> gates) { _finish.SetGates(std::move(gates)); }
    void SetSledReferences(Ref<SledReferences> sled);
    void SetTextRecord(Ref<TextRecord> label, float distanceMultiplier);
    /// Replaces the joystick and the keys.
    void SetInputSource(std::shared_ptr<IPigInputSource> source) { _steering.SetSource(std::move(source)); }
    /// A race bot is then steered by nobody; any other pig by the joystick and the keys again.
    void ClearInputSource() { SetInputSource(IsRaceBot() ? NoInput::Instance() : nullptr); }
    /// Follows the upgrade controller's flight parameters from now on.
    void ApplyCFG();
    void OnRuntimeConfigUpdated(const std::shared_ptr<PigFlightRuntimeConfig>& config);
    void TriggerIdleAnimation();
    void PlaySound(std::string_view sound) const;
    void PlayPlusOneAnimation(const Sprite& icon) const;

    const std::shared_ptr<PigFlightRuntimeConfig>& Config() const { return _config; }
    const Asset<PigFlightConfig>& BaseConfig() const { return _baseConfig; }
    RigidBody& Body() const { return *_rb; }
    const Ref<PigNearCrashDetector>& NearCrashDetector() const { return _nearCrashDetector; }
    const Ref<SkinReferences>& SkinRefs() const { return _skinReferences; }
    const Ref<Node>& HeadTransform() const { return _headTransform; }
    const Ref<Node>& PigButt() const { return _pigButt; }
    bool HasWingsRoot() const { return static_cast<bool>(_wingsRoot); }

    /// The speed along the nose, never negative.
    float Velocity() const;
    Vector3 VelocityVector() const;
    /// The nose's angle above the horizon.
    float PitchElevationDeg() const;
    int WingCount() const { return _parts.hasLeftWing + _parts.hasRightWing; }
    bool HasAtLeastOneWing() const { return WingCount() > 0; }
    bool HasBothWings() const { return WingCount() == 2; }
    bool NoWings() const { return WingCount() == 0; }
    bool LostWingInFlight() const { return _parts.leftWingLost || _parts.rightWingLost; }
    /// Whether the pig set off with a wing, even if it has lost it since.
    bool WingedFlight() const { return HasAtLeastOneWing() || LostWingInFlight(); }
    bool IsIdle() const { return _flight.idle; }
    /// The flight ended, at the finish or by the developer's stop.
    bool IsFinishedForAutobot() const { return _flight.finished; }
    bool HasPropeller() const { return _parts.hasPropeller; }
    bool WasBossHitThisFlight() const { return _wasBossHit; }
    float StressLevel01() const { return _stressLevel01; }
    float Glide01() const { return _flight.glide01; }
    float Stall01() const { return _flight.stall01; }
    float LaunchPull01() const { return _launchPull01; }
    float JoystickUsageSeconds() const { return _steering.UsageSeconds(); }
    /// The stick of this step: x turns right, y lowers the nose.
    Vector2 CameraTurnInput() const { return _steering.Stick(); }
    int FlightTimeMs() const { return _finish.Timer().ElapsedMs(); }

    void Describe(Fields& f) override;

    // The flight step: PigControllerFlight.cpp

    void SetBoostHolding(bool holding);
    void StopBoost();
    bool CanUseNitro() const;
    bool IsBoostActive() const { return _boostHolding; }
    float BoostEnergy01() const { return _boostEnergy01; }
    float ComputeAeroStallSpeed() const;

    // The stall lesson: PigControllerLesson.cpp

    void StartStallTutorialPitchAssist(float seconds);
    void StartStallTutorialStabilize(float seconds, float minSpeedInStallSpeeds);
    void AlignVelocityWithNose(float minSpeedInStallSpeeds);
    void ApplyStallTutorialPitch(float inputY, float dt);
    float StallTutorialMaxPitchDownDeg() const { return _tuning.stallTutorialMaxPitchDownDeg; }
    void SetOverlayRenderLayer(bool overlay);

    // Seating, launch and reset: PigControllerLaunch.cpp

    void OnSlingshot(Node& holder, std::optional<Quaternion> targetLocalRotation = {},
                     float returnSeconds = DefaultSlingshotReturnSeconds);
    void PlayPullStartAnimation();
    void PlayPullAnimation();
    void PlayTriggerReversePullAnimation();
    void ReturnToLobbyPosition();
    void OnSlingshotRelease(Vector3 startPoint, Vector3 bandPoint, float pull01, float randomOvershoot,
                            float randomOvershootPower);
    /// `chaos` holds the three phases of the one-wing wobble.
    void Launch(Vector3 direction, float pull01, float overshoot, Vector3 chaos);
    void ResetPigAfterFly();
    /// Drops the finish's fly-on, so that the pig is not made limp after it was put back.
    void CancelFinishFlow() { _finishFlowCts.Cancel(); }
    /// Unit length, or zero.
    static Vector3 LaunchDirection(Vector3 startPoint, Vector3 bandPoint);

    // The end of a flight: PigControllerCrash.cpp

    void OnProjectileHit(bool bossHit, bool fallsToGround);
    /// Whether a hit would end the flight now: not while scripted, carried, dropping or already ended.
    bool CanBeHit() const;
    void ReachFinishLine();
    /// Freezes the pig and raises nothing.
    void ForceFinishForCheat();

    // Going limp and getting up: PigControllerRagdoll.cpp

    void ActivateRagdoll();
    void RagdollThenStandUp();
    Task<> WaitForBodyToLandAsync(CancellationToken ct = {});
    /// What the camera follows after a crash.
    Node& CameraAnchor();
    /// What the distance label hangs on after a crash.
    Node& BodyAnchor();
    /// The ragdoll's root while the pig lies or stands after a crash.
    Ref<Node> CrashedBody() const;
    bool HasStoodUp() const { return _recovery.stoodUp; }

    // Race bots and the scripted first flight: PigControllerScripted.cpp

    void ConfigureAsRaceBot(std::shared_ptr<PigFlightRuntimeConfig> config, std::set<UpgradeEffectType> effects = {},
                            Asset<PigFlightConfig> baseConfig = {}, std::shared_ptr<IPigInputSource> input = {});
    bool IsRaceBot() const { return _botEffects.has_value(); }
    /// What the chances of the pig that `part` belongs to draw from, such as the spin of its broken pieces: a race
    /// bot's own stream, seeded by its launch, so that its crashes leave the level's shared stream as it was, and with
    /// it the giant, the birds and all else that the player meets; the shared stream for any other pig.
    static RandomGenerator& RandomOf(const Node& part);
    void PlaceForBotLaunch(Vector3 position, Quaternion rotation);
    void LaunchBot(Vector3 direction, float pull01, int seed);
    void ResumeBotFlight(Vector3 position, Quaternion rotation, Vector3 velocity, float secondsSinceLaunch);
    /// A scripted pig feels no forces, contacts or hits.
    bool IsScripted() const { return _isScripted; }
    void SetScripted(bool scripted) { _isScripted = scripted; }
    /// Once a physics step: the pig reaches `target` at its end.
    void FlyScripted(Vector3 target, float rollDeg);
    void KnockOffWingsScripted();
    void PlayScriptedClip(Asset<AnimationClip> clip);
    void StopScriptedClip();

    // Dressing: PigControllerDressing.cpp

    /// Takes over an instance of the skin's template, in place of the skin worn so far and all that was on it.
    void ApplySkin(SkinReferences& refs, const SkinConfig& skinConfig);
    /// These do nothing without a template or a skin.
    void SpawnLevelWings(const Template& wings);
    void SpawnHelmet(const Template& helmet);
    void SpawnShoes(const Template& shoe);
    void SpawnSled(const Template& sled);
    void ClearLevelWings();
    void ClearSled();
    /// Holds, whatever the upgrade level, until other wings are spawned.
    void ApplyWingVariant(int index);
    void RefreshWingVariants() const;
    const Ref<WingsReferences>& CurrentWings() const { return _outfit.wings; }
    bool HasPartEffect(UpgradeEffectType effect) const;
    /// Empty when neither wings nor sled replace that trigger.
    std::string GetAnimationOverride(PigAnimationTriggerType triggerType) const;
    void SetLevelHolderToCraters(LevelHolder& levelHolder) const;
    /// A race bot's body is drawn, or hidden behind the ghost that stands for it. A bot out of sight, or hidden, goes
    /// on animating unposed: its bones keep the last pose until it is seen again. Its meshes are culled as one group,
    /// by the box of `BotReach`.
    void SetBodyVisible(bool visible);
    /// Celebrates an upgrade.
    void PlayHeroicEffect(UpgradeCategory category);
    /// Shows the parts that the upgrades have earned, and with `triggerAnimation` the idle pose that suits them.
    void CheckParts(bool triggerAnimation);
    void RefreshPartFlags();
    void RestoreLostWings();
    void RefreshNitroVisual();
    void ApplyBetterFlyWingScale();
    void EnterWindZone(WindBoost& zone);
    void ExitWindZone(WindBoost& zone);
    void ClearWindZones();
    void SetForceWings(bool force) { _forceWings = force; }

private:
    /// Shows a new idle pose at once.
    friend class WingVariantPoseOverride;

    static constexpr float MaxChaosPhase = 1000;

    // PigController.cpp
    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnBuffTypeActivated(BuffType type);
    void ClearBodyDamping() const;
    void RebuildBoostedConfig();
    void UpdateSpeedEffects();
    void UpdateBotPosing();
    /// A box around all of a race bot's meshes that are still on it, while its body is whole and not limp.
    std::optional<Bounds> BotReach() const;
    /// Whether the body shows poses between the physics steps, as a bot does only while it is posed.
    void SetBodyInterpolation(bool interpolates);
    void TriggerFlightAnimation();
    void PlayLandSound() const;
    void PlayHaptic() const;
    void ShakeCamera(float strength) const;
    void StopSledEffects();

    // PigControllerFlight.cpp
    void FixedUpdate() override;
    void UpdateText() const;
    void StepDropOff(float dt);
    void StepTwoWings(float dt);
    void ApplySledPhysics(float dt);
    void Accelerate(Vector3 acceleration) const;
    void ApplyGravity() const;
    void ApplyWindForce() const;
    void ApplyDragLift(float blend);
    void ApplyPropellerThrustIfAny(float blend) const;
    void HandleBoostHold(float dt);
    void ShowBoost(bool boosting) const;
    void SetNitroJitter(bool jitters) const;
    void ApplyHybridControl_NoSpeedLoss(float dt);
    void ApplyLaunchAssist(float dt);
    void ApplyOneWingChaos(float dt) const;
    void ApplyNoWingInstability(float dt) const;
    /// The developer's speed switch holds one speed; the legacy cap applies only without it.
    void ApplyCheatSpeed() const;
    void ApplyLegacySpeedCap() const;
    void ShowRollAndSpeed(float rollDeg, float speed, float dt) const;
    void LevelVisualRoll() const;
    void LogDebugOnce(float dt);
    Vector3 Nose() const;

    // PigControllerLesson.cpp
    float PitchDownLimit(bool inLesson) const;
    void ApplyStallTutorialStabilize() const;

    // PigControllerLaunch.cpp
    void ArmLaunchAssist();
    void ClearFlight();
    void ResetRigidbodyState();
    void RestoreSkinLocalPose() const;
    /// A second after the launch, for a pig with both wings.
    void StartDustParticlesDelayed();
    Task<> PlayDustDelayedAsync(CancellationToken ct);
    void StopDustParticles(bool clearAll);
    Task<> RestoreAnim();
    void RestartAnimator();

    // PigControllerCrash.cpp
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    bool CanCrash() const;
    void DelayRB(bool obstacle, const Collision* collision, bool boss);
    void HitGround(const Collision& collision, Vector3 velocity, float speed);
    AfterHit HitObstacle(const Collision* collision, bool boss, float forwardSpeed);
    Task<> LegacyCrash(bool obstacle, Collision collision);
    void StartSledRide(Vector3 velocity, Vector3 groundNormal);
    void OnAircraftHit(Collider& obstacle);
    /// Subscribed to both wings' hit parts.
    void OnWingHit(PigHitPart& part, Collider& obstacle);
    void TearOffInFlight(PigWing& wing, bool bothGo, Collider& obstacle);
    void StopFlying();
    void GoLimpAndDropWings();
    void PlayHitBurp() const;
    void PlayHitSounds() const;
    bool TryFinishByPath();
    Task<> FinishFlowAsync(CancellationToken ct);
    void RaiseGroundOrFinish();

    // PigControllerRagdoll.cpp
    void ApplyAnimatorHandoff() const;
    void ResetAnimatorHandoffState() const;
    void DropOff(AfterHit kind);
    void TryLand(const Collision& collision);
    void LandAfterFall(const Collision& collision, const ContactPoint& contact);
    void UpdateRecovery();
    std::optional<RaycastHit> FindStandingGround() const;
    void TryStandUp();
    void StandUp(const RaycastHit& ground);
    void CancelStandUp();
    void TurnToCamera();
    void ApplyStandTurn();
    Task<> HoldLabelOverSledAtFrameEnd();
    float SkinScale() const;
    float VisualTopY() const;

    // PigControllerDressing.cpp
    void BindWings(Ref<WingsReferences> wings);
    void TriggerIdlePoseIfChanged();

    // The template's.
    Ref<RigidBody> _rb;
    Ref<Node> _visualRoot; ///< Carries the roll, which is for show only, and may be left out.
    Ref<Node> _skinsRoot;
    Ref<PigNearCrashDetector> _nearCrashDetector;
    Ref<PigShakeBoost> _pigShakeBoost;
    Ref<TerrainCrater> _terrainCrater;
    Ref<PigRubyPlusOneAnimation> _pigAnimationRuby;
    Ref<ParticleSystem> _dustParticles; ///< May be left out too.
    Ref<ParticleSystem> _particleSystemFinish;
    PigTuning _tuning;

    // The level's. A race bot has none but the configs.
    std::shared_ptr<PigFlightRuntimeConfig> _config;
    std::weak_ptr<PigFlightRuntimeConfig> _boostedConfig; ///< The boosters multiply in place, so only once.
    Asset<PigFlightConfig> _baseConfig;
    UpgradeController* _upgradeController = nullptr;
    BuffService* _buffService = nullptr;
    NitroService* _nitroService = nullptr;
    CameraController* _cameraController = nullptr;
    Ref<TextRecord> _textRecord;
    float _distanceMultiplier = 3;
    std::optional<std::set<UpgradeEffectType>> _botEffects; ///< Only a race bot has them.
    std::optional<RandomGenerator> _botRandom;              ///< Only a race bot has it.

    // The skin's, and what the pig wears.
    Ref<SkinReferences> _skinReferences;
    Vector3 _skinLocalPosition = VectorZero;
    Ref<PigAnimator> _pigAnimator;
    Ref<PigPartsHolder> _pigPartsHolder;
    Ref<PigParticlesBoost> _pigParticlesBoost;
    Ref<Node> _wingsRoot;
    Ref<Node> _headTransform;
    Ref<Node> _pigButt;
    Ref<PigWing> _currentWingLeft;
    Ref<PigWing> _currentWingRight;
    std::vector<Ref<FlapsRotation>> _flaps;
    Ref<SledReferences> _sledReferences;
    Ref<Node> _sledRoot;
    PigOutfit _outfit;
    PigPartFlags _parts;
    bool _forceWings = false;
    std::vector<Ref<WindBoost>> _activeWindZones;

    // The flight's.
    Vector3 _startPosition = VectorZero;
    Quaternion _startRotation = NoRotation;
    PigFlightStatus _flight;
    PigRecovery _recovery;
    PigStallLesson _lesson;
    PigSteering _steering;
    LaunchAssist _launchAssist;
    SledRide _sledRide;
    FinishTracker _finish;
    CrashAnchors _anchors;
    OverlayLayerSwap _overlay;
    float _launchPull01 = 0;
    float _stressLevel01 = 0;
    float _boostEnergy01 = 1;
    float _debugLogTimer = 0;
    bool _boostHolding = false;
    bool _wasBossHit = false;
    bool _bodyShown = true;
    bool _botPosed = true;
    /// A race bot's meshes, culled together.
    std::shared_ptr<RendererGroup> _botMeshes;
    bool _interpolationWanted = false;
    bool _isScripted = false;
    SoundHandle _flightSound;
    CancellationSource _dustCts;
    CancellationSource _finishFlowCts;
};

} // namespace Vostrelin
