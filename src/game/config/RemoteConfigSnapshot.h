#pragma once

#include "engine/json/Json.h"

#include <optional>
#include <string>

/// The settings that this launch runs with. They are frozen once, during boot, whatever the server says later.
namespace Vostrelin::RemoteConfigSnapshot {

bool IsFrozen();
/// Nothing before the freeze, and for a key that the settings lack.
std::optional<std::string> GetJson(std::string_view key);
/// Only the first call counts. `source` names where the settings came from, for messages.
void Freeze(Engine::Json settings, std::string source = "the remote config");
/// Where the frozen settings came from.
const std::string& Source();

} // namespace Vostrelin::RemoteConfigSnapshot
