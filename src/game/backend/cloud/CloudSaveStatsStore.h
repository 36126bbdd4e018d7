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

    /// One for each begun KiB of the value's bytes, and at least one.
    static int64_t WriteUnitsOf(const std::optional<std::string>& value);
};

/// Keeps the launch's counters on disk as they change, for the next launch to report.
class CloudSaveStatsStore {
public:
    static constexpr std::string_view PrefsKey = "CloudSaveStats";

    /// The previous launch's record, which is consumed whether or not it can be read; none when there was none or it
    /// was unreadable.
    std::optional<CloudSaveStats> TakePrevious();
    /// This launch's record, none until the service begins it.
    const std::optional<CloudSaveStats>& Current() const { return _current; }
    std::optional<CloudSaveStats>& Current() { return _current; }
    /// Nothing is written while there is no record of this launch.
    void Save() const;

private:
    std::optional<CloudSaveStats> _current;
};

} // namespace Vostrelin
