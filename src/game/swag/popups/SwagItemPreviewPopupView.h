#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class Button;
class Graphic;
} // namespace Engine

namespace Vostrelin {

class CurrencyDisplay;
class CurrencyDisplayService;
class SwagItemStage;
class SwagPopupItemEffectVisual;
struct SwagBoxItemConfig;

/// What the preview shows of one item.
struct SwagItemPreviewData {
    const SwagBoxItemConfig* Item;
    /// None shows the flat icon.
    Template Prefab;
    /// The slot's title, or the item's type for one worn in none.
    std::string Category;
    Color RarityColor;
    /// What one copy sells for, also when none can be sold.
    int SellRubies;
    bool CanSell;
    Sprite RubyIcon;
};

/// An item's model above its details.
class SwagItemPreviewPopupView : public PopupView {
public:
    void Setup(const SwagItemPreviewData& data, CurrencyDisplayService& displayService);
    void Clear();
    void SpawnItem(const Template& model, const Sprite& icon);
    /// Shrinks the model, never beyond its authored size, until its front fits `_previewFill` of the preview box, and
    /// centres it there.
    void FitIntoPreview(Node& item) const;
    /// Flies the rubies of a sale from the sell button to the popup's counter, with the close controls stilled until
    /// they have landed and a moment more.
    Task<> PlaySoldAsync(int rubies, CancellationToken ct);

    Event<> SellClicked;
    void HandleSellClicked() { SellClicked.Raise(); }

    Task<> ShowAsync(CancellationToken ct) override;
    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Ref<SwagItemStage> _itemHolder;
    Ref<UiRect> _previewBox;
    float _previewFill = 0.85f;
    Ref<Text> _nameText;
    Ref<Text> _categoryText;
    Ref<Text> _rarityText;
    std::vector<Ref<Graphic>> _rarityDividers;
    Ref<SwagPopupItemEffectVisual> _effectVisual;
    Ref<Node> _effectFrame;
    Ref<Button> _sellButton;
    Ref<Text> _sellPriceText;
    Ref<Image> _sellRubyIcon;
    Ref<CurrencyDisplay> _currencyDisplayRubies;
    float _afterSellDelay = 0.6f;
    CurrencyDisplayService* _displayService = nullptr;
};

} // namespace Vostrelin
