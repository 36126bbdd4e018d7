/*
 * Loops a tween sequence that drives the emission of one renderer's material. OnCreate settles
 * which renderer that is and shows the off colour; OnEnable starts the sequence and OnDisable
 * stops it, with Show as the one place that writes the colour.
 */
#include "engine/animation/Tweens.h"
#include "engine/render/Renderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Blinks a lamp for as long as it is enabled: its renderer, or else the first on its node or below it.
class BeaconGlowEffect final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnCreate() override {
        if (!_renderer) _renderer = GetNode().GetInChildren<Renderer>(Search::IncludeInactive);
        Show(_offColor);
    }
    void OnEnable() override {
        Tweens::Kill(*this);
        // The target is what lets Kill find the sequence later. With the default times, one round
        // takes 0.15 + 0.1 + 0.15 + 1.5 = 1.9 seconds.
        Tweens::Sequence()
            .SetTarget(*this)
            .Append(Fade(_offColor, _onColor))
            .AppendInterval(_holdDuration)
            .Append(Fade(_onColor, _offColor))
            .AppendInterval(_pauseDuration)
            .SetLoops(Tween::Forever)
            .SetDelay(_startDelay);
    }
    void OnDisable() override {
        Tweens::Kill(*this);
        // The kill may fall in mid-fade, so the off colour is put back by hand.
        Show(_offColor);
    }
    Tween Fade(Color from, Color to) {
        return Tweens::Value(from, to, _fadeDuration, [this](Color color) { Show(color); }).SetEase(Ease::Linear);
    }
    void Show(Color color) const {
        // With no renderer found, the sequence still runs but changes nothing.
        if (_renderer) _renderer->material.emission = color;
    }

    Ref<Renderer> _renderer;
    Color _onColor{4, 0, 0, 4};
    Color _offColor = Color::Black;
    float _startDelay = 0;
    float _holdDuration = 0.1f;
    float _fadeDuration = 0.15f;
    float _pauseDuration = 1.5f;
};

REGISTER_COMPONENT(BeaconGlowEffect);

void BeaconGlowEffect::Describe(Fields& f) {
    f.Optional("_renderer", _renderer);
    f("_onColor", _onColor);
    f("_offColor", _offColor);
    f("_startDelay", _startDelay);
    f("_holdDuration", _holdDuration);
    f("_fadeDuration", _fadeDuration);
    f("_pauseDuration", _pauseDuration);
}

} // namespace Vostrelin
