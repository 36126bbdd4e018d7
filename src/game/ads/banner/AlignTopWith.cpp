/*
 * While the banner is visible, each late update measures how far this element's drawn top is from
 * the reference's and moves the element by that much. For a second after it is enabled or its
 * children change, it moves at once. Later a move must hold steady for a while and waits for the
 * interaction lock to open.
 */
#include "game/ads/banner/AlignTopWith.h"

#include "engine/ui/layout/Layout.h"
#include "game/ads/banner/BannerAd.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/layout/UiDrawnBounds.h"

namespace Vostrelin {

REGISTER_COMPONENT(AlignTopWith);

namespace {
constexpr float SettleSec = 1, ConfirmSec = 0.3f, DeadZoneUnits = 1;
}

void AlignTopWith::Describe(Fields& f) {
    f("_reference", _reference);
    f("_offset", _offset);
}

void AlignTopWith::OnCreate() {
    _basePosition = UiRect::Of(GetNode()).AnchoredPosition();
}

void AlignTopWith::Settle() {
    _settleUntil = Time::UnscaledNow() + SettleSec;
}

void AlignTopWith::ReturnToBase() {
    if (std::exchange(_aligned, false)) UiRect::Of(GetNode()).SetAnchoredPosition(_basePosition);
}

void AlignTopWith::LateUpdate() {
    if (!_reference) return;
    if (!_banner || !_banner->IsBannerVisible()) return ReturnToBase();
    UiRect& rect = UiRect::Of(GetNode());
    const bool immediate = !_aligned || Time::UnscaledNow() < _settleUntil;
    _aligned = true;
    if (immediate)
        Layout::Flush();
    else if (_uiLock->IsLocked())
        return;

    const std::optional<float> delta = DistanceToGo();
    if (!delta) return;
    const Vector2 target = rect.AnchoredPosition() + Vector2(0, *delta);
    if (std::abs(*delta) >= (immediate ? DeadZoneUnits / 2 : DeadZoneUnits)) {
        if (!immediate && !Confirm(target.y)) return;
        rect.SetAnchoredPosition(target);
    }
    // Reached after a move, or once the distance is back in the dead zone, so a passing shift must
    // start its wait afresh.
    _pending.reset();
}

std::optional<float> AlignTopWith::DistanceToGo() const {
    const std::optional<Rect> reference = UiDrawnBounds::TryGet(_reference->GetNode());
    const std::optional<Rect> own = UiDrawnBounds::TryGet(GetNode());
    const Node* parent = GetNode().ParentPointer();
    const float scale = parent ? std::abs(parent->WorldScale().y) : 1;
    if (!reference || !own || scale == 0) return std::nullopt;
    // World distance becomes local units: tops at 500 and 440 with scale 2 and offset 5 give 60 /
    // 2 - 5 = 25.
    return (reference->YMax() - own->YMax()) / scale - _offset;
}

// A target more than 1 unit from the noted one restarts the 0.3 s wait. Smaller changes keep the
// noted one, so a slow drift adds up and restarts it too.
bool AlignTopWith::Confirm(float y) {
    if (!_pending || std::abs(y - _pending->y) > DeadZoneUnits) _pending = {y, Time::UnscaledNow()};
    return Time::UnscaledNow() - _pending->since >= ConfirmSec;
}

} // namespace Vostrelin
