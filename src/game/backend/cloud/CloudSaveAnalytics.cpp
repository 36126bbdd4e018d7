/*
 * Turns the cloud save's reports and counters into analytics events. Each method builds one event
 * and hands it over at once, and the only state kept is the set of errors already sent. That set
 * belongs to the object, so a new object starts with none.
 */
#include "game/backend/cloud/CloudSaveAnalytics.h"

#include "game/analytics/AnalyticsService.h"

namespace Vostrelin {
namespace {

// The names are part of the event data, so renaming one splits its history. A status without a
// case of its own is reported as "http".
std::string_view Reason(BackendCallStatus status) {
    switch (status) {
    case BackendCallStatus::NetworkError: return "network";
    case BackendCallStatus::AuthError: return "auth";
    case BackendCallStatus::Throttled: return "throttled";
    case BackendCallStatus::ScriptError: return "script";
    default: return "http";
    }
}

} // namespace

void CloudSaveAnalytics::Boot(const CloudSaveBootReport& report) {
    // The mode goes out in lower case, PlayFab as "playfab", the same spelling that the stats
    // event gets from BeginStats.
    _analytics.TrySendEvent("cloud_save_boot", {{"mode", Strings::ToLower(EnumName(report.Mode))},
                                                {"result", report.Result},
                                                {"ms", report.Ms},
                                                {"pulled", report.Pulled},
                                                {"server_won", report.ServerWon},
                                                {"local_won", report.LocalWon}});
}

void CloudSaveAnalytics::Mismatch(const std::vector<std::string>& keys) {
    // The keys travel as one comma-separated text, with their number beside it.
    _analytics.TrySendEvent("cloud_save_mismatch",
                            {{"keys", Strings::Join(keys, ",")}, {"count", static_cast<int>(keys.size())}});
}

void CloudSaveAnalytics::LevelFix(int fromId, int toId, std::string_view field) {
    _analytics.TrySendEvent("cloud_save_level_fix", {{"from_id", fromId}, {"to_id", toId}, {"field", field}});
}

void CloudSaveAnalytics::Error(std::string_view stage, std::string_view key, std::string_view reason) {
    // insert tells in `second` whether the text was new. The first "pull|Currency|invalid_json" is
    // sent and a repeat is dropped, while the same reason for another key still goes out. The
    // combination is remembered before the sending, so it is not tried again.
    if (_sentErrors.insert(fmt::format("{}|{}|{}", stage, key, reason)).second)
        _analytics.TrySendEvent("cloud_save_error", {{"stage", stage}, {"key", key}, {"reason", reason}});
}

void CloudSaveAnalytics::Error(std::string_view stage, BackendCallStatus status) {
    // A failed call concerns no single record, so the key stays empty. Going through the other
    // overload keeps the once-only rule: a throttled pull is remembered as "pull||throttled".
    Error(stage, "", Reason(status));
}

void CloudSaveAnalytics::Stats(const CloudSaveStats& stats) {
    // The braces allow only conversions that lose nothing, so a counter changed to a type that
    // does not fit stops the build.
    _analytics.TrySendEvent("cloud_save_stats", {{"pushes_boot", int64_t{stats.PushesBoot}},
                                                 {"pushes_timer", int64_t{stats.PushesTimer}},
                                                 {"pushes_pause", int64_t{stats.PushesPause}},
                                                 {"pushes_purchase", int64_t{stats.PushesPurchase}},
                                                 {"pauses_skipped", int64_t{stats.PausesSkipped}},
                                                 {"requests", int64_t{stats.Requests}},
                                                 {"keys", int64_t{stats.Keys}},
                                                 {"bytes", stats.Bytes},
                                                 {"write_units", stats.WriteUnits},
                                                 {"failures", int64_t{stats.Failures}},
                                                 {"interval_sec", double{stats.IntervalSec}},
                                                 {"mode", stats.Mode},
                                                 {"launch_version", stats.LaunchVersion}});
}

} // namespace Vostrelin
