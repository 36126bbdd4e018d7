#include "engine/core/Strings.h"
#include "server/players/CloudFunction.h"
#include "server/players/FunctionHelpers.h"
#include "server/players/seasons/SeasonBoard.h"

namespace Server {
namespace {

/// The operator closes the season boards with "true" under this key of the title data, which the games read too.
constexpr char MaintenanceKey[] = "mp_leaderboard_maintenance";

bool InMaintenance(const FunctionCall& call) {
    const Engine::Json titleData = ReadOperatorFile(call.dataDir / "title_data.json");
    const auto value = titleData.find(MaintenanceKey);
    return value != titleData.end() && value->is_string() &&
           Engine::Strings::EqualsIgnoreCase(Engine::Strings::Trim(value->get<std::string>()), "true");
}

Engine::Json LeaderboardProd(const FunctionCall& call) {
    if (InMaintenance(call)) return Refusal("maintenance");
    SeasonBoard seasons(call.database, call.now.ToUnixMilliseconds());
    return seasons.Serve(call.playerId, call.parameter, call.developer);
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("LeaderboardProd", LeaderboardProd);

} // namespace
} // namespace Server
