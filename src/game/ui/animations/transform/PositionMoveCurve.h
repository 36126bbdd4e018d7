/*
 * Supplies the jump tween for a base class that passes in the height and the number of hops. The
 * direction picks which of two nodes to land on.
 */
#pragma once

#include "game/ui/animations/JumpAnimation.h"

namespace Vostrelin {
/// Makes a node hop to where another is when the play starts.
class PositionMoveCurve : public JumpAnimation<Node> {
public:
    void SetForwardTarget(Ref<Node> target) { _forwardTarget = std::move(target); }
    void SetBackwardTarget(Ref<Node> target) { _backwardTarget = std::move(target); }

    void Describe(Fields& f) override {
        JumpAnimation::Describe(f);
        // Each target may be left out here, but the one for a direction must be set before that
        // direction plays, as its position is read without a check.
        f.Optional("_forwardTarget", _forwardTarget);
        f.Optional("_backwardTarget", _backwardTarget);
    }

private:
    Tween BuildJump(bool forward, float height, int count) override {
        return Tweens::Jump(*_reference, (forward ? _forwardTarget : _backwardTarget)->Position(), height, count,
                            _duration);
    }

    Ref<Node> _forwardTarget;
    Ref<Node> _backwardTarget;
};

using PositionMoveCurveOther = OtherTarget<PositionMoveCurve, "_transform">;

} // namespace Vostrelin
