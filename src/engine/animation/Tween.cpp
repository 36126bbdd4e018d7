/*
 * Implements the handles through which tweens and sequences are set up and controlled. A handle
 * shares ownership of a timeline; the setters write to its settings through With, which skips a
 * missing or killed timeline, and return a handle to the same timeline for chaining. Sequence
 * methods reach their timeline in the same way through Build. Await lets a coroutine wait until
 * the timeline is killed.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/tweens/SequenceTimeline.h"
#include "engine/animation/tweens/TweenSystem.h"
#include "engine/animation/tweens/ValueTimeline.h"
#include "engine/async/Waits.h"

namespace Engine {
namespace {

using Settings = Timeline::Settings;

// Only a ValueTimeline has a start value, so on other timelines, such as sequences, this does
// nothing.
auto StartFrom(ValueTimeline::Value start) {
    return [start](Timeline& timeline) {
        if (auto* value = dynamic_cast<ValueTimeline*>(&timeline)) value->SetFrom(start);
    };
}

// The result refers to the caller's callback and moves from it, so it must run before the calling
// setter returns, as With does.
auto Store(Tween::Callback Settings::* slot, Tween::Callback& callback) {
    return [slot, &callback](Timeline& timeline) { timeline.settings.*slot = std::move(callback); };
}

// Takes the timeline by value: the coroutine keeps it alive even if the handle goes away during
// the wait.
Task<> AwaitTimeline(std::shared_ptr<Timeline> timeline, CancellationToken token, TweenCancel onCancel) {
    const bool kills = onCancel != TweenCancel::LeaveAndThrow;
    // A token that is cancelled beforehand kills the timeline first, unless the mode leaves it
    // alone, and then throws on the next line.
    if (timeline && kills && token.IsCancelled()) timeline->Kill();
    token.ThrowIfCancelled();
    // Without a live timeline there is nothing to wait for. A nested one is not waited for either.
    if (!timeline || timeline->IsKilled() || timeline->IsNested()) co_return;

    if (kills) {
        // The timeline gets the token too, so that a cancel kills it, and the wait then ends by
        // way of the kill.
        timeline->settings.killedBy.push_back(token);
        co_await timeline->WhenKilled();
    } else {
        // Here the token ends only the wait, and the timeline plays on.
        co_await WaitUntil([timeline] { return timeline->IsKilled(); }, token);
    }
    // With Kill, a cancel during the wait ends it quietly; the other modes report it by throwing.
    if (onCancel != TweenCancel::Kill) token.ThrowIfCancelled();
}

} // namespace

// The one gate for changes: they reach only a live timeline, so a setter on an empty or finished
// handle has no effect. `change` runs before With returns, which is why callers may capture by
// reference.
template <class Change>
Tween Tween::With(Change change) const {
    if (IsActive()) change(*_timeline);
    return *this;
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
    return With([=](Timeline& timeline) {
        timeline.settings.ease = ease;
        timeline.settings.overshoot = overshoot;
        // Drops a curve set earlier, so that the latest SetEase decides.
        timeline.settings.curve.reset();
    });
}

Tween Tween::SetEase(Curve curve) const {
    // An empty curve has no values to follow, so it becomes a linear ease.
    if (curve.IsEmpty()) return SetEase(Ease::Linear);
    return With([&](Timeline& timeline) { timeline.settings.curve = std::move(curve); });
}

Tween Tween::SetDelay(float seconds) const {
    return With([=](Timeline& timeline) { timeline.settings.delay = std::max(seconds, 0.0f); });
}

Tween Tween::SetLoops(int count, LoopType type) const {
    return With([=](Timeline& timeline) {
        // A count of 0 becomes 1; negative counts are stored as given.
        timeline.settings.loops = count == 0 ? 1 : count;
        timeline.settings.loopType = type;
    });
}

Tween Tween::SetUnscaled(bool unscaled) const {
    return With([=](Timeline& timeline) { timeline.settings.unscaled = unscaled; });
}

Tween Tween::SetTimeScale(float scale) const {
    // Negative scales become 0, so a tween can be halted but not reversed this way.
    return With([=](Timeline& timeline) { timeline.settings.timeScale = std::max(scale, 0.0f); });
}

Tween Tween::SetRelative(bool relative) const {
    return With([=](Timeline& timeline) {
        if (auto* value = dynamic_cast<ValueTimeline*>(&timeline)) value->SetRelative(relative);
    });
}

Tween Tween::From(float value) const {
    return With(StartFrom(ToTweenValue(value)));
}
Tween Tween::From(Vector2 value) const {
    return With(StartFrom(ToTweenValue(value)));
}
Tween Tween::From(Vector3 value) const {
    return With(StartFrom(ToTweenValue(value)));
}
Tween Tween::From(Color value) const {
    return With(StartFrom(ToTweenValue(value)));
}

Tween Tween::SetLink(const Object& owner) const {
    // Links add up: each call puts one more beside those already there.
    return With([&](Timeline& timeline) { timeline.settings.links.emplace_back(owner); });
}

// Links the target as well as recording its identity. A second call replaces the identity, but the
// first target stays linked.
Tween Tween::SetTarget(const Object& target) const {
    return SetLink(target).With(
        [&](Timeline& timeline) { timeline.settings.target = TweenSystem::IdentityOf(target); });
}

// There is one slot per kind of callback, so setting it again replaces the former one. The same
// holds for the four setters below.
Tween Tween::OnStart(Callback callback) const {
    return With(Store(&Settings::onStart, callback));
}
Tween Tween::OnUpdate(Callback callback) const {
    return With(Store(&Settings::onUpdate, callback));
}
Tween Tween::OnLoopComplete(Callback callback) const {
    return With(Store(&Settings::onLoopComplete, callback));
}
Tween Tween::OnComplete(Callback callback) const {
    return With(Store(&Settings::onComplete, callback));
}
Tween Tween::OnKill(Callback callback) const {
    return With(Store(&Settings::onKill, callback));
}

// These two run callbacks, which may overwrite or free the handle.
void Tween::Kill() const {
    // The local copy keeps the timeline in memory until its Kill has returned.
    if (const auto timeline = _timeline) timeline->Kill();
}

void Tween::Complete(bool innerCallbacks) const {
    if (const auto timeline = _timeline) timeline->Complete(innerCallbacks);
}

void Tween::Pause() const {
    With([](Timeline& timeline) { timeline.settings.paused = true; });
}

void Tween::Play() const {
    With([](Timeline& timeline) { timeline.settings.paused = false; });
}

bool Tween::IsActive() const {
    return _timeline && !_timeline->IsKilled();
}
bool Tween::IsPlaying() const {
    // Looks only at the pause flag, so a tween that is still in its delay counts as playing.
    return IsActive() && !_timeline->settings.paused;
}
float Tween::Duration() const {
    // A killed tween reports 0, not its last duration; Elapsed does the same.
    return IsActive() ? static_cast<float>(_timeline->Duration()) : 0;
}
float Tween::Elapsed() const {
    return IsActive() ? static_cast<float>(_timeline->Elapsed()) : 0;
}

Task<> Tween::Await(CancellationToken token, TweenCancel onCancel) const {
    return AwaitTimeline(_timeline, std::move(token), onCancel);
}

template <class Change>
TweenSequence TweenSequence::Build(Change change) const {
    // The cast to a reference throws std::bad_cast if the timeline is not a sequence, so a
    // TweenSequence must only ever wrap one.
    With([&](Timeline& timeline) { change(dynamic_cast<SequenceTimeline&>(timeline)); });
    return *this;
}

TweenSequence TweenSequence::Append(const Tween& tween) const {
    return Build([&](SequenceTimeline& sequence) { sequence.Append(tween._timeline); });
}

TweenSequence TweenSequence::Join(const Tween& tween) const {
    return Build([&](SequenceTimeline& sequence) { sequence.Join(tween._timeline); });
}

TweenSequence TweenSequence::Insert(float seconds, const Tween& tween) const {
    return Build([&](SequenceTimeline& sequence) { sequence.Insert(seconds, tween._timeline); });
}

TweenSequence TweenSequence::AppendInterval(float seconds) const {
    return Build([=](SequenceTimeline& sequence) { sequence.AppendInterval(seconds); });
}

TweenSequence TweenSequence::AppendCallback(Callback callback) const {
    // The callback becomes a delayed call of 0 seconds, so it takes a place in the order without
    // adding time.
    return Append(Tweens::DelayedCall(0, std::move(callback)));
}

TweenSequence TweenSequence::InsertCallback(float seconds, Callback callback) const {
    return Insert(seconds, Tweens::DelayedCall(0, std::move(callback)));
}

TweenSequence TweenSequence::SetLoops(int count, LoopType type) const {
    // The base setter returns a plain Tween, on which Append and Join could not be chained, so its
    // timeline is wrapped again. The setters below do likewise.
    return TweenSequence(Tween::SetLoops(count, type)._timeline);
}
TweenSequence TweenSequence::SetUnscaled(bool unscaled) const {
    return TweenSequence(Tween::SetUnscaled(unscaled)._timeline);
}
TweenSequence TweenSequence::SetTimeScale(float scale) const {
    return TweenSequence(Tween::SetTimeScale(scale)._timeline);
}
TweenSequence TweenSequence::SetLink(const Object& owner) const {
    return TweenSequence(Tween::SetLink(owner)._timeline);
}
TweenSequence TweenSequence::SetTarget(const Object& target) const {
    return TweenSequence(Tween::SetTarget(target)._timeline);
}

} // namespace Engine
