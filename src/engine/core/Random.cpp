/*
 * Gives each runtime two generators that start from the same seed, so that making a new stream
 * advances `streamSeeds` and leaves the shared draws alone.
 */
#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine::Random {
namespace {

struct RandomSystem final : System {
    RandomGenerator generator{Runtime::Current().Options().seed};
    RandomGenerator streamSeeds{Runtime::Current().Options().seed};
};

} // namespace

RandomGenerator& Shared() {
    return GetSystem<RandomSystem>().generator;
}

RandomGenerator NewStream() {
    return RandomGenerator(GetSystem<RandomSystem>().streamSeeds.NextBits());
}

} // namespace Engine::Random
