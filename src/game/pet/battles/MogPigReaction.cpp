#include "game/pet/battles/MogPigReaction.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(MogPigReaction);

void MogPigReaction::Win(SkinReferences& pig) {
    const Ref<Animator> animator = pig.Animator();
    if (!animator) return;
    MogPigReaction& reaction = pig.GetNode().GetOrAdd<MogPigReaction>();
    reaction._animator = animator;
    reaction.HopAsync(reaction.DestroyToken()).Forget();
}

void MogPigReaction::Lose(SkinReferences& pig) {
    const Ref<Animator> animator = pig.Animator();
    if (!animator) return;
    MogPigReaction& reaction = pig.GetNode().GetOrAdd<MogPigReaction>();
    reaction._animator = animator;
    reaction._neck = animator->GetNode().FindDescendant("neck");
    reaction._head = animator->GetNode().FindDescendant("head");
    reaction.LeaveAsync(reaction.DestroyToken()).Forget();
}

void MogPigReaction::Fire(std::string_view trigger) const {
    if (_animator && _animator->HasParameter(trigger)) _animator->SetTrigger(trigger);
}

Task<> MogPigReaction::HopAsync(CancellationToken ct) {
    while (!ct.IsCancelled()) {
        Fire(HappyTrigger);
        co_await Delay(HappyEvery, ct);
    }
}

Task<> MogPigReaction::LeaveAsync(CancellationToken ct) {
    // On its card the pig faces the player, so it turns its back and goes off into the card.
    Node& pig = GetNode();
    Fire(TurnTrigger);
    co_await Tweens::LocalRotate(pig, pig.LocalRotation() * Euler(0, 180, 0), TurnSeconds)
        .SetEase(Ease::InOutSine)
        .Await(ct);
    ct.ThrowIfCancelled();
    _drooping = true;
    Fire(WalkTrigger);
    const Vector3 start = pig.LocalPosition();
    const Vector3 away = pig.LocalRotation() * Vector3(0, 0, 1) * WalkSpeed * WalkSeconds;
    co_await Tweens::LocalMove(pig, start + away, WalkSeconds).Await(ct);
    ct.ThrowIfCancelled();
    Fire(LieTrigger);
}

void MogPigReaction::LateUpdate() {
    if (!_drooping) return;
    if (_neck) _neck->SetLocalRotation(_neck->LocalRotation() * Euler(NeckDrop, 0, 0));
    if (_head) _head->SetLocalRotation(_head->LocalRotation() * Euler(HeadDrop, 0, 0));
}

} // namespace Vostrelin
