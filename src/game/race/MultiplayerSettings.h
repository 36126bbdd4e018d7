#pragma once

#include <string>
#include <string_view>

/// The fixed numbers and text rules of online races.
namespace Vostrelin::MultiplayerSettings {

inline constexpr int MinRoomSize = 2;
inline constexpr int MaxRoomSize = 10;
inline constexpr int NicknameMaxLength = 16;
inline constexpr int RoomNameMaxLength = 24;
inline constexpr int MaxShownTrophies = 99999;

/// Without control characters and angle brackets, trimmed, and cut to the most UTF-16 units of its kind without
/// splitting a character.
std::string SanitizeRoomName(std::string_view name);
std::string SanitizeNickname(std::string_view nickname);
int ShownTrophies(int trophies);

} // namespace Vostrelin::MultiplayerSettings
