/*
 * Play enlarges the icon at once, shows the outline, and runs a sequence of shrinks and swells
 * that ends with the outline fading out. Enabling the component starts it and disabling resets it,
 * and both work from the scale that OnCreate recorded.
 */
#include "game/cameras/intro/IntroBossIconPulse.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(IntroBossIconPulse);

void IntroBossIconPulse::Describe(Fields& f) {
    f.Optional("_icon", _icon);
    f.Optional("_bigScale", _bigScale);
    f.Optional("_cycles", _cycles);
    f.Optional("_stepDuration", _stepDuration);
    f.Optional("_holdDuration", _holdDuration);
    f.Optional("_ease", _ease);
    f.Optional("_outline", _outline);
    f.Optional("_outlineColor", _outlineColor);
    f.Optional("_outlineFadeDuration", _outlineFadeDuration);
}

Node& IntroBossIconPulse::Icon() const {
    return _icon ? _icon->GetNode() : GetNode();
}

void IntroBossIconPulse::OnCreate() {
    // Recorded before Play enlarges the icon, since each later scale is derived from it.
    _defaultScale = Icon().LocalScale();
    if (_outline) _outline->SetEnabled(false);
}

void IntroBossIconPulse::Play() {
    Node& icon = Icon();
    const Vector3 big = _defaultScale * _bigScale;
    // A replay drops the running sequence and other tweens on the icon, which would otherwise
    // fight over its scale.
    _sequence.Kill();
    Tweens::Kill(icon);
    icon.SetLocalScale(big);
    if (_outline) {
        // Also brings back the alpha that an earlier fade took to 0.
        _outline->SetColor(_outlineColor);
        _outline->SetEnabled(true);
    }

    _sequence = Tweens::Sequence().SetUnscaled().SetLink(*this);
    // The icon is already big, so the first cycle has no swell. With the default values it takes
    // 0.2 + 0.5 + 0.2 = 0.9 s and the other two 1.4 s each, so the outline starts to fade after
    // 3.7 s.
    for (int cycle = 0; cycle < _cycles; ++cycle) {
        if (cycle > 0) _sequence.Append(Tweens::Scale(icon, big, _stepDuration).SetEase(_ease));
        _sequence.AppendInterval(_holdDuration)
            .Append(Tweens::Scale(icon, _defaultScale, _stepDuration).SetEase(_ease))
            .AppendInterval(_holdDuration);
    }
    if (_outline)
        _sequence.Append(Tweens::Fade(*_outline, 0, _outlineFadeDuration)).AppendCallback([this] {
            if (_outline) _outline->SetEnabled(false);
        });
}

void IntroBossIconPulse::ResetToDefault() {
    _sequence.Kill();
    Tweens::Kill(Icon());
    Icon().SetLocalScale(_defaultScale);
    if (_outline) _outline->SetEnabled(false);
}

} // namespace Vostrelin
