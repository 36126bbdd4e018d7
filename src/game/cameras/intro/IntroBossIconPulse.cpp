#include "game/cameras/intro/IntroBossIconPulse.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/Graphic.h"

namespace Vostrelin {

REGISTER_COMPONENT(IntroBossIconPulse);

void IntroBossIconPulse::Describe(Fields& f) {
    f("_bigScale", _bigScale);
    f("_cycles", _cycles);
    f("_stepDuration", _stepDuration);
    f("_holdDuration", _holdDuration);
    f("_ease", _ease);
    f("_outline", _outline);
    f("_outlineColor", _outlineColor);
    f("_outlineFadeDuration", _outlineFadeDuration);
}

void IntroBossIconPulse::Play() {
    Node& icon = GetNode();
    const Vector3 big = _defaultScale * _bigScale;
    _sequence.Kill();
    icon.SetLocalScale(big);
    _outline->SetColor(_outlineColor);

    _sequence = Tweens::Sequence().SetUnscaled().SetLink(*this);
    for (int cycle = 0; cycle < _cycles; ++cycle) {
        if (cycle > 0) _sequence.Append(Tweens::Scale(icon, big, _stepDuration).SetEase(_ease));
        _sequence.AppendInterval(_holdDuration)
            .Append(Tweens::Scale(icon, _defaultScale, _stepDuration).SetEase(_ease))
            .AppendInterval(_holdDuration);
    }
    _sequence.Append(Tweens::Fade(*_outline, 0, _outlineFadeDuration));
}

void IntroBossIconPulse::ResetToDefault() {
    _sequence.Kill();
    GetNode().SetLocalScale(_defaultScale);
    if (_outline) _outline->SetColor(Color::Clear);
}

} // namespace Vostrelin
