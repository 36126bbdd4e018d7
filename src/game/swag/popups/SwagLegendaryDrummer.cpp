/*
 * Animates a drumming pig by code: each frame, a pose function turns the time within the current
 * phase into a Pose, and Apply lays it on the body and the bones. PlayAsync runs the phases in
 * order, from the rise to the drop, while tweens move the whole node and punch the drum. OnCreate
 * has to record the rest rotations, axes and placement before that, since poses are offsets from
 * them and Hide goes back to them.
 */
#include "game/swag/popups/SwagLegendaryDrummer.h"

#include "engine/animation/Tweens.h"
#include "engine/core/Noise.h"
#include "engine/platform/Haptics.h"
#include "game/device/audio/AudioService.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagLegendaryDrummer);

namespace {

using Pose = SwagLegendaryDrummer::Pose;

float Smooth(float x) {
    return SmoothStep(0, 1, x);
}
// Maps noise of 0..1 to a shake of -1..1. Each seed reads another row of the noise, so the
// channels don't shake in step.
float Jitter(float t, float seed) {
    return 2 * PerlinNoise(18 * t, 7.3f * seed) - 1;
}
// A spring that starts at 1 and swings about 4.5 times a second; after 0.3 s its reach is down to
// e^-2.1, about 0.12.
float Boing(float t) {
    return std::exp(-7 * t) * std::cos(28 * t);
}

} // namespace

Pose SwagLegendaryDrummer::Rise(float t) const {
    // k falls from 1 to 0, so the pig comes up stretched by 6% and settles towards the neutral
    // pose.
    const float k = 1 - t / _riseDuration;
    return {.Lean = -6 * k, .Squash = -0.06f * k, .HeadPitch = -10 * k, .Ears = -30 * k};
}

Pose SwagLegendaryDrummer::Ready(float t) const {
    // The spring starts at 1, so as the rise ends the body squashes by 0.08 and the ears jump by
    // 25 degrees, while s lifts the sticks smoothly.
    const float s = Smooth(t / _readyDuration), b = Boing(t);
    return {.Left = s,
            .Right = s,
            .Squash = 0.08f * b,
            .HeadPitch = -4 * s,
            .HeadTurn = -8 * s,
            .HeadTilt = 10 * s,
            .Jaw = 6 * s,
            .Ears = 10 * s + 25 * b};
}

Pose SwagLegendaryDrummer::Roll(float t) const {
    const float u = t / _rollDuration, early = 1 - u, late = u * u;
    // The stroke rate grows exponentially, by ln(28 / 5) / 2.8 = 0.615 a second with the defaults.
    // The stroke count is the integral of that rate, not rate times time, so the sticks don't skip
    // as the pace changes: a full roll has (28 - 5) / 0.615, about 37 strokes.
    const float growth = std::log(_rollEndRate / _rollStartRate) / _rollDuration;
    // Equal rates keep one pace: the strokes are then simply counted at the start rate.
    const float strokes = growth == 0 ? _rollStartRate * t : _rollStartRate * (std::exp(growth * t) - 1) / growth;
    // Strokes get smaller as they get faster: halfway through, an end lift of 0.4 gives 0.7.
    const float lift = 1 + Clamp01(u) * (_rollEndLift - 1);
    // Jumps to its peak on each whole stroke and decays until the next: a quarter of a stroke
    // later, 0.75 cubed, about 0.42, is left. The early factor fades it out over the roll.
    const float bump = early * std::pow(1 - Repeat(strokes, 1), 3.0f);
    const float sway = early * std::sin(2 * Pi * 0.7f * t);
    // The hands alternate: the left stick is down at even stroke counts and the right one at odd
    // counts, each while the other is at the top.
    const float left = lift * std::abs(std::sin(Pi * strokes / 2)), right = lift * std::abs(std::cos(Pi * strokes / 2));
    // Apart from the shake, the roll ends at lean 6, head pitch -6, jaw 22, ears 25 and the full
    // push-in, which is where WindUp begins. Change these in both places, or the pig jumps between
    // the phases.
    return {.Left = left,
            .Right = right,
            .Lean = 6 * late + 2.5f * late * Jitter(t, 1) + 2 * bump,
            .Rock = 4 * sway + 3 * late * Jitter(t, 2),
            .Bounce = 0.025f * late * Jitter(t, 3) - 0.03f * bump,
            .Squash = 0.03f * bump,
            .Grow = Smooth(u) * _pushIn,
            .HeadPitch = 3 * bump - 6 * late + 3 * late * Jitter(t, 4),
            .HeadTurn = 8 * sway,
            .HeadTilt = 4 * late * Jitter(t, 5) + 5 * sway + 3 * (right - left),
            .Jaw = 3 + 19 * std::pow(u, 1.5f),
            .Nose = (2 + 4 * u) * std::sin(Pi * strokes),
            .Ears = 25 * late,
            .EarFlap = (6 + 14 * u) * std::sin(Pi * strokes - 0.8f)};
}

Pose SwagLegendaryDrummer::WindUp(float t) const {
    // The powers move the top of each arc past the middle, to 0.59 of the phase for the body and
    // 0.65 for the sticks, so the sticks trail and come down fast. Both arcs return to 0 at the
    // end, when PlayAsync punches the drum.
    const float v = t / _windUpDuration, q = std::sin(Pi * std::pow(v, 1.3f));
    const float lift = _windUpLift * std::sin(Pi * std::pow(v, 1.6f));
    return {.Left = lift,
            .Right = lift,
            .Lean = 6 - 11 * q,
            .Grow = _pushIn,
            .HeadPitch = -6 - 12 * q,
            .Jaw = 22 + 2 * q,
            .Ears = 25 + 8 * q};
}

Pose SwagLegendaryDrummer::Cheer(float t) const {
    // The recoil of the blow is at its strongest at once, while the sticks' rise is timed from
    // 0.05 s to 0.2 s.
    const float b = Boing(t), s = Smooth((t - 0.05f) / 0.15f);
    return {.Left = 0.9f * s,
            .Right = 0.9f * s,
            .Lean = 7 * b,
            .Squash = 0.1f * b,
            .Grow = _pushIn,
            .HeadPitch = 14 * b - 8 * s,
            .HeadTurn = -6 * s,
            .HeadTilt = -10 * s,
            .Jaw = 3 + 16 * s,
            .Nose = 6 * b,
            .Ears = 30 * b + 12 * s};
}

Pose SwagLegendaryDrummer::Drop(float t) const {
    // Head, jaw and ears start from the values that Cheer settles at, such as jaw 19 and ears 12,
    // and have to be kept in step with them.
    const float d = t / _dropDuration, k = 1 - d;
    return {.Left = k,
            .Right = 0.9f * k,
            .Lean = -5 * d,
            .Grow = _pushIn,
            .HeadPitch = -8 * k,
            .HeadTurn = -6 * k,
            .HeadTilt = -10 * k,
            .Jaw = 19 * k,
            .Ears = 12 + 18 * d};
}

void SwagLegendaryDrummer::Describe(Fields& f) {
    f("_pig", _pig);
    f("_leftForearm", _leftForearm);
    f("_leftHoof", _leftHoof);
    f("_rightForearm", _rightForearm);
    f("_rightHoof", _rightHoof);
    f("_neck", _neck);
    f("_head", _head);
    f("_jaw", _jaw);
    f("_nose", _nose);
    f("_leftEar", _leftEar);
    // A rig whose ears are one bone each leaves the tips out.
    f.Optional("_leftEarTip", _leftEarTip);
    f("_rightEar", _rightEar);
    f.Optional("_rightEarTip", _rightEarTip);
    f("_drum", _drum);
    f.Optional("_bodyPivot", _bodyPivot);
    f.Optional("_forearmAngle", _forearmAngle);
    f.Optional("_hoofAngle", _hoofAngle);
    f.Optional("_rollEndLift", _rollEndLift);
    f.Optional("_windUpLift", _windUpLift);
    f.Optional("_rollDuration", _rollDuration);
    f.Optional("_rollStartRate", _rollStartRate);
    f.Optional("_rollEndRate", _rollEndRate);
    f.Optional("_windUpDuration", _windUpDuration);
    f.Optional("_pushIn", _pushIn);
    f.Optional("_riseDuration", _riseDuration);
    f.Optional("_readyDuration", _readyDuration);
    f.Optional("_cheerDuration", _cheerDuration);
    f.Optional("_dropDuration", _dropDuration);
    f.Optional("_hiddenOffset", _hiddenOffset);
    f.Optional("_drumRoll", _drumRoll);
    f.Optional("_drumRollVolume", _drumRollVolume);
    f.Require(_rollEndLift >= 0.1f && _rollEndLift <= 1, "the roll's end lift lies in 0.1..1");
    // Roll takes the logarithm of the ratio of the rates, so a rate of zero would spread infinity
    // or NaN into the pose.
    f.Require(_rollStartRate > 0 && _rollEndRate > 0 && _rollDuration > 0, "the roll takes time at some pace");
}

void SwagLegendaryDrummer::OnCreate() {
    const std::pair<Joint*, Ref<Node>> joints[] = {{&_leftForearmJoint, _leftForearm},
                                                   {&_leftHoofJoint, _leftHoof},
                                                   {&_rightForearmJoint, _rightForearm},
                                                   {&_rightHoofJoint, _rightHoof},
                                                   {&_neckJoint, _neck},
                                                   {&_headJoint, _head},
                                                   {&_jawJoint, _jaw},
                                                   {&_noseJoint, _nose},
                                                   {&_leftEarJoint, _leftEar},
                                                   {&_leftEarTipJoint, _leftEarTip},
                                                   {&_rightEarJoint, _rightEar},
                                                   {&_rightEarTipJoint, _rightEarTip}};
    for (const auto& [joint, bone] : joints) {
        joint->_bone = bone;
        // A rig without ear tips leaves those joints boneless, and Set then does nothing.
        if (!bone) continue;
        joint->_rest = bone->LocalRotation();
        // The inverse of the bone's world rotation carries the pig's axes into the bone's space.
        // This has to happen before the first Apply, or the rest pose would already contain a
        // pose.
        const Quaternion toBone = Inverse(bone->Rotation());
        const Quaternion pig = _pig->Rotation();
        joint->_x = toBone * (pig * Axis::Right);
        joint->_y = toBone * (pig * Axis::Up);
        joint->_z = toBone * (pig * Axis::Forward);
    }
    _restPosition = GetNode().LocalPosition();
    _pigPosition = _pig->LocalPosition();
    _pigRotation = _pig->LocalRotation();
    _pigScale = _pig->LocalScale();
}

void SwagLegendaryDrummer::Joint::Set(float x, float y, float z) const {
    if (!_bone) return;
    // The rightmost turn acts first: z, then y, then x, and the rest rotation last. With zero
    // angles the bone is simply at rest.
    _bone->SetLocalRotation(_rest * AngleAxis(x, _x) * AngleAxis(y, _y) * AngleAxis(z, _z));
}

Task<> SwagLegendaryDrummer::PlayAsync(CancellationToken ct, std::function<void()> goingDown) {
    GetNode().SetActive(true);
    // Runs as the coroutine unwinds too, when PlayPhase throws on a cancellation. The check keeps
    // Hide off nodes that went with the component.
    const ScopeExit hide([this] {
        if (!IsDestroyed()) Hide();
    });
    const Vector3 below = _restPosition + Axis::Down * _hiddenOffset;
    // Not awaited: the node slides up during the same time in which the phase below poses the pig.
    Tweens::LocalMove(GetNode(), _restPosition, _riseDuration).From(below).SetEase(Ease::OutBack, 0.4f);
    co_await PlayPhase(_riseDuration, &SwagLegendaryDrummer::Rise, ct);
    co_await PlayPhase(_readyDuration, &SwagLegendaryDrummer::Ready, ct);
    if (!_drumRoll.empty()) _audioService->PlaySfx(_drumRoll, _drumRollVolume, 1);
    co_await PlayPhase(_rollDuration, &SwagLegendaryDrummer::Roll, ct);
    co_await PlayPhase(_windUpDuration, &SwagLegendaryDrummer::WindUp, ct);
    // The punch is a share of the drum's own scale, so a drum at scale 2 gets 0.3 wider and 0.5
    // lower.
    Tweens::PunchScale(*_drum, Vector3(0.15f, -0.25f, 0.15f) * _drum->LocalScale(), 0.35f, 6, 0.6f);
    Haptics::Play(HapticPreset::HeavyImpact);
    co_await PlayPhase(_cheerDuration, &SwagLegendaryDrummer::Cheer, ct);
    // Called before the drop begins, so that the caller's next step can overlap the exit.
    if (goingDown) goingDown();
    Tweens::LocalMove(GetNode(), below, _dropDuration).SetEase(Ease::InQuad);
    co_await PlayPhase(_dropDuration, &SwagLegendaryDrummer::Drop, ct);
}

// Poses run at t = 0 and then once a frame while t is below the duration: 0.45 s at 0.1 s a frame
// gives 0, 0.1, 0.2, 0.3 and 0.4. The exact end is not posed, and the next phase starts at its own
// 0. A zero duration applies nothing, so no pose function divides by it.
Task<> SwagLegendaryDrummer::PlayPhase(float duration, PoseAt poseAt, CancellationToken ct) {
    for (float t = 0; t < duration; t += Time::DeltaTime()) {
        Apply((this->*poseAt)(t));
        co_await NextFrame(ct);
        // The component can go during the wait; throwing ends the whole performance before Apply
        // touches its nodes.
        if (IsDestroyed()) throw Cancelled();
    }
}

void SwagLegendaryDrummer::Apply(const Pose& pose) {
    const Quaternion turn = Euler(pose.Lean, 0, pose.Rock);
    // The body widens by half of what it loses in height, which roughly keeps its volume: a squash
    // of 0.1 makes it 0.9 high and 1.05 wide.
    const float wide = 1 + 0.5f * pose.Squash;
    const Vector3 scale = Vector3(wide, 1 - pose.Squash, wide) * (1 + pose.Grow);
    // The belly stays where it is while the body turns and squashes about it.
    const Vector3 offset = _bodyPivot - turn * (scale * _bodyPivot) + Axis::Up * pose.Bounce;
    // The offset is in the pig's own units, so it takes the pig's scale and then its rotation to
    // reach the parent's space.
    _pig->SetLocalPosition(_pigPosition + _pigRotation * (offset * _pigScale));
    _pig->SetLocalRotation(_pigRotation * turn);
    _pig->SetLocalScale(scale * _pigScale);
    _leftForearmJoint.Set(-pose.Left * _forearmAngle);
    _leftHoofJoint.Set(-pose.Left * _hoofAngle);
    _rightForearmJoint.Set(-pose.Right * _forearmAngle);
    _rightHoofJoint.Set(-pose.Right * _hoofAngle);
    // Neck and head share a nod: of 10 degrees, the neck takes 4 and the head 6.
    _neckJoint.Set(0.4f * pose.HeadPitch);
    _headJoint.Set(0.6f * pose.HeadPitch, pose.HeadTurn, pose.HeadTilt);
    _jawJoint.Set(std::max(0.0f, pose.Jaw));
    _noseJoint.Set(pose.Nose);
    // This rig's ears spread with the opposite turn about the pig's forward axis; the tips follow at 0.6.
    const float left = pose.Ears + pose.EarFlap, right = pose.EarFlap - pose.Ears;
    // Ears turns the two sides in opposite ways and EarFlap turns them the same way: 25 and 5 give
    // 30 on the left and -20 on the right.
    _leftEarJoint.Set(0, 0, left);
    _leftEarTipJoint.Set(0, 0, 0.6f * left);
    _rightEarJoint.Set(0, 0, right);
    _rightEarTipJoint.Set(0, 0, 0.6f * right);
}

void SwagLegendaryDrummer::Hide() {
    // Completed rather than killed, because a punch cut short would leave the drum deformed. The
    // node's move can be killed, as its position is set right after.
    Tweens::Complete(*_drum);
    Tweens::Kill(GetNode());
    GetNode().SetLocalPosition(_restPosition);
    // An empty pose puts the body and all bones back to rest, so the next performance doesn't show
    // a leftover one.
    Apply({});
    GetNode().SetActive(false);
}

} // namespace Vostrelin
