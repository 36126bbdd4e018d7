#include "game/chests/ChestBase.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"

namespace Vostrelin {

void ChestBase::Describe(Fields& f) {
    f("_animator", _animator);
    f("_openAnimationDuration", _openAnimationDuration);
}

void ChestBase::PlayShowAnimation() {
    _animator->SetTrigger("Show");
}

void ChestBase::PlayIdleAnimation() {
    _animator->Play("Idle");
}

void ChestBase::PlayHide() {
    // Every reset of a level hides its chests; one that never showed must not appear just to go.
    if (!_animator->IsInState("Hidden")) _animator->SetTrigger("Hide");
    ResetExtraItems();
}

Task<> ChestBase::PlayOpenAsync(CancellationToken ct) {
    _animator->SetTrigger("Open");
    co_await Delay(_openAnimationDuration, ct);
    co_await Show(ct);
    PlayHide();
}

void ChestBase::ResetItem(RigidBody& item, const Ref<Node>& originalParent, Vector3 localPos, Quaternion localRot) {
    Node& node = item.GetNode();
    item.SetKinematic(true);
    node.SetParent(originalParent, Keep::LocalPose);
    node.SetLocalPosition(localPos);
    node.SetLocalRotation(localRot);
    node.SetActive(false);
}

} // namespace Vostrelin
