#pragma once

#include "engine/animation/Tween.h"

namespace Engine {

class Node;

/// How a rotation tween reads its Euler angles.
enum class RotateMode {
    Shortest,     ///< An orientation, reached the shortest way.
    Beyond360,    ///< Angles to count up or down to, from the present ones in 0..360: 720 is two turns.
    WorldAxisAdd, ///< A turn about the parent's axes (the world's, for a world rotation).
    LocalAxisAdd, ///< A turn about the node's own axes.
};

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, Vector2> ||
                    std::same_as<T, Vector3> || std::same_as<T, Vector4> || std::same_as<T, Color>;

} // namespace Engine

/// Starts tweens. Durations are seconds. UiTweens.h adds those of rectangles, groups and graphics.
namespace Engine::Tweens {

TweenSequence Sequence();
/// Unlike other tweens this counts real time unless told otherwise.
Tween DelayedCall(float seconds, Tween::Callback callback, bool unscaled = true);

/// Tweens any property. Link the tween to whatever the functions capture.
template <Tweenable T>
Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, T end,
         float duration);
template <Tweenable T>
Tween Value(T from, std::type_identity_t<T> to, float duration, std::type_identity_t<std::function<void(T)>> set) {
    return To<T>([from] { return from; }, std::move(set), to, duration);
}

/// Any vector property, for the motions below.
struct Property {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
};
/// Tweens one component (0, 1 or 2) and leaves the others to whoever moves them.
Tween Along(Property property, int axis, float end, float duration);
/// Moves to `end` in `jumps` hops of `height` along y.
Tween Jump(Property property, Vector3 end, float height, int jumps, float duration);
/// Springs out by `punch` and settles where it began, in `vibrato` swings a second. `elasticity` (0..1) is how far it
/// swings to the other side.
Tween Punch(Property property, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Jitters by up to `strength` on each axis, `vibrato` times a second, and ends where it began. Each move reverses the
/// last, give or take `randomness` degrees.
Tween Shake(Property property, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
            bool fadeOut = true);

Tween Move(Node& node, Vector3 end, float duration);
Tween MoveX(Node& node, float end, float duration);
Tween MoveY(Node& node, float end, float duration);
Tween MoveZ(Node& node, float end, float duration);
Tween LocalMove(Node& node, Vector3 end, float duration);
Tween LocalMoveX(Node& node, float end, float duration);
Tween LocalMoveY(Node& node, float end, float duration);
Tween LocalMoveZ(Node& node, float end, float duration);
Tween Jump(Node& node, Vector3 end, float height, int jumps, float duration);
Tween LocalJump(Node& node, Vector3 end, float height, int jumps, float duration);
/// Along a smooth curve from where the node is through `waypoints`, in world space; the ease applies to the distance.
Tween Path(Node& node, std::vector<Vector3> waypoints, float duration, bool faceForward = false);

Tween Rotate(Node& node, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween Rotate(Node& node, Quaternion end, float duration);
Tween LocalRotate(Node& node, Vector3 degrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Node& node, Quaternion end, float duration);

Tween Scale(Node& node, Vector3 end, float duration);
Tween Scale(Node& node, float end, float duration);
Tween ScaleX(Node& node, float end, float duration);
Tween ScaleY(Node& node, float end, float duration);
Tween ScaleZ(Node& node, float end, float duration);

// These act on the local position, Euler angles and scale.
Tween PunchPosition(Node& node, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchRotation(Node& node, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchScale(Node& node, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween ShakePosition(Node& node, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Node& node, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Node& node, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// By target. A node and its UiRect are one target; its other components are not. Tweens inside a sequence are
// not found: give the sequence the target.
void Kill(const Object& target);
void Complete(const Object& target);
bool IsTweening(const Object& target);

} // namespace Engine::Tweens
