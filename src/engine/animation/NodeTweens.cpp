/*
 * Builds the tweens that move, turn and scale a node. Most of them wrap one quantity of the node
 * as a getter and a setter, hand that pair to a general tween function and make the node the
 * target of the result. Rotations and paths cannot be blended as three separate numbers, so they
 * start a ValueTimeline with an apply function of their own, which works out the pose from the
 * span and the progress.
 */
#include "engine/animation/Tweens.h"
#include "engine/animation/tweens/ValueTimeline.h"
#include "engine/core/Spline.h"
#include "engine/scene/Node.h"

// The closures hold the node by reference: as their target it stays in memory, and they stop once it is destroyed.
namespace Engine::Tweens {
namespace {

using Span = ValueTimeline::Span;

Property PositionOf(Node& node) {
    return {[&node] { return node.Position(); }, [&node](Vector3 value) { node.SetPosition(value); }};
}

Property LocalPositionOf(Node& node) {
    return {[&node] { return node.LocalPosition(); }, [&node](Vector3 value) { node.SetLocalPosition(value); }};
}

// Goes through Euler angles in both directions, so the general functions for vectors can drive a
// rotation. The angles read back may differ from those last set, though they describe the same
// rotation.
Property LocalAnglesOf(Node& node) {
    return {[&node] { return EulerAngles(node.LocalRotation()); },
            [&node](Vector3 value) { node.SetLocalRotation(Euler(value)); }};
}

Property ScaleOf(Node& node) {
    return {[&node] { return node.LocalScale(); }, [&node](Vector3 value) { node.SetLocalScale(value); }};
}

Tween Change(Property property, Vector3 end, float duration) {
    return To(std::move(property.get), std::move(property.set), end, duration);
}

// Works out the rotation from the start each time instead of adding to the last one, so no error
// builds up and progress may run backward.
Quaternion RotationAt(const Span& span, double progress, RotateMode mode, Vector3 turn) {
    const auto t = static_cast<float>(progress);
    const Quaternion start = Euler(Vector3(span.start));
    // The side of the multiplication decides the axes: on the left the turn is about the axes of
    // the outer space, on the right about the node's own. Both modes use `turn` and ignore the end
    // of the span.
    if (mode == RotateMode::WorldAxisAdd) return Euler(turn * t) * start;
    if (mode == RotateMode::LocalAxisAdd) return start * Euler(turn * t);
    // Unclamped, so progress outside 0 to 1 turns beyond the ends. A relative tween is left to the
    // last line, which works in angles.
    if (mode == RotateMode::Shortest && !span.relative) return SlerpUnclamped(start, Euler(Vector3(span.end)), t);
    // Blending angles keeps whole turns: 0 and 360 degrees are the same rotation to a slerp, but
    // different values here.
    return Euler(Vector3(span.At(progress)));
}

// The degrees go in twice: as the end value of the span, and captured as the turn for the two
// modes that add.
Tween Turn(Node& node, bool local, Vector3 degrees, float duration, RotateMode mode) {
    const auto get = [&node, local] {
        return ToTweenValue(EulerAngles(local ? node.LocalRotation() : node.Rotation()));
    };
    // Captures all but the node by value, since the closure outlives this call.
    const auto apply = [&node, local, degrees, mode](const Span& span, double progress) {
        const Quaternion rotation = RotationAt(span, progress, mode, degrees);
        local ? node.SetLocalRotation(rotation) : node.SetRotation(rotation);
    };
    return ValueTimeline::Start(get, apply, ToTweenValue(degrees), duration).SetTarget(node);
}

} // namespace

// Moves the node along a spline through the waypoints at an even pace for linear progress. The end
// value passed to the timeline is left empty because only the start and the progress are used.
Tween Path(Node& node, std::vector<Vector3> waypoints, float duration, bool faceForward) {
    auto apply = [&node, waypoints = std::move(waypoints), faceForward, path = Spline()](const Span& span,
                                                                                         double progress) mutable {
        // The spline is built on the first apply, as the start of the span is not known when the
        // tween is made. An empty spline marks that this is still to be done, and the lambda is
        // mutable in order to keep the result.
        if (path.Points().empty()) {
            // The path has to begin where the node is. From (0, 0, 0), the waypoints (1, 0, 0) and
            // (2, 0, 0) give three points; if the first waypoint equals the start, nothing is
            // inserted, which avoids a doubled point.
            if (waypoints.empty() || waypoints.front() != Vector3(span.start))
                waypoints.insert(waypoints.begin(), Vector3(span.start));
            path = Spline(waypoints);
        }
        // Progress is applied to the length, not to the spline's fraction, so unevenly spaced
        // waypoints do not change the speed: 0.5 on a path 10 long is the point at distance 5.
        const double fraction = path.FractionAtDistance(static_cast<float>(progress) * path.Length());
        node.SetPosition(path.Position(fraction));
        if (faceForward) node.SetRotation(LookRotation(path.Direction(fraction)));
    };
    return ValueTimeline::Start([&node] { return ToTweenValue(node.Position()); }, std::move(apply), {}, duration)
        .SetTarget(node);
}

Tween Rotate(Node& node, Vector3 degrees, float duration, RotateMode mode) {
    return Turn(node, false, degrees, duration, mode);
}
// The target is reduced to Euler angles and the mode is left at its default.
Tween Rotate(Node& node, Quaternion end, float duration) {
    return Rotate(node, EulerAngles(end), duration);
}
Tween LocalRotate(Node& node, Vector3 degrees, float duration, RotateMode mode) {
    return Turn(node, true, degrees, duration, mode);
}
Tween LocalRotate(Node& node, Quaternion end, float duration) {
    return LocalRotate(node, EulerAngles(end), duration);
}

// Uses the same factor on all three axes.
Tween Scale(Node& node, float end, float duration) {
    return Scale(node, Vector3(end), duration);
}

Tween Move(Node& node, Vector3 end, float duration) {
    return Change(PositionOf(node), end, duration).SetTarget(node);
}

// The number after the property picks the axis: 0 is x, 1 is y and 2 is z. The single-axis
// functions below follow the same scheme.
Tween MoveX(Node& node, float end, float duration) {
    return Along(PositionOf(node), 0, end, duration).SetTarget(node);
}

Tween MoveY(Node& node, float end, float duration) {
    return Along(PositionOf(node), 1, end, duration).SetTarget(node);
}

Tween MoveZ(Node& node, float end, float duration) {
    return Along(PositionOf(node), 2, end, duration).SetTarget(node);
}

// Works in the space of the parent, so a parent that moves meanwhile carries the node along; Move
// sets the world position and holds against it.
Tween LocalMove(Node& node, Vector3 end, float duration) {
    return Change(LocalPositionOf(node), end, duration).SetTarget(node);
}

Tween LocalMoveX(Node& node, float end, float duration) {
    return Along(LocalPositionOf(node), 0, end, duration).SetTarget(node);
}

Tween LocalMoveY(Node& node, float end, float duration) {
    return Along(LocalPositionOf(node), 1, end, duration).SetTarget(node);
}

Tween LocalMoveZ(Node& node, float end, float duration) {
    return Along(LocalPositionOf(node), 2, end, duration).SetTarget(node);
}

Tween Scale(Node& node, Vector3 end, float duration) {
    return Change(ScaleOf(node), end, duration).SetTarget(node);
}

Tween ScaleX(Node& node, float end, float duration) {
    return Along(ScaleOf(node), 0, end, duration).SetTarget(node);
}

Tween ScaleY(Node& node, float end, float duration) {
    return Along(ScaleOf(node), 1, end, duration).SetTarget(node);
}

Tween ScaleZ(Node& node, float end, float duration) {
    return Along(ScaleOf(node), 2, end, duration).SetTarget(node);
}

// The property makes this call pick the general Jump, not this overload.
Tween Jump(Node& node, Vector3 end, float height, int jumps, float duration) {
    return Jump(PositionOf(node), end, height, jumps, duration).SetTarget(node);
}

Tween LocalJump(Node& node, Vector3 end, float height, int jumps, float duration) {
    return Jump(LocalPositionOf(node), end, height, jumps, duration).SetTarget(node);
}

// Punches and shakes use the local position, so the effect rides on top of a moving parent.
Tween PunchPosition(Node& node, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(LocalPositionOf(node), punch, duration, vibrato, elasticity).SetTarget(node);
}

Tween ShakePosition(Node& node, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(LocalPositionOf(node), duration, strength, vibrato, randomness, fadeOut).SetTarget(node);
}

// The punch is in degrees, as it is applied to local Euler angles.
Tween PunchRotation(Node& node, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(LocalAnglesOf(node), punch, duration, vibrato, elasticity).SetTarget(node);
}

Tween ShakeRotation(Node& node, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(LocalAnglesOf(node), duration, strength, vibrato, randomness, fadeOut).SetTarget(node);
}

Tween PunchScale(Node& node, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(ScaleOf(node), punch, duration, vibrato, elasticity).SetTarget(node);
}

Tween ShakeScale(Node& node, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(ScaleOf(node), duration, strength, vibrato, randomness, fadeOut).SetTarget(node);
}

} // namespace Engine::Tweens
