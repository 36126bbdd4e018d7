/*
 * Picks an index by drawing a point along the summed weights and walking them until the point is
 * used up.
 */
#include "game/common/RandomPicks.h"

#include "engine/core/Log.h"

#include <numeric>

namespace Vostrelin {

using namespace Engine;

size_t GetRandomWeightedIndex(const std::vector<float>& weights) {
    if (weights.empty())
        throw std::invalid_argument("[$EnumerableExtensions] GetRandomWithWeights: values cannot be Empty or Null");
    const float total = std::accumulate(weights.begin(), weights.end(), 0.0f);
    if (total <= 0) {
        Log::Warning("[$EnumerableExtensions] GetRandomWithWeights: Total weight is {}, returned first item", total);
        return 0;
    }
    float rest = Random::Range(0.0f, total);
    for (size_t i = 0; i < weights.size(); ++i) {
        // With weights 1 and 3, a draw of 2.5 leaves 1.5 after the first and -1.5 after the
        // second, so index 1 is picked.
        rest -= weights[i];
        if (rest <= 0) return i;
    }
    Log::Error("[$EnumerableExtensions] GetRandomWithWeights: Unexpected error occurred while selecting a weighted "
               "random item");
    return 0;
}

} // namespace Vostrelin
