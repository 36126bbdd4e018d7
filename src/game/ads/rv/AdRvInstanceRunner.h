#pragma once

#include "game/common/Game.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

class AnalyticsService;

/// Listens to one video, and turns its callbacks into whether the reward was earned.
class AdRvInstanceRunner {
public:
    /// A reward may arrive this long after the video has closed.
    static constexpr float LateRewardSeconds = 2;

    AdRvInstanceRunner(Sdk::IFullScreenAds& ads, AnalyticsService& analytics) : _ads(ads), _analytics(analytics) {}

    Task<bool> ShowRvAsync(std::string adUnitId, std::string placement);

private:
    void Listen();

    Sdk::IFullScreenAds& _ads;
    AnalyticsService& _analytics;
    CompletionSource<bool> _completion;
    /// Owns the subscriptions, which end with it.
    Object _listener;
};

} // namespace Vostrelin
