#include "game/ads/banner/BannerScrollSpacer.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutElement.h"
#include "game/ads/banner/BannerAd.h"

namespace Vostrelin {

REGISTER_COMPONENT(BannerScrollSpacer);

void BannerScrollSpacer::LateUpdate() {
    Node& node = GetNode();
    if (Node* parent = node.ParentPointer(); parent && node.SiblingIndex() != parent->ChildCount() - 1)
        node.SetAsLastSibling();
    const float height = _banner && _banner->IsBannerVisible() ? CoveredHeight() : 0;
    auto& element = node.GetOrAdd<LayoutElement>();
    if (const float least = element.Wanted(1).min; least < 0 || std::abs(least - height) > 1)
        element.SetWanted(1, {height, height});
    // Without the banner below it takes no room in the list, not even the spacing before it.
    if (element.IsIgnored() != (height <= 0)) element.SetIgnored(height <= 0);
}

float BannerScrollSpacer::CoveredHeight() const {
    const Node* parent = GetNode().ParentPointer();
    if (!parent) return 0;
    // The list's viewport, or for a list outside a scroll view the parent of its content.
    const UiRect* viewport = nullptr;
    if (const auto* scroll = GetNode().GetInParent<ScrollView>())
        viewport = &scroll->Viewport();
    else if (const Node* outer = parent->ParentPointer())
        viewport = outer->Get<UiRect>();
    if (!viewport || !viewport->RootCanvas()) return 0;
    const float coveredPx = _banner->GetBannerInsetPx() - viewport->WorldCorners()[0].y;
    const float scale = std::abs(parent->WorldScale().y);
    return coveredPx > 0 && scale > 0 ? coveredPx / scale + _extraHeight : 0;
}

} // namespace Vostrelin
