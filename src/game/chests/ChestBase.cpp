/*
 * Runs a chest's animator and the timing around its contents, which derived classes supply through
 * `Show`. `PlayOpenAsync` goes the whole way from opening to hiding, while `PlayShow` hands out
 * the contents but leaves hiding to a later `PlayHide`. `LaunchItem` detaches a body from the
 * chest and `ResetItem` undoes that.
 */
#include "game/chests/ChestBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

namespace Vostrelin {

constexpr double ShowToContentSeconds = 0.5;

void ChestBase::Describe(Fields& f) {
    f("_animator", _animator);
    f("_launchForce", _launchForce);
    f("_spread", _spread);
    f("_itemDelay", _itemDelay);
    f("_rotationForce", _rotationForce);
    f("_openAnimationDuration", _openAnimationDuration);
}

void ChestBase::PlayShowAnimation() {
    _animator->SetTrigger("Show");
}

void ChestBase::PlayShow() {
    _animator->SetTrigger("Show");
    PlayShowInternalAsync().Forget();
}

Task<> ChestBase::PlayShowInternalAsync() {
    const CancellationToken ct = DestroyToken();
    co_await Delay(ShowToContentSeconds, ct);
    co_await Show(ct);
}

void ChestBase::PlayIdleAnimation() {
    _animator->Play("Idle");
}

void ChestBase::PlayHide() {
    // Every reset of a level hides its chests; one that never showed must not appear just to go.
    if (!_animator->IsInState("Hidden")) _animator->SetTrigger("Hide");
    // Runs even for a chest already hidden, so that bodies thrown out earlier still come back.
    ResetExtraItems();
}

Task<> ChestBase::PlayOpenAsync(CancellationToken ct) {
    _animator->SetTrigger("Open");
    co_await Delay(_openAnimationDuration, ct);
    // A cancelled opening must stop before the contents are handed out.
    ct.ThrowIfCancelled();
    co_await Show(ct);
    PlayHide();
}

Quaternion ChestBase::ViewTurn() {
    const Camera* camera = Camera::Main();
    const Vector3 heading = camera ? Normalized(WithY(camera->GetView().Forward(), 0)) : VectorZero;
    // `-heading` faces the eye, so local -z points away from it. A camera looking along +x gives a
    // facing of -x, and a throw with z = -4 then flies 4 along +x. Without a camera nothing is
    // turned.
    return heading == VectorZero ? NoRotation : LookRotation(-heading);
}

void ChestBase::LaunchItem(RigidBody& item) const {
    Node& node = item.GetNode();
    node.SetActive(true);
    // Out of the hierarchy, the body no longer moves or scales with the chest.
    node.SetParent(nullptr);
    item.SetKinematic(false);
    // With the defaults this spans -14 to 14, as `_spread` of 2 is scaled by `_launchForce` of 7;
    // the other two parts ignore the force.
    const float sideways = Random::Range(-_spread, _spread) * _launchForce;
    const float up = Random::Range(3.0f, 8.0f);
    const float back = Random::Range(-5.0f, -3.0f);
    item.SetVelocity(ViewTurn() * Vector3(sideways, up, back));
    item.SetAngularVelocity(Random::InsideUnitSphere() * _rotationForce);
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
