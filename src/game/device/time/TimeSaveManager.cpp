/*
 * Holds the clock's record in memory and mirrors it to the preferences as one JSON text. Keys are
 * member pointers into the record; loads read the memory copy, and each save rewrites the whole
 * text.
 */
#include "game/device/time/TimeSaveManager.h"

#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "game/saving/SimpleJsonPrefsProperty.h"

namespace Vostrelin {

void TimeServiceData::Describe(Fields& f) {
    f("lastLogoutUtc", lastLogoutUtc);
    f("registrationDateUtc", registrationDateUtc);
    f("cheatOffsetTicks", cheatOffsetTicks);
    f("pendingOfflineSkipTicks", pendingOfflineSkipTicks);
}

TimeSaveManager::TimeSaveManager() : _data(LoadJsonPrefs(std::string(PrefsKey), TimeServiceData{})) {}

std::optional<DateTime> TimeSaveManager::LoadTime(Key key) const {
    const auto time = DateTime::TryParse(_data.*key);
    // Unreadable text leaves `time` empty, which differs from MinValue and so passes through as
    // empty.
    if (time == DateTime::MinValue()) return std::nullopt;
    return time;
}

void TimeSaveManager::SaveTime(Key key, DateTime time) {
    _data.*key = time.ToString("o");
    Persist();
}

TimeSpan TimeSaveManager::LoadTimeSpan(Key key) const {
    return TimeSpan(Strings::ParseLong(_data.*key).value_or(0));
}

void TimeSaveManager::SaveTimeSpan(Key key, TimeSpan span) {
    _data.*key = std::to_string(span.Ticks());
    Persist();
}

// Afterwards ValueExists is false for the two dates but true for the spans, whose default is "0".
void TimeSaveManager::ResetAll() {
    _data = {};
    Persist();
}

void TimeSaveManager::Persist() const {
    Preferences::SetString(PrefsKey, ToJsonText(_data));
}

} // namespace Vostrelin
