#pragma once

#include "engine/json/Json.h"

#include <set>
#include <string>
#include <string_view>

/// The records read since the game started. The cloud save asks, because it may no longer replace those.
namespace Vostrelin::PrefsHooks {

void NotifyRead(std::string_view key);
std::set<std::string> ReadKeysSnapshot();
void Reset();

/// Tells how a key's owner reads it, so that a text from the cloud can be tried before it is stored.
using Loader = void (*)(const Engine::Json&);
void DeclareRecord(const std::string& key, Loader loader);
/// Throws what the owner's reading would. Does nothing for a key that was not declared.
void LoadAsDeclared(const std::string& key, const Engine::Json& json);

} // namespace Vostrelin::PrefsHooks
