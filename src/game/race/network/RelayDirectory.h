#pragma once

#include "game/common/Game.h"
#include "game/race/network/PhotonRoomClient.h"

/// Where a region's race relay is: the backend lists each region's relays at "/relays", and an entry that names no
/// host is on the backend's own host. An https backend means a relay that speaks TLS where it falls back to TCP.
namespace Vostrelin::RelayDirectory {

/// Throws `MultiplayerNetworkException` ("Could not reach the race server") when the list cannot be had or names
/// no relay for the region.
Task<RelayAddress> FindAsync(std::string backendUrl, std::string region, CancellationToken ct);

/// The backend of the game's settings.
std::string BackendUrl();

} // namespace Vostrelin::RelayDirectory
