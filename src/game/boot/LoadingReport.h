#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AnalyticsService;
class ContentHostRouter;
class LoadingTimeTracker;
class PreloaderService;
class RemoteConfigLoader;
class TimeService;
struct BootTimeline;

/// Tells analytics how start-up went.
class LoadingReport {
public:
    static constexpr double SlowLoadingThresholdSec = 10;

    LoadingReport(AnalyticsService& analytics, LoadingTimeTracker& loadingTime, const BootTimeline& timeline,
                  PreloaderService& preloader, RemoteConfigLoader& remoteConfig, TimeService& time,
                  ContentHostRouter& contentHosts);

    /// Sets the first marks. The report follows by itself when the loading screen has gone.
    void Begin();
    void SendLoadingStarted();

private:
    void OnAppLoadingCompleted();
    void SendDetailedLoadingTime();

    AnalyticsService& _analytics;
    LoadingTimeTracker& _loadingTime;
    const BootTimeline& _timeline;
    PreloaderService& _preloader;
    RemoteConfigLoader& _remoteConfig;
    TimeService& _time;
    ContentHostRouter& _contentHosts;
};

} // namespace Vostrelin
