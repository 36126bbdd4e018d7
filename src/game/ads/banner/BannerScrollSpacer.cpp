#include "game/ads/banner/BannerScrollSpacer.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutElement.h"
#include "game/ads/banner/BannerAd.h"

namespace Vostrelin {

REGISTER_COMPONENT(BannerScrollSpacer);

void BannerScrollSpacer::LateUpdate() {
    Node& node = GetNode();
    if (node.SiblingIndex() != node.Parent()->ChildCount() - 1) node.SetAsLastSibling();
    const float height = CoveredHeight();
    auto& element = node.GetOrAdd<LayoutElement>();
    // Without the banner below it takes no room in the list, not even the spacing before it.
    if (element.IsIgnored() != (height <= 0)) element.SetIgnored(height <= 0);
    if (height <= 0) return;
    if (const float least = element.Wanted(1).min; least < 0 || std::abs(least - height) > 1)
        element.SetWanted(1, {height, height});
}

float BannerScrollSpacer::CoveredHeight() const {
    const auto* scroll = GetNode().GetInParent<ScrollView>();
    if (!scroll || !_banner || !_banner->IsBannerVisible()) return 0;
    const float coveredPx = _banner->GetBannerInsetPx() - scroll->Viewport().WorldCorners()[0].y;
    const float scale = std::abs(GetNode().Parent()->WorldScale().y);
    return coveredPx > 0 && scale > 0 ? coveredPx / scale + _extraHeight : 0;
}

} // namespace Vostrelin
