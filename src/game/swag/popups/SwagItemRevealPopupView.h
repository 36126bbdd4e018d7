#pragma once

#include "game/swag/popups/SwagRevealView.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// Builds up to one item, the longer the rarer it is.
class SwagItemRevealPopupView : public SwagRevealView {
public:
    SwagItemRevealPopupView() {
        _badgePulseScale = 1.05f;
        _badgePulseDuration = 0.6f;
    }

    void Setup(const SwagReward& reward);
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override { return FadeAwayAsync(ct); }

    void Describe(Fields& f) override;

private:
    struct RarityReveal {
        float anticipation = 0.4f;
        std::string revealState;
        float popDuration = 0.4f;
        bool drumRoll = false;

        void Describe(Fields& f);
    };

    void OnCreate() override;
    /// Hidden from the set-up until the reveal.
    void SetItemVisible(bool visible);
    Task<> ClaimAsync(CancellationToken ct) override;

    Ref<SwagItemStage> _itemHolder;
    Ref<Animator> _itemAnimator;
    /// A rarity without one, such as a modifier, takes the defaults.
    OrderedMap<SwagRarity, RarityReveal> _rarityReveals{
        {SwagRarity::Common, {0.3f, "SwagItemRevealCommon", 0.4f, false}},
        {SwagRarity::Rare, {0.6f, "SwagItemRevealRare", 0.6f, false}},
        {SwagRarity::Legendary, {0.9f, "SwagItemRevealLegendary", 0.9f, true}}};
    RarityReveal _preset;
    float _showFadeDuration = 0.4f;
    /// After the pop, before the texts.
    float _revealDelayAfterPop = 0.4f;
    int _duplicateRubies = 0;
};

} // namespace Vostrelin
