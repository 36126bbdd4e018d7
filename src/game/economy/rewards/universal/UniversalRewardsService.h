#pragma once

#include "game/common/Currency.h"
#include "game/common/ads/RVPlacement.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupHandle.h"
#include "game/ui/popups/PopupShowData.h"

namespace Vostrelin {

class PopupService;

/// One request for the universal rewards popup.
struct UniversalRewardsPopupModel {
    RewardList Rewards;
    std::string Source = CurrencySource::Reward;
    std::string MainLine{};
    std::string AdditionalLine{};
    bool ShowBox = false;

    /// Offers better rewards for a video.
    bool ShowRV = false;
    RVPlacement Placement = RVPlacement::LeaguesReward;
    float MultiplierRewards = 1;
    std::map<Currency, double> AdditionalRewards{}; ///< added after multiplying
    RewardList AmplifiedRewards{};                  ///< unless empty, the whole offer

    /// What a video would pay.
    RewardList VideoOffer() const;
};

/// Opens the universal rewards popup. Without rewards nothing opens, and the handle is closed already.
class UniversalRewardsService {
public:
    explicit UniversalRewardsService(PopupService& popups) : _popups(popups) {}

    PopupHandle ShowRewardsPopupSchedule(UniversalRewardsPopupModel model, PopupShowData showData = {});
    PopupHandle ShowRewardsPopupModal(UniversalRewardsPopupModel model, PopupShowData showData = {});

    /// For a scheduled popup as it shows: the oldest request that has not been dropped.
    std::optional<UniversalRewardsPopupModel> TakeScheduledModel();

private:
    struct Request {
        UniversalRewardsPopupModel model;
        std::optional<PopupHandle> handle{}; ///< absent while the request is being made
    };

    PopupService& _popups;
    std::deque<std::shared_ptr<Request>> _scheduledModels;
};

} // namespace Vostrelin
