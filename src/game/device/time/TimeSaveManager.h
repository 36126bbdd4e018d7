#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Vostrelin {

struct TimeServiceData {
    std::string lastLogoutUtc;
    std::string registrationDateUtc;
    std::string cheatOffsetTicks = "0";
    std::string pendingOfflineSkipTicks = "0";

    void Describe(Fields& f);
};

/// The clock's saved record. Whatever cannot be read counts as never saved.
class TimeSaveManager {
public:
    static constexpr std::string_view PrefsKey = "VostreTimeData";

    using Key = std::string TimeServiceData::*;
    static constexpr Key LastLogoutKey = &TimeServiceData::lastLogoutUtc;
    static constexpr Key RegistrationDateKey = &TimeServiceData::registrationDateUtc;
    static constexpr Key CheatOffsetKey = &TimeServiceData::cheatOffsetTicks;
    static constexpr Key PendingOfflineSkipKey = &TimeServiceData::pendingOfflineSkipTicks;

    TimeSaveManager();

    bool ValueExists(Key key) const { return !(_data.*key).empty(); }
    /// Nothing for a time never saved, unreadable, or saved as `DateTime::MinValue`, which stands for "never".
    std::optional<DateTime> LoadTime(Key key) const;
    void SaveTime(Key key, DateTime time);
    TimeSpan LoadTimeSpan(Key key) const;
    void SaveTimeSpan(Key key, TimeSpan span);
    void ResetAll();

private:
    void Persist() const;

    TimeServiceData _data;
};

} // namespace Vostrelin
