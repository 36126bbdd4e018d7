#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The record of "promo_codes".
struct PromoCodesRemoteConfig {
    bool IsEnabled = true;
    /// "function", or else the cloud script.
    std::string Transport = "cloudscript";

    void Describe(Fields& f) {
        f("is_enabled", IsEnabled);
        f("transport", Transport);
    }
};

struct PromoPendingRedemption {
    std::string Id;
    std::string Campaign;
    std::string Kind;
    /// The JSON texts of the rewards that are still owed.
    std::vector<std::string> Rewards;

    void Describe(Fields& f) {
        f("Id", Id);
        f("Campaign", Campaign);
        f("Kind", Kind);
        f("Rewards", Rewards);
    }
};

struct PromoCodesData {
    /// From older versions: codes, in upper case, that count as used without asking the backend.
    std::vector<std::string> UsedPromoCodes;
    /// Every redemption that was ever queued here.
    std::vector<std::string> GrantedRedemptions;
    std::vector<PromoPendingRedemption> Pending;
    bool PlayFabAccountCreated = false;

    void Describe(Fields& f) {
        f("UsedPromoCodes", UsedPromoCodes);
        f("GrantedRedemptions", GrantedRedemptions);
        f("Pending", Pending);
        f("PlayFabAccountCreated", PlayFabAccountCreated);
    }
};

} // namespace Vostrelin
