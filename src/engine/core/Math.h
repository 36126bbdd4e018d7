#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <numbers>
#include <type_traits>

// Space is left-handed: x right, y up, z forward. Every angle is in degrees.
namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat; ///< Constructed as (w, x, y, z); the default is no rotation.
using Matrix4 = glm::mat4;

inline constexpr float Pi = std::numbers::pi_v<float>;
inline constexpr float DegToRad = Pi / 180.0f;
inline constexpr float RadToDeg = 180.0f / Pi;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

namespace Axis {
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
} // namespace Axis

inline constexpr Vector3 VectorZero{0, 0, 0};
inline constexpr Vector3 VectorOne{1, 1, 1};
inline constexpr Quaternion NoRotation{1, 0, 0, 0};

// Numbers

/// Unlike std::clamp this is defined for a reversed range: the minimum is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    return value < min ? min : (value > max ? max : value);
}
template <std::floating_point T>
constexpr T Clamp01(T value) {
    return Clamp(value, 0, 1);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
/// Where `value` lies between a and b, from 0 to 1; 0 when they are equal.
constexpr float InverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : Clamp01((value - a) / (b - a));
}
/// 1 for zero and above, otherwise -1.
constexpr float Sign(float value) {
    return value >= 0 ? 1.0f : -1.0f;
}
bool Approximately(float a, float b);
float MoveTowards(float current, float target, float maxDelta);
/// Goes from `from` to `to` as t goes from 0 to 1, easing at both ends.
float SmoothStep(float from, float to, float t);
/// A critically damped spring that never overshoots. `velocity` is its state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
/// The share of a gap that exponential smoothing at `rate` closes in `deltaTime`: 1 - e^(-rate * deltaTime).
float DampFactor(float rate, float deltaTime);
/// Wraps into [0, length], also from below zero.
float Repeat(float value, float length);
float PingPong(float value, float length);

float RoundHalfEven(float value);
double RoundHalfEven(double value);
/// These saturate at the limits of int and give 0 for NaN. Halves round to even.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);

// Angles

/// The shortest turn from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed = Infinity);

// Vectors

inline float Dot(Vector2 a, Vector2 b) {
    return a.x * b.x + a.y * b.y;
}
inline float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float SqrLength(Vector2 v) {
    return Dot(v, v);
}
inline float SqrLength(Vector3 v) {
    return Dot(v, v);
}
inline float Length(Vector2 v) {
    return std::sqrt(SqrLength(v));
}
inline float Length(Vector3 v) {
    return std::sqrt(SqrLength(v));
}
inline float Distance(Vector2 a, Vector2 b) {
    return Length(a - b);
}
inline float Distance(Vector3 a, Vector3 b) {
    return Length(a - b);
}
inline Vector3 WithX(Vector3 v, float x) {
    return {x, v.y, v.z};
}
inline Vector3 WithY(Vector3 v, float y) {
    return {v.x, y, v.z};
}
inline Vector3 WithZ(Vector3 v, float z) {
    return {v.x, v.y, z};
}
/// Closer than 1e-5.
bool Approximately(Vector2 a, Vector2 b);
bool Approximately(Vector3 a, Vector3 b);
bool IsFinite(Vector3 v);

/// Zero for a vector shorter than 1e-5.
Vector2 Normalized(Vector2 v);
Vector3 Normalized(Vector3 v);
Vector2 ClampMagnitude(Vector2 v, float maxLength);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
inline Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return a + (b - a) * t;
}
inline Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vector4 Lerp(Vector4 a, Vector4 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistance);
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Infinity);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                   float maxSpeed = Infinity);

/// The normals of Project and ProjectOnPlane may have any length; Reflect's must have length 1.
Vector3 Project(Vector3 v, Vector3 onNormal);
Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
Vector3 Reflect(Vector3 v, Vector3 normal);
/// Some unit vector at right angles to v.
Vector3 Perpendicular(Vector3 v);
/// From 0 to 180; 0 when either vector is zero.
float Angle(Vector2 from, Vector2 to);
float Angle(Vector3 from, Vector3 to);
/// Positive from x towards y.
float SignedAngle(Vector2 from, Vector2 to);
/// Positive when the turn is a positive one about `axis`.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
/// Turns the direction and interpolates the length.
Vector3 Slerp(Vector3 a, Vector3 b, float t);
Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegrees, float maxLengthDelta = 0);

// Rotations

/// Turns about z, then x, then y.
Quaternion Euler(Vector3 degrees);
inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
/// The inverse of Euler, each angle in [0, 360).
Vector3 EulerAngles(Quaternion rotation);
/// No rotation for a zero axis.
Quaternion AngleAxis(float degrees, Vector3 axis);
struct AxisTurn {
    float degrees = 0; ///< From 0 to 360.
    Vector3 axis = Axis::Right;
};
AxisTurn ToAngleAxis(Quaternion rotation);
/// Points z along `forward`, with y as near to `up` as it can be. No rotation for a zero `forward`.
Quaternion LookRotation(Vector3 forward, Vector3 up = Axis::Up);
Quaternion FromToRotation(Vector3 from, Vector3 to);
inline Quaternion Inverse(Quaternion rotation) {
    return glm::conjugate(rotation);
}
Quaternion Normalized(Quaternion rotation);
float Dot(Quaternion a, Quaternion b);
float Angle(Quaternion a, Quaternion b);
/// All of these take the shorter way round.
Quaternion Lerp(Quaternion a, Quaternion b, float t);
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
Quaternion RotateTowards(Quaternion current, Quaternion target, float maxDegrees);

// Matrices

/// Scales, then rotates, then translates.
Matrix4 Trs(Vector3 position, Quaternion rotation, Vector3 scale);
Matrix4 Inverse(const Matrix4& matrix);
/// For affine matrices: there is no perspective divide.
Vector3 MultiplyPoint(const Matrix4& matrix, Vector3 point);
Vector3 MultiplyVector(const Matrix4& matrix, Vector3 vector);

/// A 32-bit hash finalizer: every input bit moves about half the output bits. The same on every machine.
constexpr std::uint32_t Scramble(std::uint32_t h) {
    h = (h ^ h >> 16) * 0x85EBCA6Bu;
    h = (h ^ h >> 13) * 0xC2B2AE35u;
    return h ^ h >> 16;
}

} // namespace Engine
