#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/Curve.h"

#include <functional>
#include <memory>

namespace Engine {

class Timeline;

enum class LoopType {
    Restart,
    Yoyo,        ///< Every second loop runs backward.
    Incremental, ///< Each loop goes on from where the last one ended.
};

/// What cancelling the token does to an awaited tween. A token that is cancelled beforehand always ends the wait
/// cancelled.
enum class TweenCancel {
    Kill,          ///< The tween stops where it is and the wait ends normally.
    KillAndThrow,  ///< The tween stops where it is and the wait ends cancelled.
    LeaveAndThrow, ///< The tween plays on and the wait ends cancelled.
};

/// A handle to a change over time, made by the functions of Tweens.h. The tween plays by itself, reading its start
/// value when it begins, and is killed when it completes. Every operation on an empty or killed handle does nothing.
///
///     co_await Tweens::Scale(node, 1.2f, 0.3f).SetEase(Ease::OutBack).SetUnscaled().Await(token);
class Tween {
public:
    using Callback = std::function<void()>;
    static constexpr int Forever = -1;

    Tween() = default;
    explicit Tween(std::shared_ptr<Timeline> timeline) : _timeline(std::move(timeline)) {}

    /// The default is OutQuad; for sequences, punches, shakes and jumps it is Linear.
    Tween SetEase(Ease ease, float overshoot = DefaultOvershoot) const;
    Tween SetEase(Curve curve) const;
    Tween SetDelay(float seconds) const;
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    /// Plays in real time, whatever the time scale.
    Tween SetUnscaled(bool unscaled = true) const;
    /// Plays `scale` times as fast (at the top level; a nested tween follows its sequence).
    Tween SetTimeScale(float scale) const;
    /// Makes the end value an offset from the start value.
    Tween SetRelative(bool relative = true) const;
    /// Jumps to this value now and starts from it. A number stands for every component.
    Tween From(float value) const;
    Tween From(Vector2 value) const;
    Tween From(Vector3 value) const;
    Tween From(Color value) const;

    /// Kills the tween when `owner` is destroyed, which makes it safe to capture `owner` in the callbacks.
    Tween SetLink(const Object& owner) const;
    /// Links, and lets Tweens::Kill and Tweens::Complete find the tween by `target`. A tween of a node or a component
    /// has that as its target already.
    Tween SetTarget(const Object& target) const;

    Tween OnStart(Callback callback) const;
    Tween OnUpdate(Callback callback) const;
    Tween OnLoopComplete(Callback callback) const;
    Tween OnComplete(Callback callback) const;
    /// Runs however the tween ends, after OnComplete.
    Tween OnKill(Callback callback) const;

    /// Stops for good, leaving the value where it is.
    void Kill() const;
    /// Jumps to the end; an endless tween has none and plays on. OnComplete always runs; the callbacks placed inside a
    /// sequence only with `innerCallbacks`.
    void Complete(bool innerCallbacks = true) const;
    void Pause() const;
    void Play() const;

    /// Not yet killed.
    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds, with every loop and without the delay.
    float Duration() const;
    float Elapsed() const;

    /// Ends when the tween completes or is killed.
    Task<> Await(CancellationToken token = {}, TweenCancel onCancel = TweenCancel::Kill) const;
    Task<>::Awaiter operator co_await() const { return Await().operator co_await(); }

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class TweenSequence;

    template <class Change>
    Tween With(Change change) const;

    std::shared_ptr<Timeline> _timeline;
};

/// Tweens and callbacks on one time line. A tween put into a sequence is the sequence's to play, kill and time.
/// Unless it is linked, a sequence is killed once everything that it animates has been destroyed.
class TweenSequence : public Tween {
public:
    using Tween::Tween;

    /// At the present end.
    TweenSequence Append(const Tween& tween) const;
    /// Together with what was appended last.
    TweenSequence Join(const Tween& tween) const;
    TweenSequence Insert(float seconds, const Tween& tween) const;
    TweenSequence AppendInterval(float seconds) const;
    TweenSequence AppendCallback(Callback callback) const;
    TweenSequence InsertCallback(float seconds, Callback callback) const;

    // As in Tween, but building can go on after them.
    TweenSequence SetLoops(int count, LoopType type = LoopType::Restart) const;
    TweenSequence SetUnscaled(bool unscaled = true) const;
    TweenSequence SetTimeScale(float scale) const;
    TweenSequence SetLink(const Object& owner) const;
    TweenSequence SetTarget(const Object& target) const;

private:
    template <class Change>
    TweenSequence Build(Change change) const;
};

} // namespace Engine
