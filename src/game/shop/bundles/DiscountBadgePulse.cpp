/*
 * Swings the badge between the scale it had at creation and its peak, endlessly and on unscaled
 * time, and restores that first scale on disable so the next enable starts from it.
 */
#include "game/shop/bundles/DiscountBadgePulse.h"

#include "engine/animation/Tweens.h"

namespace Vostrelin {

REGISTER_COMPONENT(DiscountBadgePulse);

void DiscountBadgePulse::Describe(Fields& f) {
    f("_peakScale", _peakScale);
    f("_duration", _duration);
    f("_ease", _ease);
}

void DiscountBadgePulse::OnEnable() {
    GetNode().SetLocalScale(_baseScale);
    Tweens::Kill(GetNode());
    Tweens::Scale(GetNode(), PeakLocalScale(), _duration).SetEase(_ease).SetLoops(-1, LoopType::Yoyo).SetUnscaled();
}

void DiscountBadgePulse::OnDisable() {
    Tweens::Kill(GetNode());
    GetNode().SetLocalScale(_baseScale);
}

} // namespace Vostrelin
