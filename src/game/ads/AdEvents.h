/*
 * Turns the ad SDK's records into parameters for analytics events and into text for the log. The
 * two `Of` overloads share the key "adUnitId", so successes and failures can be matched by ad
 * unit.
 */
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

/// The networks a failed load asked, one line each, for the end of its log line.
inline std::string DescribeNetworks(const Sdk::AdError& error) {
    // Each line begins with its own line break, so the result can be appended straight to a log
    // message.
    if (!error.waterfall || error.waterfall->empty()) return "\nNetworks: no responses reported";
    std::string text = "\nNetworks (" + std::to_string(error.waterfall->size()) + "):";
    for (const Sdk::NetworkResponse& response : *error.waterfall) {
        // A nameless network still gets its line, so the count in the heading agrees with the
        // lines below.
        text += "\n  • " + (response.networkName.empty() ? std::string("unknown") : response.networkName) +
                (response.bidding ? " [bidding]" : " [waterfall]") + " state=" + response.loadState +
                " latencyMs=" + std::to_string(response.latencyMillis);
        if (!response.error) continue;
        const Sdk::NetworkResponse::Error& fault = *response.error;
        text += fmt::format(" error={} \"{}\"", fault.code, fault.message);
        // Codes -1 and 0 alone say nothing and are left out; with a message they are printed, as
        // is a different code without one.
        if ((fault.networkCode != -1 && fault.networkCode != 0) || !fault.networkMessage.empty())
            text += fmt::format(" networkError={} \"{}\"", fault.networkCode, fault.networkMessage);
    }
    return text;
}

} // namespace AdEvents

} // namespace Vostrelin
