#include "engine/core/Random.h"

#include "engine/core/Runtime.h"

namespace Engine::Random {
namespace {

struct RandomSystem final : System {
    RandomGenerator generator{Runtime::Current().Options().seed};
};

} // namespace

RandomGenerator& Shared() {
    return GetSystem<RandomSystem>().generator;
}

} // namespace Engine::Random
