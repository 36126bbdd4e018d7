/*
 * Swings a door about its hinge by animating one number, `_angle`, which `ApplyAngle` turns into a
 * rotation. `PlayBash` jumps to the start angle and queues one sequence: rattles, the neighbour's
 * shake, a short wait, and swings of shrinking amplitude that end at the settle angle. The
 * sequence and the closing tween both carry this component as their target, which is how `JumpTo`
 * finds and kills them before a new motion begins.
 */
#include "game/hazards/motion/DoorBash.h"

#include "engine/animation/Tweens.h"

namespace Vostrelin {

REGISTER_COMPONENT(DoorBash);

void DoorBash::Describe(Fields& f) {
    f.Optional("_door", _door);
    f("_tilt", _tilt);
    f("_hingeAxis", _hingeAxis);
    f("_closedAngle", _closedAngle);
    f("_fullyOpenAngle", _fullyOpenAngle);
    f("_openAngle", _openAngle);
    f("_swingCount", _swingCount);
    f("_startAmplitude", _startAmplitude);
    f("_amplitudeDecay", _amplitudeDecay);
    f("_firstSwingDuration", _firstSwingDuration);
    f("_durationDecay", _durationDecay);
    f("_shakeStrength", _shakeStrength);
    f("_shakeDuration", _shakeDuration);
    f("_shakeVibrato", _shakeVibrato);
    f("_preShakeCount", _preShakeCount);
    f("_preShakeStrength", _preShakeStrength);
    f("_preShakePause", _preShakePause);
    f.Optional("_shakeObject", _shakeObject);
    f("_needToShakeObject", _needToShakeObject);
    f("_objectShakeStrength", _objectShakeStrength);
    f("_objectShakeDuration", _objectShakeDuration);
    f("_objectShakeVibrato", _objectShakeVibrato);
    f("_objectShakeRotation", _objectShakeRotation);
    f("_objectShakeRotationDuration", _objectShakeRotationDuration);
    f("_objectShakeRotationVibrato", _objectShakeRotationVibrato);
    f("_doorOpenShakeDelay", _doorOpenShakeDelay);
    f("_closeDuration", _closeDuration);
}

void DoorBash::JumpTo(float angle) {
    // Kill first: a tween still running would write its own angle over this one.
    Tweens::Kill(*this);
    ApplyAngle(angle);
}

void DoorBash::ApplyAngle(float angle) {
    _angle = angle;
    (_door ? *_door : GetNode()).SetLocalRotation(Euler(_tilt) * AngleAxis(angle, Normalized(_hingeAxis)));
}

Tween DoorBash::Swing(float angle, float duration, Ease ease) {
    return Tweens::To<float>([this] { return _angle; }, [this](float value) { ApplyAngle(value); }, angle, duration)
        .SetEase(ease);
}

void DoorBash::PlayBash(float startAngle, float settleAngle, float firstDir, Tween::Callback onOpened) {
    JumpTo(startAngle);
    const TweenSequence bash = Tweens::Sequence().SetTarget(*this);
    if (_shakeStrength > 0 && _shakeVibrato > 0) AppendRattles(bash, startAngle);
    bash.AppendCallback([this] { ShakeObjectAlong(_objectShakeStrength, _objectShakeRotation); });
    // With the defaults the burst comes 0.4 * 0.5 = 0.2 s after the shake starts. The wait is
    // there even when `_needToShakeObject` is off.
    bash.AppendInterval(_objectShakeDuration * _doorOpenShakeDelay);

    // The sign flips with each swing. `Open` with the defaults settles at 17 and aims for 17 - 25
    // = -8, clamped to 10, then 17 + 15 = 32, then 17 - 9 = 8, again clamped to 10. The clamp
    // needs `_fullyOpenAngle` to be no greater than `_closedAngle`.
    float duration = _firstSwingDuration, amplitude = firstDir * _startAmplitude;
    for (int i = 0; i < _swingCount; ++i, duration *= _durationDecay, amplitude *= -_amplitudeDecay) {
        bash.Append(Swing(Clamp(settleAngle + amplitude, _fullyOpenAngle, _closedAngle), duration,
                          i == 0 ? Ease::OutQuad : Ease::InOutSine));
        if (i == 0 && onOpened) bash.AppendCallback(onOpened);
    }
    bash.Append(Swing(settleAngle, duration, Ease::OutSine));
}

void DoorBash::AppendRattles(const TweenSequence& bash, float startAngle) {
    // `PlayBash` calls this only for a `_shakeVibrato` above 0, so the division holds.
    const float seconds = _shakeDuration / float(_shakeVibrato);
    // One round more than `_preShakeCount`: the weak rattles, then the strong one that leads
    // straight into the burst.
    for (int i = 0; i <= _preShakeCount; ++i) {
        const bool isLast = i == _preShakeCount;
        if (!isLast)
            bash.AppendCallback([=, this] {
                // For two weak rattles the strengths are 0.25 and 0.625 of the full one, which is
                // left for the burst. The 0 keeps the neighbour from rotating.
                ShakeObjectAlong(_objectShakeStrength * Lerp(0.25f, 1, float(i) / float(_preShakeCount)), 0);
            });
        const float amplitude = isLast ? _shakeStrength : _preShakeStrength;
        for (int move = 0; move < _shakeVibrato; ++move)
            bash.Append(Swing(startAngle + (move % 2 == 0 ? amplitude : -amplitude), seconds, Ease::InOutSine));
        // This move back comes on top of `_shakeVibrato`, so by default a rattle lasts 7 * 0.05 =
        // 0.35 s.
        bash.Append(Swing(startAngle, seconds, Ease::InOutSine));
        if (!isLast) bash.AppendInterval(_preShakePause);
    }
}

void DoorBash::Close(Tween::Callback onClosed) {
    JumpTo(_openAngle);
    const Tween closing = Swing(_closedAngle, _closeDuration, Ease::InOutSine).SetTarget(*this);
    if (onClosed) closing.OnComplete(std::move(onClosed));
}

void DoorBash::ShakeObjectAlong(float strength, float rotationStrength) const {
    if (_needToShakeObject) ShakeObject(strength, rotationStrength);
}

void DoorBash::ShakeObject(float strength, float rotationStrength) const {
    if (!_shakeObject) return;
    // Ends a shake still under way, so that the next one does not start from a displaced pose.
    Tweens::Complete(*_shakeObject);
    Tweens::ShakePosition(*_shakeObject, _objectShakeDuration, Vector3(strength), _objectShakeVibrato);
    if (rotationStrength > 0)
        Tweens::ShakeRotation(*_shakeObject, _objectShakeRotationDuration, Vector3(rotationStrength),
                              _objectShakeRotationVibrato);
}

} // namespace Vostrelin
