/*
 * Sends the analytics events of start-up: one when loading starts, then a short and a detailed one
 * when the preloader's sequence has finished. Begin copies the boot timeline's moments into the
 * shared time tracker and subscribes to SequenceFinished, so it must run before that signal is
 * raised, or the two closing events are not sent. The tracker supplies both the total and the list
 * of steps.
 */
#include "game/boot/LoadingReport.h"

#include "game/analytics/AnalyticsService.h"
#include "game/analytics/LoadingTimeTracker.h"
#include "game/backend/content/ContentHostRouter.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/boot/splash/BootLoader.h"
#include "game/common/MathExtensions.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/device/time/TimeService.h"

namespace Vostrelin {
namespace {

namespace EventName = AnalyticsConstants::Events::Gameplay;
namespace Property = AnalyticsConstants::Properties::Gameplay;

double Rounded(double seconds) {
    return MathExtensions::RoundToDecimals(seconds, 2);
}

} // namespace

LoadingReport::LoadingReport(AnalyticsService& analytics, LoadingTimeTracker& loadingTime, const BootTimeline& timeline,
                             PreloaderService& preloader, RemoteConfigLoader& remoteConfig, TimeService& time,
                             ContentHostRouter& contentHosts)
    : _analytics(analytics), _loadingTime(loadingTime), _timeline(timeline), _preloader(preloader),
      _remoteConfig(remoteConfig), _time(time), _contentHosts(contentHosts) {}

void LoadingReport::Begin() {
    _loadingTime.MarkAt("bootScene", _timeline.BootSceneSec);
    _loadingTime.MarkAt("mainSceneLoad", _timeline.MainSceneLoadedSec);
    // Unlike the two marks above, whose times come from the timeline, this one is given no time.
    _loadingTime.Mark("engineInit");
    _preloader.SequenceFinished.Subscribe(this, &LoadingReport::OnAppLoadingCompleted);
}

void LoadingReport::SendLoadingStarted() {
    _analytics.TrySendEvent(EventName::AppLoadingStarted);
}

void LoadingReport::OnAppLoadingCompleted() {
    // Unsubscribed first, because the preloader can run further sequences and those are not part
    // of start-up.
    _preloader.SequenceFinished.Unsubscribe(this);
    _analytics.TrySendEvent(EventName::AppLoadingCompleted,
                            {{Property::LoadingTimeSec, Rounded(_loadingTime.TotalSec())}});
    SendDetailedLoadingTime();
}

void LoadingReport::SendDetailedLoadingTime() {
    // Read once, so that the total and the slow flag of this event agree. The flag uses the
    // unrounded value: 9.996 is sent as 10 but does not count as slow.
    const double total = _loadingTime.TotalSec();
    // A moment that a boot scene without its loader never recorded is left out (an absent value drops the key).
    const bool hasBootScene = _timeline.HasBootScene();
    // The load time is the difference of two moments, so both must exist: 1.2 and 3.75 give 2.55.
    // A negative MainSceneLoadedSec means that the moment was not recorded.
    const bool hasMainScene = hasBootScene && _timeline.MainSceneLoadedSec >= 0;
    _analytics.TrySendEvent(
        EventName::LoadingTimeDetailed,
        {{Property::BootSceneSec, hasBootScene ? Rounded(_timeline.BootSceneSec) : AnalyticsValue()},
         {Property::MainSceneLoadSec,
          hasMainScene ? Rounded(_timeline.MainSceneLoadedSec - _timeline.BootSceneSec) : AnalyticsValue()},
         {Property::LoadingSteps, _loadingTime.BuildJson()},
         {Property::TotalSec, Rounded(total)},
         {Property::IsSlow, total >= SlowLoadingThresholdSec},
         {Property::RcOrigin, _remoteConfig.BootOrigin()},
         {Property::RcFetchSec, _remoteConfig.FetchDurationSec()},
         {Property::TimeSource, _time.Source()},
         {Property::ContentHost, ContentHostRouter::Label(_contentHosts.ActiveHost())}});
}

} // namespace Vostrelin
