/*
 * Turns a launch's backend counters into JSON under one preferences key and reads them back at the
 * next launch. Both launches share that key, so TakePrevious must run before the first Save, which
 * would overwrite the old record.
 */
#include "game/backend/cloud/CloudSaveStatsStore.h"

#include "engine/platform/Preferences.h"

namespace Vostrelin {

void CloudSaveStats::Describe(Fields& f) {
    f("PushesBoot", PushesBoot);
    f("PushesTimer", PushesTimer);
    f("PushesPause", PushesPause);
    f("PushesPurchase", PushesPurchase);
    f("PausesSkipped", PausesSkipped);
    f("Requests", Requests);
    f("Keys", Keys);
    f("Bytes", Bytes);
    f("WriteUnits", WriteUnits);
    f("Failures", Failures);
    f("IntervalSec", IntervalSec);
    f("Mode", Mode);
    f("LaunchVersion", LaunchVersion);
}

int64_t CloudSaveStats::WriteUnitsOf(const std::optional<std::string>& value) {
    constexpr int64_t UnitBytes = 1024;
    if (!value) return 1;
    // Rounds up: 1024 bytes make one unit, 1025 make two, and an empty text still makes one.
    return std::max<int64_t>(1, (std::ssize(*value) + UnitBytes - 1) / UnitBytes);
}

std::optional<CloudSaveStats> CloudSaveStatsStore::TakePrevious() {
    const std::string previous = Preferences::GetString(PrefsKey);
    if (previous.empty()) return std::nullopt;
    // Cleared before parsing, so that an unreadable record is not met again.
    Preferences::SetString(PrefsKey, "");
    try {
        return FromJsonText<CloudSaveStats>(previous);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

void CloudSaveStatsStore::Save() const {
    if (_current) Preferences::SetString(PrefsKey, ToJsonText(*_current));
}

} // namespace Vostrelin
