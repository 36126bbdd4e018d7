/*
 * Binds the remote nitro settings to their keys and turns a claim's index into a distance.
 */
#include "game/flight/nitro/NitroConfig.h"

namespace Vostrelin {

constexpr float FallbackThreshold = 5000;

void NitroRemoteConfig::Describe(Fields& f) {
    f("ChargesPerPurchase", ChargesPerPurchase);
    f("PurchaseCurrency", PurchaseCurrency);
    f("PurchaseCost", PurchaseCost);
    f("FreeNitroThresholds", FreeNitroThresholds);
}

std::string NitroRemoteConfig::ToJson() const {
    return Engine::ToJson(*this).dump(2);
}

float NitroConfig::GetThreshold(int claimIndex) const {
    const std::vector<float>& thresholds = GetRemoteConfig().FreeNitroThresholds;
    // With 250 and 2500, index 0 gives 250 and index 5 gives 2500. An empty list or an entry of 0
    // or less gives the fallback.
    const float metres = thresholds.empty() ? 0 : thresholds[std::min<size_t>(claimIndex, thresholds.size() - 1)];
    return metres > 0 ? metres : FallbackThreshold;
}

} // namespace Vostrelin
