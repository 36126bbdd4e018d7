#include "game/swag/popups/SwagLegendaryDrummer.h"

#include "engine/animation/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/core/Noise.h"
#include "engine/platform/Haptics.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagLegendaryDrummer);

namespace {

using Pose = SwagLegendaryDrummer::Pose;

// The "DrumRoll" sound is cut to the roll, its rates (strokes a second) and the wind-up: its strokes fall where
// the sticks do.
constexpr float RiseDuration = 0.45f, ReadyDuration = 0.3f, RollDuration = 2.8f, WindUpDuration = 0.25f;
constexpr float CheerDuration = 0.35f, DropDuration = 0.22f;
constexpr float RollStartRate = 5, RollEndRate = 28;
constexpr float RollEndLift = 0.4f, WindUpLift = 1.3f, PushIn = 0.12f;
constexpr float ForearmAngle = 20, HoofAngle = 35;

float Smooth(float x) {
    return SmoothStep(0, 1, x);
}
float Jitter(float t, float seed) {
    return 2 * PerlinNoise(18 * t, 7.3f * seed) - 1;
}
float Boing(float t) {
    return std::exp(-7 * t) * std::cos(28 * t);
}

Pose Rise(float t) {
    const float k = 1 - t / RiseDuration;
    return {.Lean = -6 * k, .Squash = -0.06f * k, .HeadPitch = -10 * k, .Ears = -30 * k};
}

Pose Ready(float t) {
    const float s = Smooth(t / ReadyDuration), b = Boing(t);
    return {.Left = s,
            .Right = s,
            .Squash = 0.08f * b,
            .HeadPitch = -4 * s,
            .HeadTurn = -8 * s,
            .HeadTilt = 10 * s,
            .Jaw = 6 * s,
            .Ears = 10 * s + 25 * b};
}

Pose Roll(float t) {
    const float u = t / RollDuration, early = 1 - u, late = u * u;
    const float growth = std::log(RollEndRate / RollStartRate) / RollDuration;
    const float strokes = RollStartRate * (std::exp(growth * t) - 1) / growth;
    const float lift = Lerp(1, RollEndLift, u);
    const float bump = early * std::pow(1 - Repeat(strokes, 1), 3.0f);
    const float sway = early * std::sin(2 * Pi * 0.7f * t);
    const float left = lift * std::abs(std::sin(Pi * strokes / 2)), right = lift * std::abs(std::cos(Pi * strokes / 2));
    return {.Left = left,
            .Right = right,
            .Lean = 6 * late + 2.5f * late * Jitter(t, 1) + 2 * bump,
            .Rock = 4 * sway + 3 * late * Jitter(t, 2),
            .Bounce = 0.025f * late * Jitter(t, 3) - 0.03f * bump,
            .Squash = 0.03f * bump,
            .Grow = Smooth(u) * PushIn,
            .HeadPitch = 3 * bump - 6 * late + 3 * late * Jitter(t, 4),
            .HeadTurn = 8 * sway,
            .HeadTilt = 4 * late * Jitter(t, 5) + 5 * sway + 3 * (right - left),
            .Jaw = 3 + 19 * std::pow(u, 1.5f),
            .Nose = (2 + 4 * u) * std::sin(Pi * strokes),
            .Ears = 25 * late,
            .EarFlap = (6 + 14 * u) * std::sin(Pi * strokes - 0.8f)};
}

Pose WindUp(float t) {
    const float v = t / WindUpDuration, q = std::sin(Pi * std::pow(v, 1.3f));
    const float lift = WindUpLift * std::sin(Pi * std::pow(v, 1.6f));
    return {.Left = lift,
            .Right = lift,
            .Lean = 6 - 11 * q,
            .Grow = PushIn,
            .HeadPitch = -6 - 12 * q,
            .Jaw = 22 + 2 * q,
            .Ears = 25 + 8 * q};
}

Pose Cheer(float t) {
    const float b = Boing(t), s = Smooth((t - 0.05f) / 0.15f);
    return {.Left = 0.9f * s,
            .Right = 0.9f * s,
            .Lean = 7 * b,
            .Squash = 0.1f * b,
            .Grow = PushIn,
            .HeadPitch = 14 * b - 8 * s,
            .HeadTurn = -6 * s,
            .HeadTilt = -10 * s,
            .Jaw = 3 + 16 * s,
            .Nose = 6 * b,
            .Ears = 30 * b + 12 * s};
}

Pose Drop(float t) {
    const float d = t / DropDuration, k = 1 - d;
    return {.Left = k,
            .Right = 0.9f * k,
            .Lean = -5 * d,
            .Grow = PushIn,
            .HeadPitch = -8 * k,
            .HeadTurn = -6 * k,
            .HeadTilt = -10 * k,
            .Jaw = 19 * k,
            .Ears = 12 + 18 * d};
}

} // namespace

void SwagLegendaryDrummer::Describe(Fields& f) {
    f("_pig", _pig);
    f("_drum", _drum);
    f("_leftForearm", _leftForearm.bone);
    f("_leftHoof", _leftHoof.bone);
    f("_rightForearm", _rightForearm.bone);
    f("_rightHoof", _rightHoof.bone);
    f("_neck", _neck.bone);
    f("_head", _head.bone);
    f("_jaw", _jaw.bone);
    f("_nose", _nose.bone);
    f("_leftEar", _leftEar.bone);
    f("_rightEar", _rightEar.bone);
    f("_bodyPivot", _bodyPivot);
    f("_hiddenOffset", _hiddenOffset);
}

void SwagLegendaryDrummer::OnCreate() {
    for (Joint* joint : {&_leftForearm, &_leftHoof, &_rightForearm, &_rightHoof, &_neck, &_head, &_jaw, &_nose,
                         &_leftEar, &_rightEar}) {
        joint->rest = joint->bone->LocalRotation();
        joint->pigToBone = Inverse(joint->bone->Rotation()) * _pig->Rotation();
    }
    _restPosition = GetNode().LocalPosition();
    _pigPosition = _pig->LocalPosition();
    _pigRotation = _pig->LocalRotation();
    _pigScale = _pig->LocalScale();
}

void SwagLegendaryDrummer::Joint::Set(float x, float y, float z) const {
    bone->SetLocalRotation(rest * AngleAxis(x, pigToBone * Axis::Right) * AngleAxis(y, pigToBone * Axis::Up) *
                           AngleAxis(z, pigToBone * Axis::Forward));
}

Task<> SwagLegendaryDrummer::PlayAsync(CancellationToken ct, std::function<void()> goingDown) {
    GetNode().SetActive(true);
    const ScopeExit hide([this] {
        if (!IsDestroyed()) Hide();
    });
    const Vector3 below = _restPosition + Axis::Down * _hiddenOffset;
    Tweens::LocalMove(GetNode(), _restPosition, RiseDuration).From(below).SetEase(Ease::OutBack, 0.4f);
    co_await PlayPhase(RiseDuration, Rise, ct);
    co_await PlayPhase(ReadyDuration, Ready, ct);
    Audio::Play("DrumRoll");
    co_await PlayPhase(RollDuration, Roll, ct);
    co_await PlayPhase(WindUpDuration, WindUp, ct);
    Tweens::PunchScale(*_drum, Vector3(0.15f, -0.25f, 0.15f) * _drum->LocalScale(), 0.35f, 6, 0.6f);
    Haptics::Play(HapticPreset::HeavyImpact);
    co_await PlayPhase(CheerDuration, Cheer, ct);
    if (goingDown) goingDown();
    Tweens::LocalMove(GetNode(), below, DropDuration).SetEase(Ease::InQuad);
    co_await PlayPhase(DropDuration, Drop, ct);
}

Task<> SwagLegendaryDrummer::PlayPhase(float duration, Pose (*poseAt)(float), CancellationToken ct) {
    for (float t = 0; t < duration; t += Time::DeltaTime()) {
        Apply(poseAt(t));
        co_await NextFrame(ct);
        if (IsDestroyed()) throw Cancelled();
    }
}

void SwagLegendaryDrummer::Apply(const Pose& pose) {
    const Quaternion turn = Euler(pose.Lean, 0, pose.Rock);
    const float wide = 1 + 0.5f * pose.Squash;
    const Vector3 scale = Vector3(wide, 1 - pose.Squash, wide) * (1 + pose.Grow);
    // The belly stays where it is while the body turns and squashes about it.
    const Vector3 offset = _bodyPivot - turn * (scale * _bodyPivot) + Axis::Up * pose.Bounce;
    _pig->SetLocalPosition(_pigPosition + _pigRotation * (offset * _pigScale));
    _pig->SetLocalRotation(_pigRotation * turn);
    _pig->SetLocalScale(scale * _pigScale);
    _leftForearm.Set(-pose.Left * ForearmAngle);
    _leftHoof.Set(-pose.Left * HoofAngle);
    _rightForearm.Set(-pose.Right * ForearmAngle);
    _rightHoof.Set(-pose.Right * HoofAngle);
    _neck.Set(0.4f * pose.HeadPitch);
    _head.Set(0.6f * pose.HeadPitch, pose.HeadTurn, pose.HeadTilt);
    _jaw.Set(std::max(0.0f, pose.Jaw));
    _nose.Set(pose.Nose);
    _leftEar.Set(0, 0, pose.Ears + pose.EarFlap);
    _rightEar.Set(0, 0, pose.EarFlap - pose.Ears);
}

void SwagLegendaryDrummer::Hide() {
    Tweens::Complete(*_drum);
    Tweens::Kill(GetNode());
    GetNode().SetLocalPosition(_restPosition);
    Apply({});
    GetNode().SetActive(false);
}

} // namespace Vostrelin
