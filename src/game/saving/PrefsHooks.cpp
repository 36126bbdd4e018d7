/*
 * Keeps the bookkeeping around saved records: which were read, which were reset, and how each is
 * loaded by its declared type. Read keys and loaders live in a Registry for the running process,
 * while the reset keys are stored in the preferences and survive a restart. The Note functions log
 * a damaged record and set its stored text aside.
 */
#include "game/saving/PrefsHooks.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/json/Fields.h"
#include "engine/platform/Preferences.h"

#include <fmt/format.h>

#include <mutex>

namespace Vostrelin::PrefsHooks {
namespace {

struct Registry final : Engine::System {
    /// Guards `readKeys`, so that a snapshot holds together even while a key is reported from another thread.
    std::mutex readKeysLock;
    std::set<std::string> readKeys;
    // Not covered by the lock, unlike the read keys.
    std::map<std::string, Loader> loaders;
};

constexpr std::string_view ResetKeysKey = "ResetRecords";

// An empty set removes the preference, which ResetKeys reads back as an empty set through its "[]"
// default.
void StoreResetKeys(const std::set<std::string>& keys) {
    if (keys.empty())
        Engine::Preferences::DeleteKey(ResetKeysKey);
    else
        Engine::Preferences::SetString(ResetKeysKey, Engine::ToJsonText(keys));
}

// Gives an empty note when no copy was made, so the log does not promise one.
std::string SetAsideNote(std::string_view key, std::string_view text) {
    const std::string copy = Engine::Preferences::SetAside(key, text);
    return copy.empty() ? std::string() : fmt::format(" The stored text was kept as {}.", copy);
}

} // namespace

void NoteRepairs(std::string_view key, std::string_view text, const std::vector<std::string>& repairs) {
    if (repairs.empty()) return;
    Engine::Log::Warning("[Saving] The record '{}' is damaged in {} places, which keep their defaults; everything "
                         "else in it was kept: {}.{}",
                         key, repairs.size(), fmt::join(repairs, "; "), SetAsideNote(key, text));
}

// The key stays listed until ForgetReset removes it; a repeated reset logs again but does not
// rewrite the list.
void NoteReset(std::string_view key, std::string_view text, std::string_view warning) {
    Engine::Log::Warning("{}{}", warning, SetAsideNote(key, text));
    std::set<std::string> keys = ResetKeys();
    if (keys.emplace(key).second) StoreResetKeys(keys);
}

void NoteReplaced(std::string_view key, std::string_view text) {
    Engine::Log::Warning("[Saving] The record '{}' is unreadable, and the server's copy replaces it.{}", key,
                         SetAsideNote(key, text));
}

std::set<std::string> ResetKeys() {
    try {
        return Engine::FromJsonText<std::set<std::string>>(Engine::Preferences::GetString(ResetKeysKey, "[]"));
    } catch (const Engine::JsonError&) {
        // An unreadable list counts as empty, so the next reset that is noted overwrites it.
        return {};
    }
}

void ForgetReset(const std::string& key) {
    std::set<std::string> keys = ResetKeys();
    if (keys.erase(key)) StoreResetKeys(keys);
}

void NotifyRead(std::string_view key) {
    Registry& registry = Engine::GetSystem<Registry>();
    const std::scoped_lock lock(registry.readKeysLock);
    registry.readKeys.emplace(key);
}
// Returns a copy, made while the lock is held, so the caller can walk it while other threads
// report keys.
std::set<std::string> ReadKeysSnapshot() {
    Registry& registry = Engine::GetSystem<Registry>();
    const std::scoped_lock lock(registry.readKeysLock);
    return registry.readKeys;
}
void Reset() {
    Registry& registry = Engine::GetSystem<Registry>();
    const std::scoped_lock lock(registry.readKeysLock);
    registry.readKeys.clear();
}

// A later declaration of the same key replaces the earlier loader.
void DeclareRecord(const std::string& key, Loader loader) {
    Engine::GetSystem<Registry>().loaders[key] = loader;
}

// The loader fills a temporary record and returns its list of repairs. An undeclared key also
// gives an empty list, so empty does not prove that the JSON was checked.
std::vector<std::string> LoadAsDeclared(const std::string& key, const Engine::Json& json) {
    const auto& loaders = Engine::GetSystem<Registry>().loaders;
    if (const auto found = loaders.find(key); found != loaders.end()) return found->second(json);
    return {};
}

} // namespace Vostrelin::PrefsHooks
