#include "game/race/match/RoundClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vostrelin {

RoundClock RoundClock::EndingBy(int64_t endServerMs) const {
    return {GoServerMs, std::min(EndServerMs, endServerMs)};
}

float RoundClock::SecondsSinceGo(int64_t nowServerMs) const {
    return static_cast<float>(nowServerMs - GoServerMs) / 1000.0f;
}

float RoundClock::SecondsLeft(int64_t nowServerMs) const {
    return std::max(0.0f, static_cast<float>(EndServerMs - nowServerMs) / 1000.0f);
}

std::string RoundClock::Format(float secondsLeft) {
    // A room's end comes from whoever made the room: past the longest round that a racer may set, a day, it shows that.
    constexpr double LongestRoundSeconds = 24 * 3600;
    const double wanted = std::ceil(static_cast<double>(secondsLeft));
    const auto seconds = static_cast<long long>(wanted > 0 ? std::min(wanted, LongestRoundSeconds) : 0.0);
    return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

} // namespace Vostrelin
