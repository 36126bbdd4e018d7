#pragma once

#include "engine/core/RandomGenerator.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A room's password as the room publishes it: "salt:hash", where the hash is the first 8 bytes of the SHA-256 of the
/// salt's text and the password. The password itself never leaves the device that typed it.
namespace RoomPassword {

inline constexpr int SaltBytes = 4;
inline constexpr int HashBytes = 8;

/// 4 to 16 characters.
bool IsValid(const std::optional<std::string>& password);
std::string CreateVerifier(std::string_view password, RandomGenerator& random);
/// Any password opens a room without a verifier.
bool Check(std::string_view verifier, std::string_view password);
/// True for a whole verifier; false for what a lobby lists, the salt alone, which only the relay can check against.
bool CanCheck(std::string_view verifier);
/// The verifier that `password` makes with the salt of `listed`: what a newcomer presents to the relay.
std::string ClaimFor(std::string_view listed, std::string_view password);

} // namespace RoomPassword

/// Versions as "1.10.2", compared part by part: numbers as numbers, anything else as text; missing parts count as 0.
namespace AppVersionOrder {
int Compare(std::string_view a, std::string_view b);
}

/// A room operation refused for a reason the player is shown.
struct MultiplayerRoomException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct AppVersionMismatchException : MultiplayerRoomException {
    AppVersionMismatchException(std::string hostVersion, std::string_view ownVersion);
    static std::string TextFor(std::string_view hostVersion, std::string_view ownVersion);
    const std::string HostVersion;
};

} // namespace Vostrelin
