/*
 * Follows the pointer from press to launch and keeps the band in step with it. HandlePointerDown
 * opens a drag, UpdatePull measures it, and HandlePointerUp either launches the pig through
 * Release or eases the band back. Pull and aim are changed through SetPull, which also moves the
 * band's points. The timed moves share _returnTween, and each of them kills the one before, so
 * that two never pull the band at once.
 */
#include "game/flight/SlingshotController.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/effects/RopeRenderer.h"
#include "game/cameras/intro/IntroMusic.h"
#include "game/flight/PigController.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {
/// Where the seated pig holds the band.
constexpr float RestPull = 0.25f;
// The phone taps again once the pull has moved this far from where it last tapped.
constexpr float HapticPullStep = 0.1f;
constexpr float EaseBackSeconds = 0.35f;
constexpr float CanvasHeight = 1920;

} // namespace

REGISTER_COMPONENT(SlingshotController);

void SlingshotController::Describe(Fields& f) {
    f("_config", _config);
    f.Optional("_pigController", _pigController);
    f("_startPoint", _startPoint);
    f("_maxPullPoint", _maxPullPoint);
    f("_centerPoint", _centerPoint);
    f("_holderPoint", _holderPoint);
    f("_worldReleasePoint", _worldReleasePoint);
    f("_pigHolder", _pigHolder);
    f("_lineLeft", _lineLeft);
    f("_lineRight", _lineRight);
    f("_frame", _frame);
    f("_rope", _rope);
    f("_rubberEntries", _rubberEntries);
    f("_pullCurve", _pullCurve);
    f("_pigHolderMinPos", _pigHolderMinPos);
    f("_pigHolderMaxPos", _pigHolderMaxPos);
    f("_maxPullPixels", _maxPullPixels);
    f("_maxHorizontalPixels", _maxHorizontalPixels);
    f("_maxHorizontalOffset", _maxHorizontalOffset);
    f("_shakeAmplitude", _shakeAmplitude);
    f("_shakeFrequency", _shakeFrequency);
    f("_pigYawMaxDeg", _pigYawMaxDeg);
}

void SlingshotController::SetPig(Vector2 screenPosition, float returnSeconds) {
    SetRopeEnabled(true);
    _dragStartPos = screenPosition;
    // The seated pig looks from the lightly drawn band towards the start point, along the line of
    // a straight shot.
    const Vector3 facing = Normalized(_startPoint->Position() - BandPoint(Travel(RestPull), 0));
    std::optional<Quaternion> restRotation;
    // The rotation is turned into the holder's own space. If the two points all but coincide there
    // is no direction to face, and the pig gets no rotation.
    if (SqrLength(facing) >= 0.001f) restRotation = Inverse(_pigHolder->Rotation()) * LookRotation(facing);
    _pigController->OnSlingshot(*_pigHolder, restRotation, returnSeconds);
    if (_pigController->HasAtLeastOneWing()) _pigController->PlayPullAnimation();

    _returnTween.Kill();
    _isDragging = false;
    // The move starts from the current pull, so seating the pig does not make the band jump. The
    // aim goes to zero at once.
    _returnTween = Tweens::Value(_pull01, RestPull, returnSeconds, [this](float pull) {
                       OnPullChanged.Raise(pull);
                       SetPull(pull, 0);
                   }).SetLink(*this);
    Haptics::Play(HapticPreset::LightImpact);
}

void SlingshotController::HandlePointerDown(Vector2 screenPosition) {
    if (_isInputLocked) return;
    _returnTween.Kill();
    // A pull is never measured below 0.25, so starting from 0 makes the first move of each drag
    // give a tap.
    _lastHapticPull = 0;
    _isDragging = true;
    _dragStartPos = screenPosition;
    if (_pigController->HasAtLeastOneWing()) _pigController->PlayPullStartAnimation();
    Audio::Play("SlingshotDrag");
    OnDragStarted.Raise();
}

void SlingshotController::UpdatePull(Vector2 screenPosition) {
    if (_isInputLocked || !_isDragging) return;
    // A full pull is the same share of any window.
    const Vector2 drag = (screenPosition - _dragStartPos) * (CanvasHeight / Screen::Size().y);
    // Dragging down lowers y, hence the minus. In a window 1280 high, 100 pixels down become 150
    // on the canvas, which is a pull of 0.5 when the full pull takes 300. Dragging upwards still
    // leaves the resting 0.25.
    const float pull = Clamp(-drag.y / _maxPullPixels, RestPull, 1);
    if (std::abs(pull - _lastHapticPull) >= HapticPullStep) {
        _lastHapticPull = pull;
        Haptics::Play(HapticPreset::LightImpact);
    }
    OnPullChanged.Raise(pull);
    SetPull(pull, _straightOnly ? 0 : Clamp(drag.x / _maxHorizontalPixels, -1, 1));
}

void SlingshotController::HandlePointerUp() {
    // A release without a drag, or under the lock, is ignored, so a stray touch cannot launch the
    // pig.
    if (_isInputLocked || !_isDragging) return;
    if (_pull01 > MinReleasePull)
        Release();
    else
        ReturnToStart(Ease::OutCubic, EaseBackSeconds);
}

void SlingshotController::SetPull(float pull01, float aim) {
    _pull01 = pull01;
    _horizontalPull = aim;
    UpdatePoints();
}

// Neither the lock nor the length of the pull is checked here; HandlePointerUp does that before it
// calls.
void SlingshotController::Release() {
    PigController& pig = *_pigController;
    Haptics::Play(HapticPreset::LightImpact);
    Audio::Play("SlingshotShoot");
    Audio::Play("PigStartFlySound");
    PlayLaunchMusic();
    _returnTween.Kill();
    _isDragging = false;
    // The pouch rides on the pig's seat, which its animation moves.
    _pigTransform = pig.PigButt() ? pig.PigButt() : Ref<Node>(pig.GetNode());
    // The offset is taken in the seat's space before the pig is let go, while the pouch and the
    // seat are still together.
    _followOffset = _pigTransform->InverseTransformPoint(_centerPoint->Position());
    if (IsPerfectShot()) {
        Audio::Play("PerfectShot");
        OnPerfectShot.Raise(_config->coinsForPerfectShot);
    }
    pig.OnSlingshotRelease(_startPoint->Position(), _centerPoint->Position(), _pull01, _config->randomOvershoot,
                           _config->randomOvershootPower);
    // Raised last, so listeners find the pig already launched.
    ReleasePig.Raise();
}

void SlingshotController::PlayLaunchMusic() const {
    constexpr float FadeSeconds = 0.5f;
    // If the intro's music claims the launch, it plays on and no flight track is picked.
    if (GetSystem<IntroMusic>().TryClaimMusicForLaunch()) return;
    const Ref<SkinReferences>& skin = _pigController->SkinRefs();
    const std::vector<std::string> tracks = skin ? skin->FlightMusicOrDefault() : SkinReferences::DefaultFlightMusic();
    Audio::PlayMusic(tracks[Random::Index(tracks.size())], FadeSeconds);
}

bool SlingshotController::IsPerfectShot() const {
    return _pull01 >= _config->perfectShotMinPull && std::abs(_horizontalPull) < _config->perfectShotMaxHorizontal;
}

float SlingshotController::PerfectShotQuality() const {
    // Being off centre costs up to half of the quality. If the perfect aim ends at 0.2, an aim of
    // 0.6 lies halfway to 1, so a full enough pull scores 0.75.
    const float offCentre = InverseLerp(_config->perfectShotMaxHorizontal, 1, std::abs(_horizontalPull));
    return Clamp01(_pull01 / _config->perfectShotMinPull) * Lerp(1, 0.5f, offCentre);
}

void SlingshotController::ReturnToStart(Ease ease, float seconds) {
    if (_pigController->HasAtLeastOneWing()) _pigController->PlayTriggerReversePullAnimation();
    // The starting pull and aim are copied, because each step overwrites the members through
    // SetPull.
    const auto step = [this, pull = _pull01, aim = _horizontalPull](float t) {
        SetPull(Lerp(pull, RestPull, t), Lerp(aim, 0, t));
        // The gauge empties, although the band stays a little drawn.
        OnPullChanged.Raise(Lerp(pull, 0, t));
    };
    _returnTween.Kill();
    _returnTween = Tweens::Value(0.0f, 1.0f, seconds, step).SetEase(ease).SetLink(*this).OnComplete([this] {
        // The drag ends only here, so IsDragging stays true while the band eases back.
        _isDragging = false;
        SetPull(RestPull, 0);
        OnPullQualityChanged.Raise(0);
        OnReturnedToStart.Raise();
    });
}

void SlingshotController::CancelDrag() {
    _isDragging = false;
    // The factor runs from 1 to 0 and scales pull and aim together. The band ends fully slack, not
    // at the resting pull that ReturnToStart leaves for a seated pig.
    const auto step = [this, pull = _pull01, aim = _horizontalPull](float left) { SetPull(pull * left, aim * left); };
    _returnTween.Kill();
    _returnTween = Tweens::Value(1.0f, 0.0f, EaseBackSeconds, step).SetEase(Ease::OutCubic).SetLink(*this);
    _pigController->ReturnToLobbyPosition();
    OnPullQualityChanged.Raise(0);
}

// No event is raised, so a gauge that listens for the pull is not told of this reset.
void SlingshotController::ResetToRest() {
    _returnTween.Kill();
    _isDragging = false;
    SetPull(0, 0);
}

void SlingshotController::SetInputLock(bool locked) {
    _isInputLocked = locked;
    // Once locked, HandlePointerUp ignores the release, so a drag that is under way has to be
    // eased back here or the band would stay drawn.
    if (locked && _isDragging) ReturnToStart(Ease::OutCubic, EaseBackSeconds);
}

} // namespace Vostrelin
