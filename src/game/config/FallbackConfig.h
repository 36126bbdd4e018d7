#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The documents that ship with the game, which answer for every key that the server did not send.
namespace Vostrelin::FallbackConfig {
std::string GetJson(std::string_view key, std::string_view defaultValue);
/// The keys that the documents answer for, in their order; none when they cannot be read.
std::vector<std::string> GetKeys();

} // namespace Vostrelin::FallbackConfig
