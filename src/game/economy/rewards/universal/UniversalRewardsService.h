#pragma once

#include "game/common/Currency.h"
#include "game/common/ads/RVPlacement.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupHandle.h"
#include "game/ui/popups/PopupShowData.h"

namespace Vostrelin {

class PopupService;

/// Extra amounts per currency, which a video offer adds to the rewards of that currency.
class CurrencyAccumulator {
public:
    void AddReward(Currency currency, double amount) { _amounts[currency] += amount; }
    double GetTotal(Currency currency) const {
        const auto found = _amounts.find(currency);
        return found == _amounts.end() ? 0 : found->second;
    }
    const std::map<Currency, double>& GetAll() const { return _amounts; }
    bool IsEmpty() const { return _amounts.empty(); }

private:
    std::map<Currency, double> _amounts;
};

/// Helpers for features that build reward lists.
namespace RewardsUtility {

/// One reward a currency, in the order of each currency's first place, its amount the sum times `multiplier`; then
/// the other rewards in their order. Null entries are dropped.
RewardList CombineRewards(const RewardList& rewards, double multiplier = 1);
/// The same list with each currency reward a new one, its amount times `multiplier`; the others are shared.
RewardList Clone(const RewardList& rewards, double multiplier = 1);

} // namespace RewardsUtility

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
    std::optional<CurrencyAccumulator> AdditionalRewardsAccumulator{}; ///< added after multiplying
    RewardList AmplifiedRewards{};                                     ///< unless empty, the whole offer
    /// Told of each reward as it is granted, inside the save batch of its grant: the place to save what says it was
    /// paid, so that a kill leaves both or neither.
    std::function<void(const RewardPtr&)> Granted{};

    /// What a video would pay.
    RewardList VideoOffer() const;
};

/// Opens the universal rewards popup. Without rewards nothing opens, and the handle is closed already.
class UniversalRewardsService {
public:
    explicit UniversalRewardsService(PopupService& popups) : _popups(popups) {}

    PopupHandle ShowRewardsPopupSchedule(UniversalRewardsPopupModel model, PopupShowData showData = {});
    PopupHandle ShowRewardsPopupModal(UniversalRewardsPopupModel model, PopupShowData showData = {});
    /// Ends when the popup has closed, at once for a request that opened nothing.
    static Task<> AwaitPopup(const PopupHandle& handle) { return handle.Closed(); }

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
