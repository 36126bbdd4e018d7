/*
 * Runs the endless cycle of a moving prop and can stop it at any point. `Play` starts `RunAsync`,
 * which takes the rest pose, waits out the delay and hands over to the subclass's `AnimateAsync`.
 * Tweens awaited through `PlayAsync` are listed in `_liveTweens`, so `Stop` can cancel the task,
 * kill them and restore the rest pose. A group starts and stops several such motions together.
 */
#include "game/hazards/motion/PropMotion.h"

#include "engine/animation/Tweens.h"

namespace Vostrelin {

void PropMotion::Describe(Fields& f) {
    f.Optional("_target", _target);
    f("_startDelay", _startDelay);
    f("_playWhenEnabled", _playWhenEnabled);
    f("_ease", _ease);
}

void PropMotion::OnEnable() {
    if (_playWhenEnabled) Play();
}

void PropMotion::Play(float startDelay) {
    // Before the reset, since `Stop` needs the old rest pose: it returns the target there, and the
    // new run does not take a pose from mid-cycle for its rest.
    Stop();
    _rest.reset();
    _isPlaying = true;
    RunAsync(startDelay, _run.Restart(DestroyToken())).Forget();
}

void PropMotion::Stop() {
    // Makes a second call do nothing, so a disable after a stop does not snap the target back
    // again.
    if (!std::exchange(_isPlaying, false)) return;
    _run.Cancel();
    for (const Tween& tween : _liveTweens)
        if (tween.IsActive()) tween.Kill();
    _liveTweens.clear();
    // There is no rest pose yet when the run is stopped during its first yield.
    if (!_rest) return;
    Target().SetLocalRotation(_rest->rotation);
    Target().SetLocalPosition(_rest->position);
}

Task<> PropMotion::RunAsync(float startDelay, CancellationToken ct) {
    co_await Yield(ct);
    // `_rest` is empty here, so this is the current pose; a move made between `Play` and the end
    // of the yield still counts.
    _rest = RestPose();
    if (startDelay > 0) co_await Delay(startDelay, ct);
    co_await AnimateAsync(ct);
}

Task<> PropMotion::HoldAsync(float seconds, CancellationToken ct) {
    if (seconds > 0) co_await Delay(seconds, ct);
}

Tween PropMotion::Prepare(Tween tween) {
    // Drops ended tweens, or the list would grow with each round of an endless cycle.
    std::erase_if(_liveTweens, [](const Tween& live) { return !live.IsActive(); });
    _liveTweens.push_back(tween);
    return tween;
}

Task<> PropMotion::PlayAsync(Tween tween, Ease ease, float holdSeconds, CancellationToken ct) {
    co_await Prepare(tween.SetEase(ease).SetLink(*this)).Await(ct, TweenCancel::KillAndThrow);
    ct.ThrowIfCancelled();
    co_await HoldAsync(holdSeconds, ct);
}

Tween PropMotion::Turn(Quaternion base, Vector3 axis, float from, float to, float duration) const {
    return Tweens::Value(from, to, duration,
                         [=, this](float angle) { Target().SetLocalRotation(base * AngleAxis(angle, axis)); });
}

Tween PropMotion::EulerTurn(std::shared_ptr<const Quaternion> from, Vector3 axis, float degrees, float duration) const {
    // Reading `*from` is left to each update, so the tween follows a start rotation that its owner
    // changes meanwhile.
    const Vector3 turn = Normalized(axis) * degrees;
    return Tweens::Value(0.0f, 1.0f, duration,
                         [=, this](float share) { Target().SetLocalRotation(*from * Euler(turn * share)); });
}

std::vector<PropMotion::Pose> PropMotion::TurnPoses(Vector3 axis, float from, float to, const Pose& rest) const {
    // From 0 to 90 gives 9 steps and so 10 poses; a small turn still gets 3. The poses in between
    // matter because an arc bulges beyond its two ends.
    const int steps = std::max(2, CeilToInt(std::abs(to - from) / SweepStepDegrees));
    std::vector<Pose> poses;
    for (int i = 0; i <= steps; ++i)
        poses.push_back({rest.position, rest.rotation * AngleAxis(Lerp(from, to, float(i) / float(steps)), axis)});
    return poses;
}

Bounds PropMotion::Sweep(const Bounds& bounds) const {
    const Node& target = Target();
    // Each pose carries the box from the world into the target's present local space, and out
    // again as if the target stood in that pose. With no poses the result is `bounds` itself.
    const Matrix4 parent = target.Parent() ? target.Parent()->LocalToWorld() : Matrix4(1);
    Bounds swept = bounds;
    for (const Pose& pose : SweepPoses())
        swept.Encapsulate(bounds.Transformed(parent * Trs(pose.position, pose.rotation, target.LocalScale()) *
                                             target.WorldToLocal()));
    return swept;
}

REGISTER_COMPONENT(PropMotionGroup);

void PropMotionGroup::Describe(Fields& f) {
    f("_items", _items);
    f("_playWhenEnabled", _playWhenEnabled);
}

std::vector<Ref<PropMotion>> PropMotionGroup::Items() const {
    if (!_items.empty()) return _items;
    // Inactive ones count too, so `OnCreate` also reaches motions that are enabled later.
    const auto below = GetNode().GetAllInChildren<PropMotion>(Search::IncludeInactive);
    return {below.begin(), below.end()};
}

void PropMotionGroup::OnCreate() {
    // Turns off the members' own start, leaving it to the group.
    for (const auto& item : Items())
        item->SetPlayWhenEnabled(false);
}

void PropMotionGroup::OnEnable() {
    if (_playWhenEnabled) Play();
}

void PropMotionGroup::Play() const {
    for (const auto& item : Items())
        if (item) item->Play();
}

void PropMotionGroup::Stop() const {
    for (const auto& item : Items())
        if (item) item->Stop();
}

} // namespace Vostrelin
