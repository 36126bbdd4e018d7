#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/rewards/IReward.h"
#include "game/liveops/flight/CurrencyRewardIcon.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/fragments/Fragment.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class CityVisitLockedMessage;
class FlightRewardsService;
class GreyedOutLook;
class IconService;
class LevelController;
class LevelIntroPlayer;
class PopupService;
class TutorialService;

/// The lobby's flight-reward bar. After a flight it shows the new part, lets the solid fill catch up with a bounce
/// and names the gain; a full bar glows, pulses, and opens its popup by itself. A tap opens it too.
class FlightRewardsFragment final : public Fragment {
public:
    /// Length of the chain from the quiet wait to the popup opening by itself, at pace 1.
    static float ReadyChainSeconds(float gainDelay, float reveal, float catchUp, float gain, float autoOpenDelay);
    /// How much faster that chain runs so as to take about `leadSeconds`: 1 when it fits.
    static float ReadyPace(float leadSeconds, float chainSeconds);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void OnDestroy() override;

    bool IsLocked() const;
    void RefreshLock();
    void RefreshIcon();
    Sprite ResolveIcon(const IReward& reward, float& scale) const;
    void ApplyProgress();
    float RawValue() const;
    void SetGain(float value);
    void SetGreen(float value);
    void SetPercent(float value);
    void SetProgress(float value);
    void SetMeters();
    void ShowLabels(bool withMeters);
    void HideLabelsDelayed();
    void SetLabelShown(Text& label, bool& shown, bool show);
    void RefreshReadyState(bool celebrate);
    void SetReadyGlows(bool on);
    void StartReadyPulse();
    void StopReadyPulse();
    void StartAmbientGlow();
    void PlayGainAccent();
    float ReadyPaceNow() const;
    void OnProgressChanged();
    void OnLevelChanged(int);
    void OnOpenClicked();
    void OpenPopup();

    Task<> RunEntryAsync(CancellationToken ct);
    Task<> WaitForLobbyReadyAsync(CancellationToken ct);
    Task<> PlayCompleteAsync(bool celebrate, CancellationToken ct);
    Task<> ShowCompleteIconAsync(bool celebrate, CancellationToken ct);
    Task<> AwaitPopupAsync(PopupHandle handle, CancellationToken ct);
    Task<> SwapBarAsync(CancellationToken ct);

    // The solid fill, and the revealed part behind it, which it never passes.
    Ref<Image> _fill;
    Ref<Image> _gainFill;
    Ref<Text> _percentText;
    Ref<Text> _metersText;
    float _percentHideDelay = 1;
    float _percentFadeDuration = 0.18f;
    float _percentAlwaysFrom = 0.95f;
    Ref<Image> _rewardIcon;
    std::vector<CurrencyRewardIcon> _rewardIconOverrides;
    Ref<Button> _openButton;
    float _gainDelay = 0.7f;
    float _revealDuration = 0.3f;
    float _gainDuration = 0.7f;
    Ease _fillEase = Ease::OutBack;
    float _fillOvershoot = 1.1f;
    float _catchUpDelay = 0.5f;
    std::string _gainSfx;
    float _gainSfxVolume = 1;
    float _gainSfxPitch = 1;
    Ref<Node> _gainScaleTarget;
    float _gainScale = 1.12f;
    Ref<Node> _barScaleTarget;
    float _barScale = 1.04f;
    float _iconGainScale = 1.18f;
    std::vector<Ref<Node>> _readyGlow;
    Ref<Node> _readyPulse;
    float _readyPulseScale = 1.15f;
    float _readyPulseDuration = 0.55f;
    Sprite _completeIcon;
    float _completePunch = 0.45f;
    Ref<Image> _ambientGlow;
    float _glowSpinDuration = 18;
    float _glowBreathScale = 1.08f;
    float _glowBreathDuration = 1.4f;
    float _glowBreathAlpha = 0.18f;
    /// Below 0 the popup opens only on a tap.
    float _autoOpenDelay = 2;
    float _readyLeadSeconds = 1;
    Ref<GreyedOutLook> _greyedLook;

    Injected<FlightRewardsService> _service{*this};
    Injected<PopupService> _popups{*this};
    Injected<CityVisitLockedMessage> _lockedMessage{*this};
    Injected<IconService> _icons{*this};
    Injected<UiInteractionLock> _uiLock{*this};
    Injected<LevelController> _levels{*this};
    Injected<LevelIntroPlayer> _intro{*this};
    Injected<TutorialService> _tutorial{*this};

    float _pace = 1;
    /// The revealed part, 0..1.
    float _gainValue = 0;
    std::optional<Vector2> _iconSize;
    UiInteractionLock::Lease _lockLease;
    Tween _fillTween;
    Tween _accentTween;
    Tween _readyTween;
    Tween _percentHideTween;
    bool _percentShown = false;
    bool _metersShown = false;
    bool _gainAnimating = false;
    bool _popupRequested = false;
    bool _pendingRefresh = false;
    bool _completeScheduled = false;
    bool _completeShown = false;
    bool _iconHiddenBySelf = false;
    std::optional<bool> _readyLookLocked;
};

} // namespace Vostrelin
