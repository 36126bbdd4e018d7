#pragma once

#include "engine/json/Json.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

/// The records read since the game started. The cloud save asks, because it may no longer replace those.
namespace Vostrelin::PrefsHooks {

void NotifyRead(std::string_view key);
std::set<std::string> ReadKeysSnapshot();
void Reset();

/// Once for the record: logs what reading the stored text of `key` had to repair, and keeps that text beside the
/// store. Does nothing when there were no repairs.
void NoteRepairs(std::string_view key, std::string_view text, const std::vector<std::string>& repairs);
/// The stored text of `key` could not be read at all, and the record starts from its defaults: logs the owner's
/// `warning`, keeps the text beside the store, and remembers the key, so that the cloud save prefers a server copy to
/// the fresh record.
void NoteReset(std::string_view key, std::string_view text, std::string_view warning);
/// The stored text of `key` could not be read at all, and the server's copy replaces it: logs it, and keeps the text
/// beside the store.
void NoteReplaced(std::string_view key, std::string_view text);
/// Keys whose record was reset and has not yet been replaced by, or offered to, the server. Kept on disk.
std::set<std::string> ResetKeys();
/// The cloud save has settled a reset record: taken the server's copy, or found none there.
void ForgetReset(const std::string& key);

/// Tells how a key's owner reads it, so that a text from the cloud can be tried before it is stored. It returns what
/// the owner would have to repair, and throws when the owner could not read the text at all.
using Loader = std::vector<std::string> (*)(const Engine::Json&);
void DeclareRecord(const std::string& key, Loader loader);
/// Throws what the owner's reading would, and returns what it would repair. Nothing for a key that was not declared.
std::vector<std::string> LoadAsDeclared(const std::string& key, const Engine::Json& json);

} // namespace Vostrelin::PrefsHooks
