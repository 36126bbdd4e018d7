#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

/// What the analytics events of videos and interstitials have in common.
namespace AdEvents {

inline AnalyticsParams Of(const Sdk::AdInfo& ad) {
    return {{"networkName", ad.networkName}, {"adUnitId", ad.adUnitId}, {"eventRevenue", ad.revenue}};
}

inline AnalyticsParams Of(const Sdk::AdError& error) {
    return {{"adUnitId", error.adUnitId}, {"errorCode", error.codeName}, {"errorMessage", error.message}};
}

inline std::string Describe(const Sdk::AdError& error) {
    return fmt::format("AdUnit={}, Code={}, Message={}", error.adUnitId, error.codeName, error.message);
}

} // namespace AdEvents

} // namespace Vostrelin
