/*
 * Animates an item with coroutines that write the same node's position, rotation and scale, so
 * only one motion should run at a time. The timed motions first stop old tweens and set a starting
 * scale, then let tweens and a per-frame loop work side by side, and finally snap to the exact
 * target and scale. Hovering skips that preparation and goes on from the pose that a flight has
 * left.
 */
#include "game/chests/reveal/BuffItemLauncher.h"

#include "engine/animation/Tweens.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffItemLauncher);

/// Drawn over the other translucent things of the room.
constexpr int ItemSortingOrder = 100;

void BuffItemLauncher::Describe(Fields& f) {
    f.Optional("Rigidbody", Rigidbody);
    f("_spinSpeed", _spinSpeed);
    f("_spinAxis", _spinAxis);
    f("_shrinkStartNormalized", _shrinkStartNormalized);
    f("_spawnScale", _spawnScale);
    f("_arcHeight", _arcHeight);
    f("_revealArrivalScale", _revealArrivalScale);
    f("_launchArcHeight", _launchArcHeight);
    f("_hoverSpinFraction", _hoverSpinFraction);
}

void BuffItemLauncher::OnCreate() {
    // The field may be left unset, and the node's own body is taken then. An item without a body
    // still moves, as the motions write to the node itself.
    if (!Rigidbody) Rigidbody = GetNode().Get<RigidBody>();
    if (Rigidbody) Rigidbody->SetKinematic(true);
    if (const auto renderer = GetNode().Get<Renderer>()) renderer->sortingOrder = ItemSortingOrder;
}

void BuffItemLauncher::Prepare(float scale) {
    // The landing turn and punch of a hop outlive their coroutine, so they have to be stopped
    // before a new motion sets the scale.
    Tweens::Kill(GetNode());
    GetNode().SetLocalScale(Vector3(scale));
    if (Rigidbody) Rigidbody->SetKinematic(true);
}

void BuffItemLauncher::Spin(float degrees) {
    // A zero axis gives no direction to turn about, so the item then keeps its rotation.
    // Multiplying on the right turns it about its own axis, not its parent's.
    if (const Vector3 axis = Normalized(_spinAxis); axis != VectorZero)
        GetNode().SetLocalRotation(GetNode().LocalRotation() * AngleAxis(degrees, axis));
}

void BuffItemLauncher::Hop(Vector3 start, Vector3 target, float progress) {
    // The factor 4p(1 - p) is 0 at both ends and 1 halfway. With a height of 2, a quarter of the
    // way lifts the item by 4 * 2 * 0.25 * 0.75 = 1.5.
    GetNode().SetPosition(Lerp(start, target, Clamp01(progress)) +
                          Axis::Up * (4 * _launchArcHeight * progress * (1 - progress)));
}

Task<> BuffItemLauncher::FlyToAsync(Vector3 target, float duration, CancellationToken ct) {
    Node& node = GetNode();
    Prepare(0);
    const Vector3 mid = (node.Position() + target) / 2.0f + Axis::Up * _arcHeight;
    Tweens::Path(node, {mid, target}, duration).SetEase(Ease::InOutSine);
    Tweens::Scale(node, _revealArrivalScale, duration).SetEase(Ease::OutCubic);
    // The tweens move and scale the item while this loop only spins it and keeps the time. A
    // duration of 0 skips the loop, and the item is placed at the target at once.
    for (float elapsed = 0; elapsed < duration && !ct.IsCancelled(); elapsed += Time::DeltaTime()) {
        Spin(_spinSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
    // Tweens left running would go on writing over the final pose set below, or would carry a
    // cancelled item onward.
    Tweens::Kill(node);
    if (ct.IsCancelled()) co_return;
    node.SetPosition(target);
    node.SetLocalScale(Vector3(_revealArrivalScale));
}

Task<> BuffItemLauncher::HoverAsync(CancellationToken ct) {
    const Vector3 place = GetNode().Position();
    while (!ct.IsCancelled()) {
        // Unscaled time keeps the item turning while game time is stopped. The defaults give 540 *
        // 0.15 = 81 degrees a second, and the remainder drops whole turns after a very long frame.
        Spin(std::fmod(_spinSpeed * _hoverSpinFraction * Time::UnscaledDeltaTime(), 360.0f));
        co_await NextFrame();
    }
    GetNode().SetPosition(place);
}

Task<> BuffItemLauncher::FlyToGroundAsync(Vector3 target, float duration, CancellationToken ct) {
    Node& node = GetNode();
    Prepare(0);
    const Vector3 start = node.Position();
    Tweens::Scale(node, _spawnScale, duration * 0.25f).SetEase(Ease::OutBack);
    for (float elapsed = 0; elapsed < duration && !ct.IsCancelled(); elapsed += Time::DeltaTime()) {
        Hop(start, target, elapsed / duration);
        Spin(_spinSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
    Tweens::Kill(node);
    if (ct.IsCancelled()) co_return;
    node.SetPosition(target);
    node.SetLocalScale(Vector3(_spawnScale));
    // The turn and the punch run on after this coroutine, so listeners of OnArrived are called
    // while the item is still tipping over.
    Tweens::Rotate(node, WithX(node.EulerAngles(), 90), 0.25f).SetEase(Ease::OutQuad);
    Tweens::PunchScale(node, Vector3(0.3f), 0.4f, 4, 0.5f);
    OnArrived.Raise();
}

Task<> BuffItemLauncher::LaunchAsync(Vector3 targetWorldPos, float duration, CancellationToken ct) {
    Node& node = GetNode();
    Prepare(_spawnScale);
    const Vector3 start = node.Position();
    bool shrinking = false;
    for (float elapsed = 0; elapsed < duration && !ct.IsCancelled(); elapsed += Time::DeltaTime()) {
        const float progress = elapsed / duration;
        Hop(start, targetWorldPos, progress);
        Spin(_spinSpeed * Time::DeltaTime());
        // The exchange lets the shrinking start only once. It gets the time that is left: from 0.7
        // of a two-second throw, about 0.6 seconds, so that it ends with the arrival.
        if (progress >= _shrinkStartNormalized && !std::exchange(shrinking, true))
            Tweens::Scale(node, 0.0f, (1 - progress) * duration).SetEase(Ease::InCubic);
        co_await NextFrame();
    }
    Tweens::Kill(node);
    if (ct.IsCancelled()) co_return;
    node.SetPosition(targetWorldPos);
    node.SetLocalScale(VectorZero);
    OnArrived.Raise();
}

} // namespace Vostrelin
