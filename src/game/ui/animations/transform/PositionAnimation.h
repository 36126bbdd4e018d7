/*
 * Builds one tween sequence from the waypoint list and keeps its handle, so that Stop can kill it
 * and Skip can complete it. Initialize must have set the target before a play or a skip, because
 * the sequence is built on that node. Waypoint poses are read while the sequence is built, so a
 * waypoint that moves later is not followed.
 */
#pragma once

#include "engine/animation/Tweens.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

/// Takes the target through the poses of a list of waypoints. It has no way back.
class PositionAnimation : public IAnimation {
public:
    /// Replaces the first waypoint.
    void SetPosition(Ref<Node> waypoint) { _positions.at(0).transform = std::move(waypoint); }

    void Initialize(Node& target) override { _target = target; }
    Task<> Forward(CancellationToken token) override { return Start().Await(token); }
    Task<> Backward(CancellationToken) override { return {}; }

    Task<> Stop() override {
        _sequence.Kill();
        return {};
    }

    // With nothing running, a fresh sequence is built and completed at once.
    void Skip(AnimationState) override { (_sequence.IsActive() ? _sequence : Start()).Complete(); }

    void Describe(Fields& f) override {
        f("_positions", _positions);
        f("_snapToFirst", _snapToFirst);
    }

private:
    struct PositionInfo {
        Ref<Node> transform;
        float duration = 0; ///< Of the leg that ends here.

        void Describe(Fields& f) {
            f.Optional("_transform", transform);
            f("_duration", duration);
        }
    };

    TweenSequence Start() {
        _sequence = Tweens::Sequence();
        for (bool snap = _snapToFirst; const auto& [waypoint, duration] : _positions) {
            // The exchange lets only the first waypoint snap; its duration is then unused.
            // Durations of 1, 2 and 3 add up to 6, or to 5 with the snap.
            if (std::exchange(snap, false))
                _target->SetPositionAndRotation(waypoint->Position(), waypoint->Rotation());
            else
                _sequence.Append(Tweens::Move(*_target, waypoint->Position(), duration))
                    .Join(Tweens::Rotate(*_target, waypoint->Rotation(), duration));
        }
        return _sequence;
    }

    std::vector<PositionInfo> _positions;
    bool _snapToFirst = false;
    TweenSequence _sequence;
    Ref<Node> _target;
};

} // namespace Vostrelin
