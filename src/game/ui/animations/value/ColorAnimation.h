/*
 * Tweens the colour of a graphic to a forward or backward colour over the shared duration.
 */
#pragma once

#include "engine/ui/Graphic.h"
#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// Tints a graphic.
class ColorAnimation : public TweenAnimation<Graphic> {
public:
    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_forwardColor", _forwardColor);
        f("_backwardColor", _backwardColor);
        f("_colorAtInitialize", _colorAtInitialize);
    }

private:
    void ApplyInitialValue() override {
        // The backward colour doubles as the resting colour before the first play; without the
        // flag the graphic keeps its own.
        if (_colorAtInitialize) _reference->SetColor(_backwardColor);
    }

    bool StopsFirst() const override { return true; }
    Tween Build(bool forward) override {
        return Tweens::Tint(*_reference, forward ? _forwardColor : _backwardColor, _duration);
    }

    // Both ends default to black, so a direction left unset tints the graphic black.
    Color _forwardColor = Color::Black;
    Color _backwardColor = Color::Black;
    bool _colorAtInitialize = false;
};

using ColorOtherAnimation = OtherTarget<ColorAnimation, "_graphic">;

} // namespace Vostrelin
