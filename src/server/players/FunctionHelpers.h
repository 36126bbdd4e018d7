#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

/// Racers that the server shows as people where a board or a group would otherwise look empty.
extern const std::vector<std::string_view> SeededNames;
/// How every developer operation is refused by a server started without developer mode.
inline constexpr std::string_view DeveloperOperationsOff = "dev_tools_off";
/// Matches the games' avatar list, whose indices are stable.
constexpr int AvatarCount = 12;

/// A nickname as others may see it: no control characters or angle brackets, trimmed, at most 16 UTF-16 units.
std::string CleanNickname(std::string_view text);
/// A column read as text; 0 when it is not a number.
int64_t ToLong(const std::string& text);
int ToInt(const std::string& text);
/// 0 up to but excluding 1, the same for the same three numbers.
double Draw(int64_t seed, int seat, int salt);
/// The nicknames of `count` seeded racers, each seat's drawn with `seed` and `salt`: no name sits twice while the
/// names last, as a pick already taken takes the next free one; past them a name comes again with its seat's number.
std::vector<std::string> SeededNicknames(int64_t seed, int salt, int count);
/// The member `key` when it is an integer.
std::optional<int64_t> Integer(const Engine::Json& request, const char* key);
Engine::Json Refusal(std::string_view error);

} // namespace Server
