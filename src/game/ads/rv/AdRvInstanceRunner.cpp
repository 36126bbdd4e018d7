/*
 * Shows one rewarded video and waits for a single yes or no. The SDK's callbacks race to set the
 * same completion, and the first result stands: a reward gives true, while a failed display, an
 * expired video or a close with no reward in time gives false.
 */
#include "game/ads/rv/AdRvInstanceRunner.h"

#include "game/ads/AdEvents.h"
#include "game/analytics/AnalyticsService.h"

namespace Vostrelin {

namespace {

// The completion is held by value, since the runner may be gone before the delay ends. If the
// reward came first, this late false changes nothing.
Task<> GiveUpAsync(CompletionSource<bool> completion) {
    co_await Delay(AdRvInstanceRunner::LateRewardSeconds);
    completion.TrySetResult(false);
}

} // namespace

Task<bool> AdRvInstanceRunner::ShowRvAsync(std::string adUnitId, std::string placement) {
    try {
        // Subscribing comes before showing, so that a callback raised from within `Show` is not
        // missed.
        Listen();
        _analytics.TrySendEvent("ad_show_triggered", {{"adUnitId", adUnitId}, {"placement", placement}});
        _ads.Show(adUnitId, placement);
        co_return co_await _completion.GetTask();
    } catch (const std::exception& error) {
        Log::Error("[AdRvInstanceRunner] ShowRvAsync failed: {}", error.what());
    }
    co_return false;
}

void AdRvInstanceRunner::Listen() {
    // Setting the result frees the runner, so the handlers hold what they need themselves.
    _ads.Displayed.Subscribe(&_listener, [&analytics = _analytics](const Sdk::AdInfo& ad) {
        analytics.TrySendEvent("ad_displayed", AdEvents::Of(ad));
    });
    _ads.ReceivedReward.Subscribe(&_listener,
                                  [&analytics = _analytics, completion = _completion](const Sdk::AdInfo& ad) {
                                      analytics.TrySendEvent("ad_reward_received", AdEvents::Of(ad));
                                      completion.TrySetResult(true);
                                  });
    _ads.DisplayFailed.Subscribe(
        &_listener, [&analytics = _analytics, completion = _completion](const Sdk::AdError& error) {
            Log::Error("[AdRvInstanceRunner] Ad display failed. {}", AdEvents::Describe(error));
            completion.TrySetResult(false);
            analytics.TrySendEvent("ad_display_failed", AdEvents::Of(error));
        });
    // The interstitials do the same: an ad that expired in place of showing is never displayed, so nothing else ends
    // it.
    _ads.ExpiredAdReloaded.Subscribe(&_listener, [completion = _completion](const Sdk::AdInfo&) {
        Log::Warning("[AdRvInstanceRunner] The video expired instead of showing.");
        completion.TrySetResult(false);
    });
    _ads.Hidden.Subscribe(&_listener, [&analytics = _analytics, completion = _completion](const Sdk::AdInfo& ad) {
        analytics.TrySendEvent("ad_hidden", AdEvents::Of(ad));
        // Closing does not decide the result yet. With a close at 10 s, a reward at 11.5 s still
        // gives true, and without one the answer is false at 12 s.
        GiveUpAsync(completion).Forget();
    });
}

} // namespace Vostrelin
