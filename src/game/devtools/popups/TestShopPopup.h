#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/Currency.h"
#include "game/ui/icons/IconData.h"
#include "game/ui/popups/AnimatedPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class CurrencyDisplayService;
class IconService;
class PurchaseService;
class TabbedScrollController;

/// One currency pack of the test shop, in a named tab.
struct ShopConfigEntry {
    std::string IAP;
    std::string TabName;
    /// Within its tab, ascending.
    int Order = 0;
    std::string PrefabKey;
    Vostrelin::IconTier IconTier = IconTier::Single;
    Vostrelin::Currency Currency = Currency::Coins;
    int Amount = 0;

    void Describe(Fields& f);
};

/// What the test shop sells, in the designer's order.
struct TestShopConfig {
    std::vector<ShopConfigEntry> Entries;

    void Describe(Fields& f) { f("Entries", Entries); }
};

class ShopPopupItemView final : public Component {
public:
    void Setup(const Sprite& icon, const std::string& amount, const std::string& price);
    Ref<Node> IconTransform() const { return _icon ? Ref<Node>(&_icon->GetNode()) : Ref<Node>(&GetNode()); }

    void Describe(Fields& f) override;

    Event<> BuyClicked;

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Image> _icon;
    Ref<Text> _amountText;
    Ref<Text> _priceText;
    Ref<Button> _buyButton;
};

/// A pack of the test shop: a tap credits it at once, flying from its icon to the counter.
class ShopPopupItemController final : public Component {
public:
    void Setup(const ShopConfigEntry& entry);
    /// A whole number with a full stop between groups of three digits: 1.000.
    static std::string FormatBalance(int amount);

private:
    void OnDestroy() override;
    void OnBuyClicked();
    Task<> BuyAsync();
    ShopPopupItemView* View() const { return GetNode().Get<ShopPopupItemView>(); }

    ShopConfigEntry _entry;
    Injected<IconService> _iconService{*this};
    Injected<CurrencyDisplayService> _displayService{*this};
    Injected<PurchaseService> _prices{*this};
};

/// The test shop's frame, opened and closed by the animator set on its template.
class ShopPopupView final : public AnimatedPopupView {};

/// A tabbed shop of currency packs for trying out the popup queue and the tabbed scroll; only the developer panel
/// opens it.
class ShopPopup final : public PopupController {
public:
    struct ItemPrefabEntry {
        std::string Key;
        Template Prefab;

        void Describe(Fields& f);
    };

    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    void BuildItems();

    Asset<TestShopConfig> _config;
    Ref<TabbedScrollController> _scroll;
    std::vector<ItemPrefabEntry> _itemPrefabs;
};

} // namespace Vostrelin
