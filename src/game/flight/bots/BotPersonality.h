#pragma once

#include "engine/core/RandomGenerator.h"

namespace Vostrelin {

/// The habits of one bot's pilot, drawn once from its seed.
struct BotPersonality {
    float cruiseHeight = 30;     ///< Metres over the ground it climbs back to.
    float laneX = 0;             ///< The x of its lane.
    float weaveAmplitude = 10;   ///< Metres of its slow weave about the lane.
    float weaveWavelength = 150; ///< Metres along z of one weave.
    float lookahead = 2.5f;      ///< Seconds of flight that it looks ahead for obstacles.
    float reaction = 0.2f;       ///< Seconds from seeing a threat to acting on it.
    float attention = 0.9f;      ///< The chance of noticing a threat at each look.
    float inputLag = 0.1f;       ///< Seconds: the time constant of its stick.
    float jitter = 0.05f;        ///< How much its stick shakes.
    float boostBelow01 = 0.6f;   ///< Share of the top speed below which it would boost.
    float maxClimb = 10;         ///< Degrees: its steepest climb of its own accord.
    float glideSlack = 1.4f;     ///< Times the best glide angle that it descends at.

    /// Twelve draws, in the order of the fields.
    static BotPersonality Random(Engine::RandomGenerator& random);
};

} // namespace Vostrelin
