#pragma once

#include <optional>
#include <string>

/// The pet levels that the remote configuration gives skins in place of their authored ones. Read once per fetch.
namespace Vostrelin::SkinUnlockLevels {

std::optional<int> TryGet(const std::string& skinId);

} // namespace Vostrelin::SkinUnlockLevels
