#include "game/analytics/AppExitReport.h"

#include "engine/core/Strings.h"
#include "game/common/Collections.h"
#include "sdk/device/ProcessExitHistory.h"

namespace Vostrelin {
namespace {

/// By the system's code.
constexpr std::array ReasonNames{"UNKNOWN",
                                 "EXIT_SELF",
                                 "SIGNALED",
                                 "LOW_MEMORY",
                                 "CRASH",
                                 "CRASH_NATIVE",
                                 "ANR",
                                 "INITIALIZATION_FAILURE",
                                 "PERMISSION_CHANGE",
                                 "EXCESSIVE_RESOURCE_USAGE",
                                 "USER_REQUESTED",
                                 "USER_STOPPED",
                                 "DEPENDENCY_DIED",
                                 "OTHER",
                                 "FREEZER",
                                 "PACKAGE_STATE_CHANGE",
                                 "PACKAGE_UPDATED"};
constexpr std::array AbnormalReasons{3, 4, 5, 6, 7, 9};
constexpr int MaxForegroundImportance = 200;
constexpr int MaxDescriptionLength = 100;

int64_t SecondsBetween(int64_t fromMs, int64_t toMs) {
    return std::max<int64_t>(0, (toMs - fromMs) / 1000);
}

} // namespace

AppExitReport AppExitReport::From(const std::optional<Sdk::ProcessExit>& exit,
                                  const std::optional<AdInProgressMarker::Record>& ad, int64_t nowMs) {
    AppExitReport report;
    if (exit) {
        const bool isKnown = exit->Reason >= 0 && exit->Reason < std::ssize(ReasonNames);
        report.Reason = isKnown ? ReasonNames.at(exit->Reason) : std::to_string(exit->Reason);
        report.Importance = exit->Importance;
        report.Foreground = exit->Importance >= 1 && exit->Importance <= MaxForegroundImportance;
        report.PssMb = exit->PssKb / 1024;
        report.RssMb = exit->RssKb / 1024;
        report.Description = Strings::Substring(exit->Description, 0, MaxDescriptionLength);
        report.SecondsAgo = SecondsBetween(exit->TimestampMs, nowMs);
        report.Abnormal = Contains(AbnormalReasons, exit->Reason);
    }
    if (ad && (!exit || ad->Pid == 0 || ad->Pid == exit->Pid)) {
        report.InAd = true;
        report.AdFormat = ad->Format;
        report.AdPlacement = ad->Placement;
        if (exit) report.SecondsIntoAd = SecondsBetween(ad->StartedUtcMs, exit->TimestampMs);
    }
    return report;
}

AnalyticsParams AppExitReport::ToParams() const {
    constexpr int64_t NotOnThisPlatform = -1;
    return {{"reason", Reason},
            {"foreground", Foreground},
            {"in_ad", InAd},
            {"ad_format", AdFormat},
            {"ad_placement", AdPlacement},
            {"seconds_into_ad", SecondsIntoAd},
            {"seconds_to_leave", NotOnThisPlatform},
            {"importance", Importance},
            {"memory_warnings", NotOnThisPlatform},
            {"pss_mb", PssMb},
            {"rss_mb", RssMb},
            {"description", Description},
            {"seconds_ago", SecondsAgo}};
}

} // namespace Vostrelin
