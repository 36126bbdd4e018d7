#pragma once

#include "game/swag/popups/SwagRevealView.h"

namespace Engine {
class Animator;
}

namespace Vostrelin {

/// Stages the opening of a box, and then its rewards one by one.
class SwagBoxPopupView : public SwagRevealView {
public:
    void Setup(SwagBoxType boxType, std::vector<SwagReward> rewards);
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;

    void Describe(Fields& f) override;

private:
    struct BoxTypeVisuals {
        Ref<Animator> boxAnimator;
        Ref<Node> model;
        Ref<SwagItemStage> itemHolder;
        std::string label;
        Color chestGlowColor;

        void Describe(Fields& f);
    };

    Task<> OpenSequenceAsync(CancellationToken ct);
    Task<> ClaimAsync(CancellationToken ct) override;
    Task<> ConvertDuplicateAsync(CancellationToken ct);
    Task<> NextRewardAsync(CancellationToken ct);
    void ApplyReward();
    Task<> PlayLegendaryDrumRoll(CancellationToken ct);
    /// Ends with the clip's event, or after `maxDuration`.
    Task<> PlayBoxAnimation(const char* trigger, float maxDuration, CancellationToken ct);
    bool IsLastReward() const { return _rewardIndex + 1 >= _rewards.size(); }

    OrderedMap<SwagBoxType, BoxTypeVisuals> _boxTypeVisuals;
    Ref<CanvasGroup> _labelGroup;
    Ref<Text> _labelText;
    Ref<Button> _openButton;
    Ref<Text> _openButtonText;
    Ref<CanvasGroup> _openButtonGroup;

    BoxTypeVisuals _visuals;
    std::vector<SwagReward> _rewards;
    size_t _rewardIndex = 0;
    CompletionSource<> _boxAnimationFinished;
    CancellationSource _openSequence;
    bool _boxOpened = false;
};

} // namespace Vostrelin
