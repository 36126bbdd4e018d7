/*
 * Plays a flash and a pop on the listed renderers and nodes whenever the component is enabled.
 * OnCreate first records what to return to: the resting emissions and the elements' scales.
 * OnEnable then starts Glow on each renderer and Pop on each element, and OnDisable cuts both
 * short and restores the recorded state. Glow's tweens are targeted at the renderer and Pop's at
 * the node, so killing one leaves the other running.
 */
#include "engine/animation/Tweens.h"
#include "engine/render/Renderer.h"
#include "game/common/Game.h"

#include <algorithm>

namespace Vostrelin {

/// Each time a part of the pig appears, its renderers flash bright and fade back, and its elements pop up from
/// nothing. Each renderer has one material, its slot 0.
class PartGlowEffect final : public Component {
public:
    // Renderer and element are independent: either may be missing, and the other still plays.
    struct RendererMaterialPair {
        Ref<Renderer> renderer;
        /// Black stands for the renderer's own emission.
        Color initialEmissionColor = Color::Black;
        Ref<Node> elementTransform;

        void Describe(Fields& f) {
            f.Optional("renderer", renderer);
            f("initialEmissionColor", initialEmissionColor);
            f.Optional("elementTransform", elementTransform);
        }
    };

    /// A material that a multi-material pair animates, and the emission that it returns to, its own.
    struct MaterialEntry {
        Ref<Renderer> material; ///< the renderer whose material it is
        Color initialEmissionColor;
    };

    struct RendererMultiMaterialPair {
        Ref<Renderer> renderer;
        /// The material slots to animate; none stands for all.
        std::vector<int> materialIndices;
        Ref<Node> elementTransform;
        std::vector<MaterialEntry> materials; ///< made on creation

        // `materials` is not described, since OnCreate derives it from the renderer and the
        // indices.
        void Describe(Fields& f) {
            f.Optional("renderer", renderer);
            f("materialIndices", materialIndices);
            f.Optional("elementTransform", elementTransform);
        }
    };

    void Describe(Fields& f) override;

private:
    static constexpr float FlashSeconds = 0.05f;
    static constexpr float TintShare = 0.3f;
    /// The one slot of a renderer's material.
    static constexpr int OwnSlot = 0;

    void OnCreate() override {
        constexpr float SameColour = 1e-10f;
        // Resting colours are settled once, before any flash, so that a colour in mid-flash is
        // never taken for the resting one.
        for (RendererMaterialPair& pair : _rendererMaterials) {
            if (!pair.renderer) continue;
            const Color way = pair.initialEmissionColor - Color::Black;
            // The squared distance from black, alpha included, must be under 1e-10, which means
            // within 0.00001. A black with another alpha is therefore kept as a colour of its own.
            if (way.r * way.r + way.g * way.g + way.b * way.b + way.a * way.a < SameColour)
                pair.initialEmissionColor = pair.renderer->material.emission;
        }
        for (RendererMultiMaterialPair& pair : _multiRendererMaterials) {
            if (!pair.renderer) continue;
            pair.materials.clear();
            // No indices, or {0, 2}, give one entry; {1, 2} gives none, and then only the pair's
            // element plays.
            if (pair.materialIndices.empty() ||
                std::ranges::find(pair.materialIndices, OwnSlot) != pair.materialIndices.end())
                pair.materials.push_back({pair.renderer, pair.renderer->material.emission});
        }
        // Tests the lists, not the renderers in them: a pair that has only an element raises no
        // error.
        if (_rendererMaterials.empty() && _multiRendererMaterials.empty())
            Log::Error("[PartGlowEffect] '{}': No renderers found!", GetNode().Name());
        // Must precede the first Pop, which sets the scale to zero and would leave nothing to
        // return to.
        for (const RendererMaterialPair& pair : _rendererMaterials)
            Record(pair.elementTransform);
        for (const RendererMultiMaterialPair& pair : _multiRendererMaterials)
            Record(pair.elementTransform);
    }

    void OnEnable() override {
        for (const RendererMaterialPair& pair : _rendererMaterials) {
            if (pair.renderer) Glow(*pair.renderer, pair.initialEmissionColor);
            Pop(pair.elementTransform);
        }
        for (const RendererMultiMaterialPair& pair : _multiRendererMaterials) {
            for (const MaterialEntry& entry : pair.materials)
                if (entry.material) Glow(*entry.material, entry.initialEmissionColor);
            Pop(pair.elementTransform);
        }
    }

    void OnDisable() override {
        for (const RendererMaterialPair& pair : _rendererMaterials) {
            // No emission is written here: the OnKill set in Glow puts the resting colour back.
            if (pair.renderer) Tweens::Kill(*pair.renderer);
            Rest(pair.elementTransform);
        }
        for (const RendererMultiMaterialPair& pair : _multiRendererMaterials) {
            for (const MaterialEntry& entry : pair.materials)
                if (entry.material) Tweens::Kill(*entry.material);
            Rest(pair.elementTransform);
        }
    }

    // Runs from rest to the glow colour, on to the fade colour and back to rest. If two pairs
    // share a renderer, the later one kills the earlier one's sequence and plays alone.
    void Glow(Renderer& renderer, Color rest) const {
        const auto show = [&renderer](Color color) { renderer.material.emission = color; };
        // Comes before anything is shown, because killing an earlier sequence writes that one's
        // resting colour.
        Tweens::Kill(renderer);
        show(rest);
        // With a fade-out of 1.5, the legs last 0.05, 0.3 * 1.5 = 0.45 and 0.7 * 1.5 = 1.05
        // seconds, 1.55 in all.
        Tweens::Sequence()
            .SetTarget(renderer)
            .Append(Tweens::Value(rest, _glowColor, FlashSeconds, show))
            .Append(Tweens::Value(_glowColor, _fadeColor, TintShare * _glowFadeOutDuration, show).SetEase(Ease::Linear))
            .Append(
                Tweens::Value(_fadeColor, rest, (1 - TintShare) * _glowFadeOutDuration, show).SetEase(Ease::OutQuad))
            .OnKill([&renderer, rest] { renderer.material.emission = rest; });
    }

    // An element named by several pairs is recorded once, with its first scale.
    void Record(const Ref<Node>& element) {
        if (element && !OriginalScale(*element)) _originalScales.emplace_back(element, element->LocalScale());
    }

    std::optional<Vector3> OriginalScale(const Node& element) const {
        // Matches by the node's address, not by name or scale.
        const auto found =
            std::ranges::find(_originalScales, &element, [](const auto& recorded) { return recorded.first.Get(); });
        if (found == _originalScales.end()) return std::nullopt;
        return found->second;
    }

    /// An element that was not there on creation is never popped.
    void Pop(const Ref<Node>& element) const {
        const std::optional<Vector3> scale = element ? OriginalScale(*element) : std::nullopt;
        if (!scale) return;
        // A pop still running would go on writing the scale against the new one.
        Tweens::Kill(*element);
        element->SetLocalScale(VectorZero);
        // OutBack carries the element past its recorded scale before it settles there; a larger
        // `_overshoot` carries it further.
        Tweens::Scale(*element, *scale, _scaleDuration).SetEase(Ease::OutBack, _overshoot);
    }

    // Ends a pop at its goal, so that an element disabled halfway is not left small.
    void Rest(const Ref<Node>& element) const {
        const std::optional<Vector3> scale = element ? OriginalScale(*element) : std::nullopt;
        if (!scale) return;
        Tweens::Kill(*element);
        element->SetLocalScale(*scale);
    }

    Color _glowColor{3, 2.82f, 2.1f, 3};
    Color _fadeColor{0.8f, 2, 0.8f, 2};
    // Shared by the two legs after the flash, whose own length is fixed.
    float _glowFadeOutDuration = 1.5f;
    float _scaleDuration = 0.7f;
    float _overshoot = 4;
    std::vector<RendererMaterialPair> _rendererMaterials;
    std::vector<RendererMultiMaterialPair> _multiRendererMaterials;
    /// Each element's scale when the part was made, in the order first met.
    std::vector<std::pair<Ref<Node>, Vector3>> _originalScales;
};

REGISTER_COMPONENT(PartGlowEffect);

void PartGlowEffect::Describe(Fields& f) {
    f("_glowColor", _glowColor);
    f("_fadeColor", _fadeColor);
    f("_glowFadeOutDuration", _glowFadeOutDuration);
    f("_scaleDuration", _scaleDuration);
    f("_overshoot", _overshoot);
    f("_rendererMaterials", _rendererMaterials);
    f("_multiRendererMaterials", _multiRendererMaterials);
}

} // namespace Vostrelin
