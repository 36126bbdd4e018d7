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

/// Runs a rewarded video, or spends a Skipit in its place, and looks like whichever it will do. It grants nothing.
class SkipitsButton final : public Component {
public:
    void RefreshVisuals();

    void Describe(Fields& f) override;

    RVPlacement Placement = RVPlacement::LeaguesReward;
    /// Whether the reward was earned, and whether with a Skipit.
    Event<bool, bool> GetRewardAction;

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
    Injected<IAdService> _adService{*this};
    Injected<CurrencyService> _currencyService{*this};
    bool _isShowing = false;
};

} // namespace Vostrelin
