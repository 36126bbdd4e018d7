/*
 * Declares the card for a single offer and the sub-category that creates such cards from a
 * template and replaces them as offers change. The sub-category hands each card its slot, price
 * and chances; from then on the card deals with the service and the popups itself and never calls
 * back.
 */
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/shop/NewShopItems.h"
#include "game/shop/NewShopSubCategories.h"
#include "game/shop/daily/DailyShopService.h"

namespace Vostrelin {

class CurrencyService;
class PopupService;
class TimeService;

/// One slot of the daily shop: rarity, item and ruby price, sold on a tap.
class DailyShopItemView final : public Component {
public:
    static constexpr char PreviewSource[] = "daily_shop";

    void Setup(SlotPtr slot, int price, std::vector<SwagDropSlot> slotChances);
    void Describe(Fields& f) override;

private:
    void ShowItem(const SwagBoxItemConfig* item);
    void Refresh();
    void OnBuyClicked();
    void OpenPreview();
    void OnDestroy() override;

    Ref<Text> _title;
    // {0} takes the rarity's name and the whole is put in capitals, so a rare slot reads "RARE
    // ITEM".
    std::string _titleFormat = "{0} Item";
    Ref<Image> _ribbon;
    std::string _commonRibbon = "style:blue";
    std::string _rareRibbon = "style:green";
    std::string _legendaryRibbon = "style:orange";
    std::string _modifierRibbon = "style:purple";
    Ref<Text> _itemName;
    Ref<Image> _icon;
    Ref<Image> _iconBackground;
    Ref<Text> _price;
    std::string _priceFormat = "<sprite=0> {0}";
    Ref<Button> _buyButton;
    Ref<Button> _cardButton;
    Ref<Button> _infoButton;
    Color _unaffordablePriceColor = UnaffordablePriceColor;
    Injected<DailyShopService> _service{*this};
    Injected<SwagBoxesConfig> _catalogue{*this};
    Injected<CurrencyService> _currency{*this};
    Injected<PopupService> _popups{*this};
    SlotPtr _slot;
    // The amount drawn on the card, and the same amount that TryBuy is asked to charge.
    int _priceValue = 0;
    // Kept only to be passed to TryBuy.
    std::vector<SwagDropSlot> _slotChances;
    // The label's colour as Setup found it, used while the price is affordable.
    Color _priceColor = Color::White;
};

/// The daily shop in the shop: its cards, and the countdown to the next offer.
class DailyShopSubCategory final : public NewShopSubCategory<DailyShopSubCategoryInfo> {
public:
    using NewShopSubCategory::Setup;
    void Describe(Fields& f) override;

private:
    void Setup(const std::shared_ptr<DailyShopSubCategoryInfo>& info) override;
    /// The document's defaults.
    void SetupDefaults() override;
    void Rebuild();
    void SetVisible(bool visible);
    void UpdateTimer();
    void HandleSecondPassed();
    void OnDestroy() override;

    Template _itemPrefab;
    // Without a label no countdown is drawn, but the tick still watches for a new period.
    Ref<Text> _timerLabel;
    std::string _timerFormat = "Refresh in {0}";
    Injected<DailyShopService> _service{*this};
    Injected<TimeService> _time{*this};
    Injected<SwagBoxService> _swag{*this};
    // The cards on show; Rebuild destroys them and fills the list anew.
    std::vector<Ref<DailyShopItemView>> _items;
    // Kept after Setup because each Rebuild reads prices and chances from it.
    std::shared_ptr<DailyShopSubCategoryInfo> _info;
    // True only once Setup has subscribed to both events.
    bool _subscribed = false;
};

} // namespace Vostrelin
