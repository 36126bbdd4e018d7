#pragma once

#include <string>
#include <string_view>

/// The fixed numbers and text rules of online races.
namespace Vostrelin::MultiplayerSettings {

inline constexpr int MinRoomSize = 2;
inline constexpr int MaxRoomSize = 10;
inline constexpr int RoomNameMaxLength = 24;

/// Without control characters and angle brackets, trimmed, and cut to `RoomNameMaxLength` UTF-16 units without
/// splitting a character.
std::string SanitizeRoomName(std::string_view name);

} // namespace Vostrelin::MultiplayerSettings
