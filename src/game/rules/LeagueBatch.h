#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/// What one batch of a player's weekly league flights may carry: the server refuses a larger one, and the game
/// sends what it has counted in as many batches as it takes.
namespace Vostrelin::LeagueBatch {

inline constexpr int64_t MaxMeters = 10'000'000;
inline constexpr int MaxFlights = 1000;
/// No game counts a player's batches further: a higher seq is refused, and read as absent.
inline constexpr int MaxSeq = 1'000'000'000;

struct Batch {
    int64_t Meters = 0;
    int Flights = 0;
};

/// The next batch of `meters` counted over `flights`: the whole when it fits, else as many of the flights as fit,
/// each with an even share of the metres. A single flight carries at most `MaxMeters`.
inline Batch Next(int64_t meters, int flights) {
    if (flights < 1 || meters <= 0) return {std::max<int64_t>(meters, 0), std::max(flights, 0)};
    const double perFlight = static_cast<double>(meters) / flights;
    int taken = std::min(flights, MaxFlights);
    if (perFlight * taken > static_cast<double>(MaxMeters))
        taken = std::max(1, static_cast<int>(static_cast<double>(MaxMeters) / perFlight));
    if (taken == flights) return {std::min(meters, MaxMeters), flights};
    const auto share = static_cast<int64_t>(std::llround(perFlight * taken));
    return {std::clamp<int64_t>(share, 0, std::min(meters, MaxMeters)), taken};
}

} // namespace Vostrelin::LeagueBatch
