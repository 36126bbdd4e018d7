#include "server/players/CloudFunction.h"
#include "server/players/Progress.h"
#include "server/players/leagues/WeeklyLeagues.h"

#include <cmath>

namespace Server {
namespace {

/// What the game counts for a flight that reaches the finish, over its length.
constexpr double DefaultFinishMultiplier = 2;

/// The most that one flight of the player may count: the longest course that the player has reached, with the bonus of
/// a flight to its finish.
int64_t LongestFlightMeters(const FunctionCall& call, const Engine::Json& config) {
    const double longest =
        CityCourses::Of(call.contentDir).LongestUpTo(FurthestCity(call.players, call.playerId) + UnsavedCities);
    if (longest <= 0) return WeeklyLeagues::MaxAddMeters; // a content folder without cities
    const auto multiplier = config.find("LevelCompleteMultiplier");
    const double finish =
        multiplier != config.end() && multiplier->is_number() ? multiplier->get<double>() : DefaultFinishMultiplier;
    // No add carries more than that, whatever multiplier the configuration names.
    const double most = static_cast<double>(WeeklyLeagues::MaxAddMeters);
    return static_cast<int64_t>(std::ceil(std::min(longest * std::max(1.0, finish), most))) + 1;
}

Engine::Json LeaguesProd(const FunctionCall& call) {
    const Engine::Json config = ReadRemoteConfig(call, "weekly_leagues");
    WeeklyLeagues leagues(call.database, LeagueLadder::FromConfig(config), call.developer,
                          LongestFlightMeters(call, config));
    return leagues.Serve(call.playerId, call.parameter, call.now.ToUnixMilliseconds());
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("LeaguesProd", LeaguesProd);

} // namespace
} // namespace Server
