#include "game/common/Collections.h"

#include "engine/core/Math.h"

namespace Vostrelin {

int CircularIteration(const std::vector<int>& steps, int& currentIndex) {
    if (steps.empty()) throw std::invalid_argument("List of steps cannot be empty.");
    const auto count = static_cast<int>(steps.size());
    currentIndex %= count;
    const int step = steps.at(static_cast<size_t>(currentIndex));
    currentIndex = (currentIndex + 1) % count;
    return step;
}

std::vector<int> GenerateSteps(int min, int max, int numSteps) {
    if (max < min) throw std::invalid_argument("Max must be greater than or equal to min.");
    if (min == max) return {max};
    if (numSteps < 2) throw std::invalid_argument("Number of steps must be at least 2.");

    const double range = static_cast<double>(max) - min;
    const auto count = static_cast<int>(std::min<double>(numSteps, range + 1));
    const double width = range / (count - 1);
    std::vector<int> steps;
    for (int i = 0; i < count; ++i)
        steps.push_back(Engine::RoundToInt(min + i * width));
    return steps;
}

} // namespace Vostrelin
