#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"

namespace Engine {
class Graphic;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// Draws the eye to its node, an icon of the intro's display, whenever it appears: it throbs inside a red outline.
class IntroBossIconPulse final : public Component {
public:
    void Play();
    void ResetToDefault();

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    /// The icon's own node unless another is set.
    Node& Icon() const;
    void OnEnable() override { Play(); }
    void OnDisable() override { ResetToDefault(); }

    Ref<UiRect> _icon;
    float _bigScale = 2;
    int _cycles = 3;
    float _stepDuration = 0.5f;
    float _holdDuration = 0.2f;
    Ease _ease = Ease::InOutSine;
    Ref<Graphic> _outline;
    Color _outlineColor{1, 0.1f, 0.1f, 1};
    float _outlineFadeDuration = 0.25f;

    Vector3 _defaultScale{1};
    TweenSequence _sequence;
};

} // namespace Vostrelin
