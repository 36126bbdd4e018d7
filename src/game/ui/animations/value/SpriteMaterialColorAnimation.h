/*
 * Tints a sprite through its material colour, using a getter and a setter. It also records whether
 * a play was ever asked for, which decides if a skip with no running tween may still change the
 * colour.
 */
#pragma once

#include "engine/render/SpriteRenderer.h"
#include "game/ui/animations/TweenAnimation.h"

namespace Vostrelin {

/// Tints the material of a sprite in the world. Once it has played, skipping only finishes a running tint.
class SpriteMaterialColorAnimation : public TweenAnimation<SpriteRenderer> {
public:
    void Skip(AnimationState state) override {
        // Before the first play a skip goes to the base class in full; afterwards it does so only
        // while a tween exists, so a later skip leaves the colour alone.
        if (_tween || !_hasPlayed) TweenAnimation::Skip(state);
    }

    void Describe(Fields& f) override {
        TweenAnimation::Describe(f);
        f("_forwardColor", _forwardColor);
        f("_backwardColor", _backwardColor);
        f("_colorAtInitialize", _colorAtInitialize);
    }

private:
    void ApplyInitialValue() override {
        if (_colorAtInitialize) _reference->material.color = _backwardColor;
    }

    bool StopsFirst() const override { return true; }

    Task<> Play(bool forward, CancellationToken token) override {
        // Set before the base class runs, so a play in either direction counts, even one cancelled
        // early.
        _hasPlayed = true;
        return TweenAnimation::Play(forward, token);
    }

    Tween Build(bool forward) override {
        // The lambdas keep this reference into the material, so the material must stay in place
        // while the tween runs.
        Color& color = _reference->material.color;
        return Tweens::To([&color] { return color; }, [&color](Color value) { color = value; },
                          forward ? _forwardColor : _backwardColor, _duration)
            .SetTarget(*_reference);
    }

    Color _forwardColor = Color::Black;
    Color _backwardColor = Color::Black;
    bool _colorAtInitialize = false;
    bool _hasPlayed = false;
};

using SpriteMaterialOtherAnimation = OtherTarget<SpriteMaterialColorAnimation, "_graphic">;

} // namespace Vostrelin
