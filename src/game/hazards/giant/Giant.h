#pragma once

#include "engine/physics/Collision.h"
#include "engine/ui/Sprite.h"
#include "game/hazards/BossPart.h"
#include "game/hazards/giant/GiantAiStep.h"
#include "game/hazards/giant/GiantRacers.h"

namespace Engine {
class Animator;
class CharacterController;
} // namespace Engine

namespace Vostrelin {

class PigController;

enum class AnimationEventType { SpawnProjectile, LaunchProjectile, AttackFinished };

/// The boss. It patrols between two points and, beside that, runs a script of steps that attack the pig.
class Giant final : public Component, public BossPart, public CollisionListener, public TriggerListener {
public:
    /// The clip event whose integer is an `AnimationEventType`.
    static constexpr std::string_view ClipEventName = "OnAnimationEvent";

    // A puppet raises none of these three.
    Event<GiantAiStep&> StepPlayed;
    Event<GiantAiStep&> StepEnded;
    /// With where the projectile starts and what it is aimed at.
    Event<GiantAiStep&, Vector3, Vector3> ProjectileLaunched;
    /// Every stop of the script drops all of its subscribers.
    Event<AnimationEventType> AnimationEventTriggered;

    // The script and the puppet: Giant.cpp

    /// Starts the script over for a new attempt.
    void ResetAi();
    void RestartForNextRacer();
    const Asset<GiantAiSettings>& AiSettings() const { return _aiSettings; }
    /// -1 for a step of another giant.
    int IndexOfStep(const GiantAiStep& step) const;
    GiantAiStep* StepAt(int index) const;
    float SecondsToStrikeAfter(const GiantAiStep& step) const;
    void ReportStep(GiantAiStep& step) const;
    void ReportStepEnded(GiantAiStep& step) const;
    void ReportLaunch(GiantAiStep& step, Vector3 from, Vector3 target) const;
    void RaiseAnimationEvent(AnimationEventType type) const;
    void ShowFakeProjectile(bool show) const;
    Animator& GetAnimator() const { return *_animator; }
    const Ref<Node>& ProjectileSpawnPoint() const { return _projectileSpawnPoint; }
    const Sprite& IconOverride() const { return _iconOverride; }

    struct Emote {
        Template source;
        Ref<Node> node;
        Vector3 scale;

        void Hide() const;
    };
    Emote GetOrCreateEmote(const Template& source);

    /// A puppet neither patrols nor runs steps: someone else moves it.
    void SetPuppet(bool puppet);
    bool IsPuppet() const { return _isPuppet; }
    void ApplyPuppetPose(Vector3 position, Quaternion rotation, bool walking) const;
    void PlayReplicatedStep(int stepIndex) const;
    void EndReplicatedStep(int stepIndex) const;
    void LaunchReplicatedProjectile(int stepIndex, Vector3 from, Vector3 target, float elapsed) const;

    void Describe(Fields& f) override;

    // Walking and turning: GiantMovement.cpp

    void PausePatrol();
    void ResumePatrol() { _isPatrolPaused = false; }
    /// Back to where the giant was made, beside his post wherever it stands now.
    void SnapToStartPose();
    void Teleport(Vector3 position, Quaternion rotation);
    bool IsWalking() const;
    void SetWalking(bool walking) const;
    float MoveSpeed() const { return _moveSpeed; }
    /// One frame's level move, and the fall that keeps the feet on the ground.
    void Walk(Vector3 motion, float& verticalVelocity) const;
    /// These two give level offsets from the giant.
    Vector3 OffsetTo(Vector3 point) const { return WithY(point - GetNode().Position(), 0); }
    Vector3 ToPatrolLine(Vector3 point) const;
    void FacePig();
    void StartPigTracking(float speed = 5);
    void StopPigTracking() { _trackSpeed.reset(); }

    // The pig, or the racer engaged: GiantTargets.cpp

    void SetPig(Ref<PigController> pig) { _pig = std::move(pig); }
    const Ref<PigController>& Pig() const { return _pig; }
    /// An empty function ends the race.
    void SetRacers(GiantRacers::Fill fillRacers);
    bool InRace() const { return _racers.has_value(); }
    bool TryEngageRacer(float distance, bool forwardDistanceOnly);
    /// Reads the racers afresh, at most once a frame; the giant does so every frame of a race.
    void RefreshRacers();
    /// In the racers of this frame, without reading them afresh; an absent one leaves `racer` all zero.
    bool TryFindRacer(const void* id, GiantRacer& racer) const;
    bool HasTarget() const;
    /// These two need a target.
    Vector3 TargetPosition();
    Vector3 TargetVelocity();
    bool TargetGone();
    bool IsPastHitLine(Vector3 position) const { return position.z > GetNode().Position().z + _hitCutoffZOffset; }
    /// Ends the flight of a pig that is not yet past the hit line.
    void TryHitPig(PigController& pig) const;
    /// While it is set, the giant's touch is a hit.
    bool IsMeleeActive() const { return _isMeleeActive; }
    void SetMeleeActive(bool active) { _isMeleeActive = active; }

private:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void StartAiPipeline();
    Task<> RunStepsAsync(CancellationToken ct);
    void StopAi();

    void StartPatrol();
    Task<> PatrolAsync(CancellationToken ct);
    Task<> MoveToAsync(Ref<Node> point, CancellationToken ct);
    Task<> RotateToAsync(Quaternion target, float duration, CancellationToken ct);
    /// None without a target.
    std::optional<Vector3> OffsetToTarget();
    void FacePigSmooth(float speed);

    void OnCollisionEnter(const Collision& collision) override { OnTriggerEnter(*collision.collider); }
    void OnTriggerEnter(Collider& other) override;
    GiantRacer Target();

    Ref<Node> _pointA;
    Ref<Node> _pointB;
    float _moveSpeed = 3;
    float _stoppingDistance = 0.3f;
    float _stuckTimeout = 2;
    float _waitTimeMin = 3;
    float _waitTimeMax = 5;
    Ref<Animator> _animator;
    std::string _walkStateName = "Walk";
    Asset<GiantAiSettings> _aiSettings;
    bool _resetTransformOnRestart = false;
    Ref<Node> _emoteRoot;
    Sprite _iconOverride;
    float _hitCutoffZOffset = 0;
    Ref<Node> _projectileSpawnPoint;
    Ref<Node> _fakeProjectile; ///< Held in the hand between throws.

    Ref<CharacterController> _controller;
    /// In the post's space.
    Vector3 _startPosition = VectorZero;
    Quaternion _startRotation = NoRotation;
    std::vector<std::shared_ptr<GiantAiStep>> _steps;
    std::vector<Emote> _emotes;
    Ref<PigController> _pig;
    std::optional<GiantRacers> _racers;
    std::optional<float> _trackSpeed;
    float _verticalVelocity = 0;
    bool _hasStarted = false;
    bool _isPatrolPaused = false;
    bool _isPuppet = false;
    bool _isMeleeActive = false;
    CancellationSource _patrol;
    CancellationSource _script;
    CancellationSource _turn;
};

} // namespace Vostrelin
