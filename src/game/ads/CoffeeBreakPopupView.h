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
    /// The first reward shown, or else where the rewards stand; none without either.
    std::optional<Vector3> RewardSpawnPoint() const;
    /// The body grows in, overshooting a little.
    Task<> ShowAsync(CancellationToken ct) override;
    /// The body shrinks away, drawing back a little first.
    Task<> HideViewAsync(CancellationToken ct);
    Task<> ShowCurrencyDisplayAsync(CancellationToken ct);
    Task<> HideCurrencyDisplayAsync(CancellationToken ct);

    /// The time the body takes to grow in or shrink away, in seconds.
    static constexpr float ScaleDuration = 0.3f;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Ref<Node> _rewardContainer;
    Ref<Node> _root;
    Ref<RewardVisualizer> _rewardVisualizer;
    Ref<CurrencyDisplay> _currencyDisplay;
    std::shared_ptr<IAnimation> _currencyDisplayAnimation;
};

} // namespace Vostrelin
