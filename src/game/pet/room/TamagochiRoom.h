#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Vostrelin {

class CameraController;
class FoodController;
class SkinReferences;
class TamagochiBurger;
class TamagochiBurgerSpawner;
class TamagochiCameraPoint;
class TamagochiController;
class TamagochiScreen;
enum class UpgradeFailReason;

/// The room that the pet lives in: the pet, its pile of burgers, and the sty that it sleeps in while it grows.
/// A fed burger flies from the pile into its mouth; left alone the pet lies down; a tap makes it burp; food it cannot
/// have makes it sad. Fed enough, it walks into the sty and sleeps there until it has grown, and comes out bigger.
class TamagochiRoom final : public Component {
public:
    void BindScreen(TamagochiScreen& screen);
    /// Plays the level-up that happened while the room was away.
    void PlayPendingReveal();
    /// On its way into the sty, asleep in it, or on its way out.
    bool IsInStyFlow() const { return _isInStyFlow; }
    bool IsAsleep() const { return _isAsleep; }
    bool IsLying() const { return _isLying; }
    bool IsBusy() const { return _busy; }
    /// Where food that comes to the pet bursts out.
    Vector3 MouthPosition() const { return _mouthTarget ? _mouthTarget->Position() : GetNode().Position(); }
    /// Puts a freshly made skin rig on the pet in place of the last look, keeping its pose.
    void ApplySkin(SkinReferences& rig);
    /// The blend shape of the body part that the coming level-up shows grown.
    void SetUpgradedPart(std::string shape) { _pendingUpgradedPart = std::move(shape); }
    /// The coming level-up also shows a new look, and celebrates it.
    void MarkSkinChangeCelebration() { _skinChangeCelebration = true; }
    /// "Head got stronger!" for "head"; "Legs" and "Body" for "legs" and "Key 1", "Pig" for any other.
    static std::string PartUpgradeText(std::string_view shape);
    /// Turns the look into a dark shape, for a skin that is still locked.
    void ShowSilhouette();
    /// The tap reaction, or the get-up of a lying pet.
    void OnTapped();
    TamagochiBurgerSpawner* BurgerSpawner() const { return _burgerSpawner.Get(); }
    bool HasBurgers() const;
    /// The food in view counts one point a burger, up to the pile's cap.
    void RebuildBurgers();

    /// Plays while the pet sleeps.
    void SetSleepAura(bool active);
    /// Drifts the camera from its place toward the view of the sty by how far the pet has walked there.
    void UpdateCameraFollow(bool immediate = false);
    /// Walks to `target` on the ground, turning first when it faces away: it speeds up, turns as it goes and slows
    /// down over the last stretch.
    Task<> WalkToAsync(Vector3 target, CancellationToken ct);
    /// Turns on the spot until it is within `overlapAngle` of `targetRot`, playing the turn to that side.
    Task<> TurnToAsync(Quaternion targetRot, float overlapAngle, CancellationToken ct);
    static Vector3 Flatten(Vector3 v) { return {v.x, 0, v.z}; }
    /// The usual angle between two rotations, in degrees.
    static float AngleBetween(Quaternion a, Quaternion b);
    float WalkSpeed() const { return _walkSpeed; }
    /// The speed of the walk under way, units a second.
    float CurrentWalkSpeed() const { return _currentWalkSpeed; }

    /// The pet stands behind the closed sty door, about to come out grown.
    Event<> OnReadyBehindDoor;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Update() override;
    void OnDestroy() override;
    bool TappedPet() const;
    void Play(std::string_view trigger);
    void PlayParticles(ParticleSystem* particles);
    void PlayBurp(std::string_view fallback);
    void ScalePunch(float strength, float duration);
    bool HasStySetup() const { return _styPoint && _styDoor; }

    void Feed();
    void HandleStatProgress(float progress);
    void HandleStatUpgraded(int level);
    void HandleUpgradeFailed(UpgradeFailReason reason);
    void HandleGrowStarted();
    void HandleGrowCompleted();
    void RestoreGrowingState();
    void SetGrowingAnim(bool growing);
    void SnapLyingPose();
    Task<> GetUpAsync(CancellationToken ct);
    Task<> TapReactionAsync(CancellationToken ct);
    Task<> SadReactionAsync(CancellationToken ct);
    Task<> EatAsync(float progress, CancellationToken ct);
    Task<> FlyToMouthAsync(Ref<Node> burger, CancellationToken ct);
    Task<> PlayGrowUpAsync(int newLevel, CancellationToken ct);
    void ShowPartEffect(const std::string& shape);
    Task<> WalkToStyAsync(CancellationToken ct);
    Task<> WalkHomeAsync(CancellationToken ct);
    Task<> SwingDoorAsync(bool open, CancellationToken ct);

    Ref<Node> _pet;     ///< moves on the walks
    Ref<Node> _pigRoot; ///< holds the look
    Ref<Animator> _animator;
    Ref<Node> _mouthTarget;
    Ref<TamagochiBurgerSpawner> _burgerSpawner;
    Template _burgerPrefab; ///< flies when the pile is empty
    Ref<Node> _foodSpawnPoint;
    Ref<ParticleSystem> _feedParticles;
    Ref<ParticleSystem> _levelUpParticles;
    std::string _eatSound = "PigChew";
    std::string _levelUpSound = "LevelUp";
    std::string _burpSound = "PigBurp";
    std::string _sadSound = "PigSqueal";
    float _idleVariationInterval = 8;
    float _lieTimeout = 15;
    float _fullLieTimeout = 3;
    float _getUpDuration = 1;
    float _tapRadius = 1.4f;
    Ref<ParticleSystem> _sleepAura;
    Ref<Node> _styPoint;
    Ref<Node> _styDoor;
    float _doorOpenDegrees = -100;
    float _walkSpeed = 3;
    float _walkAcceleration = 6;
    float _walkDecelDistance = 1;
    float _rotationSpeed = 180;
    float _walkStartAngle = 35;
    float _sleepBeforeDoorDelay = 1.2f;
    Ref<Node> _shedViewPosition;
    Ref<Node> _upgradeViewPosition;
    std::vector<Ref<ParticleSystem>> _headUpgradeParticles;
    std::vector<Ref<ParticleSystem>> _legsUpgradeParticles;
    std::vector<Ref<ParticleSystem>> _bodyUpgradeParticles;
    float _upgradeFocusDuration = 3.5f;
    float _upgradeRevealDelay = 0.6f;

    Injected<TamagochiController> _controller{*this};
    Injected<FoodController> _food{*this};
    Injected<CameraController> _cameras{*this};
    TamagochiCameraPoint* _cameraPoint = nullptr;
    Ref<TamagochiScreen> _screen;
    CancellationSource _cts;
    SkinReferences* _skinRefs = nullptr;
    Vector3 _initialScale{0};
    Vector3 _homePosition{0};
    Quaternion _homeRotation = NoRotation;
    bool _busy = false;
    bool _isLying = false;
    bool _isFull = false;
    bool _hasEverEaten = false;
    float _idleTimer = 0;
    float _lastInteractionTime = 0;
    float _currentWalkSpeed = 0;
    uint64_t _shownFoodScore = 0;
    bool _isInStyFlow = false;
    bool _isWalkingIn = false;
    bool _isAsleep = false;
    bool _styDoorOpen = false;
    std::string _pendingUpgradedPart;
    bool _skinChangeCelebration = false;
};

} // namespace Vostrelin
