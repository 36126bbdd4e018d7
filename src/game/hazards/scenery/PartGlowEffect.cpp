#include "engine/animation/Tweens.h"
#include "engine/render/Renderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Each time a part of the pig appears, its renderers flash bright and fade back, and its elements pop up from
/// nothing.
class PartGlowEffect final : public Component {
public:
    struct RendererMaterialPair {
        Ref<Renderer> renderer;
        /// Black stands for the renderer's own emission.
        Color initialEmissionColor = Color::Black;
        Ref<Node> elementTransform;
        Vector3 restScale = VectorOne;

        void Describe(Fields& f) {
            f("renderer", renderer);
            f("initialEmissionColor", initialEmissionColor);
            f.Optional("elementTransform", elementTransform);
        }
    };

    void Describe(Fields& f) override;

private:
    static constexpr float FlashSeconds = 0.05f;
    static constexpr float TintShare = 0.3f;

    void OnCreate() override {
        constexpr float SameColour = 1e-10f;
        if (_rendererMaterials.empty()) Log::Error("[PartGlowEffect] '{}': No renderers found!", GetNode().Name());
        for (RendererMaterialPair& pair : _rendererMaterials) {
            const Color own = pair.renderer ? pair.renderer->material.emission : Color::Black;
            const Color way = pair.initialEmissionColor - Color::Black;
            if (way.r * way.r + way.g * way.g + way.b * way.b + way.a * way.a < SameColour)
                pair.initialEmissionColor = own;
            if (pair.elementTransform) pair.restScale = pair.elementTransform->LocalScale();
        }
    }

    void OnEnable() override {
        for (const RendererMaterialPair& pair : _rendererMaterials) {
            if (pair.renderer) Glow(pair);
            if (!pair.elementTransform) continue;
            Tweens::Kill(*pair.elementTransform);
            pair.elementTransform->SetLocalScale(VectorZero);
            Tweens::Scale(*pair.elementTransform, pair.restScale, _scaleDuration).SetEase(Ease::OutBack, _overshoot);
        }
    }

    void OnDisable() override {
        for (const RendererMaterialPair& pair : _rendererMaterials) {
            if (pair.renderer) Tweens::Kill(*pair.renderer);
            if (!pair.elementTransform) continue;
            Tweens::Kill(*pair.elementTransform);
            pair.elementTransform->SetLocalScale(pair.restScale);
        }
    }

    void Glow(const RendererMaterialPair& pair) const {
        Renderer& renderer = *pair.renderer;
        const Color rest = pair.initialEmissionColor;
        const auto show = [&renderer](Color color) { renderer.material.emission = color; };
        Tweens::Kill(renderer);
        show(rest);
        Tweens::Sequence()
            .SetTarget(renderer)
            .Append(Tweens::Value(rest, _glowColor, FlashSeconds, show))
            .Append(Tweens::Value(_glowColor, _fadeColor, TintShare * _glowFadeOutDuration, show).SetEase(Ease::Linear))
            .Append(
                Tweens::Value(_fadeColor, rest, (1 - TintShare) * _glowFadeOutDuration, show).SetEase(Ease::OutQuad))
            .OnKill([&renderer, rest] { renderer.material.emission = rest; });
    }

    Color _glowColor{3, 2.82f, 2.1f, 3};
    Color _fadeColor{0.8f, 2, 0.8f, 2};
    float _glowFadeOutDuration = 1.5f;
    float _scaleDuration = 0.7f;
    float _overshoot = 4;
    std::vector<RendererMaterialPair> _rendererMaterials;
};

REGISTER_COMPONENT(PartGlowEffect);

void PartGlowEffect::Describe(Fields& f) {
    f("_glowColor", _glowColor);
    f("_fadeColor", _fadeColor);
    f("_glowFadeOutDuration", _glowFadeOutDuration);
    f("_scaleDuration", _scaleDuration);
    f("_overshoot", _overshoot);
    f("_rendererMaterials", _rendererMaterials);
}

} // namespace Vostrelin
