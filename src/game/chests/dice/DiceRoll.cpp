/*
 * Plays a die roll whose result is already given: the die pops in, spins to the face, and sends a
 * label with the number to an anchor. `RollAsync` awaits the spin, the label and the final shrink
 * in turn, while haptics, the burst and the lucky text run beside them. The caller learns of the
 * label's arrival through a callback, before the roll has ended. Rest scales read in `OnCreate`
 * are the sizes to which later pop-ins grow, since each hiding shrinks its node to zero.
 */
#include "game/chests/dice/DiceRoll.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Format.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/chests/dice/DiceRollService.h"

namespace Vostrelin {

REGISTER_COMPONENT(DiceRoll);

namespace {

constexpr float MinHapticInterval = 0.02f;
constexpr Vector3 LabelStartOffset{0, 0, 0.5f};

Tween PopIn(Node& node, Vector3 scale, float seconds) {
    // Ends an older tween, such as a pulse or a shrink, that would still drive this scale.
    Tweens::Kill(node);
    node.SetActive(true);
    return Tweens::Scale(node, scale, seconds).From(0.0f).SetEase(Ease::OutBack);
}

Tween ShrinkOut(Node& node, float seconds) {
    return Tweens::Scale(node, 0.0f, seconds).SetEase(Ease::InBack);
}

/// A node's own scale, unless it was left at nothing.
Vector3 BaseScale(const Node& node) {
    // The limit is on the squared length, so scales shorter than 0.01 count as nothing; popping in
    // to such a scale would leave the node invisible.
    return SqrLength(node.LocalScale()) < 0.0001f ? VectorOne : node.LocalScale();
}

} // namespace

void DiceRoll::Describe(Fields& f) {
    f.Optional("_cube", _cube);
    f("_cubeScale", _cubeScale);
    f("_heightOffset", _heightOffset);
    f("_faceLocalEuler", _faceLocalEuler);
    f("_startDelay", _startDelay);
    f("_appearDuration", _appearDuration);
    f("_spinSeconds", _spinSeconds);
    f("_fullSpins", _fullSpins);
    f("_spinAxis", _spinAxis);
    f("_spinEase", _spinEase);
    f.Optional("_multiplierText", _multiplierText);
    f("_labelFormat", _labelFormat);
    f("_labelAppearDuration", _labelAppearDuration);
    f("_labelLiftScale", _labelLiftScale);
    f("_labelFlyDuration", _labelFlyDuration);
    f("_arcHeight", _arcHeight);
    f("_flyEase", _flyEase);
    f("_flyShakeDuration", _flyShakeDuration);
    f("_flyShakeStrength", _flyShakeStrength);
    f("_flyShakeVibrato", _flyShakeVibrato);
    f.Optional("_burstMesh", _burstMesh);
    f("_burstPreShakeDelay", _burstPreShakeDelay);
    f("_burstStartScale", _burstStartScale);
    f("_burstEndScale", _burstEndScale);
    f("_burstScaleDuration", _burstScaleDuration);
    f("_burstFadeDuration", _burstFadeDuration);
    f("_haptics", _haptics);
    f("_spinHapticPreset", _spinHapticPreset);
    f("_spinHapticInterval", _spinHapticInterval);
    f("_flyHapticPreset", _flyHapticPreset);
    f.Optional("_luckyText", _luckyText);
    f("_luckyAppearDuration", _luckyAppearDuration);
    f("_luckyHideDuration", _luckyHideDuration);
    f("_luckyPulseScale", _luckyPulseScale);
    f("_luckyPulseDuration", _luckyPulseDuration);
}

void DiceRoll::OnCreate() {
    if (_multiplierText) {
        // Read before the first roll, as `ShrinkOut` later leaves the label at zero.
        _labelBaseScale = BaseScale(_multiplierText->GetNode());
        _multiplierText->GetNode().SetActive(false);
    }
    if (_burstMesh) _burstMesh->GetNode().SetActive(false);
    if (_luckyText) {
        _luckyBaseScale = BaseScale(*_luckyText);
        _luckyText->SetActive(false);
    }
    Visual().SetLocalScale(Vector3(0));
}

Node& DiceRoll::Visual() const {
    // Without a cube the component's own node is spun and scaled.
    return _cube ? *_cube : GetNode();
}

void DiceRoll::PlaceAbove(Ref<Node> anchor) {
    // The place is taken once and does not follow the anchor; without an anchor the die stays
    // where it is.
    if (anchor) GetNode().SetPosition(anchor->Position() + _heightOffset);
}

Task<> DiceRoll::RollAsync(int face, Ref<Node> aboveAnchor, Ref<Node> flyToAnchor, std::function<void()> onLabelArrived,
                           CancellationToken ct) {
    co_await Delay(_startDelay, ct);
    // Keeps the index `face - 1` in `SpinAsync` from going below zero: a face of 0 is shown as 1.
    face = Clamp(face, 1, DiceFaces);
    PlaceAbove(aboveAnchor);
    GetNode().SetActive(true);
    if (_multiplierText) _multiplierText->GetNode().SetActive(false);
    PopIn(Visual(), Vector3(_cubeScale), _appearDuration);
    ShowLucky();
    // Not awaited, so the taps accompany the spin.
    if (_haptics) PlaySpinHapticsAsync(ct).Forget();

    co_await SpinAsync(face, ct);
    co_await FlyMultiplierAsync(face, flyToAnchor, std::move(onLabelArrived), ct);

    HideLucky();
    co_await ShrinkOut(Visual(), _appearDuration).Await(ct, TweenCancel::KillAndThrow);
    GetNode().SetActive(false);
}

Task<> DiceRoll::SpinAsync(int face, CancellationToken ct) {
    const Vector3 axis = SqrLength(_spinAxis) > 0.0001f ? Normalized(_spinAxis) : Axis::Up;
    const Quaternion start = Visual().LocalRotation();
    const Quaternion end = _faceLocalEuler[face - 1];
    const auto turn = [this, axis, start, end](float t) {
        // The extra turn unwinds to zero while the slerp moves to the face. With 2 full spins it
        // starts at 720 degrees, which looks like the start pose, is 360 at t = 0.5, and is gone
        // at t = 1, so the die lands exactly on the face.
        Visual().SetLocalRotation(AngleAxis((1 - t) * 360 * _fullSpins, axis) * Slerp(start, end, t));
    };
    Audio::Play("DiceRoll");
    co_await Tweens::Value(0.0f, 1, _spinSeconds, turn)
        .SetEase(_spinEase)
        .SetLink(*this)
        .Await(ct, TweenCancel::KillAndThrow);
    // Sets the exact face, whatever the ease gave at its last step.
    Visual().SetLocalRotation(end);
}

Task<> DiceRoll::PlaySpinHapticsAsync(CancellationToken ct) {
    // The lower limit keeps `elapsed` growing; an interval of zero would never end the loop.
    const float interval = std::max(_spinHapticInterval, MinHapticInterval);
    // The first tap comes at once: a spin of 1 second at intervals of 0.3 taps at 0, 0.3, 0.6 and
    // 0.9.
    for (float elapsed = 0; elapsed < _spinSeconds; elapsed += interval) {
        Haptics::Play(_spinHapticPreset);
        co_await Delay(interval, ct);
    }
}

Task<> DiceRoll::FlyMultiplierAsync(int face, Ref<Node> flyToAnchor, std::function<void()> onArrived,
                                    CancellationToken ct) {
    // Without a label there is no flight to wait for, but the caller still gets its callback.
    if (!_multiplierText) co_return onArrived();
    Node& label = _multiplierText->GetNode();
    _multiplierText->SetText(Format(_labelFormat, face));
    label.SetPosition(Visual().Position());
    Audio::Play("Pop");
    co_await PopIn(label, _labelBaseScale, _labelAppearDuration).Await(ct, TweenCancel::KillAndThrow);

    if (_haptics) Haptics::Play(_flyHapticPreset);
    // Runs beside the flight, so its length does not delay the arrival.
    PlayBurstAsync(ct).Forget();
    // Without an anchor the label stays over the die and counts as arrived once it has popped in.
    if (flyToAnchor) co_await FlyLabelAsync(flyToAnchor, ct);
    Audio::Play("CoinCollect");
    // Called before the label shrinks, so the caller's response meets the arrival. A roll
    // cancelled earlier throws and never gets here.
    onArrived();

    co_await ShrinkOut(label, _labelAppearDuration).Await(ct, TweenCancel::KillAndThrow);
    label.SetActive(false);
}

Task<> DiceRoll::FlyLabelAsync(Ref<Node> anchor, CancellationToken ct) {
    Node& label = _multiplierText->GetNode();
    const auto fly = [this, &label, anchor, start = label.Position() + LabelStartOffset](float t) {
        // Read at every step, so the label still lands on an anchor that moves.
        const Vector3 end = anchor->Position();
        // The arc bends along +x, not upwards. The curve passes halfway to this point: for a start
        // of (0, 0, 0), an end of (0, 4, 0) and an arc of 2, the control is (2, 2, 0) and t = 0.5
        // gives (1, 2, 0).
        const Vector3 control = (start + end) / 2.0f + Axis::Right * _arcHeight;
        // A quadratic Bezier curve from nested lerps, unclamped so that an ease which overshoots
        // can carry the label past its end.
        label.SetPosition(LerpUnclamped(LerpUnclamped(start, control, t), LerpUnclamped(control, end, t), t));
        label.SetLocalScale(_labelBaseScale * Lerp(_labelLiftScale, 1, t));
    };
    return Tweens::Value(0.0f, 1, _labelFlyDuration, fly)
        .SetEase(_flyEase)
        .SetLink(*this)
        .Await(ct, TweenCancel::KillAndThrow);
}

Task<> DiceRoll::PlayBurstAsync(CancellationToken ct) {
    const auto shake = [this] {
        Tweens::ShakePosition(Visual(), _flyShakeDuration, Vector3(_flyShakeStrength), _flyShakeVibrato);
    };
    // With a burst mesh the die shakes only after the burst has faded; without one it shakes at
    // once.
    if (!_burstMesh) co_return shake();
    Node& burst = _burstMesh->GetNode();
    Tweens::Kill(burst);
    burst.SetLocalScale(Vector3(_burstStartScale));
    // Puts the starting colours back before the mesh shows, even if an earlier roll was cancelled
    // halfway through the fade.
    ApplyBurstFade(0);
    burst.SetActive(true);
    co_await Delay(_burstPreShakeDelay, ct);
    co_await Tweens::Scale(burst, _burstEndScale, _burstScaleDuration).Await(ct, TweenCancel::KillAndThrow);
    co_await Tweens::Value(0.0f, 1, _burstFadeDuration, [this](float t) { ApplyBurstFade(t); })
        .SetTarget(burst)
        .Await(ct, TweenCancel::KillAndThrow);
    burst.SetActive(false);
    RestoreBurstMaterials();
    shake();
}

void DiceRoll::ApplyBurstFade(float t) {
    // Stored at the first call only, before any change, so each fade starts from the same colours
    // instead of from an already faded state.
    if (!_burstBase) _burstBase = BurstColors{_burstMesh->material.color, _burstMesh->material.emission};
    t = Clamp01(t);
    _burstMesh->material.color = Lerp(_burstBase->color, Color(0, 0, 0, 0), t);
    // Emission fades to black too, or the mesh would go on glowing as its colour vanishes.
    _burstMesh->material.emission = Lerp(_burstBase->emission, Color(0, 0, 0, 1), t);
}

void DiceRoll::RestoreBurstMaterials() {
    if (!_burstBase) return;
    _burstMesh->material.color = _burstBase->color;
    _burstMesh->material.emission = _burstBase->emission;
}

void DiceRoll::ShowLucky() {
    if (!_luckyText) return;
    // The pulse waits for the pop-in, since both drive the same scale.
    PopIn(*_luckyText, _luckyBaseScale, _luckyAppearDuration).OnComplete([this] {
        Tweens::Scale(*_luckyText, _luckyBaseScale * _luckyPulseScale, _luckyPulseDuration)
            .SetEase(Ease::InOutSine)
            .SetLoops(Tween::Forever, LoopType::Yoyo);
    });
}

void DiceRoll::HideLucky() {
    if (!_luckyText) return;
    // The pulse loops for ever, so it must be stopped before the shrink can have the scale to
    // itself.
    Tweens::Kill(*_luckyText);
    // Deactivated only once shrunk, so the text does not vanish abruptly.
    ShrinkOut(*_luckyText, _luckyHideDuration).OnComplete([this] { _luckyText->SetActive(false); });
}

} // namespace Vostrelin
