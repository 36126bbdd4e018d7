#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/backend/promo/PromoCodesData.h"
#include "game/backend/promo/PromoRedeemOutcome.h"

namespace Vostrelin {

class IReward;
class RewardResolver;

/// The parameters of the promo codes' events.
namespace PromoAnalytics {

AnalyticsParams Redeemed(const std::string& code, int64_t latencyMs, const PromoRedeemOutcome& outcome);
AnalyticsParams Granted(const PromoPendingRedemption& redemption, const IReward& reward, std::string_view status,
                        const RewardResolver& resolver);

} // namespace PromoAnalytics
} // namespace Vostrelin
