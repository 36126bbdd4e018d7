#pragma once

#include "game/common/Game.h"
#include "game/common/ads/RVPlacement.h"
#include "game/common/ads/RvRestoreInfo.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class IAdService;
class CurrencyService;
class TimeService;

/// Offers a reward for a video, or for a Skipit. It only reports the outcome: the reward is its host's business.
class RvButton : public Component {
public:
    void Setup(RVPlacement placement, std::function<void(bool)> onFinished = {},
               std::optional<RvRestoreInfo> restore = {});
    /// The same text in all three looks.
    void SetLabel(const std::string& text);
    /// What the reward pays, when the button pays it itself: in the write that spends a Skipit, or while the video's
    /// marker still stands, so that a kill leaves it whole to this launch or the next. `onFinished` follows.
    void SetEarn(std::function<void()> earn) { _earn = std::move(earn); }
    /// A tap awaits this in place of the video.
    void SetClickOverride(std::function<Task<bool>()> clickOverride) { _clickOverride = std::move(clickOverride); }
    void SetVisible(bool visible) { (_parent ? *_parent : GetNode()).SetActive(visible); }
    void SetForcedDisabled(bool disabled);
    void RefreshVisuals();

    Engine::Button& Button() const;
    bool IsInSkipitState() const;
    bool IsInDisabledState() const;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnEnable() override { RefreshVisuals(); }
    void HandleClick();
    Task<> RunAsync();

    Ref<Node> _rvGraphics;
    Ref<Node> _skipitsGraphics;
    Ref<Node> _disabledGraphics;
    Ref<Engine::Button> _button;
    bool _disableWhenUnavailable = true;
    bool _visualsOnly = false;
    std::vector<Ref<Text>> _stateLabels;
    Ref<Node> _parent;

    Injected<IAdService> _adService{*this};
    Injected<CurrencyService> _currencyService{*this};
    Injected<TimeService> _timeService{*this};
    RVPlacement _placement{};
    std::optional<RvRestoreInfo> _restore;
    std::function<void(bool)> _onFinished;
    std::function<void()> _earn;
    std::function<Task<bool>()> _clickOverride;
    bool _isShowing = false;
    bool _forcedDisabled = false;
};

} // namespace Vostrelin
