#pragma once

#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

class AnalyticsService;
class PopupService;
class SwagBoxService;

/// Rolls all of a reward's boxes first, so that none is lost, and then reveals them one by one.
class SwagBoxRewardHandler final : public RewardAcquisitionHandler<SwagBoxReward> {
public:
    SwagBoxRewardHandler(Lazy<SwagBoxService> swag, PopupService& popups, AnalyticsService& analytics)
        : _swag(swag), _popups(popups), _analytics(analytics) {}

    bool CanAcquire() const override;

private:
    Task<> HandleInternal(SwagBoxReward reward, std::string source, CancellationToken ct) override;
    void ReportLost(SwagBoxType type, const SwagBoxOrigin& origin, const std::string& source, int lost);

    Lazy<SwagBoxService> _swag;
    PopupService& _popups;
    AnalyticsService& _analytics;
};

} // namespace Vostrelin
