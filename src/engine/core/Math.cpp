/*
 * Implements the scalar, angle, vector, quaternion and matrix maths, all angles in degrees. The
 * Vector2 and Vector3 overloads share templates, and the scalar SmoothDamp runs through the same
 * spring as a flat vector. Angle helpers reduce a turn to its shortest form with DeltaAngle before
 * using the scalar functions. Angle, TurnAxis and AngleAxis together build the turn from one
 * direction to another. Nothing is kept between calls except the velocity that a caller passes
 * back in.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float ShortestDirection = 1e-5f;
constexpr float ShortestSmoothTime = 1e-4f;

// Clamping happens in double, where both int limits are exact, because casting an out-of-range
// double to int is undefined. NaN would slip through Clamp, whose comparisons are both false for
// it.
int SaturateToInt(double whole) {
    if (std::isnan(whole)) return 0;
    return static_cast<int>(Clamp(whole, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

template <class V>
V NormalizedVector(V v) {
    const float length = Length(v);
    return length > ShortestDirection ? v / length : V(0);
}

template <class V>
V ClampedVector(V v, float maxLength) {
    const float length = Length(v);
    return length > std::abs(maxLength) ? v / length * maxLength : v;
}

template <class V>
V MovedVector(V current, V target, float maxDistance) {
    const float distance = Distance(current, target);
    // The zero test matters for a negative maxDistance, which moves away from the target and would
    // otherwise divide by zero here.
    if (distance == 0 || distance <= maxDistance) return target;
    return current + (target - current) / distance * maxDistance;
}

// Uses the closed-form solution of a critically damped spring, so a large deltaTime does not make
// it blow up. From 0 to 10 at rest, with smoothTime 1 and deltaTime 0.5, frequency is 2, decay
// 0.368 and drift -10, so next is 10 - 20 * 0.368 = 2.64 and velocity becomes 7.36.
template <class V>
V DampedVector(V current, V target, V& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    if (deltaTime <= 0) return current;
    // A floor above zero keeps the division finite and stops an infinite maxSpeed times zero from
    // giving NaN.
    smoothTime = std::max(smoothTime, ShortestSmoothTime);
    const float frequency = 2 / smoothTime;
    const float decay = std::exp(-frequency * deltaTime);
    // Shortening a long offset limits the speed: the spring then chases current - offset, a point
    // nearer than the target.
    const V offset = ClampedVector(current - target, maxSpeed * smoothTime);
    const V drift = (velocity + frequency * offset) * deltaTime;
    const V next = current - offset + (offset + drift) * decay;
    // A positive product means next lies beyond the target as seen from current, so the step stops
    // there and drops its velocity.
    if (Dot(target - current, next - target) > 0) {
        velocity = V(0);
        return target;
    }
    velocity = (velocity - frequency * drift) * decay;
    return next;
}

/// The axis of the shortest turn between two directions; any will do when they are parallel.
Vector3 TurnAxis(Vector3 from, Vector3 to) {
    const Vector3 axis = Cross(Normalized(from), Normalized(to));
    return Length(axis) > ShortestDirection ? axis : Perpendicular(from);
}

// Maps atan2's -180 to 180 onto 0 to 360: -90 becomes 270. Tiny negatives become 0, since rounding
// noise would otherwise show as almost 360.
float WrapDegrees(float radians) {
    constexpr float RoundingNoise = 1e-4f;
    const float degrees = radians * RadToDeg;
    return degrees < -RoundingNoise ? degrees + 360 : std::max(0.0f, degrees);
}

} // namespace

bool Approximately(float a, float b) {
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::min());
}

float MoveTowards(float current, float target, float maxDelta) {
    return std::abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    Vector2 state{velocity, 0};
    const Vector2 next = DampedVector(Vector2{current, 0}, Vector2{target, 0}, state, smoothTime, deltaTime, maxSpeed);
    velocity = state.x;
    return next.x;
}

float DampFactor(float rate, float deltaTime) {
    return 1 - std::exp(-rate * deltaTime);
}

// Floor rounds down, so -30 with a length of 360 gives -30 + 360 = 330. The clamp catches rounding
// just outside the range.
float Repeat(float value, float length) {
    return length == 0 ? 0 : Clamp(value - std::floor(value / length) * length, 0, length);
}

float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, length * 2) - length);
}

float RoundHalfEven(float value) {
    return std::nearbyint(value);
}
double RoundHalfEven(double value) {
    return std::nearbyint(value);
}
int RoundToInt(double value) {
    return SaturateToInt(RoundHalfEven(value));
}
int FloorToInt(double value) {
    return SaturateToInt(std::floor(value));
}
int CeilToInt(double value) {
    return SaturateToInt(std::ceil(value));
}

// From 350 to 10, Repeat turns -340 into 20; from 10 to 350 it gives 340, which becomes -20.
float DeltaAngle(float current, float target) {
    const float delta = Repeat(target - current, 360);
    return delta > 180 ? delta - 360 : delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    return std::abs(delta) < maxDelta ? target : MoveTowards(current, current + delta, maxDelta);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, deltaTime, maxSpeed);
}

bool Approximately(Vector2 a, Vector2 b) {
    return Distance(a, b) < ShortestDirection;
}
bool Approximately(Vector3 a, Vector3 b) {
    return Distance(a, b) < ShortestDirection;
}
bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector2 Normalized(Vector2 v) {
    return NormalizedVector(v);
}
Vector3 Normalized(Vector3 v) {
    return NormalizedVector(v);
}
Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    return ClampedVector(v, maxLength);
}
Vector3 ClampMagnitude(Vector3 v, float maxLength) {
    return ClampedVector(v, maxLength);
}
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance) {
    return MovedVector(current, target, maxDistance);
}
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
    return MovedVector(current, target, maxDistance);
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    return DampedVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed) {
    return DampedVector(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

// Dividing by the squared length cancels the normal's own length: (3, 4, 0) onto (2, 0, 0) is 2 *
// 6 / 4 = 3 along x. A near-zero normal gives zero.
Vector3 Project(Vector3 v, Vector3 onNormal) {
    const float scale = SqrLength(onNormal);
    return scale < std::numeric_limits<float>::min() ? VectorZero : onNormal * Dot(v, onNormal) / scale;
}

Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}
Vector3 Reflect(Vector3 v, Vector3 normal) {
    return v - 2 * Dot(v, normal) * normal;
}

Vector3 Perpendicular(Vector3 v) {
    const Vector3 side = Normalized(Cross(v, Axis::Right));
    return side == VectorZero ? Axis::Up : side;
}

float Angle(Vector2 from, Vector2 to) {
    return Angle(Vector3{from, 0}, Vector3{to, 0});
}

// atan2 of sine and cosine stays accurate near 0 and 180, where acos does not, and needs no unit
// vectors.
float Angle(Vector3 from, Vector3 to) {
    if (from == VectorZero || to == VectorZero) return 0;
    return std::atan2(Length(Cross(from, to)), Dot(from, to)) * RadToDeg;
}

float SignedAngle(Vector2 from, Vector2 to) {
    return SignedAngle(Vector3{from, 0}, Vector3{to, 0}, Axis::Forward);
}
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
    if (std::min(Length(a), Length(b)) <= ShortestDirection) return Lerp(a, b, t);
    return AngleAxis(Angle(a, b) * Clamp01(t), TurnAxis(a, b)) * Normalized(a) * Lerp(Length(a), Length(b), t);
}

Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegrees, float maxLengthDelta) {
    if (std::min(Length(current), Length(target)) <= ShortestDirection)
        return MoveTowards(current, target, maxLengthDelta);
    const Quaternion turn = AngleAxis(std::min(maxDegrees, Angle(current, target)), TurnAxis(current, target));
    return turn * Normalized(current) * MoveTowards(Length(current), Length(target), maxLengthDelta);
}

Quaternion Euler(Vector3 degrees) {
    const Vector3 half = degrees * (DegToRad / 2);
    const Vector3 c = glm::cos(half);
    const Vector3 s = glm::sin(half);
    return Quaternion{c.y, 0, s.y, 0} * Quaternion{c.x, s.x, 0, 0} * Quaternion{c.z, 0, 0, s.z};
}

// The matrix columns are the turned axes. level is the cosine of the pitch, so pitch lies between
// -90 and 90 before wrapping, and Euler(100, 0, 0) reads back as the equal rotation (80, 180,
// 180).
Vector3 EulerAngles(Quaternion rotation) {
    constexpr float GimbalLock = 1e-3f;
    const glm::mat3 basis = glm::mat3_cast(Normalized(rotation));
    const Vector3 right = basis[0], up = basis[1], forward = basis[2];
    const float level = std::hypot(forward.x, forward.z);
    const float pitch = WrapDegrees(std::atan2(-forward.y, level));
    // Looking straight up or down, yaw and roll turn about the same line, so roll is set to 0 and
    // yaw takes the whole turn.
    if (level < GimbalLock) return {pitch, WrapDegrees(std::atan2(-right.z, right.x)), 0};
    return {pitch, WrapDegrees(std::atan2(forward.x, forward.z)), WrapDegrees(std::atan2(right.y, up.y))};
}

Quaternion AngleAxis(float degrees, Vector3 axis) {
    const Vector3 unit = Normalized(axis);
    return unit == VectorZero ? NoRotation : glm::angleAxis(degrees * DegToRad, unit);
}

AxisTurn ToAngleAxis(Quaternion rotation) {
    const Vector3 axis{rotation.x, rotation.y, rotation.z};
    const float sine = Length(axis);
    if (sine == 0) return {};
    return {2 * std::atan2(sine, rotation.w) * RadToDeg, axis / sine};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 z = Normalized(forward);
    if (z == VectorZero) return NoRotation;
    const Vector3 x = Normalized(Cross(up, z));
    // An up along forward leaves no sideways axis, so the shortest turn from z stands in.
    if (x == VectorZero) return FromToRotation(Axis::Forward, z);
    return Normalized(glm::quat_cast(glm::mat3{x, Cross(z, x), z}));
}

Quaternion FromToRotation(Vector3 from, Vector3 to) {
    return AngleAxis(Angle(from, to), TurnAxis(from, to));
}

Quaternion Normalized(Quaternion rotation) {
    return glm::normalize(rotation);
}
float Dot(Quaternion a, Quaternion b) {
    return glm::dot(a, b);
}

// A quaternion and its negation are the same rotation but read as, say, 350 and 10 degrees, hence
// the smaller of the two.
float Angle(Quaternion a, Quaternion b) {
    const float degrees = ToAngleAxis(Inverse(a) * b).degrees;
    return std::min(degrees, 360 - degrees);
}

Quaternion Lerp(Quaternion a, Quaternion b, float t) {
    t = Clamp01(t);
    // A negative dot means b lies on the far side; negating it keeps its rotation and takes the
    // shorter way. The blend can be shorter than 1, so it is normalised.
    return Normalized(a * (1 - t) + b * (t * Sign(Dot(a, b))));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    return Normalized(glm::slerp(a, b, t));
}

Quaternion RotateTowards(Quaternion current, Quaternion target, float maxDegrees) {
    const float angle = Angle(current, target);
    // The zero floor keeps equal rotations out of the division. With 90 degrees to go and 30
    // allowed, t is 1/3.
    return angle <= std::max(maxDegrees, 0.0f) ? target : SlerpUnclamped(current, target, maxDegrees / angle);
}

// Scaling the rotation's columns equals multiplying by a scale matrix on the right, so scale acts
// first.
Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale) {
    const glm::mat3 basis = glm::mat3_cast(rotation);
    return {Vector4{basis[0] * scale.x, 0}, Vector4{basis[1] * scale.y, 0}, Vector4{basis[2] * scale.z, 0},
            Vector4{position, 1}};
}

Matrix4 Inverse(const Matrix4& matrix) {
    return glm::inverse(matrix);
}
Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point) {
    return Vector3(matrix * Vector4{point, 1});
}
// w = 0 leaves out the translation that w = 1 in MultiplyPoint lets in.
Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector) {
    return Vector3(matrix * Vector4{vector, 0});
}

} // namespace Engine
