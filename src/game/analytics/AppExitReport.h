#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/common/ads/AdInProgressMarker.h"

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
    int64_t SecondsToLeave = -1;
    int64_t Importance = -1;
    int64_t MemoryWarnings = -1;
    int64_t PssMb = -1;
    int64_t RssMb = -1;
    std::string Description;
    int64_t SecondsAgo = -1;
    bool Abnormal = false;

    static constexpr const char* Unknown = "unknown";
    static constexpr const char* IosTerminated = "ios_terminated";
    static constexpr const char* IosLeftApp = "ios_left_app";
    static constexpr const char* IosForegroundMemory = "ios_foreground_memory";
    static constexpr const char* IosForegroundDied = "ios_foreground_died";
    /// Importance up to this, from 1, is a process on screen.
    static constexpr int AndroidMaxForegroundImportance = 200;

    /// The system's name of an exit reason, or the code's digits for one it does not name.
    static std::string AndroidReasonName(int code);
    /// Low memory, crashes, a hang, a failed start and too many resources.
    static bool IsAbnormalAndroidReason(int code);

    /// What the other mobile platform's launch left behind: its times in Unix milliseconds, 0 for what did not happen,
    /// and the application's last state.
    struct IosLaunch {
        int64_t LaunchMs = 0;
        std::string State;
        int64_t StateMs = 0; ///< of the last change of state
        int64_t ResignMs = 0;
        int64_t ActiveMs = 0;
        int64_t BackgroundMs = 0;
        int64_t TerminateMs = 0;
        int64_t MemoryWarnings = 0;
        int64_t MemoryWarningMs = 0; ///< of the last one
    };

    /// One record of the phone system's list of process exits.
    using AndroidExit = Sdk::ProcessExit;

    /// An ad of another process than the one that ended is passed over.
    static AppExitReport FromAndroid(const std::optional<AndroidExit>& exit,
                                     const std::optional<AdInProgressMarker::Record>& ad, int64_t nowMs);
    /// An ad that started before that launch belongs to an earlier one, and is passed over.
    static AppExitReport FromIos(const std::optional<IosLaunch>& launch,
                                 const std::optional<AdInProgressMarker::Record>& ad, int64_t nowMs);
    /// None for a blank text, one that is not such a record, or one without a launch time.
    static std::optional<IosLaunch> ParseIosLaunch(std::string_view json);

    bool ShouldSend() const { return InAd || Abnormal; }
    AnalyticsParams ToParams() const;
};

} // namespace Vostrelin
