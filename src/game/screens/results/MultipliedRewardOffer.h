#pragma once

#include "game/common/Game.h"
#include "game/economy/rewards/rv/MultiplierBarModel.h"

namespace Engine {
class Text;
}

namespace Vostrelin {

class AnalyticsService;
class LevelController;
class MultiplierBarWidget;
class RvButton;
class RvConfigHolder;
class SaveController;

/// On the results screen: a video that multiplies the flight's coins, by a fixed factor or by where the bar stops.
class MultipliedRewardOffer final : public Component {
public:
    // The steps of a showing, in order.
    /// Decides whether there is an offer, and starts the bar.
    void Prepare();
    Task<> PlayBonusRevealAsync(CancellationToken ct);
    Task<> ShowButtonAsync(CancellationToken ct);
    void Withdraw();

    bool IsShown() const;
    /// From the tap on the button to the end of its video.
    bool IsVideoRunning() const { return _videoRunning; }
    /// After `Rewarded`: reports the claim and gives the coins due, owed since the video ended, which the caller pays.
    double Claim();

    Event<> Rewarded;

    void Describe(Fields& f) override;

private:
    std::vector<MultiplierZone> TakeMinigameBonusZones();
    void SetMissesInRow(int misses);
    void UpdateDoubleRewardLabel();
    void ShowBoostBadge(float delay);
    Task<bool> CaptureAndShowVideoAsync();
    /// The video has paid: the multiplied coins become the flight's debt.
    void Owe();

    Ref<RvButton> _doubleRewardButton;
    Ref<MultiplierBarWidget> _multiplierBar;
    std::vector<Ref<Text>> _multipliedRewardTexts;
    std::vector<Ref<Node>> _plainModeContent;
    Ref<Node> _doubleRewardBoostBadge;
    Ref<Text> _doubleRewardBoostText;
    float _multiplierCaptureDelay = 1;

    Injected<LevelController> _levels{*this};
    Injected<RvConfigHolder> _rvConfig{*this};
    Injected<SaveController> _save{*this};
    Injected<AnalyticsService> _analytics{*this};

    bool _available = false;
    bool _multiplierBarEnabled = false;
    bool _bonusRound = false;
    bool _videoRunning = false;
    double _multiplier = 1;
    std::optional<double> _owed;
};

} // namespace Vostrelin
