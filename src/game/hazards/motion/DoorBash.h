#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A door that rattles, bursts open and swings to rest ajar. Its angle turns it about its hinge: by default its own z
/// axis after a tilt of -90 degrees about x, which points it up, as a door modelled lying down needs; a door modelled
/// upright takes no tilt and the y axis.
class DoorBash final : public Component {
public:
    /// `onOpened` runs as soon as the door has first flown open.
    void Open(Tween::Callback onOpened = {}) { PlayBash(_closedAngle, _openAngle, -1, std::move(onOpened)); }
    /// Rattles the door round `startAngle`, then throws it towards `firstDir` (1 or -1) of `settleAngle`, where it
    /// swings to rest.
    void PlayBash(float startAngle, float settleAngle, float firstDir, Tween::Callback onOpened = {});
    void Close(Tween::Callback onClosed = {});
    /// At once, with no swing: whatever swing was under way stops.
    void SetOpenImmediate() { JumpTo(_openAngle); }
    void SetClosedImmediate() { JumpTo(_closedAngle); }
    /// Shakes the neighbour, when there is one, as the door flies open: whether the bash asks for it or not.
    void ShakeObject() const { ShakeObject(_objectShakeStrength, _objectShakeRotation); }
    /// Shakes the neighbour's position, and its rotation too for a `rotationStrength` above 0.
    void ShakeObject(float strength, float rotationStrength) const;
    void Describe(Fields& f) override;

private:
    void JumpTo(float angle);
    void ApplyAngle(float angle);
    Tween Swing(float angle, float duration, Ease ease);
    void AppendRattles(const TweenSequence& bash, float startAngle);
    /// The neighbour's shake within a bash, which `_needToShakeObject` allows.
    void ShakeObjectAlong(float strength, float rotationStrength) const;

    Ref<Node> _door;
    Vector3 _tilt{-90, 0, 0}; ///< Euler degrees
    Vector3 _hingeAxis{0, 0, 1};
    float _closedAngle = 180;
    float _fullyOpenAngle = 10;
    float _openAngle = 17;
    int _swingCount = 6;
    float _startAmplitude = 25;
    float _amplitudeDecay = 0.6f;
    float _firstSwingDuration = 0.22f;
    float _durationDecay = 0.9f;
    float _shakeStrength = 3;
    float _shakeDuration = 0.3f;
    int _shakeVibrato = 6;
    int _preShakeCount = 2;
    float _preShakeStrength = 2;
    float _preShakePause = 0.5f;
    Ref<Node> _shakeObject; ///< A neighbour that shakes along, when `_needToShakeObject` says so.
    bool _needToShakeObject = false;
    float _objectShakeStrength = 0.15f;
    float _objectShakeDuration = 0.4f;
    int _objectShakeVibrato = 10;
    float _objectShakeRotation = 10;
    float _objectShakeRotationDuration = 0.4f;
    int _objectShakeRotationVibrato = 5;
    float _doorOpenShakeDelay = 0.5f;
    float _closeDuration = 0.5f;

    float _angle = 0;
};

} // namespace Vostrelin
