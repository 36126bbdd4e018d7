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

CloudSaveStats CloudSaveStatsStore::Begin(CloudSaveStats fresh) {
    const std::string previous = Preferences::GetString(PrefsKey, "{}");
    _current = std::move(fresh);
    Save();
    try {
        return FromJsonText<CloudSaveStats>(previous);
    } catch (const JsonError&) {
        return {};
    }
}

void CloudSaveStatsStore::Count(int CloudSaveStats::* counter) {
    ++(_current.*counter);
    Save();
}

void CloudSaveStatsStore::CountRequest(const UserDataValues& values) {
    constexpr int64_t UnitBytes = 1024;
    for (const auto& [key, text] : values) {
        ++_current.Keys;
        _current.Bytes += std::ssize(text);
        _current.WriteUnits += std::max<int64_t>(1, (std::ssize(text) + UnitBytes - 1) / UnitBytes);
    }
    Count(&CloudSaveStats::Requests);
}

void CloudSaveStatsStore::Save() const {
    Preferences::SetString(PrefsKey, ToJsonText(_current));
}

} // namespace Vostrelin
