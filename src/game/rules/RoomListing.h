#pragma once

#include "engine/net/realtime/RealtimeValue.h"

#include <array>
#include <map>
#include <optional>
#include <string>

namespace Vostrelin {

enum class RoomPhase : int32_t { Waiting = 0, Playing = 1 };

/// A room as the game sees it from outside: in the room browser, and as the room service's room.
struct RoomListing {
    std::string RoomId;
    std::string Name;
    std::string PasswordVerifier;
    int32_t City = 0;
    int32_t Players = 0;
    int32_t Capacity = 0;
    bool MembershipLocked = false;
    RoomPhase Phase = RoomPhase::Waiting;
    std::string Mode;
    int64_t RoundEndSeconds = 0;

    bool IsPrivate() const { return !PasswordVerifier.empty(); }
    bool IsFull() const { return Players >= Capacity; }
    bool CanJoin() const { return Players < Capacity && !MembershipLocked && Phase == RoomPhase::Waiting; }
    /// A blank query matches every room; otherwise the trimmed query within the name, ignoring case.
    bool MatchesSearch(std::string_view query) const;
};

/// The request to create or quick-match a room.
struct RoomOptions {
    std::optional<std::string> Name;
    int32_t Capacity = 0; ///< the transport keeps it within the race settings' room sizes
    int32_t City = 0;
    std::optional<std::string> PasswordVerifier;
    std::optional<std::string> RoomId; ///< a fixed id, for friends rooms
    bool Listed = true;
    std::optional<std::string> Mode;
    std::optional<std::string> Lobby;
    std::map<std::string, Engine::Bytes> Data;
};

/// Between listings and the room properties that the relay's lobby lists. Nothing here throws: a property of the
/// wrong type reads as empty or 0, so that a foreign or broken room is still listed.
namespace RoomListingData {

inline constexpr char NameKey[] = "n";
inline constexpr char PasswordKey[] = "pw";
inline constexpr char CityKey[] = "c";
inline constexpr char PhaseKey[] = "ph";
inline constexpr char RoundEndKey[] = "re";
inline constexpr char ModeKey[] = "m";
inline constexpr char QuickMode[] = "q";
inline constexpr char FriendsMode[] = "f";
inline const std::array<std::string, 6> LobbyKeys{NameKey, PasswordKey, CityKey, PhaseKey, RoundEndKey, ModeKey};

bool IsLobbyKey(std::string_view key);
/// A password's verifier "salt:hash" in its two halves: the lobby lists the salt, so that a newcomer can make the
/// hash from the password that they type, and only the relay keeps the hash, which it asks newcomers for.
std::string_view VerifierSalt(std::string_view verifier);
std::string_view VerifierHash(std::string_view verifier);
Engine::RealtimeProperties ForNewRoom(const RoomOptions& options);
Engine::RealtimeProperties ForPhase(RoomPhase phase, int64_t roundEndSeconds);
RoomListing Read(std::string roomId, int32_t players, int32_t capacity, bool open,
                 const Engine::RealtimeProperties& data);
std::string Text(const Engine::RealtimeProperties& data, std::string_view key);
int64_t Long(const Engine::RealtimeProperties& data, std::string_view key);

} // namespace RoomListingData
} // namespace Vostrelin
