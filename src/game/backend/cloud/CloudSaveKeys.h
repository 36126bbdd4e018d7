#pragma once

#include "game/common/Game.h"

/// The records that the cloud save copies. A preference and its entry on the backend have the same key.
namespace Vostrelin::CloudSaveKeys {

inline constexpr char Progress[] = "RazUvorOziz";

/// In the order of pushes and reports.
const std::vector<std::string>& All();
/// Whether the record's owner could load the text whole. Any object will do for a record whose owner has not declared
/// it. With `repairable`, a text counts too whose bad fields the owner would pass over, keeping the rest: so it is
/// with this device's own records, which the owner repairs as it reads them, but a damaged copy on the server never
/// replaces a record here.
bool IsValid(const std::string& key, std::string_view text, bool repairable = false);

} // namespace Vostrelin::CloudSaveKeys
