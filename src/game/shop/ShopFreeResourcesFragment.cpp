/*
 * Keeps the badge's two state nodes in step with the free resources service and handles its two
 * buttons. Construct records the resting position and makes the subscriptions; the second tick and
 * the entry event both end in Refresh. Toggle flips one flag, from which the slide's target and
 * the arrows' facing are both derived.
 */
#include "game/shop/ShopFreeResourcesFragment.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/device/time/TimeService.h"
#include "game/shop/FreeResourcesService.h"
#include "game/shop/NewShopPopup.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(ShopFreeResourcesFragment);

void ShopFreeResourcesFragment::Describe(Fields& f) {
    f("_root", _root);
    f.Optional("_toggleButton", _toggleButton);
    f("_openShopButton", _openShopButton);
    f.Optional("_toggleButtonRects", _toggleButtonRects);
    f.Optional("_hideDistance", _hideDistance);
    f.Optional("_activeState", _activeState);
    f.Optional("_inactiveState", _inactiveState);
}

void ShopFreeResourcesFragment::Construct() {
    // Read before a slide can start, because Toggle measures both of its targets from this value.
    _shownAnchoredPosition = _root->AnchoredPosition();
    if (_toggleButton) _toggleButton->clicked.Subscribe(this, &ShopFreeResourcesFragment::Toggle);
    _openShopButton->clicked.Subscribe(this, &ShopFreeResourcesFragment::OpenShop);
    MirrorArrows();
    _timeService->OnSecondPassedOnce.Subscribe(this, &ShopFreeResourcesFragment::Refresh);
    // The entry's id is dropped: the badge sums up the shop entries as a whole.
    _freeResourcesService->OnEntryChanged.Subscribe(this, [this](const std::string&) { Refresh(); });
    Refresh();
}

void ShopFreeResourcesFragment::OnDisable() {
    _toggleTween.Kill();
}

void ShopFreeResourcesFragment::OnDestroy() {
    _toggleTween.Kill();
}

void ShopFreeResourcesFragment::Refresh() {
    const bool allOnCooldown = _freeResourcesService->AreAllItemsOnCooldown(FreeResourceType::Shop);
    if (_activeState) _activeState->SetActive(!allOnCooldown);
    if (_inactiveState) _inactiveState->SetActive(allOnCooldown);
}

void ShopFreeResourcesFragment::Toggle() {
    _isHidden = !_isHidden;
    // Measured from the resting place, not the current one, so a toggle in mid-slide adds no
    // drift: with a rest x of 40 and a distance of 300, the targets are 340 and 40.
    const Vector2 target = _shownAnchoredPosition + Vector2(_isHidden ? _hideDistance : 0, 0);
    _toggleTween.Kill();
    _toggleTween = Tweens::AnchoredMove(*_root, target, TweenDuration).SetEase(Ease::OutCubic);
    MirrorArrows();
}

void ShopFreeResourcesFragment::MirrorArrows() {
    for (const Ref<UiRect>& arrow : _toggleButtonRects) {
        if (!arrow) continue;
        Vector3 scale = arrow->GetNode().LocalScale();
        // Taking the absolute value first makes repeated calls harmless and keeps the arrow's
        // size: 0.8 becomes -0.8 when hidden and 0.8 when shown.
        scale.x = _isHidden ? -std::abs(scale.x) : std::abs(scale.x);
        arrow->GetNode().SetLocalScale(scale);
    }
}

void ShopFreeResourcesFragment::OpenShop() {
    _popupService->ShowScheduled<NewShopPopup>(PopupShowData().AddAllowedState<LobbyState>());
}

} // namespace Vostrelin
