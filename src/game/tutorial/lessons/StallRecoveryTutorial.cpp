/*
 * Watches the flight each frame and, when the pig stalls while the lesson is armed, stops time and
 * coaches the player into a dive. Update either passes the lesson silently or starts RunAsync,
 * which sets up the screen, hands over to TeachAsync and then undoes its changes however the
 * teaching ended. TeachAsync waits for the nose to go down, marks the lesson completed, and plays
 * the exit messages while the stick is locked. Since the time scale is 0 for much of this, the
 * fades, the typing and the pitching run on unscaled time.
 */
#include "game/tutorial/lessons/StallRecoveryTutorial.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/physics/Physics.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/StallTutorialPigOverlayCamera.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/tutorial/TutorialButton.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialScreen.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {
namespace {

namespace Reports = AnalyticsConstants::Events::Tutorial;

// FadeGlowAsync uses this both for its tweens and for its wait, so the wait ends with the fades.
constexpr float UiFadeSeconds = 0.4f;
constexpr float PitchToleranceDeg = 1;
/// How far down the stick must go, as a share of its travel, to count as a dive.
constexpr float DiveDecisionInput = 0.5f;

} // namespace

REGISTER_COMPONENT(StallRecoveryTutorial);

// The three references read as Optional are tested before use. _mainUiGroup and
// _stallTutorialUiGroup are dereferenced without a test, so the scene must set them.
void StallRecoveryTutorial::Describe(Fields& f) {
    f("_triggerStall01", _triggerStall01);
    f("_joystickOverlayOrder", _joystickOverlayOrder);
    f("_handScale", _handScale);
    f("_exitMinSpeedStallMult", _exitMinSpeedStallMult);
    f("_postTutorialHoldInputSeconds", _postTutorialHoldInputSeconds);
    f("_postTutorialHoldPullY", _postTutorialHoldPullY);
    f("_postTutorialJoystickLockSeconds", _postTutorialJoystickLockSeconds);
    f("_typeCharSeconds", _typeCharSeconds);
    f("_eraseCharSeconds", _eraseCharSeconds);
    f("_messageHoldSeconds", _messageHoldSeconds);
    f("_groundMask", _groundMask);
    f("_groundCheckDistance", _groundCheckDistance);
    f("_groundCheckInterval", _groundCheckInterval);
    f("_exitMessages", _exitMessages);
    f.Optional("_typewriterText", _typewriterText);
    f.Optional("_secondHintText", _secondHintText);
    f("_speedometerGlowGroups", _speedometerGlowGroups);
    f("_mainUiGroup", _mainUiGroup);
    f("_stallTutorialUiGroup", _stallTutorialUiGroup);
    f.Optional("_speedometerGroup", _speedometerGroup);
}

TutorialScreen& StallRecoveryTutorial::Screen() const {
    return Services()->Resolve<TutorialSetup>().Screen();
}

// The running flags come first, so a lesson in progress, or another tutorial holding the gate,
// keeps this one from starting. The pig is tested for null before it is asked anything, and Update
// relies on that when it dereferences CurrentPig.
bool StallRecoveryTutorial::IsArmed() const {
    if (!_tutorial || _running || _gate->IsRunning || !_tutorial->IsPending(TutorialIds::StallRecovery)) return false;
    if (_levels->EconomyLevelIndex() != 0 || _levels->IsVisitingPassedCity() || _levels->IsMultiplayerLevel())
        return false;
    const Ref<PigController> pig = _levels->CurrentPig();
    return pig && !pig->IsScripted() && pig->HasBothWings() && !_popups->IsBusy() &&
           pig->LaunchPull01() >= _tutorial->SettingsOf(TutorialIds::StallRecovery).StallRecoveryMinLaunchPull;
}

// Casts a ray at most once per _groundCheckInterval and gives the stored answer in between, so
// with the default of 0.5 the result may be up to half a second old.
bool StallRecoveryTutorial::IsGroundClose(const PigController& pig) {
    if (Time::UnscaledNow() >= _nextGroundCheckTime) {
        _nextGroundCheckTime = Time::UnscaledNow() + _groundCheckInterval;
        _groundClose =
            Physics::Raycast(pig.GetNode().Position(), Axis::Down, _groundCheckDistance, {_groundMask}).has_value();
    }
    return _groundClose;
}

void StallRecoveryTutorial::Update() {
    if (!IsArmed()) return;
    const PigController& pig = *_levels->CurrentPig();
    const float metres = pig.GetNode().Position().z * _levels->CurrentLevel()->Config().DistanceMultiplier();
    // Distance is tested before the stall: a player who has flown this far has the lesson marked
    // as completed without seeing it.
    if (metres > _tutorial->SettingsOf(TutorialIds::StallRecovery).StallRecoveryAutoPassMeters) {
        _tutorial->MarkCompleted(TutorialIds::StallRecovery);
        // Near the ground nothing is marked, so the lesson stays pending and the test is made
        // again next frame.
        _analytics->TrySendEvent(Reports::StallRecoveryAutoPassed);
    } else if (!IsGroundClose(pig) && pig.Stall01() >= _triggerStall01) {
        RunAsync(DestroyToken()).Forget();
    }
}

/// The screen may be destroyed at any wait; time, the stick and the gate are put right all the same.
Task<> StallRecoveryTutorial::RunAsync(CancellationToken ct) {
    _running = _gate->IsRunning = true;
    // Runs on each way out, including the rethrow at the end, so the gate cannot stay shut after
    // the lesson.
    const ScopeExit release([this] { _running = _gate->IsRunning = false; });
    const Ref<PigController> pig = _levels->CurrentPig();
    Time::SetScale(0);
    _analytics->TrySendEvent(Reports::StallRecoveryStarted);
    // The exit messages overwrite this label, so its text is kept here for RestoreHintTexts.
    const std::string hint = _typewriterText ? _typewriterText->GetText() : std::string();
    CrossFadeUi(true);
    StallTutorialPigOverlayCamera::SetPigAboveUi(pig.Get(), true);
    LiftAboveTutorial(_joystick->GetNode(), true, _joystickOverlayOrder);
    _joystick->SetTargetAlpha(1);

    // Settled holds a failure or cancellation as a value instead of throwing it here, so the
    // clean-up below still runs; Rethrow passes it on last.
    const Outcome<> lesson = co_await TeachAsync(pig, ct).Settled();

    // TeachAsync sets the scale back itself on a full run; this covers a lesson that ended while
    // time was still stopped.
    Time::SetScale(1);
    _exitLockRunning = false;
    _joystick->SetLocked(false);
    LiftAboveTutorial(_joystick->GetNode(), false, _joystickOverlayOrder);
    // The token is the component's destroy token, so no new fades are started once it is going
    // away.
    if (!ct.IsCancelled()) {
        CrossFadeUi(false);
        FadeGlowAsync(0, ct).Forget();
    }
    // Takes no token, so hiding is still asked for after a cancellation. The pig's overlay and the
    // hint texts are put back after it, when the tutorial screen no longer shows the change.
    co_await Screen().HideAsync();
    StallTutorialPigOverlayCamera::SetPigAboveUi(pig.Get(), false);
    RestoreHintTexts(hint);
    lesson.Rethrow();
}

Task<> StallRecoveryTutorial::TeachAsync(Ref<PigController> pig, CancellationToken ct) {
    co_await Screen().ShowAsync(ct);
    Screen().ShowHandSwipe({}, _handScale);
    co_await WaitForPigPitchedDownAsync(pig, ct);
    // Marked as soon as the wait ends, ahead of the exit messages, so leaving during those does
    // not undo the completion.
    _tutorial->MarkCompleted(TutorialIds::StallRecovery);
    _analytics->TrySendEvent(Reports::StallRecoveryCompleted);

    if (pig) {
        // The same length as the two delays of LockJoystickAsync: 0.5 + 3 = 3.5 seconds by
        // default.
        const float helpSeconds = _postTutorialHoldInputSeconds + _postTutorialJoystickLockSeconds;
        pig->StartStallTutorialPitchAssist(helpSeconds);
        pig->AlignVelocityWithNose(_exitMinSpeedStallMult);
        pig->StartStallTutorialStabilize(helpSeconds, _exitMinSpeedStallMult);
    }
    Screen().Hand().Hide();
    if (_secondHintText) _secondHintText->GetNode().SetActive(false);
    // Kept and awaited last, so the typing overlaps the glow fade and the stick lock. If the
    // typing takes longer than the lock, the stick stays locked until it ends, because RunAsync
    // does the unlocking.
    const Task<> typing = TypeExitMessagesAsync(ct);
    _exitLockRunning = true;
    co_await FadeGlowAsync(1, ct);
    // Time stays frozen until the glow is up. It must run again before LockJoystickAsync, whose
    // delays are not the realtime kind.
    Time::SetScale(1);
    co_await LockJoystickAsync(ct);
    co_await typing;
}

/// A short press or swipe down is the decision that the lesson asks for: from then on the nose goes on down at the
/// full rate, so a player need not hold the stick for the seconds that the whole turn takes.
Task<> StallRecoveryTutorial::WaitForPigPitchedDownAsync(Ref<PigController> pig, CancellationToken ct) {
    bool decided = false;
    // A flick may come and go between two frames of the loop below, which then never sees the stick off its rest.
    _joystick->StrokeEnded.Subscribe(this, [&decided](Vector2 reach) { decided |= reach.y >= DiveDecisionInput; });
    // The handler refers to the local flag above, so it must be removed before this coroutine's
    // frame goes. The stick may itself be gone by then.
    const ScopeExit heard([this] {
        if (_joystick) _joystick->StrokeEnded.Unsubscribe(this);
    });
    while (pig) {
        // Once set, the flag stays set. A stick at 0.3 pitches the nose at 0.3 of the rate; after
        // one reading of 0.5 or more the input is 1, even with the stick let go.
        decided |= _joystick->Vertical() >= DiveDecisionInput;
        pig->ApplyStallTutorialPitch(decided ? 1 : _joystick->Vertical(), Time::UnscaledDeltaTime());
        // Elevation is negative when the nose is down. With a limit of 40 degrees the wait ends at
        // -39 or lower, so the exact limit need not be reached.
        if (pig->PitchElevationDeg() <= PitchToleranceDeg - pig->StallTutorialMaxPitchDownDeg()) break;
        co_await NextFrame(ct);
    }
}

// Reveals the whole text by a character limit instead of cutting the string, so colour tags stay
// intact. With a count of 10 and the default times, a message takes 0.3 seconds to type, 0.4 to
// hold and 0.12 to erase.
Task<> StallRecoveryTutorial::TypeExitMessagesAsync(CancellationToken ct) {
    if (!_typewriterText) co_return;
    for (const std::string& message : _exitMessages) {
        _typewriterText->SetText(message);
        const int count = _typewriterText->CharacterCount();
        for (int shown = 1; shown <= count; ++shown) {
            _typewriterText->SetMaxVisibleCharacters(shown);
            co_await DelayRealtime(_typeCharSeconds, ct);
        }
        co_await DelayRealtime(_messageHoldSeconds, ct);
        // The last message is left standing. Addresses are compared, not texts, so an equal
        // message earlier in the list is still erased.
        if (&message == &_exitMessages.back()) break;
        for (int shown = count - 1; shown >= 0; --shown) {
            _typewriterText->SetMaxVisibleCharacters(shown);
            co_await DelayRealtime(_eraseCharSeconds, ct);
        }
    }
}

Task<> StallRecoveryTutorial::LockJoystickAsync(CancellationToken ct) {
    _joystick->SetLocked(true, true);
    // A positive vertical input is down, as in the dive test, so the default of 1 holds the nose
    // down for the first part of the lock.
    _joystick->ForceInput(0, _postTutorialHoldPullY);
    co_await Delay(_postTutorialHoldInputSeconds, ct);
    _joystick->SetLocked(true);
    co_await Delay(_postTutorialJoystickLockSeconds, ct);
}

void StallRecoveryTutorial::RestoreHintTexts(std::string typewriterText) {
    // Either may be missing, or gone with the screen.
    if (_typewriterText) {
        // Lifts the limit left by the typing, which would otherwise cut the restored hint short.
        _typewriterText->SetMaxVisibleCharacters(std::numeric_limits<int>::max());
        _typewriterText->SetText(std::move(typewriterText));
    }
    if (_secondHintText) _secondHintText->GetNode().SetActive(true);
}

void StallRecoveryTutorial::CrossFadeUi(bool toTutorial) {
    _stallTutorialUiGroup->GetNode().SetActive(true);
    Tweens::Fade(*_stallTutorialUiGroup, toTutorial ? 1 : 0, UiFadeSeconds).SetUnscaled();
    if (_speedometerGroup) {
        // Set for both directions, so the dial does not fade with the main UI's group. When the
        // tween is killed, the flag stays on for the lesson or goes off after it.
        _speedometerGroup->ignoreParentGroups = true;
        LiftAboveTutorial(_speedometerGroup->GetNode(), toTutorial, _joystickOverlayOrder);
    }
    Tweens::Fade(*_mainUiGroup, toTutorial ? 0 : 1, UiFadeSeconds)
        .SetUnscaled()
        .OnKill([dial = _speedometerGroup, toTutorial] {
            if (dial) dial->ignoreParentGroups = toTutorial;
        });
}

/// Done at once when no glow is left to fade.
Task<> StallRecoveryTutorial::FadeGlowAsync(float alpha, CancellationToken ct) {
    bool fading = false;
    for (const Ref<CanvasGroup>& glow : _speedometerGlowGroups) {
        if (!glow) continue;
        // Ends an earlier fade of the same group, so that two tweens do not pull its alpha in
        // different directions.
        Tweens::Kill(*glow);
        Tweens::Fade(*glow, alpha, UiFadeSeconds).SetUnscaled();
        fading = true;
    }
    if (!fading) return {};
    return DelayRealtime(UiFadeSeconds, ct);
}

} // namespace Vostrelin
