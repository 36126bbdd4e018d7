#pragma once

#include "game/common/Game.h"

/// The records that the cloud save copies. A preference and its entry on the backend have the same key.
namespace Vostrelin::CloudSaveKeys {

inline constexpr char Progress[] = "RazUvorOziz";

/// In the order of pushes and reports.
const std::vector<std::string>& All();
/// Whether the record's owner could load the text. Any object will do for a record whose owner has not declared it.
bool IsValid(const std::string& key, std::string_view text);

} // namespace Vostrelin::CloudSaveKeys
