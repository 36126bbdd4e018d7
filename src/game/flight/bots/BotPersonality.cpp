/*
 * Scales one random draw per habit to that habit's range.
 */
#include "game/flight/bots/BotPersonality.h"

namespace Vostrelin {
namespace {

float Range(Engine::RandomGenerator& random, float min, float max) {
    // A draw of 0.5 between 12 and 60 gives 12 + 0.5 * 48 = 36.
    return min + static_cast<float>(random.NextDouble()) * (max - min);
}

} // namespace

BotPersonality BotPersonality::Random(Engine::RandomGenerator& random) {
    BotPersonality p;
    // The draws share one sequence, so adding, removing or moving a line changes the later habits
    // a seed yields.
    p.cruiseHeight = Range(random, 12, 60);
    p.laneX = Range(random, -25, 25);
    p.weaveAmplitude = Range(random, 3, 25);
    p.weaveWavelength = Range(random, 80, 250);
    p.lookahead = Range(random, 2, 3);
    p.reaction = Range(random, 0.1f, 0.3f);
    p.attention = Range(random, 0.82f, 1.0f);
    p.inputLag = Range(random, 0.06f, 0.18f);
    p.jitter = Range(random, 0.02f, 0.08f);
    p.boostBelow01 = Range(random, 0.45f, 0.80f);
    p.maxClimb = Range(random, 8, 15);
    p.glideSlack = Range(random, 1.15f, 1.65f);
    return p;
}

} // namespace Vostrelin
