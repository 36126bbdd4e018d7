// The boss's shout, and the music under it.

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "game/cameras/intro/IntroMusic.h"
#include "game/cameras/intro/LevelIntroCinematic.h"
#include "game/hazards/giant/Giant.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

// Used when the shout starts; the rise after it takes `_musicRestoreDuration` instead.
constexpr float DuckSeconds = 0.3f;
// For music that the intro did not start but finds ducked at its end.
constexpr float UnduckSeconds = 0.5f;

} // namespace

// The giant is looked for among the animator's parents and remembered, so that `ReleaseBossPatrol`
// resumes the same one. An animator outside a giant still shouts, but has no patrol to hold.
void LevelIntroCinematic::HoldBossForIntro() {
    if (_bossAnimator) _bossGiant = _bossAnimator->GetNode().GetInParent<Giant>();
    if (!_bossGiant) return;
    _bossGiant->PausePatrol();
    _bossGiant->SnapToStartPose();
}

// Emptying `_bossGiant` first makes a second call do nothing, so a patrol is resumed once for each
// hold.
void LevelIntroCinematic::ReleaseBossPatrol() {
    if (const auto giant = std::exchange(_bossGiant, nullptr)) giant->ResumePatrol();
}

void LevelIntroCinematic::PlayBossShout() {
    if (!_bossAnimator) return Log::Warning("[LevelIntro] Boss Animator не призначений — бос стоятиме.");
    _bossAnimator->SetEnabled(true);
    _bossAnimator->speed = 1;
    const Asset<AnimatorController>& controller = _bossAnimator->Controller();
    Log::Info("[LevelIntro] Бос «{}»: активний={}, контролер «{}», гігант={}.", _bossAnimator->GetNode().Name(),
              _bossAnimator->GetNode().IsActive(), controller ? controller->name : "немає",
              _bossGiant ? _bossGiant->GetNode().Name() : "немає");
    // The controller's own trigger comes first. The clip is played directly only if the trigger's
    // name is empty or the controller does not have it.
    if (!_bossTrigger.empty() && _bossAnimator->HasTrigger(_bossTrigger)) {
        _bossAnimator->ResetTrigger(_bossTrigger);
        _bossAnimator->SetTrigger(_bossTrigger);
        Log::Info("[LevelIntro] Крик через тригер «{}» у контролері «{}».", _bossTrigger, controller->name);
    } else if (_bossShoutClip) {
        _bossAnimator->PlayClip(_bossShoutClip);
        Log::Info("[LevelIntro] Крик через кліп «{}» ({:.2f} с), грає={}.", _bossShoutClip->name,
                  _bossShoutClip->length, _bossAnimator->IsPlayingClip());
    } else {
        Log::Warning("[LevelIntro] Немає ні тригера в контролері, ні кліпу — бос стоятиме.");
    }
}

void LevelIntroCinematic::StopBossShout() {
    if (_bossAnimator) _bossAnimator->StopClip();
}

// With a source and a named sound, the source plays that sound once at the shout's volume. A
// source without a name plays what it already holds, and a name without a source goes through
// `Audio`.
void LevelIntroCinematic::PlayBossShoutSfx() {
    if (!_bossAudioSource && _bossShoutSfx.empty()) return;
    if (!_bossAudioSource)
        Audio::Play(_bossShoutSfx, _bossShoutVolume);
    else if (_bossShoutSfx.empty())
        _bossAudioSource->Play();
    else
        _bossAudioSource->PlayOneShot(_bossShoutSfx, _bossShoutVolume);
}

Task<> LevelIntroCinematic::SoundTheShoutAsync(CancellationToken ct) {
    auto& music = GetSystem<IntroMusic>();
    music.Duck(_musicDuckVolume, DuckSeconds);
    PlayBossShoutSfx();
    // Without a named sound there is no length to ask for, so the hold on the boss stands in. With
    // the defaults that is 1.5 s, plus a delay of 1 s: the music starts to rise after 2.5 s.
    const float shout = _bossShoutSfx.empty() ? _bossHoldDuration : Audio::Length(_bossShoutSfx);
    co_await Delay(shout + std::max(_musicRestoreDelay, 0.0f), ct);
    // The music may have changed hands during the wait, so its state is asked for again.
    if (music.IsDucked()) music.Duck(1, _musicRestoreDuration);
}

// Starts at the ducked volume, so that the music lies under the shout from its first note.
// `_introMusicStarted` tells `HandOnMusic` whether there is a track to keep or stop.
void LevelIntroCinematic::StartIntroMusic() {
    _introMusicStarted = _playIntroMusic;
    if (_introMusicStarted)
        GetSystem<IntroMusic>().Start(_musicPool.empty() ? SkinReferences::DefaultFlightMusic() : _musicPool,
                                      _musicDuckVolume);
}

void LevelIntroCinematic::HandOnMusic() {
    auto& music = GetSystem<IntroMusic>();
    // Clearing the flag lets a track be handed on only once. Music that the intro did not start is
    // neither kept nor stopped, only brought back to full volume.
    if (!std::exchange(_introMusicStarted, false)) {
        if (music.IsDucked()) music.Duck(1, UnduckSeconds);
    } else if (_keepMusicAfterIntro && _virtualCamera) { // Without the camera, the level is gone.
        music.Keep(_musicFadeOutDuration);
    } else {
        music.Stop(_musicFadeOutDuration);
    }
}

// Static, like the next one, because the music belongs to the `IntroMusic` system and can outlast
// the cinematic.
bool LevelIntroCinematic::TryClaimMusicForLaunch() {
    return GetSystem<IntroMusic>().TryClaimMusicForLaunch();
}

void LevelIntroCinematic::StopLingeringMusic() {
    GetSystem<IntroMusic>().StopLingeringMusic();
}

} // namespace Vostrelin
