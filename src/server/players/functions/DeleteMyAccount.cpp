#include "server/players/CloudFunction.h"

namespace Server {
namespace {

Engine::Json DeleteMyAccount(const FunctionCall& call) {
    call.players.DeletePlayer(call.playerId);
    call.sessions.Revoke(call.database, call.playerId);
    return {{"deleted", true}};
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("DeleteMyAccount", DeleteMyAccount);

} // namespace
} // namespace Server
