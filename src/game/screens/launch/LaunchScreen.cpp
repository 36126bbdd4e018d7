/*
 * Runs the screen over the slingshot before a flight: it shows the pull's quality, loops a finger
 * hint and offers the way back to the lobby. Entry subscribes to the current slingshot and, in a
 * race, to MultiplayerMode; exit drops those subscriptions. In between, the slingshot's events
 * drive the screen: a pull swaps the finger for the launch bar, a drag start fades the back
 * button, the drag text and any tutorial line, and a return to the start restores the back button
 * if entry allowed it. Flags remember what is shown, so that fades start on a change.
 */
#include "game/screens/launch/LaunchScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/cameras/StallTutorialPigOverlayCamera.h"
#include "game/common/GameEvents.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/slingshot/SlingshotInputArea.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float RaceFadeSeconds = 0.15f;
constexpr float PullFadeSeconds = 0.2f;
constexpr float ReturnFadeSeconds = 0.3f;
// Share of the remaining gap closed per second of frame time: at 60 frames a second the step is
// 10/60, about 0.17 a frame.
constexpr float SliderRate = 10;
constexpr float FingerDelaySeconds = 1;
constexpr float FingerFadeSeconds = 0.25f;
constexpr float FingerStrokeSeconds = 0.9f;
constexpr float FingerRestSeconds = 0.3f;

/// In place of whatever fade is running.
template <class T>
Tween Refade(T& target, float alpha, float seconds) {
    // Two fades on one target would both write its alpha, so the running one is ended first. The
    // new one starts from the alpha reached so far.
    Tweens::Kill(target);
    return Tweens::Fade(target, alpha, seconds);
}

} // namespace

REGISTER_COMPONENT(LaunchScreen);

void LaunchScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_launchInputArea", _launchInputArea);
    f("_perfectShotSlider", _perfectShotSlider);
    f("_perfectShotSliderAdd", _perfectShotSliderAdd);
    f("_perfectShotSliderText", _perfectShotSliderText);
    f("_dragToLaunchText", _dragToLaunchText);
    f("_mainCanvasGroup", _mainCanvasGroup);
    f("_launchBarCanvasGroup", _launchBarCanvasGroup);
    f("_raceLaunchBarDrop", _raceLaunchBarDrop);
    f("_backButton", _backButton);
    f("_backButtonCanvasGroup", _backButtonCanvasGroup);
    f("_fingerHolder", _fingerHolder);
    f("_finger", _finger);
    f("_fingerAnimationLocalStartPos", _fingerAnimationLocalStartPos);
    f("_fingerAnimationLocalEndPos", _fingerAnimationLocalEndPos);
    f("_lineBubblePlace", _lineBubblePlace);
    f("_lineDim", _lineDim);
}

// False outside a race; in a race it holds until the launch is allowed.
bool LaunchScreen::WaitsForGo() const {
    return _multiplayer->IsActive() && !_multiplayer->IsLaunchAllowed();
}

// With both wings bought on the first economy level and the stall tutorial still pending, the
// player is meant to fly on, so entry withholds the back button.
bool LaunchScreen::IsStallTutorFunnelActive() const {
    return _levels->EconomyLevelIndex() == 0 && _upgrades->HasEffect(UpgradeEffectType::WingLeft) &&
           _upgrades->HasEffect(UpgradeEffectType::WingRight) && _tutorial->IsPending(TutorialIds::StallRecovery);
}

bool LaunchScreen::IsForcedFirstLaunch() const {
    return _save->GameData().totalFlights == 0;
}

Task<> LaunchScreen::PlayEnterAsync(CancellationToken ct) {
    const Ref<SlingshotController> slingshot = _levels->CurrentSlingshot();
    if (slingshot) {
        slingshot->OnPullQualityChanged.Subscribe(this, &LaunchScreen::UpdateSlider);
        slingshot->OnPullChanged.Subscribe(this, &LaunchScreen::HandlePullChanged);
        slingshot->OnDragStarted.Subscribe(this, &LaunchScreen::HandleDragStarted);
        slingshot->OnReturnedToStart.Subscribe(this, &LaunchScreen::HandleReturnedToStart);
        _perfectShotMinQuality = SlingshotController::PerfectShotMinQuality;
    }
    // May be null when the level has no slingshot; exit hands over null as well, so the input area
    // lets go of it.
    _launchInputArea->SetSlingshot(slingshot);

    const bool race = _multiplayer->IsActive();
    if (race) {
        UiRect& bar = UiRect::Of(_launchBarCanvasGroup->GetNode());
        // The drop is relative to the bar's place: with the default 220, a y of 0 becomes -220.
        bar.SetAnchoredPosition(bar.AnchoredPosition() - Vector2(0, _raceLaunchBarDrop));
    }
    _perfectShotSlider->SetFillAmount(0);
    _perfectShotSliderAdd->SetFillAmount(0);

    // Kept for the whole visit, because HandleReturnedToStart must not bring back a button that
    // was withheld here.
    _backAllowed = !IsStallTutorFunnelActive() && !IsForcedFirstLaunch() && !race;
    SetBackEnabled(_backAllowed);
    _backButtonCanvasGroup->SetAlpha(_backAllowed ? 1 : 0);

    // A fade from an earlier drag could still be running and would overwrite the alpha set next.
    Tweens::Kill(*_dragToLaunchText);
    _dragToLaunchText->SetAlpha(1);
    ReturnBubble();
    HideDim();
    _finger->SetAlpha(0);
    // Two alphas stack here: the loop animates the finger, while the holder decides whether it can
    // be seen. The loop can therefore run unseen until the race's go.
    _fingerHolderVisible = !WaitsForGo();
    _fingerHolder->SetAlpha(_fingerHolderVisible ? 1 : 0);
    if (WaitsForGo()) _multiplayer->OnLaunchAllowed.Subscribe(this, &LaunchScreen::ShowFingerAtGo);
    if (race) _multiplayer->OnLaunchBlocked.Subscribe(this, &LaunchScreen::HideHintAtRaceEnd);
    _launchBarVisible = false;
    _launchBarCanvasGroup->SetAlpha(0);
    _backButton->clicked.Subscribe(this, &LaunchScreen::GoBack);

    StartFingerHint();
    co_await Tweens::Fade(*_mainCanvasGroup, 1, race ? RaceFadeSeconds : FadeSeconds).Await(ct);
}

Task<> LaunchScreen::PlayExitAsync(CancellationToken ct) {
    // The handlers are dropped from the slingshot that is current now, which may be null.
    if (const Ref<SlingshotController> slingshot = _levels->CurrentSlingshot()) {
        slingshot->OnPullQualityChanged.Unsubscribe(this);
        slingshot->OnPullChanged.Unsubscribe(this);
        slingshot->OnDragStarted.Unsubscribe(this);
        slingshot->OnReturnedToStart.Unsubscribe(this);
    }
    _launchInputArea->SetSlingshot(nullptr);
    // Also drops the two race subscriptions made at entry.
    StopFingerHint();
    ReturnBubble();
    HideDim();
    co_await Tweens::Fade(*_mainCanvasGroup, 0, FadeSeconds).Await(ct);
}

// Leaves the alpha alone; callers set or fade it themselves, so a button that is fading out
// already ignores clicks.
void LaunchScreen::SetBackEnabled(bool enabled) {
    _backButton->SetInteractable(enabled);
    _backButtonCanvasGroup->SetInteractable(enabled);
    _backButtonCanvasGroup->SetBlocksRaycasts(enabled);
}

// The button is switched off and its subscribers are cleared before anything else, so a second
// click cannot request the lobby twice. Input is locked before the current drag is cancelled, so
// that no new pull follows it.
void LaunchScreen::GoBack() {
    SetBackEnabled(false);
    _backButton->clicked.Clear();
    if (const Ref<SlingshotController> slingshot = _levels->CurrentSlingshot()) {
        slingshot->SetInputLock(true);
        slingshot->CancelDrag();
    }
    _gameEvents->RequestReturnToLobby();
}

// The text shows the quality at once while the fills ease towards it. From a fill of 0 with
// quality 1 and a step of 0.17, the first image goes to 0.17.
void LaunchScreen::UpdateSlider(float quality) {
    const float step = SliderRate * Time::DeltaTime();
    _perfectShotSlider->SetFillAmount(Lerp(_perfectShotSlider->FillAmount(), quality, step));
    // Starts from the first image's new fill, not from its own, so it runs one step ahead: in the
    // same example it reaches about 0.31.
    _perfectShotSliderAdd->SetFillAmount(Lerp(_perfectShotSlider->FillAmount(), quality, step));
    // With a minimum of 0.995, a quality of 0.994 still reads "99%", and 0.995 already gives the
    // perfect text.
    _perfectShotSliderText->SetText(quality >= _perfectShotMinQuality ? "Perfect Shot!"
                                                                      : fmt::format("{}%", RoundToInt(quality * 100)));
}

// Runs on every pull change, so each exchange compares with the last state and fades just when it
// flips; otherwise each call would restart the fade and it would hardly progress. A pull exactly
// at the threshold does not count as a launch.
void LaunchScreen::HandlePullChanged(float pull01) {
    const bool launches = pull01 > SlingshotController::LaunchThreshold;
    if (std::exchange(_launchBarVisible, launches) != launches)
        Refade(*_launchBarCanvasGroup, launches ? 1 : 0, PullFadeSeconds);
    // While a race waits for its go, the finger stays hidden even with the band at rest.
    const bool hints = !launches && !WaitsForGo();
    if (std::exchange(_fingerHolderVisible, hints) != hints) Refade(*_fingerHolder, hints ? 1 : 0, PullFadeSeconds);
}

void LaunchScreen::HandleDragStarted() {
    SetBackEnabled(false);
    Refade(*_backButtonCanvasGroup, 0, FadeSeconds);
    Refade(*_dragToLaunchText, 0, FadeSeconds);
    // The bubble goes back to its owner after the fade, not before, or it would vanish at once.
    // The same holds for the dim below.
    if (_bubbleOwner) Refade(*_lineBubblePlace, 0, FadeSeconds).OnComplete([this] { ReturnBubble(); });
    if (_aboveDim) Refade(*_lineDim, 0, FadeSeconds).OnComplete([this] { HideDim(); });
}

// Restores the back button alone; the drag text and the tutorial line stay gone after the first
// drag.
void LaunchScreen::HandleReturnedToStart() {
    if (!_backAllowed) return;
    SetBackEnabled(true);
    Refade(*_backButtonCanvasGroup, 1, ReturnFadeSeconds);
}

void LaunchScreen::StartFingerHint() {
    // The flag is set in the same step that reads it, and the game is saved just when it changed.
    // The first hint ever starts without delay, later ones after one second.
    const bool seenBefore = std::exchange(_save->GameData().hasSeenSlingshotHint, true);
    if (!seenBefore) _save->SaveGame();
    RunFingerHintLoopAsync(_fingerCts.Restart(DestroyToken()), seenBefore ? FingerDelaySeconds : 0).Forget();
}

// Loops until its token is cancelled: the cancelled wait throws, and that is the way out of the
// endless loop. One round takes 0.25 + 0.9 + 0.25 + 0.3 = 1.7 seconds.
Task<> LaunchScreen::RunFingerHintLoopAsync(CancellationToken ct, float delay) {
    constexpr TweenCancel Stop = TweenCancel::KillAndThrow;
    if (delay > 0) co_await Delay(delay, ct);
    while (true) {
        // The finger is transparent at this point, so its jump back to the start is not seen.
        _finger->GetNode().SetLocalPosition(_fingerAnimationLocalStartPos);
        co_await Tweens::Fade(*_finger, 1, FingerFadeSeconds).Await(ct, Stop);
        co_await Tweens::LocalMove(_finger->GetNode(), _fingerAnimationLocalEndPos, FingerStrokeSeconds)
            .SetEase(Ease::InOutSine)
            .Await(ct, Stop);
        co_await Tweens::Fade(*_finger, 0, FingerFadeSeconds).Await(ct, Stop);
        co_await Delay(FingerRestSeconds, ct);
    }
}

// Unsubscribes itself, as the go is needed once per entry. The flag is set along with the fade so
// that the next HandlePullChanged compares with the true state.
void LaunchScreen::ShowFingerAtGo() {
    _multiplayer->OnLaunchAllowed.Unsubscribe(this);
    _fingerHolderVisible = true;
    Refade(*_fingerHolder, 1, ReturnFadeSeconds);
}

void LaunchScreen::HideHintAtRaceEnd() {
    StopFingerHint();
    Refade(*_dragToLaunchText, 0, FingerFadeSeconds);
}

void LaunchScreen::StopFingerHint() {
    _multiplayer->OnLaunchAllowed.Unsubscribe(this);
    _multiplayer->OnLaunchBlocked.Unsubscribe(this);
    // The loop is cancelled before the alphas are zeroed, so it cannot start another fade over
    // them.
    _fingerCts.Cancel();
    for (const Ref<CanvasGroup>& group : {_finger, _fingerHolder}) {
        Tweens::Kill(*group);
        group->SetAlpha(0);
    }
}

void LaunchScreen::ShowLine(std::string text, TutorialScreen& bubbleOwner, float dim) {
    // All lines share one place, so the previous bubble goes back and its fade ends before the new
    // one is shown.
    ReturnBubble();
    _lineBubblePlace->SetAlpha(1);
    _bubbleOwner = bubbleOwner;
    bubbleOwner.ShowBubbleAsync(std::move(text), _lineBubblePlace->GetNode(), DestroyToken()).Forget();
    if (dim > 0) ShowDim(dim);
}

void LaunchScreen::ShowDim(float alpha) {
    _lineDim->GetNode().SetActive(true);
    // Begins from transparent black, so the dim fades in from nothing whatever alpha the last one
    // ended on.
    _lineDim->SetColor(Color(0, 0, 0, 0));
    Refade(*_lineDim, alpha, ReturnFadeSeconds);
    SetAboveDim(true);
}

void LaunchScreen::ReturnBubble() {
    Tweens::Kill(*_lineBubblePlace);
    // The owner is cleared before the call, so a repeated return, as at entry, at exit or after a
    // fade, does nothing.
    if (const Ref<TutorialScreen> owner = std::exchange(_bubbleOwner, nullptr)) owner->ReturnBubble();
}

void LaunchScreen::HideDim() {
    Tweens::Kill(*_lineDim);
    _lineDim->GetNode().SetActive(false);
    SetAboveDim(false);
}

void LaunchScreen::SetAboveDim(bool above) {
    // Entry and exit hide the dim whether or not it was shown; this return keeps them from
    // touching the pig and the rope when nothing was raised.
    if (std::exchange(_aboveDim, above) == above) return;
    StallTutorialPigOverlayCamera::SetPigAboveUi(_levels->CurrentPig().Get(), above);
    _levels->CurrentSlingshot()->SetRopeAboveUi(above);
}

} // namespace Vostrelin
