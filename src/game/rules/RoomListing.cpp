/*
 * Translates between a room's typed data and the short-keyed properties that the lobby lists, and
 * matches rooms against a search. ForNewRoom writes the full set and ForPhase just the phase and
 * its round end, while Read builds a RoomListing back through Text and Long. The functions share
 * no state.
 */
#include "game/rules/RoomListing.h"

#include "engine/core/Strings.h"
#include "game/rules/MultiplayerSettings.h"

#include <algorithm>

namespace Vostrelin {

using Engine::RealtimeProperties;
using Engine::RealtimeValue;

bool RoomListing::MatchesSearch(std::string_view query) const {
    const std::string wanted = Engine::Strings::ToLower(Engine::Strings::Trim(query));
    if (wanted.empty()) return true;
    return Engine::Strings::ToLower(Name).find(wanted) != std::string::npos;
}

namespace RoomListingData {

bool IsLobbyKey(std::string_view key) {
    return std::ranges::find(LobbyKeys, key) != LobbyKeys.end();
}

// Without a colon the whole text counts as the salt. The result points into the argument and must
// not outlive its text.
std::string_view VerifierSalt(std::string_view verifier) {
    return verifier.substr(0, verifier.find(':'));
}

// Splits at the first colon, so "ab:cd:e" gives "cd:e".
std::string_view VerifierHash(std::string_view verifier) {
    const size_t colon = verifier.find(':');
    return colon == std::string_view::npos ? std::string_view() : verifier.substr(colon + 1);
}

// The password property carries the salt without the hash. Read stores that salt as
// PasswordVerifier, so IsPrivate still works on a listed room, but the hash cannot be recovered
// from it.
RealtimeProperties ForNewRoom(const RoomOptions& options) {
    return {{NameKey, MultiplayerSettings::SanitizeRoomName(options.Name.value_or(""))},
            {PasswordKey, std::string(VerifierSalt(options.PasswordVerifier.value_or("")))},
            {CityKey, options.City},
            {PhaseKey, int32_t{0}},
            {RoundEndKey, int64_t{0}},
            {ModeKey, options.Mode.value_or("")}};
}

RealtimeProperties ForPhase(RoomPhase phase, int64_t roundEndSeconds) {
    return {{PhaseKey, static_cast<int32_t>(phase)}, {RoundEndKey, roundEndSeconds}};
}

// A phase other than 1, missing ones included, reads as Waiting.
RoomListing Read(std::string roomId, int32_t players, int32_t capacity, bool open, const RealtimeProperties& data) {
    return {.RoomId = std::move(roomId),
            .Name = MultiplayerSettings::SanitizeRoomName(Text(data, NameKey)),
            .PasswordVerifier = Text(data, PasswordKey),
            .City = static_cast<int32_t>(Long(data, CityKey)),
            .Players = players,
            .Capacity = capacity,
            .MembershipLocked = !open,
            .Phase = Long(data, PhaseKey) == 1 ? RoomPhase::Playing : RoomPhase::Waiting,
            .Mode = Text(data, ModeKey),
            .RoundEndSeconds = Long(data, RoundEndKey)};
}

std::string Text(const RealtimeProperties& data, std::string_view key) {
    const RealtimeValue* value = Engine::FindProperty(data, std::string(key));
    const std::string* text = value ? value->Get<std::string>() : nullptr;
    return text ? *text : std::string();
}

// Both integer widths are accepted because the writers use both: int32 for the phase, int64 for
// the round end.
int64_t Long(const RealtimeProperties& data, std::string_view key) {
    const RealtimeValue* value = Engine::FindProperty(data, std::string(key));
    if (!value) return 0;
    if (const auto* number = value->Get<int32_t>()) return *number;
    if (const auto* number = value->Get<int64_t>()) return *number;
    if (const auto* flag = value->Get<bool>()) return *flag ? 1 : 0;
    return 0;
}

} // namespace RoomListingData
} // namespace Vostrelin
