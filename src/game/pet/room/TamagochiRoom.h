#pragma once

#include "engine/animation/AnimatorController.h"
#include "game/common/Game.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Vostrelin {

class FoodController;
class SkinReferences;
class TamagochiController;
class TamagochiScreen;

/// The room that the pet lives in: the pet, its pile of burgers, and the sty that it sleeps in while it grows.
/// A fed burger flies from the pile into its mouth; left alone the pet lies down; a tap cheers it up. Fed enough, it
/// walks into the sty and sleeps there until it has grown, and bursts out bigger.
class TamagochiRoom final : public Component {
public:
    void BindScreen(TamagochiScreen& screen);
    /// Plays the level-up that happened while the room was away, or settles the pet where its state wants it.
    void PlayPendingReveal();
    /// On its way into the sty, asleep in it, or on its way out.
    bool IsInStyFlow() const { return _pose == Pose::Walking || _pose == Pose::Sleeping || _sleeping; }
    bool IsAsleep() const { return _pose == Pose::Sleeping; }
    /// Where food that comes to the pet bursts out.
    Vector3 MouthPosition() const { return _mouth ? _mouth->Position() : GetNode().Position(); }
    /// Puts a freshly made skin rig on the pet in place of the last look, keeping its pose.
    void ApplySkin(SkinReferences& rig);
    /// The blend shape of the body part that the coming burst shows grown.
    void SetUpgradedPart(std::string shape) { _upgradedPart = std::move(shape); }
    /// "Head got stronger!" for "head"; "Legs" and "Body" for "legs" and "Key 1", "Pig" for any other.
    static std::string PartUpgradeText(std::string_view shape);
    /// Turns the look into a dark shape, for a skin that is still locked.
    void ShowSilhouette();

    /// The pet stands behind the closed sty door, about to burst out grown.
    Event<> OnReadyBehindDoor;

    void Describe(Fields& f) override;

private:
    enum class Pose { Standing, Lying, Sleeping, Walking };

    void Construct() override;
    void Update() override;
    void OnDestroy() override;
    void RefreshPile();
    void Feed();
    Task<> FeedAsync(CancellationToken ct);
    Task<> WalkToAsync(Ref<Node> spot, CancellationToken ct);
    Task<> GoToSleepAsync(CancellationToken ct);
    Task<> BurstOutAsync(CancellationToken ct);
    void React();
    bool TappedPet() const;
    void Play(std::string_view trigger);

    Ref<Node> _pet;
    Ref<Node> _pigRoot; ///< holds the look
    Ref<Animator> _animator;
    Ref<Node> _mouth;
    std::vector<Ref<Node>> _pile; ///< shown one per food point, up to their number
    Template _flyingFood;
    Ref<Node> _standSpot;
    Ref<Node> _sleepSpot;
    Ref<Node> _door;
    Ref<ParticleSystem> _burstParticles;
    Ref<ParticleSystem> _eatParticles;
    float _lieDownAfterSeconds = 8;
    float _flySeconds = 0.55f;
    float _walkSpeed = 1.6f;
    float _tapRadius = 1.4f;

    Asset<AnimatorController> _petMoves; ///< the room's animator controller, which every look takes on
    Injected<TamagochiController> _controller{*this};
    Injected<FoodController> _food{*this};
    Ref<TamagochiScreen> _screen;
    CancellationSource _cts;
    Pose _pose = Pose::Standing;
    float _idleSeconds = 0;
    bool _busy = false;
    std::string _upgradedPart;
    bool _sleeping = false; ///< from the start of the grow until the pet has come out
};

} // namespace Vostrelin
