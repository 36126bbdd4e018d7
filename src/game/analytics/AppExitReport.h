#pragma once

#include "game/ads/AdInProgressMarker.h"
#include "game/analytics/AnalyticsParams.h"

namespace Sdk {
struct ProcessExit;
}

namespace Vostrelin {

/// How the previous launch ended. A number that is not known is -1.
struct AppExitReport {
    std::string Reason = "unknown";
    bool Foreground = false;
    bool InAd = false;
    std::string AdFormat;
    std::string AdPlacement;
    int64_t SecondsIntoAd = -1;
    int64_t Importance = -1;
    int64_t PssMb = -1;
    int64_t RssMb = -1;
    std::string Description;
    int64_t SecondsAgo = -1;
    bool Abnormal = false;

    /// An ad of another process than the one that ended is passed over.
    static AppExitReport From(const std::optional<Sdk::ProcessExit>& exit,
                              const std::optional<AdInProgressMarker::Record>& ad, int64_t nowMs);

    bool ShouldSend() const { return InAd || Abnormal; }
    AnalyticsParams ToParams() const;
};

} // namespace Vostrelin
