/*
 * Judges surfaces by the upward part of their unit normal and takes the inward motion out of an
 * impact.
 */
#include "game/flight/body/CrashInertia.h"

namespace Vostrelin::CrashInertia {
namespace {

bool HasDirection(Vector3 normal) {
    return SqrLength(normal) > 1e-6f;
}

} // namespace

bool IsWall(Vector3 normal) {
    return HasDirection(normal) && Normalized(normal).y < FloorMinNormalY;
}

bool IsSheer(Vector3 normal) {
    return HasDirection(normal) && Normalized(normal).y < RestMinNormalY;
}

Vector3 AfterImpact(Vector3 velocity, Vector3 normal, float share) {
    if (HasDirection(normal)) {
        const Vector3 unit = Normalized(normal);
        // Motion away from the surface is kept. Velocity (3, -4, 0) on normal (0, 1, 0) with share
        // 0.5 gives (1.5, 0, 0).
        velocity -= unit * std::min(0.0f, Dot(velocity, unit));
    }
    return velocity * Clamp01(share);
}

} // namespace Vostrelin::CrashInertia
