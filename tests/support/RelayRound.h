#pragma once

#include "server/Backend.h"

#include <string>

namespace Server {

/// Signs `playerId` in to the relay beside `backend` with a relay token of its session, makes a room, puts it into
/// play, as a race against bots alone, and leaves: the room's id, whose round 1 ran with the player in it. The relay
/// token comes from `issuer` where one is given, a server on the same store as `backend`.
std::string RunRelayRound(const Backend& backend, const std::string& playerId, const std::string& sessionTicket,
                          const Backend* issuer = nullptr);

} // namespace Server
