/*
 * Holds a virtual camera at the start of a spline while the boss shouts, flies it along the
 * spline, and gives the screen back to the level's cameras. PlayAsync runs TakeScreen, HoldAsync
 * and TravelAsync in that order, and CleanUp on the way out, whether the intro ends or is
 * cancelled. Cameras change places through their priorities, and the brain's default blend is
 * borrowed for those changes and must be returned afterwards. Travel is counted as a share of the
 * path's length, which a table built by TakeScreen converts to a spline percent.
 */
#include "game/cameras/intro/LevelIntroCinematic.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SplinePath.h"
#include "engine/animation/Tweens.h"
#include "engine/animation/cameras/CameraRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"

namespace Vostrelin {
namespace {

constexpr std::array WarmupDistances{0.0f, 0.25f, 0.5f, 0.7f, 0.85f, 1.0f};
constexpr float MaxPreloaderWait = 5;
constexpr float MinAccelDistance = 0.1f;
constexpr float MaxAccelDistance = 0.95f;
constexpr float MinBlendSeconds = 0.01f;
/// How long a blend may overrun before the brain gets its own settings back anyway.
constexpr float OutroGraceSeconds = 2;
/// Between two lines of the speed profile.
constexpr float SpeedProfileIntervalSeconds = 0.4f;

} // namespace

REGISTER_COMPONENT(LevelIntroCinematic);

void LevelIntroCinematic::Describe(Fields& f) {
    f.Optional("_virtualCamera", _virtualCamera);
    f.Optional("_spline", _spline);
    f.Optional("_bossLookTarget", _bossLookTarget);
    f.Optional("_bossAnimator", _bossAnimator);
    f.Optional("_bossShoutClip", _bossShoutClip);
    f.Optional("_bossAudioSource", _bossAudioSource);
    f.Optional("_introHud", _introHud);
    f("_bossTrigger", _bossTrigger);
    f("_bossShoutSfx", _bossShoutSfx);
    f("_bossShoutVolume", _bossShoutVolume);
    f("_bossHoldDuration", _bossHoldDuration);
    f("_startDelay", _startDelay);
    f("_playIntroMusic", _playIntroMusic);
    f("_musicDuckVolume", _musicDuckVolume);
    f("_musicRestoreDelay", _musicRestoreDelay);
    f("_musicRestoreDuration", _musicRestoreDuration);
    f("_keepMusicAfterIntro", _keepMusicAfterIntro);
    f("_musicFadeOutDuration", _musicFadeOutDuration);
    f("_useCameraRotationOnHold", _useCameraRotationOnHold);
    f("_bubbleLeadTime", _bubbleLeadTime);
    f("_accelDuration", _accelDuration);
    f("_accelDistance", _accelDistance);
    f("_brakeDuration", _brakeDuration);
    f("_lookYawOffset", _lookYawOffset);
    f("_composerDelay", _composerDelay);
    f("_composerBlendDuration", _composerBlendDuration);
    f("_outroBlendDuration", _outroBlendDuration);
    f("_outroCurve", _outroCurve);
    f("_outroOverlap", _outroOverlap);
    f("_lookAtBossOnHold", _lookAtBossOnHold);
    f("_livePriority", _livePriority);
    f("_keepHudAfterIntro", _keepHudAfterIntro);
    f("_logSpeedProfile", _logSpeedProfile);
    _bubble.Describe(f);
}

void LevelIntroCinematic::OnCreate() {
    if (!_virtualCamera)
        if (VirtualCamera* own = GetNode().GetInChildren<VirtualCamera>(Search::IncludeInactive))
            _virtualCamera = Ref(*own);
    if (_virtualCamera) {
        // Must be read before the first ApplyPose overwrites the node's rotation.
        _authoredRotation = _virtualCamera->GetNode().Rotation();
        _hasAuthoredRotation = true;
        // Keeps the camera in the background until TakeScreen raises it to the live priority.
        _virtualCamera->priority = 0;
        // The cinematic turns the camera itself; only its copy aims.
        if (!_bossLookTarget) _bossLookTarget = _virtualCamera->lookAt;
        _virtualCamera->lookAt = nullptr;
    }
    _bubble.Hide();
}

bool LevelIntroCinematic::CanPlay(bool warn) const {
    if (!_virtualCamera) {
        if (warn) Log::Warning("[LevelIntro] {}: не призначена Virtual Camera.", GetNode().Name());
        return false;
    }
    if (!_spline) {
        if (warn) Log::Warning("[LevelIntro] {}: не призначений Spline.", GetNode().Name());
        return false;
    }
    return true;
}

void LevelIntroCinematic::SnapCameraToSplineStart() {
    if (!_virtualCamera || !_spline) return;
    const Vector3 start = _spline->Evaluate(0).position;
    _virtualCamera->GetNode().SetPosition(start);
    Log::Info("[LevelIntro] Камера поставлена на початок сплайна: ({:.2f}, {:.2f}, {:.2f}).", start.x, start.y,
              start.z);
}

// Sums the straight distances between samples at equal steps of spline percent. Entry i is the
// length covered up to sample i, so the table never decreases, which the binary search in
// DistanceToPercent relies on.
void LevelIntroCinematic::BuildArcLength() {
    _arcLength.assign(ArcSamples + 1, 0.0f);
    Vector3 previous = _spline->Evaluate(0).position;
    for (int i = 1; i <= ArcSamples; ++i) {
        const Vector3 sample = _spline->Evaluate(static_cast<double>(i) / ArcSamples).position;
        _arcLength[i] = _arcLength[i - 1] + Distance(previous, sample);
        previous = sample;
    }
    _totalLength = _arcLength[ArcSamples];
}

// Finds the two samples around the wanted length and interpolates between them, so equal shares of
// travel cover about equal distances however the spline's points are spaced. With four steps and
// lengths 0, 1, 2, 6, 10, a share of 0.4 means length 4, halfway from sample 2 to sample 3, hence
// (2 + 0.5) / 4 = 0.625. Without a usable table the share itself is returned.
double LevelIntroCinematic::DistanceToPercent(float travelled) const {
    const float f = std::clamp(travelled, 0.0f, 1.0f);
    if (_arcLength.size() != ArcSamples + 1 || _totalLength <= 0) return f;
    const float target = f * _totalLength;
    const int lo = static_cast<int>(std::ranges::lower_bound(_arcLength, target) - _arcLength.begin());
    // A target of 0 finds entry 0, which has no predecessor, so the first segment is used.
    const int i1 = std::clamp(lo, 1, ArcSamples);
    const int i0 = i1 - 1;
    const float span = _arcLength[i1] - _arcLength[i0];
    // Samples that coincide would divide by zero.
    const float t = span > 1e-6f ? (target - _arcLength[i0]) / span : 0.0f;
    return (i0 + t) / ArcSamples;
}

void LevelIntroCinematic::OnDestroy() {
    StopBossShout();
    ReleaseBossPatrol();
    StopLingeringMusic();
}

// Shows the camera at several places along the path, one frame each, ahead of the real run. It
// ends, even when cancelled, with the camera back at the start and the brain's blend returned, but
// the camera keeps its live priority. A cinematic that cannot play is skipped without a warning.
Task<> LevelIntroCinematic::WarmupAsync(CancellationToken ct) {
    if (!CanPlay(false)) co_return;
    const auto life = CancellationSource::Linked({ct, DestroyToken()});
    const Ref<Node> lookAt = _virtualCamera->lookAt;
    TakeScreen();
    const ScopeExit rewind([this, lookAt] {
        if (!_virtualCamera || !_spline) return ReturnBlend();
        ApplyPose(0, HoldBlend());
        _virtualCamera->lookAt = lookAt;
        ReturnBlend();
    });
    for (const float travelled : WarmupDistances) {
        ApplyPose(DistanceToPercent(travelled), travelled > 0 ? 1.0f : HoldBlend());
        co_await NextFrame(life.Token());
    }
}

Task<> LevelIntroCinematic::PlayAsync(Task<> preloaderGone, CancellationToken callerToken) {
    if (!CanPlay(true)) co_return;
    auto life = CancellationSource::Linked({callerToken, DestroyToken()});
    const CancellationToken ct = life.Token();
    _outroStarted = false;
    TakeScreen();
    // Cancelling first ends the shout and bubble tasks that were started without being awaited, so
    // they do not run on into the clean-up.
    const ScopeExit cleanUp([&] {
        life.Cancel();
        CleanUp();
    });
    if (_introHud) _introHud->SetActive(true);
    Log::Info("{}",
              Format("[LevelIntro] Старт: бос {0} с, хмаринка {1}+{2} с, розгін {3} с до {4:P0}, гальмування {5} с.",
                     _bossHoldDuration, _bubble.holdDuration, _bubble.fadeOutDuration, _accelDuration, _accelDistance,
                     _brakeDuration));
    const float startTime = Time::Now();

    // One frame under the borrowed cut lets the brain switch to this camera without a blend; only
    // then does it get its own setting back.
    co_await NextFrame(ct);
    ReturnBlend();
    StartIntroMusic();
    // Goes on when the preloader is gone or the time limit is reached, so a preloader that never
    // finishes cannot block the intro.
    co_await WhenAny({preloaderGone, Delay(MaxPreloaderWait, ct)});
    if (_startDelay > 0) co_await Delay(_startDelay, ct);

    co_await HoldAsync(ct);
    Log::Info("[LevelIntro] Бос відіграв, минуло {:.2f} с.", Time::Now() - startTime);
    StopBossShout();
    Log::Info("[LevelIntro] Крик завершився на {:.2f} с — камера рушає.", Time::Now() - startTime);
    co_await TravelAsync(ct);
}

// The pose and the cut are set before the priority is raised, so that the camera goes live already
// in place and without a blend. The look-at target is cleared again here because CleanUp sets it
// after each run.
void LevelIntroCinematic::TakeScreen() {
    _virtualCamera->GetNode().SetActive(true);
    _virtualCamera->SetEnabled(true);
    BuildArcLength();
    HoldBossForIntro();
    _virtualCamera->lookAt = nullptr;
    ApplyPose(0, HoldBlend());
    BorrowBlend(CameraBlend::Cut());
    _virtualCamera->priority = _livePriority;
}

void LevelIntroCinematic::BorrowBlend(CameraBlend blend) {
    CameraBrain* brain = CameraRig::Current().Brain();
    if (!brain) return;
    // Only the first borrow saves the brain's setting. The composer and outro blends may be
    // borrowed one on top of the other, and a single ReturnBlend still restores the original.
    if (!_brain) _savedBlend = brain->defaultBlend;
    _brain = brain;
    brain->defaultBlend = std::move(blend);
}

void LevelIntroCinematic::ReturnBlend() {
    // Emptying `_brain` makes a repeated return do nothing.
    if (const auto brain = std::exchange(_brain, nullptr)) brain->defaultBlend = _savedBlend;
}

// Places the camera at a spline percent and turns it from the path's rotation, or the authored
// one, towards the boss: a `lookBlend` of 0 ignores him, 1 faces him fully.
void LevelIntroCinematic::ApplyPose(double percent, float lookBlend) {
    auto [position, rotation] = _spline->Evaluate(percent);
    rotation = UseAuthoredRotation() ? _authoredRotation : rotation * AngleAxis(_lookYawOffset, Axis::Up);
    // Closer than 0.01 units there is no dependable direction to look in, so the base rotation
    // stays.
    if (lookBlend > 0 && _bossLookTarget && SqrLength(_bossLookTarget->Position() - position) > 0.0001f)
        rotation = Slerp(rotation, LookRotation(_bossLookTarget->Position() - position, Axis::Up), lookBlend);
    _virtualCamera->GetNode().SetPositionAndRotation(position, rotation);
    // The copy gets the position only, as its own aim turns it.
    if (_composerCamera) _composerCamera->GetNode().SetPosition(position);
}

// Starts the shout, then the bubble `_bubbleLeadTime` before the hold ends. A hold of 3 s with a
// lead of 0.5 s waits 2.5 s, starts the bubble and waits 0.5 s more; a lead of 5 s is cut to 3, so
// the bubble starts at once. The bubble is not awaited and may still be floating when the camera
// leaves.
Task<> LevelIntroCinematic::HoldAsync(CancellationToken ct) {
    ct.ThrowIfCancelled();
    PlayBossShout();
    SoundTheShoutAsync(ct).Forget();
    const float lead = std::clamp(_bubbleLeadTime, 0.0f, std::max(_bossHoldDuration, 0.0f));
    if (lead < _bossHoldDuration) co_await Delay(_bossHoldDuration - lead, ct);
    _bubble.PlayAsync(ct).Forget();
    if (lead > 0) co_await Delay(lead, ct);
}

Task<> LevelIntroCinematic::TravelAsync(CancellationToken ct) {
    // The limits leave both legs some distance to cover.
    const float turningPoint = std::clamp(_accelDistance, MinAccelDistance, MaxAccelDistance);
    // Both legs of the travel share one profile.
    struct Profile {
        float startedAt, loggedAt;
        Vector3 loggedFrom;
    };
    // Shared because `step` is copied into two tweens, which must go on from the same log time and
    // position.
    const auto profile = std::make_shared<Profile>(Time::Now(), Time::Now(), _virtualCamera->GetNode().Position());
    const auto step = [this, profile](float travelled) {
        ApplyPose(DistanceToPercent(travelled), 0);
        const float now = Time::Now();
        if (!_logSpeedProfile || now - profile->loggedAt < SpeedProfileIntervalSeconds) return;
        const Vector3 position = _virtualCamera->GetNode().Position();
        Log::Info("{}", Format("[LevelIntro] {0:F1} с | шлях {1:P0} | ", now - profile->startedAt, travelled) +
                            Format("{0:F0} од/с", Distance(position, profile->loggedFrom) / (now - profile->loggedAt)));
        profile->loggedAt = now;
        profile->loggedFrom = position;
    };
    // The first leg speeds up from rest and the second slows down to rest. Their speeds meet when
    // distance over duration is the same for both: 0.4 in 2 s and 0.6 in 3 s both give a peak of
    // 0.4 per second.
    const TweenSequence travel =
        Tweens::Sequence()
            .SetLink(*this)
            .Append(Tweens::Value<float>(0, turningPoint, _accelDuration, step).SetEase(Ease::InQuad))
            .Append(Tweens::Value<float>(turningPoint, 1, _brakeDuration, step).SetEase(Ease::OutQuad));
    // Legs of 2 s and 3 s with an overlap of 1 s start the outro at 4 s. The clamp keeps it from
    // starting before the braking does.
    const float outroAt = travel.Duration() - std::clamp(_outroOverlap, 0.0f, _brakeDuration);
    // A composer blend due at or after the outro is left out, since the camera is then already
    // giving up the screen.
    if (_composerDelay < outroAt) travel.InsertCallback(_composerDelay, [this] { BeginComposerBlend(); });
    // Without an overlap the outro waits for the clean-up.
    if (_outroOverlap > 0) travel.InsertCallback(outroAt, [this] { BeginOutro(); });
    co_await travel.Await(ct, TweenCancel::KillAndThrow);
    // Destroying the level kills the tween, which ends the wait normally.
    ct.ThrowIfCancelled();
}

// Turns the view to the boss by blending to a copy of the camera that aims at him, while the
// original goes on along the spline. The copy ranks one above the original, which is what makes
// the brain blend to it. An existing copy is kept, so a second call does nothing.
void LevelIntroCinematic::BeginComposerBlend() {
    if (!_bossLookTarget || _composerCamera) return;
    BorrowBlend({std::max(_composerBlendDuration, MinBlendSeconds)});
    Node& original = _virtualCamera->GetNode();
    _composerCamera = Clone(original, original.Parent())->Require<VirtualCamera>();
    _composerCamera->GetNode().SetName("IntroCamera (Composer)");
    _composerCamera->lookAt = _bossLookTarget;
    if (!_composerCamera->aim) _composerCamera->aim.emplace();
    _composerCamera->priority = _livePriority + 1;
}

void LevelIntroCinematic::BeginOutro() {
    // Both the travel timeline and CleanUp call this; the flag lets the first one through, and
    // PlayAsync clears it for the next run.
    if (std::exchange(_outroStarted, true)) return;
    const float seconds = std::max(_outroBlendDuration, MinBlendSeconds);
    // A curve with fewer than two keys describes no transition, so an ease-in-out replaces it.
    BorrowBlend({seconds, _outroCurve.Keys().size() >= 2 ? _outroCurve : Curve::EaseInOut()});
    // With both cameras down at 0, a level camera of higher priority can take over.
    if (_virtualCamera) _virtualCamera->priority = 0;
    if (_composerCamera) _composerCamera->priority = 0;
    FinishOutroAsync(seconds).Forget();
}

Task<> LevelIntroCinematic::FinishOutroAsync(float seconds) {
    // The copy is destroyed only after the wait, because the brain may be blending away from it
    // until then.
    const ScopeExit finish([this] {
        ReturnBlend();
        if (const auto composer = std::exchange(_composerCamera, nullptr)) composer->GetNode().Destroy();
    });
    // The brain needs a frame to notice the new priorities; asked at once, it could report no
    // blend and the borrowed one would be returned too early.
    co_await NextFrame();
    co_await WaitUntilOrTimeout([this] { return !_brain || !_brain->IsBlending(); }, seconds + OutroGraceSeconds,
                                DestroyToken());
}

// Runs at the end of PlayAsync however it ends. BeginOutro does nothing here if the travel has
// already started it; otherwise, after a cancellation or with no overlap, this is where the screen
// is given back. The outro's blend goes on after this method returns.
void LevelIntroCinematic::CleanUp() {
    StopBossShout();
    ReleaseBossPatrol();
    HandOnMusic();
    BeginOutro();
    if (_virtualCamera) _virtualCamera->lookAt = _bossLookTarget;
    _bubble.Hide();
    if (_introHud && !_keepHudAfterIntro) _introHud->SetActive(false);
    Log::Info("[LevelIntro] Інтро завершено, камера повернута рівню.");
}

} // namespace Vostrelin
