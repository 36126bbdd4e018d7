#pragma once

#include "game/backend/PlayFabSession.h"

namespace Vostrelin {

/// What one launch has cost the backend.
struct CloudSaveStats {
    /// A launch's first push counts here, whatever caused it.
    int PushesBoot = 0;
    int PushesTimer = 0;
    int PushesPause = 0;
    int PushesPurchase = 0;
    int PausesSkipped = 0;
    int Requests = 0;
    int Keys = 0;
    int64_t Bytes = 0;
    /// One for each begun KiB of a value.
    int64_t WriteUnits = 0;
    int Failures = 0;
    float IntervalSec = 0;
    std::string Mode{};
    std::string LaunchVersion{};

    bool IsEmpty() const { return !PushesBoot && !PushesTimer && !PushesPause && !PushesPurchase && !PausesSkipped; }
    void Describe(Fields& f);
};

/// Keeps the launch's counters on disk as they change, for the next launch to report.
class CloudSaveStatsStore {
public:
    static constexpr std::string_view PrefsKey = "CloudSaveStats";

    /// Replaces the previous launch's record and gives it back; empty when it was unreadable.
    CloudSaveStats Begin(CloudSaveStats fresh);
    const CloudSaveStats& Current() const { return _current; }
    void Count(int CloudSaveStats::* counter);
    void CountRequest(const UserDataValues& values);

private:
    void Save() const;

    CloudSaveStats _current;
};

} // namespace Vostrelin
