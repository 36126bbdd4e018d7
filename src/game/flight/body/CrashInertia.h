#pragma once

#include "game/common/Game.h"

/// What a surface does to a body that strikes it. Normals may have any length.
namespace Vostrelin::CrashInertia {

constexpr float FloorMinNormalY = 0.7071f;
constexpr float RestMinNormalY = 0.1736f;

/// Steeper than 45 degrees.
bool IsWall(Vector3 normal);
/// Steeper than about 80 degrees: nothing can rest on it.
bool IsSheer(Vector3 normal);
/// `share` of the velocity that does not point into the surface.
Vector3 AfterImpact(Vector3 velocity, Vector3 normal, float share);

} // namespace Vostrelin::CrashInertia
