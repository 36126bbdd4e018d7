#include "game/swag/popups/SwagItemPreviewPopupView.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagItemBounds.h"
#include "game/swag/popups/SwagItemStage.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemPreviewPopupView);

void SwagItemPreviewPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_itemHolder", _itemHolder);
    f("_previewBox", _previewBox);
    f("_previewFill", _previewFill);
    f("_details", _details);
    f("_effectFrame", _effectFrame);
    f("_sellButton", _sellButton);
    f.Optional("_rubyCounter", _rubyCounter);
}

void SwagItemPreviewPopupView::Setup(const SwagInventoryItemInfo& info, std::function<void()> sellClicked) {
    const SwagBoxItemConfig& item = *info.Item;
    _itemHolder->Show(item.iconInPreview ? Template() : item.PopupPrefab(), item.icon);
    if (const Ref<Node> model = _itemHolder->Instance()) FitIntoPreview(*model);
    _details->Setup(info, {.sell = std::move(sellClicked)});
    _effectFrame->SetActive(!item.effects.empty());
    // The rubies of a sale fly to it; without a sale it would stand on the title of the screen below, beside that
    // screen's own counter.
    if (_rubyCounter) _rubyCounter->SetActive(_sellButton->GetNode().IsActiveSelf());
}

Task<> SwagItemPreviewPopupView::ShowAsync(CancellationToken ct) {
    // The box has its laid-out size only now.
    Layout::Flush();
    if (const Ref<Node> model = _itemHolder->Instance()) FitIntoPreview(*model);
    co_await PopupView::ShowAsync(ct);
}

void SwagItemPreviewPopupView::FitIntoPreview(Node& item) const {
    if (!_previewBox || !item.Parent()) return;
    const Node& holder = *item.Parent();
    item.SetLocalPosition(VectorZero);
    item.SetLocalScale(Vector3(1));
    const Matrix4 holderToSpace = Trs(VectorZero, holder.LocalRotation(), holder.LocalScale());
    const std::optional<Bounds> bounds = SwagItemBounds::TryMeasure(item, holderToSpace);
    if (!bounds) return;
    const Vector3 center = bounds->center, extents = bounds->extents;
    const Vector2 box = _previewBox->Size();
    float scale = std::min({1.0f, box.x * _previewFill / (2 * extents.x), box.y * _previewFill / (2 * extents.y)});
    const float depth = std::max(holder.LocalPosition().z + scale * (center.z + extents.z), 0.0f);
    // Canvases are drawn without perspective, so the distance to the eye is the holder's own: what comes nearer than
    // that is drawn smaller in proportion.
    const float eye = holder.LocalPosition().z;
    if (depth > 0 && depth < eye) scale *= (eye - depth) / eye;
    item.SetLocalScale(Vector3(scale));
    item.SetLocalPosition(MultiplyPoint(glm::inverse(holderToSpace), {-center.x * scale, -center.y * scale, -depth}));
}

Vector3 SwagItemPreviewPopupView::LockForSale() {
    SetCloseEnabled(false);
    _sellButton->SetInteractable(false);
    return _sellButton->GetNode().Position();
}

} // namespace Vostrelin
