/*
 * Supplies the jump tween that `JumpAnimation` eases and plays, with the end position chosen by
 * direction.
 */
#pragma once

#include "engine/ui/UiRect.h"
#include "game/ui/animations/JumpAnimation.h"

namespace Vostrelin {
/// Makes a rectangle hop to an anchored position.
class AnchorPositionMoveCurved : public JumpAnimation<UiRect> {
public:
    // Replaces the position read from the template. It is read when a jump is built, so set it
    // before the play or skip that should use it.
    void SetForwardPosition(Vector2 position) { _forwardPosition = position; }

    void Describe(Fields& f) override {
        JumpAnimation::Describe(f);
        f("_forwardPosition", _forwardPosition);
        f("_backwardPosition", _backwardPosition);
    }

private:
    Tween BuildJump(bool forward, float height, int count) override {
        return Tweens::AnchoredJump(*_reference, forward ? _forwardPosition : _backwardPosition, height, count,
                                    _duration);
    }

    Vector2 _forwardPosition{0};
    Vector2 _backwardPosition{0};
};

} // namespace Vostrelin
