#include "server/players/CloudFunction.h"
#include "server/players/boards/LevelBoards.h"

namespace Server {
namespace {

Engine::Json ZuvurOdezoRida(const FunctionCall& call) {
    LevelBoards boards(call.database, BoardRules::FromConfig(ReadRemoteConfig(call, "level_leaderboards")));
    return boards.Serve(call.playerId, call.parameter, call.now.ToUnixMilliseconds());
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("ZuvurOdezoRida", ZuvurOdezoRida);

} // namespace
} // namespace Server
