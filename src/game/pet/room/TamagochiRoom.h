#pragma once

#include "engine/core/OrderedMap.h"
#include "engine/render/Material.h"
#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class Animator;
class ParticleSystem;
class Text;
} // namespace Engine

namespace Vostrelin {

class CameraController;
class DoorBash;
class FoodController;
enum class FoodType;
struct LevelEffect;
struct PigFlightRuntimeConfig;
class SkinReferences;
class TamagochiBurger;
class TamagochiBurgerSpawner;
class TamagochiCameraPoint;
class TamagochiController;
class TamagochiScreen;
enum class UpgradeFailReason;
enum class UpgradeEffectType;

/// The room that the pet lives in: the pet, its pile of burgers, and the sty that it sleeps in while it grows.
/// A fed burger flies from the pile into its mouth; left alone the pet lies down; a tap makes it burp; food it cannot
/// have makes it sad. Fed enough, it walks into the sty and sleeps there until it has grown, and comes out bigger.
class TamagochiRoom final : public Component {
public:
    /// What the room asks of the look's animator: triggers unless noted, and the states it plays by name.
    struct AnimParam {
        static constexpr std::string_view OpenMouth = "OpenMouth";
        static constexpr std::string_view Eat = "EatFood";
        static constexpr std::string_view Eat2 = "EatFood2";
        static constexpr std::string_view Eat3 = "EatFood3";
        static constexpr std::string_view Eat4 = "EatFood4";
        static constexpr std::string_view Happy = "Happy";
        static constexpr std::string_view Sad = "Sad";
        static constexpr std::string_view IdleVar = "IdleVariant"; ///< an integer: 0 the grunt, 1 a sniff, 2 a shake
        static constexpr std::string_view Lie = "Lie";
        static constexpr std::string_view Full = "Full";
        static constexpr std::string_view GetUp = "GetUp";
        static constexpr std::string_view Tap = "Tap";
        static constexpr std::string_view IsGrowing = "IsGrowing"; ///< a flag
        static constexpr std::string_view Idle = "Idle";
        static constexpr std::string_view Walk = "Walk";
        static constexpr std::string_view RotateRight = "RotateRight";
        static constexpr std::string_view RotateLeft = "RotateLeft";
        /// One of them is drawn for each burger eaten.
        static constexpr std::array<std::string_view, 4> _eatTriggers = {Eat, Eat2, Eat3, Eat4};
        /// The lying loops, and the states that lie down into them.
        static constexpr std::string_view PigLieLoop = "Arm_Pig_LieLong";
        static constexpr std::string_view PigFullLoop = "PigFull";
        static constexpr std::string_view LieState = "Lie";
        static constexpr std::string_view FullState = "Full";
    };

    /// Follows the screen's feed button and has it draw the sign at once.
    void BindScreen(TamagochiScreen& screen);
    /// The sign beside the sty: the pet's name, its age, the coins it adds to a flight and what its level does to the
    /// pig's weight and nitro, each with the bonus that eating adds in green; and the screen's level, nitro power and
    /// top speed labels. A text the room has no label for is left out.
    void UpdateStats(const PigFlightRuntimeConfig& config, std::string_view pigName, int tamagochiLevel, int ageDays,
                     float additionalMoney, bool isEating, const std::vector<LevelEffect>* eatingBonuses);
    /// "WEIGHT: 0.85", or "WEIGHT: 0.85 <color=#00FF00>+10%</color>" while the pet eats with a bonus of that
    /// effect; no label gives the bare value, and a unit follows the value after a blank.
    static std::string BuildStatText(std::string_view label, float value, std::string_view format, bool isEating,
                                     const std::vector<LevelEffect>* eatingBonuses, UpgradeEffectType effectType,
                                     std::string_view unit = "");
    /// On its way into the sty, asleep in it, or on its way out.
    bool IsInStyFlow() const { return _isInStyFlow; }
    bool IsAsleep() const { return _isAsleep; }
    bool IsLying() const { return _isLying; }
    bool IsBusy() const { return _busy; }
    /// Where food that comes to the pet bursts out.
    Vector3 MouthPosition() const { return _mouthTarget ? _mouthTarget->Position() : GetNode().Position(); }
    /// Puts a freshly made skin rig on the pet in place of the last look, keeping its pose.
    void ApplySkin(SkinReferences& rig);
    /// The blend shape of the body part that the coming level-up shows grown, and what puts the grown look on: the
    /// level-up runs it once the camera is on that part.
    void SetUpgradedPart(std::string shape, std::function<void()> applyVisual = {}) {
        _pendingUpgradedPart = std::move(shape);
        _applyUpgradeVisual = std::move(applyVisual);
    }
    void SetCameraPoint(TamagochiCameraPoint* point) { _cameraPoint = point; }
    /// The coming level-up also shows a new look, and celebrates it.
    void MarkSkinChangeCelebration() { _skinChangeCelebration = true; }
    /// "Head got stronger!" for "head"; "Legs" and "Body" for "legs" and "Key 1", "Pig" for any other.
    static std::string PartUpgradeText(std::string_view shape);
    /// Turns the look into a dark shape, for a skin that is still locked.
    void ShowSilhouette();
    /// The tap reaction, or the get-up of a lying pet.
    void OnTapped();
    /// Asks to start growing, getting up first when lying; not while a reaction plays.
    void FeedStat();
    void OpenMouth() { Play(AnimParam::OpenMouth); }
    void CloseMouth() { Play(AnimParam::Happy); }
    /// Shows the level the pet has reached; `PlayGrowUpAsync` can be awaited.
    void PlayGrowUp();
    Task<> PlayGrowUpAsync();
    /// Walks the pet out of the sty and home, when it is in there.
    void PlayGrowReveal();
    /// Takes `burger` straight into the mouth over 0.6 s; `mouthPos` is aimed at when the look has no mouth.
    void AnimateFoodDirect(Ref<Node> burger, Vector3 mouthPos);
    FoodType PeekNextBurgerType() const;
    const std::vector<Ref<ParticleSystem>>& HeadUpgradeParticles() const { return _headUpgradeParticles; }
    const std::vector<Ref<ParticleSystem>>& LegsUpgradeParticles() const { return _legsUpgradeParticles; }
    const std::vector<Ref<ParticleSystem>>& BodyUpgradeParticles() const { return _bodyUpgradeParticles; }
    TamagochiBurgerSpawner* BurgerSpawner() const { return _burgerSpawner.Get(); }
    bool HasBurgers() const;
    /// The food in view counts one point a burger, up to the pile's cap.
    void RebuildBurgers();
    // The pile's developer commands, for the developer panel.
    void AutoDistributePercentages();
    void DistributePercentagesProgressive();
    /// A pile of the debug count's size.
    void RespawnWithDebugCount();
    void RespawnBurgers(int customCount);
    void RespawnWithFood(FoodType type);
    void RespawnWithFoods(const OrderedMap<FoodType, int>& foodCounts);
    int DebugRespawnCount() const { return _debugRespawnCount; }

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
    /// A level-up has been shown, with the level reached.
    Event<int> OnUpgradeAnimationComplete;
    /// A fed burger has gone down, with the food bar's progress.
    Event<float> OnProgressAnimationComplete;
    /// What to say about a part that grew; nothing hides it.
    Event<std::optional<std::string>> OnPartUpgradeText;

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
    void HandleHungerStarted() { _hasEverEaten = true; }
    void HandleGrowStarted();
    void HandleGrowCompleted();
    void RestoreGrowingState();
    void SetGrowingAnim(bool growing);
    void SnapLyingPose();
    Task<> GetUpAsync(CancellationToken ct);
    Task<> GetUpAndGrowAsync(CancellationToken ct);
    Task<> TapReactionAsync(CancellationToken ct);
    Task<> SadReactionAsync(CancellationToken ct);
    Task<> EatAsync(float progress, CancellationToken ct);
    Task<> FlyToMouthAsync(Ref<Node> burger, CancellationToken ct);
    Task<> EatDirectAsync(Ref<Node> burger, Vector3 mouthPos, CancellationToken ct);
    Task<> FollowAndConsumeAsync(Ref<Node> burger, float duration, Vector3 mouthPos, CancellationToken ct);
    Task<> PlayGrowUpAsync(int newLevel, CancellationToken ct);
    void ShowPartEffect(const std::string& shape);
    Task<> WalkToStyAsync(CancellationToken ct);
    Task<> WalkHomeAsync(CancellationToken ct);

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
    LayerMask _tapLayer = LayerMask::All();
    Ref<ParticleSystem> _sleepAura;
    Ref<Node> _styPoint;
    Ref<DoorBash> _styDoor;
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
    Material _silhouetteMaterial;
    Ref<Text> _pigNameText;
    Ref<Text> _ageText;
    Ref<Text> _moneyText;
    Ref<Text> _weightText;
    Ref<Text> _nitroText;
    int _debugRespawnCount = 10;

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
    bool _isInStyFlow = false;
    bool _isWalkingIn = false;
    bool _isAsleep = false;
    bool _styDoorOpen = false;
    std::string _pendingUpgradedPart;
    std::function<void()> _applyUpgradeVisual;
    bool _skinChangeCelebration = false;
};

} // namespace Vostrelin
