/*
 * Answers requests for the level leaderboards: the rules come from the "level_leaderboards"
 * configuration and the course lengths from the content folder, and a LevelBoards made for the one
 * call serves the player with them.
 */
#include "server/players/CloudFunction.h"
#include "server/players/Progress.h"
#include "server/players/boards/LevelBoards.h"

namespace Server {
namespace {

Engine::Json ZuvurOdezoRida(const FunctionCall& call) {
    BoardRules rules = BoardRules::FromConfig(ReadRemoteConfig(call, "level_leaderboards"));
    rules.courseMetres = CityCourses::Of(call.contentDir).All();
    LevelBoards boards(call.database, std::move(rules));
    return boards.Serve(call.playerId, call.parameter, call.now.ToUnixMilliseconds());
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("ZuvurOdezoRida", ZuvurOdezoRida);

} // namespace
} // namespace Server
