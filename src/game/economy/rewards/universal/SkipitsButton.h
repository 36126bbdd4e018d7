#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/common/ads/RVPlacement.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class CurrencyService;
class IAdService;

/// Tints the button's images grey while it takes no tap.
class SkipitsButtonVisualView final : public Component {
public:
    void UpdateVisualState(bool isInteractable);

    void Describe(Fields& f) override;

private:
    std::vector<Ref<Image>> _interactableImages;
    Color _disabledColor{0.55f, 0.55f, 0.55f, 1};
};

/// Runs a rewarded video, or spends a Skipit in its place, and looks like whichever it will do. It grants nothing.
class SkipitsButton final : public Component {
public:
    void RefreshVisuals();
    /// Whether the host lets the button be tapped.
    void Interactable(bool value);

    void Describe(Fields& f) override;

    RVPlacement Placement = RVPlacement::LeaguesReward;
    /// Whether the reward was earned, and whether with a Skipit. An earned one is told as it is earned, inside the
    /// write of a Skipit that stood in for the video: the host pays it there, before any wait of its own.
    Event<bool, bool> GetRewardAction;
    Event<> RewardVideoLaunched;

private:
    void Construct() override;
    void OnEnable() override;
    Task<> ShowRvAsync();

    Ref<Button> _button;
    Ref<Image> _buttonsImage;
    Sprite _skipitsSprite;
    Sprite _rvSprite;
    Ref<Node> _skipits;
    Ref<Node> _rv;
    Ref<Text> _skipitsAmount;
    Ref<Node> _skipitsCounter;
    Ref<SkipitsButtonVisualView> _skipitsButtonVisualView;
    Injected<IAdService> _adService{*this};
    Injected<CurrencyService> _currencyService{*this};
    bool _interactable = true;
    bool _isShowing = false;
};

} // namespace Vostrelin
