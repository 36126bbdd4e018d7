#pragma once

#include "game/backend/cloud/CloudSaveConfig.h"
#include "game/backend/cloud/CloudSaveStatsStore.h"

#include <set>

namespace Vostrelin {

class AnalyticsService;

struct CloudSaveBootReport {
    CloudSaveMode Mode = CloudSaveMode::Disabled;
    /// "disabled", "deferred", "ok", "timeout" or "error".
    std::string Result = "deferred";
    int64_t Ms = 0;
    int Pulled = 0;
    int ServerWon = 0;
    int LocalWon = 0;
};

/// The cloud save's events.
class CloudSaveAnalytics {
public:
    explicit CloudSaveAnalytics(AnalyticsService& analytics) : _analytics(analytics) {}

    void Boot(const CloudSaveBootReport& report);
    void Mismatch(const std::vector<std::string>& keys);
    void LevelFix(int fromId, int toId, std::string_view field);
    /// Each combination is sent once in a launch.
    void Error(std::string_view stage, std::string_view key, std::string_view reason);
    void Error(std::string_view stage, BackendCallStatus status);
    void Stats(const CloudSaveStats& stats);

private:
    AnalyticsService& _analytics;
    std::set<std::string> _sentErrors;
};

} // namespace Vostrelin
