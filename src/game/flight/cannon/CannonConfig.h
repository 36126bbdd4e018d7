/*
 * Holds a cannon's tuning values with their defaults and lists them by name.
 */
#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// How a cannon aims and shoots. Angles are degrees; sensitivities, degrees for each pixel dragged.
struct CannonConfig {
    float MinAngle = -10;
    float MaxAngle = 85;
    // At 0.3 degrees a pixel, the default range of 95 degrees takes a drag of about 317 pixels.
    float AngleSensitivity = 0.3f;
    float MinYaw = -45;
    float MaxYaw = 45;
    float YawSensitivity = 0.3f;
    float LaunchSpeed = 25;
    float GravityScale = 1;
    float ProjectileLifetime = 8;
    float TrajectoryDuration = 2.5f;
    int TrajectorySteps = 40;

    // Passes each field by its name to f; a new field needs its own line here to be included.
    void Describe(Fields& f) {
        f("MinAngle", MinAngle);
        f("MaxAngle", MaxAngle);
        f("AngleSensitivity", AngleSensitivity);
        f("MinYaw", MinYaw);
        f("MaxYaw", MaxYaw);
        f("YawSensitivity", YawSensitivity);
        f("LaunchSpeed", LaunchSpeed);
        f("GravityScale", GravityScale);
        f("ProjectileLifetime", ProjectileLifetime);
        f("TrajectoryDuration", TrajectoryDuration);
        f("TrajectorySteps", TrajectorySteps);
    }
};

} // namespace Vostrelin
