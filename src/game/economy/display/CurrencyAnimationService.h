#pragma once

#include "game/common/Currency.h"
#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

class IconService;
class UILayerProvider;
struct CurrencyDisplayConfig;

/// The options of one flight of icons, written `{.SpawnWorldPosition = icon.Position(), .ExactParticleCount = 3}`.
struct AnimationPayload {
    Vector3 SpawnWorldPosition{0};
    Ref<Node> CustomParent{};
    Template CustomParticlesPrefab{};
    bool KeepParticleSprite = false;         ///< the template's own sprite, not the currency's icon
    std::optional<int> ExactParticleCount{}; ///< from 1 to the emitter's own count
    std::optional<float> Lifetime{};
};

/// Flies a burst of currency icons to a place in the interface.
class CurrencyAnimationService {
public:
    CurrencyAnimationService(IconService& icons, Lazy<UILayerProvider> layers, CurrencyDisplayConfig& config);

    bool HasParticles() const { return static_cast<bool>(_particles); }
    /// Ends when the last icon has landed or, without `onLastParticleLanded`, when the emitter is hidden or destroyed.
    Task<> AnimateCurrencyFlight(Currency currency, Ref<Node> attractor, AnimationPayload payload = {},
                                 std::function<void()> onFirstParticleLanded = {},
                                 std::function<void()> onLastParticleLanded = {});

private:
    Ref<ParticleSystem> CreateEmitter(Currency currency, const AnimationPayload& payload);

    IconService& _icons;
    Lazy<UILayerProvider> _layers;
    Template _particles;
};

} // namespace Vostrelin
