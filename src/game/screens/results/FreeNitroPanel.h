#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class NitroService;
class RvButton;
class TutorialService;

/// On the results screen: the distance left to a free nitro charge, and then its claim, plain or doubled for a video.
class FreeNitroPanel final : public Component {
public:
    // The steps of a showing, in order.
    void Enter(float metresFlown);
    /// Offers a charge that was due before this flight.
    void OfferEarly();
    Task<> RevealProgressAsync(CancellationToken ct);
    void Offer();
    /// Withdraws the offer; the charge can be claimed after a later flight.
    void Withdraw();
    /// For testers: a charge claimable now, its claim shown and announced again, and the claim's lesson started.
    void DevForceClaim();

    void Describe(Fields& f) override;

private:
    /// Shows the claim exactly when a charge can be claimed, and the distance left when it cannot.
    void SetUpClaim(bool canClaim);
    void SendFreeNitroClaimShown();
    void HandleClaim();
    /// After a rewarded video: two charges for each threshold reached.
    void HandleClaimDouble();
    void Claim(bool doubled);
    Task<> ShowClaimAnimationAsync(int granted);
    void AnimatePlusOne(int granted);
    void UpdateProgressText(double current, float threshold);
    Task<> AnimateCounterAsync(float from, float to, float threshold, float seconds, CancellationToken ct);

    Ref<Node> _freeNitroPanel;
    Ref<Node> _freeNitroClaimBackground;
    Ref<Text> _freeNitroProgressText;
    /// "Free nitro in 120 ft" while metres are left; at none, it is earned, and only `_freeNitroEarned` shows.
    std::vector<Ref<Node>> _freeNitroCountdown;
    Ref<Node> _freeNitroEarned;
    Ref<Button> _claimFreeNitroButton;
    Ref<RvButton> _claimDoubleNitroButton;
    Ref<CanvasGroup> _plusOneCanvasGroup;
    Ref<Text> _plusOneText;
    float _plusOneTargetY = 0;

    Injected<NitroService> _nitro{*this};
    Injected<TutorialService> _tutorial{*this};
    Injected<AnalyticsService> _analytics{*this};

    // Metres towards the charge, before and after this flight.
    float _start = 0;
    float _end = 0;
    float _threshold = 0;
    bool _claimed = false;
    bool _freeNitroClaimIsTutorial = false;
    bool _freeNitroClaimShownSent = false;
};

} // namespace Vostrelin
