/*
 * Plays a pig's answer to the verdict through its animator. Win and Lose are the entry points:
 * they get or add the component on the pig's node, fill in its references and start a task bound
 * to its destroy token. The loser's task also sets the flag that lets LateUpdate hang the head.
 */
#include "game/pet/battles/MogPigReaction.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/core/Time.h"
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

void MogPigReaction::Lose(SkinReferences& pig, Vector3 away) {
    const Ref<Animator> animator = pig.Animator();
    if (!animator) return;
    MogPigReaction& reaction = pig.GetNode().GetOrAdd<MogPigReaction>();
    reaction._animator = animator;
    reaction._neck = animator->GetNode().FindDescendant("neck");
    reaction._head = animator->GetNode().FindDescendant("head");
    reaction.LeaveAsync(away, reaction.DestroyToken()).Forget();
}

void MogPigReaction::Fire(std::string_view trigger) const {
    // A trigger the animator doesn't have is skipped, and the rest of the sequence still runs.
    if (_animator && _animator->HasParameter(trigger)) _animator->SetTrigger(trigger);
}

Task<> MogPigReaction::HopAsync(CancellationToken ct) {
    while (!ct.IsCancelled()) {
        Fire(HappyTrigger);
        co_await Delay(HappyEvery, ct);
    }
}

Task<> MogPigReaction::LeaveAsync(Vector3 away, CancellationToken ct) {
    Node& pig = GetNode();
    const Ref<Node> parent = pig.Parent();
    const Vector3 up = parent ? parent->Up() : Axis::Up;
    Vector3 heading = ProjectOnPlane(away, up);
    // Straight along up there is no way to turn to: the pig walks off behind itself.
    if (SqrLength(heading) < 1e-4f) heading = -pig.Forward();
    Fire(TurnTrigger);
    co_await Tweens::Rotate(pig, LookRotation(heading, up), TurnSeconds).SetEase(Ease::InOutSine).Await(ct);
    ct.ThrowIfCancelled();
    // Never cleared, so the head still hangs once the pig lies down.
    _drooping = true;
    _animator->speed = SadPace;
    Fire(WalkTrigger);
    // About 1.1 * 1.4 = 1.54 units at scale 1, and in proportion to the pig's scale.
    for (double walked = 0; walked < WalkSeconds; walked += Time::DeltaTime()) {
        co_await NextFrame(ct);
        pig.SetPosition(pig.Position() + pig.Forward() * (WalkSpeed * pig.WorldScale().y * Time::DeltaTime()));
    }
    _animator->speed = 1;
    Fire(LieTrigger);
}

void MogPigReaction::LateUpdate() {
    if (!_drooping) return;
    // About the pig's own right, whichever way the bones' axes run.
    const Vector3 right = GetNode().Right();
    // The drop is added to the bone's current rotation, so this counts on the animator posing the
    // bones afresh each frame; otherwise the 15 and 22 degrees would pile up.
    if (_neck) _neck->SetRotation(AngleAxis(NeckDrop, right) * _neck->Rotation());
    if (_head) _head->SetRotation(AngleAxis(HeadDrop, right) * _head->Rotation());
}

} // namespace Vostrelin
