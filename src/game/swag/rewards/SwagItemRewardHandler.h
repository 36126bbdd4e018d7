/*
 * Declares the handler that turns a reward's item id into a grant, an analytics event and a popup;
 * the popup and analytics services are held by reference and must outlive it.
 */
#pragma once

#include "game/economy/rewards/RewardAcquisitionHandler.h"
#include "game/economy/rewards/Rewards.h"

namespace Vostrelin {

class AnalyticsService;
class PopupService;
class SwagBoxService;

/// Gives one named swag item and reveals it.
class SwagItemRewardHandler final : public RewardAcquisitionHandler<SwagItemReward> {
public:
    SwagItemRewardHandler(Lazy<SwagBoxService> swag, PopupService& popups, AnalyticsService& analytics)
        : _swag(swag), _popups(popups), _analytics(analytics) {}

private:
    Task<> HandleInternal(SwagItemReward reward, std::string source, CancellationToken ct) override;

    Lazy<SwagBoxService> _swag;
    PopupService& _popups;
    AnalyticsService& _analytics;
};

} // namespace Vostrelin
