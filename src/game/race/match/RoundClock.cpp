#include "game/race/match/RoundClock.h"

#include <fmt/format.h>

#include <cmath>

namespace Vostrelin::RoundClock {

std::string Format(float secondsLeft) {
    const auto seconds = static_cast<long long>(std::max(0.0, std::ceil(static_cast<double>(secondsLeft))));
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

} // namespace Vostrelin::RoundClock
