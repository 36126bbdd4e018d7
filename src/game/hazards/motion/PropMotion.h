#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A prop that moves by itself in an endless cycle. A subclass gives the cycle and the poses that it passes through.
class PropMotion : public Component {
public:
    void Play() { Play(_startDelay); }
    void Play(float startDelay);
    /// Puts the target back at rest.
    void Stop();
    bool IsPlaying() const { return _isPlaying; }
    void SetPlayWhenEnabled(bool play) { _playWhenEnabled = play; }
    Node& Target() const { return _target ? *_target : GetNode(); }
    /// The world box that something now within `bounds`, and attached to the target, covers over a whole cycle.
    Bounds Sweep(const Bounds& bounds) const;
    void Describe(Fields& f) override;

protected:
    /// In the space of the target's parent.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };

    explicit PropMotion(Ease defaultEase = Ease::InOutSine) : _ease(defaultEase) {}
    Pose RestPose() const { return _rest.value_or(CurrentPose()); }
    /// Plays a tween that `Stop` kills, and then holds for that long.
    Task<> PlayAsync(Tween tween, Ease ease, float holdSeconds, CancellationToken ct);
    /// Seconds of game time; none at all for 0 or less.
    static Task<> HoldAsync(float seconds, CancellationToken ct);
    /// Lists a tween of the cycle, so that `Stop` kills it where it stands.
    Tween Prepare(Tween tween);
    /// A tween of the target's angle about an axis of its own, counted from `base`.
    Tween Turn(Quaternion base, Vector3 axis, float from, float to, float duration) const;
    /// A tween of the target's rotation from `*from`, turned in its own frame by the Euler angles of the unit `axis`
    /// times `degrees`: about one of its own axes, a plain turn by `degrees`. No turn about an axis of no length.
    Tween EulerTurn(std::shared_ptr<const Quaternion> from, Vector3 axis, float degrees, float duration) const;
    /// Around the rest pose unless another is given.
    std::vector<Pose> TurnPoses(Vector3 axis, float from, float to) const {
        return TurnPoses(axis, from, to, RestPose());
    }
    std::vector<Pose> TurnPoses(Vector3 axis, float from, float to, const Pose& around) const;
    Pose CurrentPose() const { return {Target().LocalPosition(), Target().LocalRotation()}; }

    Ease _ease;

private:
    static constexpr float SweepStepDegrees = 10;

    virtual Task<> AnimateAsync(CancellationToken ct) = 0;
    virtual std::vector<Pose> SweepPoses() const { return {}; }

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    Task<> RunAsync(float startDelay, CancellationToken ct);

    Ref<Node> _target;
    float _startDelay = 0;
    bool _playWhenEnabled = true;

    bool _isPlaying = false;
    std::optional<Pose> _rest;
    std::vector<Tween> _liveTweens; ///< Started by the cycle, and maybe still running.
    CancellationSource _run;
};

/// Plays several motions together: those it lists, or else all below it.
class PropMotionGroup final : public Component {
public:
    std::vector<Ref<PropMotion>> Items() const;
    void Play() const;
    void Stop() const;
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    std::vector<Ref<PropMotion>> _items;
    bool _playWhenEnabled = true;
};

} // namespace Vostrelin
