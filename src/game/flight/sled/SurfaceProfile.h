#pragma once

#include "engine/json/Fields.h"
#include "engine/scene/Template.h"

#include <string>

namespace Vostrelin {

/// How a sled runs on one kind of ground.
struct SurfaceProfile {
    std::string surfaceName = "Snow";
    float forwardFriction = 0.1f;
    float steerPower = 8; ///< The sideways acceleration at full stick.
    // What else an asset tells of its surface; the ride itself reads only the two above.
    float sideFriction = 4;
    float maxSpeed = 30;
    std::string slideSound; ///< a sound's name
    Engine::Template trailEffect;

    void Describe(Engine::Fields& f) {
        f("surfaceName", surfaceName);
        f("forwardFriction", forwardFriction);
        f("steerPower", steerPower);
        f("sideFriction", sideFriction);
        f("maxSpeed", maxSpeed);
        f.Optional("slideSound", slideSound);
        f.Optional("trailEffect", trailEffect);
    }
};

} // namespace Vostrelin
