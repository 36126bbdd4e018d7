/*
 * Converts between the engine's vectors and quaternions and Bullet's, and offers the small
 * transform and box operations that the simulation is built from. The functions and box methods
 * return new values and leave their operands alone.
 */
#pragma once

#include "engine/core/Math.h"

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btTransform.h>

// Everything in this folder is private to the physics module: only its .cpp files include it.
namespace Engine::Simulation {

static_assert(std::is_same_v<btScalar, double>, "Contacts 10 000 units out need Bullet's double-precision build");

inline const btVector3 Zero{0, 0, 0};

inline btVector3 ToBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quaternion q) {
    // A rotation must have unit length, and rounding in the engine's quaternion could have drifted
    // from it.
    return btQuaternion(q.x, q.y, q.z, q.w).normalized();
}
inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}
inline Vector3 FromBullet(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBullet(const btQuaternion& q) {
    // The order changes here: glm's constructor takes w first, Bullet's takes it last.
    return Quaternion(glm::dquat(q.w(), q.x(), q.y(), q.z()));
}
inline btTransform Translation(const btVector3& offset) {
    return btTransform(btMatrix3x3::getIdentity(), offset);
}
// The offset is along the world's axes, not the pose's own.
inline btTransform Moved(const btTransform& pose, const btVector3& offset) {
    return btTransform(pose.getBasis(), pose.getOrigin() + offset);
}

/// An axis-aligned box by its corners.
struct Box {
    btVector3 min = Zero;
    btVector3 max = Zero;

    btVector3 Center() const { return (min + max) / 2; }
    btVector3 Size() const { return max - min; }
    // Boxes that merely touch count as overlapping.
    bool Overlaps(const Box& other) const { return TestAabbAgainstAabb2(min, max, other.min, other.max); }
    Box Grown(const btVector3& margin) const { return {min - margin, max + margin}; }
    Box Grown(double margin) const { return Grown({margin, margin, margin}); }
    Box Shifted(const btVector3& offset) const { return {min + offset, max + offset}; }
    // Encloses the start, the end and all between, so a diagonal motion also takes in corners that
    // the box never passes.
    Box Swept(const btVector3& motion) const { return Joined(Shifted(motion)); }
    Box Joined(Box other) const {
        other.min.setMin(min);
        other.max.setMax(max);
        return other;
    }
    Box Transformed(const btTransform& pose) const {
        Box result;
        // The result encloses the turned box, so it can grow: a unit cube turned by 45 degrees
        // about one axis is about 1.41 wide across the other two.
        btTransformAabb(min, max, 0, pose, result.min, result.max);
        return result;
    }
};

} // namespace Engine::Simulation
