/*
 * Lets the pig collect an item by touch, then shows it flying into the pig. Init supplies the pig,
 * the currency service and the callback; before that the item neither idles nor can be collected.
 * Collect records and pays within one save action, and only if that succeeds marks the item
 * collected and starts the flight, which is purely for show. The derived classes choose what
 * Credit pays.
 */
#include "game/hazards/items/ItemFlyLevelVisual.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "game/economy/CurrencyService.h"
#include "game/flight/PigController.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

namespace {
/// Past the bounce and the flight, after which an item is removed whatever became of its flight.
constexpr float SafetySeconds = 1;
} // namespace

REGISTER_COMPONENT(RubyLevelVisual);
REGISTER_COMPONENT(BurgerLevelVisual);

void BurgerLevelVisual::Describe(Fields& f) {
    ItemFlyLevelVisual::Describe(f);
    f("_foodAmount", _foodAmount);
}

void RubyLevelVisual::Credit(CurrencyService& currency) const {
    currency.Add(Currency::Rubies, 1, false, "ruby_pickup");
}

void BurgerLevelVisual::Credit(CurrencyService& currency) const {
    // A negative amount counts as 0, so a burger cannot take food away.
    currency.Add(Currency::Food, std::max(_foodAmount, 0), false, "food_collected");
}

void ItemFlyLevelVisual::Describe(Fields& f) {
    f("_id", _id);
    f.Optional("_trigger", _trigger);
    f.Optional("_visual", _visual);
    f("_bouncePunch", _bouncePunch);
    f("_bounceDuration", _bounceDuration);
    f("_flyDuration", _flyDuration);
    f("_flyEase", _flyEase);
    f("_flySpinSpeed", _flySpinSpeed);
    f("_idleSpinSpeed", _idleSpinSpeed);
    f("_bobAmplitude", _bobAmplitude);
    f("_bobSpeed", _bobSpeed);
    f("_plusOneSprite", _plusOneSprite);
    f("_collectSound", _collectSound);
}

void ItemFlyLevelVisual::Init(Ref<PigController> pig, CurrencyService* currencyService, bool alreadyCollected,
                              std::function<void()> onCollected) {
    _pig = std::move(pig);
    _currencyService = currencyService;
    _onCollected = std::move(onCollected);
    _collected = alreadyCollected;
    _initialized = true;
    if (!_trigger) _trigger = GetNode().Get<Collider>();
    if (_trigger) _trigger->SetTrigger(true);
    _idleBasePosition = IdleNode().LocalPosition();
    // Taking the phase from the world position keeps neighbours out of step: at a bob speed of 2,
    // items 1 apart along x are 2 radians apart.
    _bobPhase = GetNode().Position().x;
    GetNode().SetActive(!alreadyCollected);
    if (alreadyCollected) GetNode().Destroy();
}

// Only the model moves, when there is one, so that the trigger costs the physics nothing.
Node& ItemFlyLevelVisual::IdleNode() const {
    return _visual ? *_visual : GetNode();
}

void ItemFlyLevelVisual::Update() {
    if (!_initialized || _collected) return;
    Node& node = IdleNode();
    // Multiplying on the left spins the model about the world's vertical, even when it is tilted.
    node.SetRotation(AngleAxis(_idleSpinSpeed * Time::DeltaTime(), Axis::Up) * node.Rotation());
    // Set from the base position rather than added to the current one, so the bob does not drift.
    if (_bobAmplitude > 0)
        node.SetLocalPosition(_idleBasePosition +
                              Axis::Up * (_bobAmplitude * std::sin((Time::Now() + _bobPhase) * _bobSpeed)));
}

// Only the pig given to Init counts; any other passes through without collecting.
void ItemFlyLevelVisual::OnTriggerEnter(Collider& other) {
    if (!_collected && _pig && other.GetNode().GetInParent<PigController>() == &*_pig) Collect();
}

void ItemFlyLevelVisual::Collect() {
    const bool collected = SaveAsOneAction([this] {
        if (_onCollected) _onCollected();
        if (_currencyService) Credit(*_currencyService);
        return true;
    });
    if (!collected) return; // the item stays where it is
    // Set only after the save action succeeds, so after a failure a later touch can try again.
    _collected = true;
    if (_trigger) _trigger->SetEnabled(false);
    Haptics::Play(HapticPreset::LightImpact);
    Audio::Play(_collectSound);
    // Booked before the flight starts, so the item goes even if the flight is held up: with the
    // defaults, after 0.18 + 0.45 + 1 = 1.63 s.
    GetNode().Destroy(_bounceDuration + _flyDuration + SafetySeconds);
    FlyToPigAsync(DestroyToken()).Forget();
}

Task<> ItemFlyLevelVisual::FlyToPigAsync(CancellationToken ct) {
    Node& node = GetNode();
    const Ref<Node> target = !_pig ? Ref<Node>() : _pig->PigButt() ? _pig->PigButt() : Ref<Node>(_pig->GetNode());
    // A tween still running on the node would fight the ones below, and could spoil the scale read
    // next.
    Tweens::Kill(node);
    const Vector3 scale = node.LocalScale();
    if (_bouncePunch > 0 && _bounceDuration > 0) {
        // If the item goes during the punch, the await throws and the rest is skipped, burp and
        // plus one included. The reward was already paid in Collect.
        co_await Tweens::PunchScale(node, Vector3(_bouncePunch), _bounceDuration)
            .SetEase(Ease::OutQuad)
            .Await(ct, TweenCancel::KillAndThrow);
        node.SetLocalScale(scale);
    }

    // From here on the item reaches the pig even when it goes on the way, with its level or by the safety net.
    const Ref<Node> self = node;
    const Vector3 start = node.Position();
    // Both nodes are checked each frame, since either may vanish during the wait. A flight
    // duration of 0 skips the loop, and with it the division.
    for (float elapsed = 0; self && target && elapsed < _flyDuration; co_await NextFrame()) {
        elapsed += Time::DeltaTime();
        // Clamped again after easing, so an ease that overshoots cannot make the scale negative.
        // With InQuad, half the time gives a progress of 0.25 and a scale of 0.75.
        const float progress = Clamp01(Eased(_flyEase, Clamp01(elapsed / _flyDuration)));
        // The target's position is read afresh each frame, so the item still arrives when the pig
        // moves.
        node.SetPosition(Lerp(start, target->Position(), progress));
        node.SetLocalScale(scale * (1 - progress));
        if (_visual) _visual->Rotate(Axis::Up * (_flySpinSpeed * Time::DeltaTime()));
    }
    OnReachedPig();
    if (self) self->Destroy();
}

void ItemFlyLevelVisual::OnReachedPig() const {
    // A pig without skin references, or none at all, falls back to the standard burp.
    Audio::Play(_pig && _pig->SkinRefs() ? _pig->SkinRefs()->BurpSound() : "PigBurp");
    if (_pig) _pig->PlayPlusOneAnimation(_plusOneSprite);
}

} // namespace Vostrelin
