#pragma once

#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class RewardVisualizer;

/// The ad break's announcement and its reward.
class CoffeeBreakPopupView : public PopupView {
public:
    /// The reward may be null.
    void Setup(const RewardPtr& reward);
    Vector3 RewardSpawnPoint() const { return _rewardContainer->Position(); }

    void Describe(Fields& f) override;

private:
    Ref<Node> _rewardContainer;
    Ref<RewardVisualizer> _rewardVisualizer;
};

} // namespace Vostrelin
