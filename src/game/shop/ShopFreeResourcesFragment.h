#pragma once

#include "engine/animation/Tween.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class FreeResourcesService;
class PopupService;
class TimeService;

/// The lobby's badge of the shop's free resources: it shows whether a claim waits, opens the shop, and slides aside.
class ShopFreeResourcesFragment final : public Fragment {
public:
    static constexpr float TweenDuration = 0.25f;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Refresh();
    void Toggle();
    void OpenShop();
    void MirrorArrows();

    Ref<UiRect> _root;
    Ref<Button> _toggleButton;
    Ref<Button> _openShopButton;
    std::vector<Ref<UiRect>> _toggleButtonRects;
    float _hideDistance = 300;
    Ref<Node> _activeState;
    Ref<Node> _inactiveState;
    Injected<PopupService> _popupService{*this};
    Injected<FreeResourcesService> _freeResourcesService{*this};
    Injected<TimeService> _timeService{*this};
    Vector2 _shownAnchoredPosition{0};
    bool _isHidden = false;
    Tween _toggleTween;
};

} // namespace Vostrelin
