#pragma once

#include "engine/ui/CanvasGroup.h"
#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

class SwagBoxGlowVolume;

/// The light of a reveal: a glow while the box rattles, a burst as it opens, and a halo that follows the item.
class SwagBoxRevealVfx : public Component {
public:
    /// Without a chest anchor (no box that opens) there is no burst; without an item anchor, no halo. The particles
    /// of a glow volume rise with the glow inside the box, and end with it.
    void Configure(Ref<Node> chestAnchor, Ref<Node> itemAnchor, Color chestColor, Color rarityColor,
                   Ref<SwagBoxGlowVolume> interiorVolume = {}, float rewardScale = 1);
    void PlayAnticipation();
    void PlayReveal();
    void FadeOut(float duration);
    /// Back to nothing shown, at once.
    void ResetEffects() { Enter(Stage::Idle); }
    /// The colour that an effect takes: `color` itself when exact, else the same hue, a little paler, at full value.
    static Color TintColor(Color color, bool exact);

    void Describe(Fields& f) override;

private:
    enum class Stage { Idle, Anticipation, Revealed };

    void OnEnable() override { ResetEffects(); }
    void LateUpdate() override;
    void Enter(Stage stage);
    void SetInteriorOpacity(float opacity);
    void PlaceHalo() const;

    Ref<CanvasGroup> _interiorRoot;
    Ref<CanvasGroup> _chestRoot;
    Ref<CanvasGroup> _rewardRoot;
    float _chestSustain = 0.65f;
    float _chestFade = 0.6f;

    Ref<Node> _chestAnchor;
    Ref<Node> _itemAnchor;
    Ref<SwagBoxGlowVolume> _interiorVolume;
    std::vector<Ref<ParticleSystem>> _interior;
    Stage _stage = Stage::Idle;
    float _elapsed = 0;
    /// 0 while no fade-out runs.
    float _hideDuration = 0;
    float _hideElapsed = 0;
    float _rewardScaleMultiplier = 1;
};

} // namespace Vostrelin
