/*
 * Looks once per boot at the last recorded process exit and at the ad marker, lets AppExitReport
 * judge them together, and sends one event if the result is worth sending. A failure is logged and
 * the boot goes on.
 */
#include "game/analytics/AppExitReasonReporter.h"

#include "engine/core/DateTime.h"
#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/AppExitReport.h"
#include "game/common/ads/AdInProgressMarker.h"
#include "sdk/device/ProcessExitHistory.h"

namespace Vostrelin {

Task<> AppExitReasonReporter::PostInitialize(CancellationToken) {
    try {
        Report();
    } catch (const std::exception& error) {
        Log::Warning("[AppExitReason] Could not report the previous exit: {}", error.what());
    }
    return {};
}

void AppExitReasonReporter::Report() {
    constexpr std::string_view LastReportedKey = "AppExitReason_LastTimestamp";
    const int64_t now = DateTime::UtcNow().ToUnixMilliseconds();
    _adMarker.Initialize();
    const std::optional<AdInProgressMarker::Record>& ad = _adMarker.Previous();
    std::optional<AppExitReport::AndroidExit> exit = _history.Previous();
    // Only an exit newer than the stored time counts; a missing or unreadable time is 0. The new
    // time is stored before anything is sent, so the same exit is not taken up again even if a
    // later step fails. Without a new exit, a leftover ad can still make a report.
    if (exit && exit->TimestampMs > Strings::ParseLong(Preferences::GetString(LastReportedKey)).value_or(0))
        Preferences::SetString(LastReportedKey, std::to_string(exit->TimestampMs));
    else
        exit.reset();

    const auto report = AppExitReport::FromAndroid(exit, ad, now);
    if (!report.ShouldSend()) return;
    _analytics.TrySendEvent("app_exit_reason", report.ToParams());
    Log::Info("[AppExitReason] Previous launch ended: {}, foreground={}{}", report.Reason,
              report.Foreground ? "True" : "False",
              report.InAd
                  ? fmt::format(", {} s into the {} '{}'", report.SecondsIntoAd, report.AdFormat, report.AdPlacement)
                  : "");
}

} // namespace Vostrelin
