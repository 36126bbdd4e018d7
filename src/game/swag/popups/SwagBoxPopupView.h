/*
 * Stages a box's opening and the presentation of its rewards, with one look per box type. Setup
 * hands over the type and the rewards, and the open sequence then works through the list by
 * _rewardIndex. The box's clips report their ends through public handlers that complete a shared
 * completion source, while PlayBoxAnimation also takes a time limit in case no event comes. The
 * open sequence has a cancellation source of its own, which disabling the view cancels.
 */
#pragma once

#include "engine/animation/Tween.h"
#include "game/swag/popups/SwagRevealView.h"

namespace Engine {
class Animator;
class Light;
class Renderer;
} // namespace Engine

namespace Vostrelin {

/// Stages the opening of a box, and then its rewards one by one.
class SwagBoxPopupView : public SwagRevealView {
public:
    void Setup(SwagBoxType boxType, std::vector<SwagReward> rewards);
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;

    /// Called by the events at the ends of the box's clips.
    void OnBoxOpenAnimationFinished() { _boxAnimationFinished.TrySetResult(); }
    // The open, hide and convert handlers complete the same source, so a waiter learns that a clip
    // has ended but not which one.
    void OnBoxHideAnimationFinished() { _boxAnimationFinished.TrySetResult(); }
    void OnBoxConvertAnimationFinished() { _boxAnimationFinished.TrySetResult(); }

    void Describe(Fields& f) override;

private:
    // A look that fills in only some members keeps the defaults of the rest: white for divider and
    // glow, a reveal light of 0 and half a second before the burst.
    struct BoxTypeVisuals {
        Ref<Animator> boxAnimator;
        Ref<SwagItemStage> itemHolder;
        std::string label;
        Color dividerColor = Color::White;
        Ref<Light> boxLight;
        float revealLightIntensity = 0;
        Ref<Node> chestGlowAnchor;
        Color chestGlowColor = Color::White;
        Ref<SwagBoxGlowVolume> interiorGlow;
        float openBurstDelay = 0.5f;
        std::string openSound;

        void Describe(Fields& f);
    };

    void OnCreate() override;
    // Goes through the view's own source, so it works without the tokens that ShowAsync and
    // HideAsync receive.
    void OnDisable() override { CancelOpenSequence(); }
    void DarkenLight(const Ref<Light>& light);
    void ApplyBoxType(SwagBoxType boxType);
    void ApplyReward(size_t index);
    void ResetToClosedState();
    void CancelOpenSequence() { _openSequenceCancellation.Cancel(); }
    void SetItemVisible(bool visible);
    static void SetGroupHidden(const Ref<CanvasGroup>& group);
    Tween FadeLight(float intensity, float duration);

    void HandleOpenClicked();
    Task<> OpenSequenceAsync(CancellationToken ct);
    Task<> ClaimAsync(CancellationToken ct) override;
    Task<> ConvertDuplicateAsync(int rubies, bool last, bool convert, CancellationToken ct);
    Task<> NextRewardAsync(CancellationToken ct);
    bool HasDrumRoll(size_t index) const;
    Task<> PlayLegendaryDrumRoll(size_t index, CancellationToken ct);
    /// Ends with the clip's event, or after `maxDuration`.
    Task<> PlayBoxAnimation(const char* trigger, float maxDuration, CancellationToken ct);
    void PlayOpenBurst(CancellationToken ct);
    // Adding 1 to the index, instead of taking 1 from the unsigned size, keeps an empty list from
    // wrapping around: 0 + 1 >= 0 holds. With three rewards, index 2 is the last, as 2 + 1 >= 3.
    bool IsLastReward() const { return _rewardIndex + 1 >= _rewards.size(); }

    OrderedMap<SwagBoxType, BoxTypeVisuals> _boxTypeVisuals;
    Ref<CanvasGroup> _labelGroup;
    /// Beside the tap captions, in the box's own colour.
    std::vector<Ref<Graphic>> _tapDividers;
    Ref<Text> _labelText;
    Ref<Button> _openButton;
    Ref<Text> _openButtonText;
    Ref<CanvasGroup> _openButtonGroup;
    Ref<Animator> _boxAnimator;     ///< when the box type's look has none
    Ref<Light> _boxLight;           ///< likewise
    Ref<SwagItemStage> _itemHolder; ///< likewise
    std::string _appearSound;
    std::string _duplicateSound;
    std::string _claimText = "Tap to claim";
    std::string _nextText = "Tap for next";
    /// The longest waits for the box's clips, should their events not come.
    float _openMaxDuration = 2;
    float _hideMaxDuration = 1;
    float _convertMaxDuration = 1.1f;
    float _labelFadeDuration = 0.35f;
    float _revealDelayAfterBurst = 0.75f;

    std::vector<SwagReward> _rewards;
    size_t _rewardIndex = 0;
    // Shared by the box's clips, so a wait on it must belong to one clip at a time.
    CompletionSource<> _boxAnimationFinished;
    CancellationSource _openSequenceCancellation;
    bool _boxOpened = false;
    bool _converted = false;
    // Keyed by plain address: an entry neither keeps its light alive nor notices when it is gone.
    std::unordered_map<const Light*, float> _authoredLightIntensity;
    float _lightIntensity = 0;
    float _revealLightIntensity = 0;
    float _openBurstDelay = 0.5f;
    Ref<Node> _chestGlowAnchor;
    Color _chestGlowColor = Color::White;
    Ref<SwagBoxGlowVolume> _interiorGlow;
    std::string _openSound;
};

} // namespace Vostrelin
