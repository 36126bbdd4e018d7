/*
 * Passes text records straight through to the engine's Preferences and keeps no state of its own.
 */
#include "game/saving/SaveService.h"

#include "engine/platform/Preferences.h"
#include "game/saving/PrefsHooks.h"

namespace Vostrelin {

using namespace Engine;

void SaveService::SaveText(std::string_view key, std::string_view text) {
    Preferences::SetString(key, text);
}

std::optional<std::string> SaveService::LoadText(std::string_view key) {
    PrefsHooks::NotifyRead(key);
    // The key is checked first, so a missing record gives nullopt instead of whatever GetString
    // returns for it.
    if (!HasSave(key)) return std::nullopt;
    return Preferences::GetString(key);
}

bool SaveService::HasSave(std::string_view key) const {
    return Preferences::HasKey(key);
}
void SaveService::DeleteSave(std::string_view key) {
    Preferences::DeleteKey(key);
}
// Clears the whole preferences store, so values held there by SimpleJsonPrefsProperty go too.
void SaveService::DeleteAllSaves() {
    Preferences::DeleteAll();
}

} // namespace Vostrelin
