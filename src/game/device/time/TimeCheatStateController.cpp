/*
 * Keeps two separate groups of time-skip settings in the preferences, each made of a switch and an
 * amount in days, hours and minutes. The class has no fields, so a value set through one instance
 * is what another reads next. It only stores the values: nothing here moves a clock or ties a
 * switch to its amounts.
 */
#include "game/device/time/TimeCheatStateController.h"

#include "engine/platform/Preferences.h"
#include "game/common/Game.h"

namespace Vostrelin {
namespace {

// These texts are the storage format. After a renamed key the old value is no longer found, and
// the setting reads as off or 0.
constexpr const char* ForceSkipTimeKey = "force_skip_time";
constexpr const char* DaysToSkipKey = "DaysToSkip";
constexpr const char* HoursToSkipKey = "HoursToSkip";
constexpr const char* MinutesToSkipKey = "MinutesToSkip";
constexpr const char* ForceSkipTimeOfflineKey = "force_skip_time_offline";
constexpr const char* DaysToSkipOfflineKey = "DaysToSkipOffline";
constexpr const char* HoursToSkipOfflineKey = "HoursToSkipOffline";
constexpr const char* MinutesToSkipOfflineKey = "MinutesToSkipOffline";

bool GetSwitch(const char* key) {
    return Preferences::GetInt(key, 0) == 1;
}

// Off is stored as an explicit 0 and the key is not removed; it reads the same as a key never set.
void SetSwitch(const char* key, bool on) {
    Preferences::SetInt(key, on ? 1 : 0);
}

} // namespace

bool TimeCheatStateController::ForceSkipTime() const {
    return GetSwitch(ForceSkipTimeKey);
}
// Turning the switch off leaves the days, hours and minutes as they were, so turning it on again
// brings back the same amount.
void TimeCheatStateController::SetForceSkipTime(bool on) {
    SetSwitch(ForceSkipTimeKey, on);
}
int TimeCheatStateController::DaysToSkip() const {
    return Preferences::GetInt(DaysToSkipKey, 0);
}
void TimeCheatStateController::SetDaysToSkip(int days) {
    Preferences::SetInt(DaysToSkipKey, days);
}
int TimeCheatStateController::HoursToSkip() const {
    return Preferences::GetInt(HoursToSkipKey, 0);
}
// Stored as given, with no range check and no carry into days: 36 stays 36 hours.
void TimeCheatStateController::SetHoursToSkip(int hours) {
    Preferences::SetInt(HoursToSkipKey, hours);
}
int TimeCheatStateController::MinutesToSkip() const {
    return Preferences::GetInt(MinutesToSkipKey, 0);
}
void TimeCheatStateController::SetMinutesToSkip(int minutes) {
    Preferences::SetInt(MinutesToSkipKey, minutes);
}

// From here on the offline group has keys of its own, so changing it leaves the settings above
// untouched.
bool TimeCheatStateController::ForceSkipTimeOffline() const {
    return GetSwitch(ForceSkipTimeOfflineKey);
}
void TimeCheatStateController::SetForceSkipTimeOffline(bool on) {
    SetSwitch(ForceSkipTimeOfflineKey, on);
}
int TimeCheatStateController::DaysToSkipOffline() const {
    return Preferences::GetInt(DaysToSkipOfflineKey, 0);
}
void TimeCheatStateController::SetDaysToSkipOffline(int days) {
    Preferences::SetInt(DaysToSkipOfflineKey, days);
}
int TimeCheatStateController::HoursToSkipOffline() const {
    return Preferences::GetInt(HoursToSkipOfflineKey, 0);
}
void TimeCheatStateController::SetHoursToSkipOffline(int hours) {
    Preferences::SetInt(HoursToSkipOfflineKey, hours);
}
int TimeCheatStateController::MinutesToSkipOffline() const {
    return Preferences::GetInt(MinutesToSkipOfflineKey, 0);
}
void TimeCheatStateController::SetMinutesToSkipOffline(int minutes) {
    Preferences::SetInt(MinutesToSkipOfflineKey, minutes);
}

} // namespace Vostrelin
