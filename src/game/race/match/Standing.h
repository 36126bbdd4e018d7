#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Vostrelin {

/// One racer's line of a finished round: people, bots and leavers alike.
struct Standing {
    std::string Id;
    // TODO(race): the ranking of the standings fills these.
    std::string Nickname;
    int IconIndex = 0;
    int Trophies = 0;
    bool Finished = false;
    float FinishSeconds = 0;
    float Progress = 0;
    bool Left = false;
    /// From 1; below 1 for a racer without a place.
    int Place = 0;
};

namespace MultiplayerStandings {
// TODO(race): the ranking of the standings, beside their race time format.
/// "1:05.13": minutes, seconds and hundredths, rounded to hundredths half to even; never below zero.
inline std::string FormatRaceTime(float seconds) {
    const auto total = static_cast<long long>(std::max(0.0, std::nearbyint(static_cast<double>(seconds * 100.0f))));
    return fmt::format("{}:{:02}.{:02}", total / 6000, total / 100 % 60, total % 100);
}
} // namespace MultiplayerStandings

} // namespace Vostrelin
