#pragma once

#include "game/common/Game.h"
#include "game/common/IService.h"

namespace Sdk {
class ProcessExitHistory;
}

namespace Vostrelin {

class AdInProgressMarker;
class AnalyticsService;

/// Reports, once, a previous launch that crashed or ended during an ad.
class AppExitReasonReporter final : public IService {
public:
    AppExitReasonReporter(AnalyticsService& analytics, AdInProgressMarker& adMarker, Sdk::ProcessExitHistory& history)
        : _analytics(analytics), _adMarker(adMarker), _history(history) {}

    Task<> PostInitialize(CancellationToken ct) override;

private:
    void Report();

    AnalyticsService& _analytics;
    AdInProgressMarker& _adMarker;
    Sdk::ProcessExitHistory& _history;
};

} // namespace Vostrelin
