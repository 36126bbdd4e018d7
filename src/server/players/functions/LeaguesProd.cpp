#include "server/players/CloudFunction.h"
#include "server/players/leagues/WeeklyLeagues.h"

namespace Server {
namespace {

Engine::Json LeaguesProd(const FunctionCall& call) {
    WeeklyLeagues leagues(call.database, LeagueLadder::FromConfig(ReadRemoteConfig(call, "weekly_leagues")),
                          call.developer);
    return leagues.Serve(call.playerId, call.parameter, call.now.ToUnixMilliseconds());
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("LeaguesProd", LeaguesProd);

} // namespace
} // namespace Server
