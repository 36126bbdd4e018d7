#pragma once

#include "game/common/Game.h"

/// Reads a server's answer without trusting its shape: what is absent or of another type is nothing.
namespace Vostrelin::JsonMembers {

/// Null when absent.
const Json& Get(const Json& object, const char* name);
std::optional<std::string> Text(const Json& object, const char* name);
std::optional<int64_t> Integer(const Json& object, const char* name);
/// Null for a text that is no JSON.
Json TryParse(std::string_view text);

} // namespace Vostrelin::JsonMembers
