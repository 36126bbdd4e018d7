#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/backend/promo/PromoCodesData.h"
#include "game/backend/promo/PromoRedeemOutcome.h"
#include "game/economy/rewards/SwagTypes.h"

namespace Vostrelin {

class IReward;
class RewardResolver;

/// The parameters of the promo codes' events.
namespace PromoAnalytics {

inline constexpr char StatusGranted[] = "granted";
inline constexpr char StatusAlreadyOwned[] = "already_owned";
inline constexpr char StatusFormulaFailed[] = "formula_failed";
inline constexpr char KindPublic[] = "public";
inline constexpr char KindCoupon[] = "coupon";
inline constexpr char KindNone[] = "none";

AnalyticsParams Redeemed(const std::string& code, int64_t latencyMs, const PromoRedeemOutcome& outcome);
/// The backend's kind; without one, the code's shape tells a coupon from a public code.
std::string KindOf(const std::string& code, const PromoRedeemOutcome& outcome);
/// The backend's campaign; without one, a public code names its own.
std::string CampaignOf(const std::string& code, const std::string& kind, const PromoRedeemOutcome& outcome);
AnalyticsParams Granted(const PromoPendingRedemption& redemption, const IReward& reward, std::string_view status,
                        const RewardResolver& resolver);
/// Where a box granted for the redemption comes from: the promo code's campaign and kind.
SwagBoxOrigin BoxOrigin(const PromoPendingRedemption& redemption);

} // namespace PromoAnalytics
} // namespace Vostrelin
