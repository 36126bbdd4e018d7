#pragma once

#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class CurrencyDisplay;
class IAnimation;
class RewardVisualizer;

/// The ad break's announcement, its reward and the counter that the reward flies into.
class CoffeeBreakPopupView : public PopupView {
public:
    /// The reward may be null.
    void Setup(const RewardPtr& reward);
    /// The first reward shown, or else where the rewards stand.
    Vector3 RewardSpawnPoint() const;
    Task<> ShowCurrencyDisplayAsync(CancellationToken ct);
    Task<> HideCurrencyDisplayAsync(CancellationToken ct);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Ref<Node> _rewardContainer;
    Ref<RewardVisualizer> _rewardVisualizer;
    Ref<CurrencyDisplay> _currencyDisplay;
    std::shared_ptr<IAnimation> _currencyDisplayAnimation;
};

} // namespace Vostrelin
