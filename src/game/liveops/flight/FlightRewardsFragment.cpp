/*
 * Drives the lobby's progress bar: it plays the gain not shown yet and, at full, a completion that
 * leads to the reward popup. `RunEntryAsync` shows the old value, waits for a calm lobby, raises
 * the bar and hands over to `RefreshReadyState`, which starts `PlayCompleteAsync` once per full
 * bar. From the request of a popup until it closes, progress changes are only noted;
 * `SwapBarAsync` then applies them out of sight. `_pace` shortens the steps of this chain when the
 * bar is full, and the lock of a visited city holds back glow, pulse and popup without stopping
 * the progress.
 */
#include "game/liveops/flight/FlightRewardsFragment.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/rewards/RewardResolver.h"
#include "game/economy/rewards/Rewards.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/liveops/flight/FlightRewardPopups.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenView.h"
#include "game/ui/widgets/GreyedOutLook.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(FlightRewardsFragment);

namespace {

// The three limits, in seconds, end the waits of `WaitForLobbyReadyAsync` for the screen, the UI
// lock and the intro, so that none of these can hold the bar for ever.
constexpr double ScreenShownTimeout = 3;
constexpr double UiLockTimeout = 10;
constexpr double IntroTimeout = 60;
// Seconds of squash before the green fill starts. They are taken out of `_catchUpDelay`, not added
// to it.
constexpr float AnticipationDip = 0.07f;
constexpr float AccentRise = 0.14f;
constexpr float AccentFall = 0.26f;
constexpr float BarSwapOut = 0.2f;
constexpr float BarSwapIn = 0.32f;
constexpr float BarSwapScale = 0.7f;
constexpr float GlowPopDuration = 0.45f;
constexpr float GlowPopFrom = 0.55f;
constexpr float CompletePunchDuration = 0.5f;
constexpr float IconFlipDuration = 0.16f;
constexpr float PercentPopFrom = 0.8f;
/// Of the revealed part of a gain.
constexpr Ease RevealEase = Ease::OutQuad;
constexpr float ReadyPulseSlowdown = 3;
// The completion's punch and flip, which the chain to the automatic popup also waits for.
constexpr float CompleteSeconds = 0.5f;
// One `IconFlipDuration` to close and two to open: 0.16 + 0.32. Change them together, or
// `ReadyChainSeconds` misjudges the chain.
constexpr float FlipSeconds = 0.48f;

} // namespace

void FlightRewardsFragment::Describe(Fields& f) {
    // The one required part: without it `RunEntryAsync` returns at once, and the code below checks
    // the other scene parts before using them.
    f("_fill", _fill);
    f.Optional("_gainFill", _gainFill);
    f.Optional("_percentText", _percentText);
    f.Optional("_metersText", _metersText);
    f.Optional("_percentHideDelay", _percentHideDelay);
    f.Optional("_percentFadeDuration", _percentFadeDuration);
    f.Optional("_percentAlwaysFrom", _percentAlwaysFrom);
    f.Optional("_rewardIcon", _rewardIcon);
    f.Optional("_rewardIconOverrides", _rewardIconOverrides);
    f.Optional("_openButton", _openButton);
    f.Optional("_gainDelay", _gainDelay);
    f.Optional("_revealDuration", _revealDuration);
    f.Optional("_gainDuration", _gainDuration);
    f.Optional("_fillEase", _fillEase);
    f.Optional("_fillOvershoot", _fillOvershoot);
    f.Optional("_catchUpDelay", _catchUpDelay);
    f.Optional("_gainSfx", _gainSfx);
    f.Optional("_gainSfxVolume", _gainSfxVolume);
    f.Optional("_gainSfxPitch", _gainSfxPitch);
    f.Optional("_gainScaleTarget", _gainScaleTarget);
    f.Optional("_gainScale", _gainScale);
    f.Optional("_barScaleTarget", _barScaleTarget);
    f.Optional("_barScale", _barScale);
    f.Optional("_iconGainScale", _iconGainScale);
    f.Optional("_readyGlow", _readyGlow);
    f.Optional("_readyPulse", _readyPulse);
    f.Optional("_readyPulseScale", _readyPulseScale);
    f.Optional("_readyPulseDuration", _readyPulseDuration);
    f.Optional("_completeIcon", _completeIcon);
    f.Optional("_completePunch", _completePunch);
    f.Optional("_ambientGlow", _ambientGlow);
    f.Optional("_glowSpinDuration", _glowSpinDuration);
    f.Optional("_glowBreathScale", _glowBreathScale);
    f.Optional("_glowBreathDuration", _glowBreathDuration);
    f.Optional("_glowBreathAlpha", _glowBreathAlpha);
    f.Optional("_autoOpenDelay", _autoOpenDelay);
    f.Optional("_readyLeadSeconds", _readyLeadSeconds);
    f.Optional("_greyedLook", _greyedLook);
}

float FlightRewardsFragment::ReadyChainSeconds(float gainDelay, float reveal, float catchUp, float gain,
                                               float autoOpenDelay) {
    // The lobby wait runs twice, before the gain and before the popup, hence `2 * gainDelay`. With
    // a gain delay of 0.5, reveal 0.4, catch-up 0.3, gain 0.8 and auto-open 0.2 the sum is 0.2 + 1
    // + 0.4 + 0.23 + 0.07 + 0.8 + 0.5 + 0.48 = 3.68 seconds.
    return std::max(0.0f, autoOpenDelay) + 2 * gainDelay + reveal + std::max(0.0f, catchUp - AnticipationDip) +
           AnticipationDip + gain + CompleteSeconds + FlipSeconds;
}

float FlightRewardsFragment::ReadyPace(float leadSeconds, float chainSeconds) {
    // Can shorten the chain but not stretch it: a lead of 1.84 against 3.68 gives 0.5, a lead of 5
    // gives 1. A lead of 0 or less turns the hurry off, and the division is reached only with a
    // positive chain.
    return leadSeconds <= 0 || leadSeconds >= chainSeconds ? 1 : leadSeconds / chainSeconds;
}

float FlightRewardsFragment::ReadyPaceNow() const {
    return ReadyPace(_readyLeadSeconds,
                     ReadyChainSeconds(_gainDelay, _revealDuration, _catchUpDelay, _gainDuration, _autoOpenDelay));
}

void FlightRewardsFragment::Start() {
    // Checked before any subscription, so a disabled feature leaves the widget hidden and without
    // callbacks.
    if (!_service->IsEnabled()) {
        GetNode().SetActive(false);
        return;
    }
    if (_openButton) _openButton->clicked.Subscribe(this, &FlightRewardsFragment::OnOpenClicked);
    _service->OnProgressChanged.Subscribe(this, &FlightRewardsFragment::OnProgressChanged);
    if (_percentText) _percentText->GetNode().SetActive(false);
    if (_metersText) _metersText->GetNode().SetActive(false);
    _levels->OnLevelChanged.Subscribe(this, &FlightRewardsFragment::OnLevelChanged);
    RefreshLock();
    RefreshIcon();
    StartAmbientGlow();
    RunEntryAsync(DestroyToken()).Forget();
}

void FlightRewardsFragment::OnDestroy() {
    if (_openButton) _openButton->clicked.Unsubscribe(this);
    if (_service) _service->OnProgressChanged.Unsubscribe(this);
    if (_levels) _levels->OnLevelChanged.Unsubscribe(this);
    // The callbacks of the fill and label tweens capture `this`, so they must not run past this
    // point.
    for (Tween* tween : {&_fillTween, &_accentTween, &_readyTween, &_percentHideTween})
        tween->Kill();
    // The completion may still be playing; its lease must not keep the UI locked after the widget
    // is gone.
    _lockLease.Dispose();
}

bool FlightRewardsFragment::IsLocked() const {
    return _levels && CityVisit::IsFeatureLocked(CityVisitFeature::FlightBar, _levels->IsVisitingPassedCity());
}

void FlightRewardsFragment::OnLevelChanged(int) {
    RefreshLock();
}

void FlightRewardsFragment::RefreshLock() {
    const bool locked = IsLocked();
    if (_greyedLook) _greyedLook->SetGreyed(locked);
    for (const Ref<Image>& layer : {_fill, _gainFill})
        if (layer) layer->SetGreyscale(locked ? 1.0f : 0.0f);
    // The greyed look above is set on each call, but the glows and the pulse change only when the
    // lock does, so a level change that leaves it alone does not disturb them.
    if (_readyLookLocked == locked) return;
    _readyLookLocked = locked;
    // `Progress` is in per cent here, while `RawValue` gives 0 to 1. If the completion is still
    // playing when the lock lifts, the pulse is left for `PlayCompleteAsync` to start.
    const bool glows = _service->Progress() >= 100 && !locked;
    SetReadyGlows(glows);
    if (!glows)
        StopReadyPulse();
    else if (_completeShown)
        StartReadyPulse();
}

void FlightRewardsFragment::RefreshIcon() {
    if (!_rewardIcon) return;
    // Remembered once, before any scale is applied, so repeated refreshes do not compound: 100 at
    // scale 0.85 stays 85 and does not shrink to 72.25.
    if (!_iconSize) _iconSize = _rewardIcon->GetNode().Get<UiRect>()->SizeDelta();
    float scale = 1;
    Sprite sprite;
    if (_completeShown && _completeIcon)
        sprite = _completeIcon;
    else if (const RewardList& rewards = _service->CurrentStepRewards(false); !rewards.empty() && rewards.front())
        sprite = ResolveIcon(*rewards.front(), scale);
    _rewardIcon->GetNode().Get<UiRect>()->SetSizeDelta(*_iconSize * scale);
    if (!sprite) {
        // Only the widget's own hiding is undone later, however often it hides the icon again.
        if (_rewardIcon->IsEnabled()) _iconHiddenBySelf = true;
        _rewardIcon->SetEnabled(false);
        return;
    }
    _rewardIcon->SetSprite(sprite);
    // Shows the icon again only if this method hid it; one disabled from elsewhere stays disabled.
    if (std::exchange(_iconHiddenBySelf, false)) _rewardIcon->SetEnabled(true);
}

Sprite FlightRewardsFragment::ResolveIcon(const IReward& reward, float& scale) const {
    scale = 1;
    // The first override with the same currency and an icon wins. Its scale counts only if
    // positive, and a reward without a match keeps scale 1 and gets the common icon.
    if (const CurrencyReward* currency = reward.As<CurrencyReward>())
        for (const CurrencyRewardIcon& entry : _rewardIconOverrides)
            if (entry.Currency == currency->Currency && entry.Icon) {
                if (entry.Scale > 0) scale = entry.Scale;
                return entry.Icon;
            }
    return RewardIcons::Get(reward, IconTier::Single, *_icons);
}

float FlightRewardsFragment::RawValue() const {
    return std::clamp(_service->Progress() / 100, 0.0f, 1.0f);
}

void FlightRewardsFragment::OnProgressChanged() {
    // The bar keeps its look while a popup is requested or open. A flag is enough, as
    // `AwaitPopupAsync` applies the latest progress once, however many changes came in.
    if (_popupRequested) {
        _pendingRefresh = true;
        return;
    }
    ApplyProgress();
}

void FlightRewardsFragment::ApplyProgress() {
    RefreshIcon();
    _fillTween.Kill();
    // The killed sequence does not reach its last callback, which would have cleared this; left
    // set, it would keep `SetGreen` from hiding the labels.
    _gainAnimating = false;
    SetProgress(RawValue());
    RefreshReadyState(false);
}

void FlightRewardsFragment::SetGain(float value) {
    _gainValue = std::clamp(value, 0.0f, 1.0f);
    if (_gainFill) _gainFill->SetFillAmount(_gainValue);
}

void FlightRewardsFragment::SetGreen(float value) {
    // The green never passes the revealed gain, which also cuts off an overshooting ease: at a
    // gain of 0.6, a value of 0.63 shows as 0.6.
    const float green = std::min(std::clamp(value, 0.0f, 1.0f), _gainValue);
    if (_fill) _fill->SetFillAmount(green);
    SetPercent(green);
    // Near the end the percentage stays up. Below that it is sent away after a delay, except
    // during the gain, whose own last callback does it.
    if (green >= _percentAlwaysFrom)
        ShowLabels(false);
    else if (!_gainAnimating)
        HideLabelsDelayed();
}

void FlightRewardsFragment::SetPercent(float value) {
    // Rounded down, so 99.6 reads 99% and 100% appears only on a full bar.
    if (_percentText) _percentText->SetText(fmt::format("{}%", FloorToInt(value * 100)));
}

void FlightRewardsFragment::SetProgress(float value) {
    // The gain goes first: `SetGreen` clips to it, and a rising value would otherwise stop at the
    // old gain.
    SetGain(value);
    SetGreen(value);
}

void FlightRewardsFragment::SetMeters() {
    if (!_metersText) return;
    _metersText->SetText("+ " + PriceFormatterUtility::FormatMultiplier(static_cast<float>(_levels->LastDistance())) +
                         " " + MeasurementUnits::DistanceLong());
}

void FlightRewardsFragment::ShowLabels(bool withMeters) {
    // A hide still waiting from an earlier change would take the labels away too soon.
    _percentHideTween.Kill();
    if (_percentText) SetLabelShown(*_percentText, _percentShown, true);
    if (withMeters && _metersText) SetLabelShown(*_metersText, _metersShown, true);
}

void FlightRewardsFragment::HideLabelsDelayed() {
    // Judged by the real progress, not by the fill on screen, and fixed when the hide is
    // scheduled. The metres go in either case.
    const bool hidePercent = _percentShown && RawValue() < _percentAlwaysFrom;
    if (!hidePercent && !_metersShown) return;
    _percentHideTween.Kill();
    _percentHideTween = Tweens::DelayedCall(
                            _percentHideDelay,
                            [this, hidePercent] {
                                if (hidePercent && _percentText) SetLabelShown(*_percentText, _percentShown, false);
                                if (_metersText) SetLabelShown(*_metersText, _metersShown, false);
                            },
                            false)
                            .SetLink(GetNode());
}

void FlightRewardsFragment::SetLabelShown(Text& label, bool& shown, bool show) {
    if (shown == show) return;
    // Records the intention, not the end of the fade, so a repeated call in mid-fade does not
    // restart it.
    shown = show;
    Node& node = label.GetNode();
    // Stops a hide still under way, whose completion would switch off the label being shown now.
    Tweens::Kill(node);
    if (show) {
        node.SetActive(true);
        label.SetAlpha(0);
        node.SetLocalScale(Vector3(PercentPopFrom));
        Tweens::Fade(label, 1, _percentFadeDuration).SetLink(node);
        Tweens::Scale(node, 1.0f, _percentFadeDuration).SetEase(Ease::OutBack).SetLink(node);
        return;
    }
    Tweens::Fade(label, 0, _percentFadeDuration).SetLink(node);
    Tweens::Scale(node, PercentPopFrom, _percentFadeDuration)
        .SetEase(Ease::InQuad)
        .OnComplete([&node] { node.SetActive(false); })
        .SetLink(node);
}

Task<> FlightRewardsFragment::RunEntryAsync(CancellationToken ct) {
    if (!_fill) co_return;
    const float target = RawValue();
    // Only peeked at: `MarkGainShown` comes after the lobby wait, so a gain whose animation never
    // began is still there for the next visit.
    const std::optional<float> unseen = _service->PeekUnseenGain();
    const bool animate = unseen && _gainDuration > 0 && !IsLocked();
    // With progress 60 and an unseen gain of 25 the bar starts at 0.35 and rises to 0.6. A gain
    // larger than the progress starts it at 0.
    const float start = animate ? std::clamp((_service->Progress() - *unseen) / 100, 0.0f, 1.0f) : target;
    SetProgress(start);
    // A bar that is full from the start hurries through the waits; a rising one runs at normal
    // speed until `RefreshReadyState` finds it full.
    _pace = start >= 1 ? ReadyPaceNow() : 1;
    co_await WaitForLobbyReadyAsync(ct);
    if (!animate) {
        RefreshReadyState(false);
        co_return;
    }

    Audio::Play(_gainSfx, _gainSfxVolume, _gainSfxPitch);
    _gainAnimating = true;
    // A gain left unseen by a game closed on the flight's results comes without that flight's distance.
    const bool withMeters = _levels->LastDistance() > 0;
    if (withMeters) SetMeters();
    ShowLabels(withMeters);
    _service->MarkGainShown();
    const float pace = _pace;
    // The gain fill runs ahead to the target, and the green catches up after `_catchUpDelay`. With
    // a delay of 0.3 the accent starts at 0.23 and its dip fills the last 0.07, so the green sets
    // off as the dip ends.
    _fillTween = Tweens::Sequence()
                     .Append(Tweens::Value(start, target, _revealDuration * pace, [this](float v) { SetGain(v); })
                                 .SetEase(RevealEase))
                     .AppendInterval(pace * std::max(0.0f, _catchUpDelay - AnticipationDip))
                     .AppendCallback([this] { PlayGainAccent(); })
                     .AppendInterval(pace * AnticipationDip)
                     .Append(Tweens::Value(start, target, _gainDuration * pace, [this](float v) { SetGreen(v); })
                                 .SetEase(_fillEase, _fillOvershoot))
                     .AppendCallback([this] {
                         _gainAnimating = false;
                         RefreshReadyState(true);
                         HideLabelsDelayed();
                     })
                     .SetLink(GetNode());
}

// Runs before the gain and again before the automatic popup. The caller must not hold a UI lock of
// its own, or the last wait here would run to its limit.
Task<> FlightRewardsFragment::WaitForLobbyReadyAsync(CancellationToken ct) {
    if (_intro && _intro->IsPlaying())
        co_await WaitUntilOrTimeout([this] { return !_intro->IsPlaying(); }, IntroTimeout, ct);
    if (const ScreenView* screen = GetNode().GetInParent<ScreenView>(); screen && !screen->IsShown()) {
        // Held as a `Ref` so that the condition can notice a destroyed screen and end the wait.
        const Ref<ScreenView> watched = const_cast<ScreenView*>(screen);
        co_await WaitUntilOrTimeout([watched] { return !watched || watched->IsShown(); }, ScreenShownTimeout, ct);
    }
    // A tutorial may begin during the delay; the loop then waits for it and starts the delay
    // afresh. This wait has no time limit.
    do {
        if (_tutorial) co_await WaitUntil([this] { return !_tutorial->IsBusy(); }, ct);
        co_await Delay(_gainDelay * _pace, ct);
    } while (_tutorial && _tutorial->IsBusy());
    if (_uiLock->IsLocked()) co_await WaitUntilOrTimeout([this] { return !_uiLock->IsLocked(); }, UiLockTimeout, ct);
}

void FlightRewardsFragment::RefreshReadyState(bool celebrate) {
    const bool full = RawValue() >= 1;
    SetReadyGlows(full && !IsLocked());
    // The flag makes the completion play once per full bar, however often the state is refreshed;
    // it is cleared below when the bar is no longer full. The completion also starts in a locked
    // city, where the pulse and the popup check the lock for themselves.
    if (full && !_completeScheduled) {
        _pace = ReadyPaceNow();
        _completeScheduled = true;
        PlayCompleteAsync(celebrate, DestroyToken()).Forget();
        return;
    }
    if (full) return;
    _completeScheduled = false;
    _pace = 1;
    StopReadyPulse();
    // The flag is cleared before the refresh, so that `RefreshIcon` picks the reward's icon again
    // instead of the complete one.
    if (std::exchange(_completeShown, false)) RefreshIcon();
}

void FlightRewardsFragment::SetReadyGlows(bool on) {
    for (const Ref<Node>& glow : _readyGlow) {
        // A glow already in the wanted state is left alone, so a repeated refresh does not replay
        // its pop.
        if (!glow || glow->IsActiveSelf() == on) continue;
        glow->SetActive(on);
        if (!on) continue;
        glow->SetLocalScale(Vector3(GlowPopFrom));
        Tweens::Scale(*glow, 1.0f, _pace * GlowPopDuration).SetEase(Ease::OutBack).SetLink(*glow);
    }
}

void FlightRewardsFragment::StartReadyPulse() {
    if (!_readyPulse || _readyTween.IsActive()) return;
    _readyPulse->SetLocalScale(Vector3(1));
    // The pulse follows the pace at a third of its strength: a pace of 0.5 leaves the duration as
    // it is, since 1.5 is capped at 1, and 0.2 cuts it to 0.6.
    _readyTween =
        Tweens::Scale(*_readyPulse, _readyPulseScale, _readyPulseDuration * std::min(1.0f, ReadyPulseSlowdown * _pace))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(*_readyPulse);
}

void FlightRewardsFragment::StopReadyPulse() {
    _readyTween.Kill();
    // Killing the tween leaves the node at whatever scale the pulse had reached.
    if (_readyPulse) _readyPulse->SetLocalScale(Vector3(1));
}

void FlightRewardsFragment::StartAmbientGlow() {
    if (!_ambientGlow) return;
    Node& glow = _ambientGlow->GetNode();
    // A full turn added at constant speed ends where it began, so the restart does not show. A
    // duration of 0 or less turns off the spin, or the breathing below.
    if (_glowSpinDuration > 0)
        Tweens::LocalRotate(glow, Vector3(0, 0, -360), _glowSpinDuration, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetLink(glow);
    if (_glowBreathDuration > 0) {
        Tweens::Scale(glow, _glowBreathScale, _glowBreathDuration)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(glow);
        Tweens::Fade(*_ambientGlow, std::clamp(_ambientGlow->Alpha() + _glowBreathAlpha, 0.0f, 1.0f),
                     _glowBreathDuration)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(glow);
    }
}

void FlightRewardsFragment::PlayGainAccent() {
    // A scale of 1 or less switches off that part of the accent.
    const bool bar = _barScaleTarget && _barScale > 1;
    const bool gain = _gainScaleTarget && _gainScale > 1;
    const bool icon = _readyPulse && _iconGainScale > 1;
    if (!bar && !gain && !icon) return;
    _accentTween.Kill();
    // An accent cut short leaves its targets at a scale in between.
    for (const Ref<Node>& target : {_barScaleTarget, _gainScaleTarget, _readyPulse})
        if (target) target->SetLocalScale(Vector3(1));
    const float dip = AnticipationDip * _pace;
    const float rise = AccentRise * _pace;
    const float fall = AccentFall * _pace;
    // Times the fall to end with the green's rise. At pace 1 and a gain of 0.8 it starts at 0.07 +
    // 0.54 = 0.61 and ends at 0.87, which is dip plus gain. A gain of 0.3 is too short for that,
    // so the fall follows the rise at once, at 0.21.
    const float fallStart = dip + std::max(rise, _gainDuration * _pace - fall);
    // The dip mirrors the bar's growth: 1.1 dips to 0.9. The icon borrows the same dip, while the
    // gain target has none and stretches only in height.
    const float dipScale = 1 - (_barScale - 1);
    TweenSequence sequence = Tweens::Sequence();
    if (bar) {
        Node& node = *_barScaleTarget;
        sequence = sequence.Insert(0, Tweens::Scale(node, dipScale, dip).SetEase(Ease::InQuad))
                       .Insert(dip, Tweens::Scale(node, _barScale, rise).SetEase(Ease::OutBack))
                       .Insert(fallStart, Tweens::Scale(node, 1.0f, fall).SetEase(Ease::OutBack));
    }
    if (gain) {
        Node& node = *_gainScaleTarget;
        sequence = sequence.Insert(dip, Tweens::ScaleY(node, _gainScale, rise).SetEase(Ease::OutBack))
                       .Insert(fallStart, Tweens::ScaleY(node, 1, fall).SetEase(Ease::OutBack));
    }
    if (icon) {
        Node& node = *_readyPulse;
        sequence = sequence.Insert(0, Tweens::Scale(node, dipScale, dip).SetEase(Ease::InQuad))
                       .Insert(dip, Tweens::Scale(node, _iconGainScale, rise).SetEase(Ease::OutBack))
                       .Insert(fallStart, Tweens::Scale(node, 1.0f, fall).SetEase(Ease::OutBack));
    }
    _accentTween = sequence.SetLink(GetNode());
}

Task<> FlightRewardsFragment::PlayCompleteAsync(bool celebrate, CancellationToken ct) {
    // The accent may still be scaling `_readyPulse`, the node that the punch is about to use.
    _accentTween.Complete();
    if (!_lockLease) _lockLease = _uiLock->Acquire();
    {
        // Releases the lock at the end of this block, on cancellation too. It has to be gone
        // before `WaitForLobbyReadyAsync` below, which would otherwise wait for this very lease.
        const ScopeExit released([this] { _lockLease.Dispose(); });
        if (celebrate && _readyPulse && _completePunch > 0) {
            _readyPulse->SetLocalScale(Vector3(1));
            co_await Tweens::PunchScale(*_readyPulse, Vector3(_completePunch), _pace * CompletePunchDuration, 6, 0.6f)
                .SetLink(*_readyPulse)
                .Await(ct);
        }
        co_await ShowCompleteIconAsync(celebrate, ct);
        if (!IsLocked()) StartReadyPulse();
    }
    // A negative delay turns off the automatic popup; the button still opens it.
    if (_autoOpenDelay < 0) co_return;
    co_await WaitForLobbyReadyAsync(ct);
    co_await Delay(_autoOpenDelay * _pace, ct);
    // Asked again because the player may have moved to a passed city during the waits.
    if (!IsLocked()) OpenPopup();
}

Task<> FlightRewardsFragment::ShowCompleteIconAsync(bool celebrate, CancellationToken ct) {
    if (!_rewardIcon || !_completeIcon || _completeShown) co_return;
    if (!celebrate) {
        _completeShown = true;
        RefreshIcon();
        co_return;
    }
    Node& icon = _rewardIcon->GetNode();
    // The icon closes to zero width, changes its sprite while it cannot be seen, and opens again
    // over twice the time.
    co_await Tweens::ScaleX(icon, 0, _pace * IconFlipDuration).SetEase(Ease::InQuad).SetLink(icon).Await(ct);
    _completeShown = true;
    RefreshIcon();
    co_await Tweens::ScaleX(icon, 1, _pace * 2 * IconFlipDuration).SetEase(Ease::OutBack).SetLink(icon).Await(ct);
}

void FlightRewardsFragment::OnOpenClicked() {
    if (IsLocked()) {
        // A tap on a locked bar is answered with a shake and a message rather than ignored.
        if (_greyedLook) _greyedLook->Shake();
        _lockedMessage->Show(CityVisitFeature::FlightBar);
        return;
    }
    OpenPopup();
}

void FlightRewardsFragment::OpenPopup() {
    if (_popupRequested || !_service->IsReady()) return;
    // Set from the request on, not from the moment the popup appears, so a second tap or the
    // automatic opening cannot schedule another one.
    _popupRequested = true;
    PopupShowData showData;
    // The same rule as `IsLocked`, but capturing the level controller instead of `this`, so
    // checking it does not touch the widget.
    showData.AddAllowedState<LobbyState>().OnlyWhile([levels = &*_levels] {
        return !CityVisit::IsFeatureLocked(CityVisitFeature::FlightBar, levels->IsVisitingPassedCity());
    });
    const PopupHandle handle =
        _service->UseClassicPopup()
            ? PopupHandle(_popups->ShowScheduled<FlightRewardPopupController>(showData, DestroyToken()))
            : PopupHandle(_popups->ShowScheduled<FlightRewardRevealPopupController>(showData, DestroyToken()));
    AwaitPopupAsync(handle, DestroyToken()).Forget();
}

Task<> FlightRewardsFragment::AwaitPopupAsync(PopupHandle handle, CancellationToken ct) {
    co_await handle.Closed();
    // The widget may have been destroyed while the popup was open; its fields must not be touched
    // then.
    ct.ThrowIfCancelled();
    // Cleared before the swap, so progress that changes from here on is applied directly.
    _popupRequested = false;
    if (std::exchange(_pendingRefresh, false)) co_await SwapBarAsync(ct);
}

Task<> FlightRewardsFragment::SwapBarAsync(CancellationToken ct) {
    Node& node = GetNode();
    CanvasGroup& group = node.GetOrAdd<CanvasGroup>();
    co_await WhenAll({Tweens::Scale(node, BarSwapScale, BarSwapOut).SetEase(Ease::InBack).SetLink(node).Await(ct),
                      Tweens::Fade(group, 0, BarSwapOut).SetLink(node).Await(ct)});
    // Done while the bar is faded out, so the jump to the new progress and icon is not seen.
    ApplyProgress();
    co_await WhenAll({Tweens::Scale(node, 1.0f, BarSwapIn).SetEase(Ease::OutBack).SetLink(node).Await(ct),
                      Tweens::Fade(group, 1, BarSwapIn).SetLink(node).Await(ct)});
}

} // namespace Vostrelin
