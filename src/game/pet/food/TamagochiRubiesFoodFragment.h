#pragma once

#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class CurrencyDisplayService;
class CurrencyService;
class PopupService;
class TamagochiController;

/// Food for rubies, one purchase at a time. Without the rubies it opens the shop instead.
class TamagochiRubiesFoodFragment final : public Fragment {
public:
    void Describe(Fields& f) override;

    Event<> Purchased;
    Event<> ShopRequested;

private:
    void Construct() override;
    void Start() override;
    void OnDestroy() override;
    Task<> PurchaseAsync();

    Ref<Button> _purchaseButton;
    Ref<Text> _priceText;
    Ref<Text> _amountText;
    Ref<Node> _spawnOrigin;

    Injected<CurrencyService> _currency{*this};
    Injected<CurrencyDisplayService> _display{*this};
    Injected<PopupService> _popups{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<TamagochiController> _pet{*this};
    uint64_t _price = 0;
    uint64_t _foodAmount = 0;
    bool _purchasing = false;
};

} // namespace Vostrelin
