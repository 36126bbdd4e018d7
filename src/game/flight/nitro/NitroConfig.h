#pragma once

#include "game/common/Currency.h"
#include "game/common/Game.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"

namespace Vostrelin {

struct NitroRemoteConfig {
    int ChargesPerPurchase = 5;
    Currency PurchaseCurrency = Currency::Rubies;
    uint64_t PurchaseCost = 10;
    /// Metres for a free charge, by the number of earlier claims. The last entry repeats.
    std::vector<float> FreeNitroThresholds{250, 2500};

    /// Indented, the currency by name: what the developer panel shows.
    std::string ToJson() const;
    void Describe(Fields& f);
};

/// What nitro costs, in currency and in metres.
class NitroConfig : public RemoteConfigHolderBase<NitroRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::Nitro; }

    int ChargesPerPurchase() const { return GetRemoteConfig().ChargesPerPurchase; }
    Currency PurchaseCurrency() const { return GetRemoteConfig().PurchaseCurrency; }
    uint64_t PurchaseCost() const { return GetRemoteConfig().PurchaseCost; }
    /// Always positive, so that claiming every free charge comes to an end.
    float GetThreshold(int claimIndex) const;
};

} // namespace Vostrelin
