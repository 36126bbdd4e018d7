/*
 * Fills the item preview and fits the item's model into its box. Setup registers the ruby counter,
 * spawns the model and sets texts, colours and the sell button; ShowAsync fits the model again
 * once the layout is known. A tap on the button is only passed on as SellClicked, and the listener
 * answers with PlaySoldAsync. Clear takes back the registration and empties the stage.
 */
#include "game/swag/popups/SwagItemPreviewPopupView.h"

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagItemBounds.h"
#include "game/swag/popups/SwagItemStage.h"
#include "game/swag/popups/SwagPopupItemEffectVisual.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemPreviewPopupView);

void SwagItemPreviewPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_itemHolder", _itemHolder);
    f.Optional("_previewBox", _previewBox);
    f("_previewFill", _previewFill);
    f.Optional("_nameText", _nameText);
    f.Optional("_categoryText", _categoryText);
    f.Optional("_rarityText", _rarityText);
    f("_rarityDividers", _rarityDividers);
    f.Optional("_effectVisual", _effectVisual);
    f.Optional("_effectFrame", _effectFrame);
    f.Optional("_sellButton", _sellButton);
    f.Optional("_sellPriceText", _sellPriceText);
    f.Optional("_sellRubyIcon", _sellRubyIcon);
    f.Optional("_currencyDisplayRubies", _currencyDisplayRubies);
    f("_afterSellDelay", _afterSellDelay);
}

void SwagItemPreviewPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_sellButton) _sellButton->clicked.Subscribe(this, &SwagItemPreviewPopupView::HandleSellClicked);
}

// Stores the address of the display service for Clear and PlaySoldAsync, so it must run before a
// sale is played and the service must outlive that use.
void SwagItemPreviewPopupView::Setup(const SwagItemPreviewData& data, CurrencyDisplayService& displayService) {
    const SwagBoxItemConfig& item = *data.Item;
    _displayService = &displayService;
    if (_currencyDisplayRubies) {
        _displayService->Register(*_currencyDisplayRubies);
        // The rubies of a sale fly to it; without a sale it would stand on the title of the screen below, beside that
        // screen's own counter.
        _currencyDisplayRubies->GetNode().SetActive(data.CanSell);
    }
    SpawnItem(data.Prefab, item.icon);
    if (_nameText) _nameText->SetText(item.displayName);
    if (_categoryText) _categoryText->SetText(data.Category);
    if (_rarityText) {
        _rarityText->SetText(Strings::ToUpper(EnumName(item.rarity)));
        _rarityText->SetColor(data.RarityColor);
    }
    for (const Ref<Graphic>& divider : _rarityDividers)
        if (divider) divider->SetColor(data.RarityColor);
    const bool hasEffect = !item.effects.empty();
    if (_effectFrame) _effectFrame->SetActive(hasEffect);
    if (_effectVisual && hasEffect) _effectVisual->Show(&item);
    if (_sellButton) {
        _sellButton->GetNode().SetActive(data.CanSell);
        // PlaySoldAsync leaves the button disabled, so a view that is set up again has to enable
        // it.
        _sellButton->SetInteractable(true);
    }
    if (_sellPriceText) _sellPriceText->SetText(Format("SELL FOR {0}", data.SellRubies));
    if (_sellRubyIcon) {
        _sellRubyIcon->SetSprite(data.RubyIcon);
        _sellRubyIcon->SetEnabled(static_cast<bool>(data.RubyIcon));
    }
}

void SwagItemPreviewPopupView::Clear() {
    // The service is still null if Setup never ran, and then there is no registration to take
    // back.
    if (_displayService && _currencyDisplayRubies) _displayService->Unregister(*_currencyDisplayRubies);
    _itemHolder->Clear();
}

void SwagItemPreviewPopupView::SpawnItem(const Template& model, const Sprite& icon) {
    _itemHolder->Show(model, icon);
    if (const Ref<Node> instance = _itemHolder->Instance()) {
        // Framed as it comes, whatever turn its template was given.
        instance->SetLocalRotation(NoRotation);
        FitIntoPreview(*instance);
    }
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
    // Position and scale are reset before measuring, so a second fitting starts from the authored
    // size and doesn't shrink the model twice.
    item.SetLocalPosition(VectorZero);
    item.SetLocalScale(Vector3(1));
    // Leaves out the holder's position. Without a translation, scaling the item by some factor
    // scales its measured centre by the same factor, which the placement at the end relies on.
    const Matrix4 holderToSpace = Trs(VectorZero, holder.LocalRotation(), holder.LocalScale());
    const std::optional<Bounds> bounds = SwagItemBounds::TryMeasure(item, holderToSpace);
    if (!bounds) return;
    const Vector3 center = bounds->center, extents = bounds->extents;
    const Vector2 box = _previewBox->Size();
    // The extents are half sizes, hence the 2. With a box of 400 by 400, a fill of 0.85 and
    // extents of 200 and 100, the limits are 340 / 400 = 0.85 and 340 / 200 = 1.7, so the scale is
    // 0.85. A model without height gives an infinite limit there, and the others decide.
    float scale = std::min({1.0f, box.x * _previewFill / (2 * extents.x), box.y * _previewFill / (2 * extents.y)});
    // How far the front face lies beyond z 0 in the space of the holder's parent. With the holder
    // at 100, a scale of 0.5 and a front at 40 this is 120, and moving the model by -120 puts its
    // front at 0. A front already below 0 gives 0, and the model isn't moved in depth.
    const float depth = std::max(holder.LocalPosition().z + scale * (center.z + extents.z), 0.0f);
    // Canvases are drawn without perspective, so the distance to the eye is the holder's own: what comes nearer than
    // that is drawn smaller in proportion.
    const float eye = holder.LocalPosition().z;
    if (depth > 0 && depth < eye) scale *= (eye - depth) / eye;
    item.SetLocalScale(Vector3(scale));
    // The offset is worked out in the measuring space, but a local position lies inside the
    // holder's rotation and scale, so the inverse converts it.
    item.SetLocalPosition(MultiplyPoint(glm::inverse(holderToSpace), {-center.x * scale, -center.y * scale, -depth}));
}

Task<> SwagItemPreviewPopupView::PlaySoldAsync(int rubies, CancellationToken ct) {
    SetCloseEnabled(false);
    if (_sellButton) _sellButton->SetInteractable(false);
    // Without a sell button the rubies start from the popup's own node. The count asks for one
    // particle per ruby, five for a sale of 5.
    const VisualizationPayload flight{.SpawnWorldPosition =
                                          (_sellButton ? _sellButton->GetNode() : GetNode()).Position(),
                                      .ExactParticleCount = rubies};
    // The token is not handed to the flight; it reaches only the pause that follows.
    co_await _displayService->AddCurrencyVisualized(Currency::Rubies, rubies, flight, CurrencySource::SwagSell);
    co_await Delay(_afterSellDelay, ct);
    SetCloseEnabled(true);
}

} // namespace Vostrelin
