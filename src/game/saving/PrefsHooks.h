#pragma once

#include <set>
#include <string>
#include <string_view>

/// The records read since the game started. The cloud save asks, because it may no longer replace those.
namespace Vostrelin::PrefsHooks {

void NotifyRead(std::string_view key);
std::set<std::string> ReadKeysSnapshot();
void Reset();

} // namespace Vostrelin::PrefsHooks
