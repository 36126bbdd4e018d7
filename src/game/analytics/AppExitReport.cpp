/*
 * Works out how the previous launch ended from what it left behind, and turns the result into
 * event parameters. FromAndroid reads the system's exit record, while FromIos infers the ending
 * from saved times and the last state, which ParseIosLaunch takes from JSON. Both add the ad that
 * was showing only if it fits that launch, and leave a field at its default when nothing is known
 * about it.
 */
#include "game/analytics/AppExitReport.h"

#include "engine/core/Strings.h"
#include "engine/json/Json.h"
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
// Positions in ReasonNames: 3 is LOW_MEMORY and 9 is EXCESSIVE_RESOURCE_USAGE, so the two arrays
// must be changed together.
constexpr std::array AbnormalReasons{3, 4, 5, 6, 7, 9};
constexpr int MaxDescriptionLength = 100;

/// The times come from files of an earlier launch, which may hold any number: the difference is taken where it cannot
/// overflow.
int64_t SecondsBetween(int64_t fromMs, int64_t toMs) {
    // A clock that went backwards gives 0, never a negative number that could pass for the unknown
    // -1. Part seconds are cut off: 1000 to 3999 gives 2.
    if (toMs <= fromMs) return 0;
    return static_cast<int64_t>((static_cast<uint64_t>(toMs) - static_cast<uint64_t>(fromMs)) / 1000);
}

} // namespace

std::string AppExitReport::AndroidReasonName(int code) {
    return code >= 0 && code < std::ssize(ReasonNames) ? ReasonNames.at(static_cast<std::size_t>(code))
                                                       : std::to_string(code);
}

bool AppExitReport::IsAbnormalAndroidReason(int code) {
    return Contains(AbnormalReasons, code);
}

namespace {

// Changes the report in place and leaves SecondsIntoAd to the caller, since it needs an end time.
AppExitReport& WithAd(AppExitReport& report, const AdInProgressMarker::Record& ad) {
    report.InAd = true;
    report.AdFormat = ad.Format;
    report.AdPlacement = ad.Placement;
    return report;
}

} // namespace

AppExitReport AppExitReport::FromAndroid(const std::optional<AndroidExit>& exit,
                                         const std::optional<AdInProgressMarker::Record>& ad, int64_t nowMs) {
    AppExitReport report;
    if (exit) {
        report.Reason = AndroidReasonName(exit->Reason);
        report.Importance = exit->Importance;
        report.Foreground = exit->Importance >= 1 && exit->Importance <= AndroidMaxForegroundImportance;
        report.PssMb = exit->PssKb / 1024;
        report.RssMb = exit->RssKb / 1024;
        report.Description = Strings::Substring(exit->Description, 0, MaxDescriptionLength);
        report.SecondsAgo = SecondsBetween(exit->TimestampMs, nowMs);
        report.Abnormal = IsAbnormalAndroidReason(exit->Reason);
    }
    // A marker with Pid 0 fits any exit, and without an exit the ad is taken as it is. Otherwise
    // the process must match: an ad of process 4321 is ignored for an exit of process 4300.
    if (ad && (!exit || ad->Pid == 0 || ad->Pid == exit->Pid)) {
        WithAd(report, *ad);
        if (exit) report.SecondsIntoAd = SecondsBetween(ad->StartedUtcMs, exit->TimestampMs);
    }
    return report;
}

AppExitReport AppExitReport::FromIos(const std::optional<IosLaunch>& launch,
                                     const std::optional<AdInProgressMarker::Record>& ad, int64_t nowMs) {
    AppExitReport report;
    if (!launch) return ad ? WithAd(report, *ad) : report;
    report.MemoryWarnings = launch->MemoryWarnings;
    // With no change of state recorded, StateMs is 0 and the launch time stands in.
    const int64_t lastSeen = std::max(launch->StateMs, launch->LaunchMs);
    report.SecondsAgo = SecondsBetween(lastSeen, nowMs);
    const bool adOfThisLaunch = ad && ad->StartedUtcMs >= launch->LaunchMs;
    const int64_t adStart = adOfThisLaunch ? ad->StartedUtcMs : 0;
    // Checked before the state, so a recorded termination decides the reason even if the last
    // state was "background".
    if (launch->TerminateMs >= 1) {
        report.Reason = IosTerminated;
    } else if (launch->State == "inactive" || launch->State == "background") {
        report.Reason = IosLeftApp;
    } else {
        // Neither closed nor sent away: the system ended it on screen.
        report.Foreground = true;
        report.Abnormal = true;
        // Memory is blamed only for a warning during the ad, or during the launch if there was no
        // ad. With an ad started at 50000, a warning at 40000 gives IosForegroundDied and one at
        // 60000 gives IosForegroundMemory.
        const bool warnedSince =
            launch->MemoryWarningMs >= 1 && launch->MemoryWarningMs >= std::max(adStart, launch->LaunchMs);
        report.Reason = warnedSince ? IosForegroundMemory : IosForegroundDied;
    }
    if (adOfThisLaunch) {
        WithAd(report, *ad);
        // A last state older than the ad counts as 0 seconds into it.
        report.SecondsIntoAd = SecondsBetween(adStart, std::max(launch->StateMs, adStart));
        // Set only if the player left after the ad began and did not become active again. An ad at
        // 50000 and a resign at 62500 give 12.
        if (launch->ResignMs >= adStart && launch->ResignMs >= launch->ActiveMs && !report.Foreground)
            report.SecondsToLeave = (launch->ResignMs - adStart) / 1000;
    }
    return report;
}

std::optional<AppExitReport::IosLaunch> AppExitReport::ParseIosLaunch(std::string_view json) {
    if (Strings::Trim(json).empty()) return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // then rejects.
    const Json record = Json::parse(json, nullptr, false);
    if (!record.is_object()) return std::nullopt;
    IosLaunch launch;
    // A missing key is accepted and keeps the 0, but a value that is not an integer, such as 1.5
    // or "5", rejects the whole record.
    const auto time = [&record](const char* key, int64_t& into) {
        const auto found = record.find(key);
        if (found == record.end()) return true;
        if (!found->is_number_integer()) return false;
        into = found->get<int64_t>();
        return true;
    };
    const auto state = record.find("state");
    if (state != record.end()) {
        if (!state->is_string()) return std::nullopt;
        launch.State = state->get<std::string>();
    }
    const bool valid = time("launch_ms", launch.LaunchMs) && time("state_ms", launch.StateMs) &&
                       time("resign_ms", launch.ResignMs) && time("active_ms", launch.ActiveMs) &&
                       time("background_ms", launch.BackgroundMs) && time("terminate_ms", launch.TerminateMs) &&
                       time("memory_warnings", launch.MemoryWarnings) &&
                       time("memory_warning_ms", launch.MemoryWarningMs);
    if (!valid || launch.LaunchMs < 1) return std::nullopt;
    return launch;
}

// Every key is sent, with unknown numbers as -1 and unknown texts empty. Abnormal only serves
// ShouldSend and is not sent.
AnalyticsParams AppExitReport::ToParams() const {
    return {{"reason", Reason},
            {"foreground", Foreground},
            {"in_ad", InAd},
            {"ad_format", AdFormat},
            {"ad_placement", AdPlacement},
            {"seconds_into_ad", SecondsIntoAd},
            {"seconds_to_leave", SecondsToLeave},
            {"importance", Importance},
            {"memory_warnings", MemoryWarnings},
            {"pss_mb", PssMb},
            {"rss_mb", RssMb},
            {"description", Description},
            {"seconds_ago", SecondsAgo}};
}

} // namespace Vostrelin
