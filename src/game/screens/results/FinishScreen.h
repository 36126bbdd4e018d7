#pragma once

#include "engine/animation/Tween.h"
#include "game/common/IGameState.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Animator;
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class FreeNitroPanel;
class LevelController;
class MultipliedRewardOffer;

/// The results of a flight that did not complete its city. Showing it lasts until the player has gone on, and pays the
/// flight exactly once: plainly at a tap, or multiplied after a video.
class FinishScreen final : public StateScreen<LevelFailState> {
public:
    void Describe(Fields& f) override;
    /// For testers: the free nitro claimable now, and the lesson of its claim started here.
    void DevForceNitroClaimTutorial();

private:
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken) override { return {}; }

    void ShowFlight();
    void SetBonusesText(double value);
    Task<> CountEarningsAsync(CancellationToken ct);
    Task<> OfferContinueAsync(CancellationToken ct);
    Task<> HandleTapToContinue();
    Task<> TryShowInterstitialAsync(bool videoWasOffered);
    Task<> HandleClaimX2();
    /// Once the player goes on, neither the multiplied reward nor the free nitro can be claimed in this showing.
    void DisableButtons();
    Task<> BeginCollectingAsync();
    Task<> PlayCurrencyCollectAsync(double amount);
    Task<> CountCoinsAsync(double from, double to, float seconds, CancellationToken ct);
    /// Old hands are paid faster.
    float CollectSpeed() const;

    Ref<Text> _distanceText;
    Ref<Text> _multiplierText;
    // The flight's bonus coins on one line; shown only when they paid something.
    Ref<Text> _bonusesText;
    Ref<Text> _coinsText;
    Ref<Animator> _animator;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Node> _increasedMultiplier;
    Ref<Node> _newRecord;
    Ref<FreeNitroPanel> _freeNitro;
    Ref<MultipliedRewardOffer> _multipliedReward;
    Ref<Button> _tapToContinueButton;
    Ref<CanvasGroup> _tapToContinueCanvasGroup;
    float _tapScalePulse = 1.06f;
    float _tapScaleDuration = 0.55f;
    int _fastCollectAfterFlights = 6;
    float _fastCollectSpeed = 5;

    Injected<LevelController> _levels{*this};

    Tween _tapScaleTween;
    CompletionSource<> _continueSignal;
    bool _collecting = false;
};

} // namespace Vostrelin
