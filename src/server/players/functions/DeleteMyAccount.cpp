#include "server/players/CloudFunction.h"
#include "server/players/leagues/WeeklyLeagues.h"

namespace Server {
namespace {

Engine::Json DeleteMyAccount(const FunctionCall& call) {
    // The player's seats go with the account: their groups are locked first, as a call that settles one locks it.
    WeeklyLeagues::LockGroups(call.database, call.playerId);
    call.players.DeletePlayer(call.playerId);
    call.sessions.Revoke(call.database, call.playerId);
    return {{"deleted", true}};
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("DeleteMyAccount", DeleteMyAccount);

} // namespace
} // namespace Server
