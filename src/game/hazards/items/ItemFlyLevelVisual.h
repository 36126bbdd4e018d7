#pragma once

#include "engine/core/Ease.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/common/Game.h"

namespace Vostrelin {

class CurrencyService;
class PigController;

/// Something that the pig collects by flying through it, once. It pays at the touch, then flies into the pig.
class ItemFlyLevelVisual : public Component, public TriggerListener {
public:
    /// An item that was collected before removes itself.
    void Init(Ref<PigController> pig, CurrencyService* currencyService, bool alreadyCollected,
              std::function<void()> onCollected);
    void Describe(Fields& f) override;
    /// The level's key of this item, unique among the items of its kind there: its place among them.
    void AssignIdFromName(int id) { _id = id; }

    int Id() const { return _id; }
    bool Collected() const { return _collected; }
    Ref<PigController> Pig() const { return _pig; }

private:
    virtual void Credit(CurrencyService& currency) const = 0;

    /// What spins and bobs while the item waits.
    Node& IdleNode() const;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void Collect();
    Task<> FlyToPigAsync(CancellationToken ct);
    void OnReachedPig() const;

    int _id = 0;
    Ref<Collider> _trigger; ///< Else the one beside it.
    Ref<Node> _visual;      ///< Else the item itself waits spinning, and nothing spins on the way.
    float _bouncePunch = 0.35f;
    float _bounceDuration = 0.18f;
    float _flyDuration = 0.45f;
    Ease _flyEase = Ease::InQuad;
    float _flySpinSpeed = 720;
    float _idleSpinSpeed = 90;
    float _bobAmplitude = 0.25f;
    float _bobSpeed = 2; ///< Radians a second.
    Sprite _plusOneSprite;
    std::string _collectSound;

    Ref<PigController> _pig;
    CurrencyService* _currencyService = nullptr;
    std::function<void()> _onCollected;
    Vector3 _idleBasePosition = VectorZero;
    float _bobPhase = 0;
    bool _collected = false;
    bool _initialized = false;
};

class RubyLevelVisual final : public ItemFlyLevelVisual {
    void Credit(CurrencyService& currency) const override;
};

class BurgerLevelVisual final : public ItemFlyLevelVisual {
public:
    void Describe(Fields& f) override;

private:
    void Credit(CurrencyService& currency) const override;

    int _foodAmount = 1;
};

} // namespace Vostrelin
