#pragma once

#include "engine/animation/Tween.h"
#include "game/shop/NewShopItems.h"

namespace Vostrelin {

class CurrencyAnimationService;
class CurrencyService;
class NitroConfig;
class NitroService;

/// A pack of nitro charges for rubies, with the charges held; a purchase flies them in and counts them up.
class ShopNitroItem final : public DefaultNewShopItem {
public:
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    void Describe(Fields& f) override;

private:
    std::string GetBuyButtonText() const override;
    void SetBuyButtonText(const std::string& text) override;
    bool TryPay() override;
    void OnPaid() override;
    void ShowOwned(int charges);
    void RefreshAffordability();
    void CountOwned(int to);
    void OnDestroy() override;

    Ref<Text> _priceText;
    std::string _priceFormat = "<size=130%><sprite=0><size=100%><voffset=0.104em> {0}";
    Color _unaffordablePriceColor = UnaffordablePriceColor;
    Ref<Text> _ownedText;
    Ref<Node> _ownedIcon;
    Ref<Node> _flightFrom;
    float _countSeconds = 0.5f;
    Injected<NitroService> _nitro{*this};
    Injected<NitroConfig> _nitroConfig{*this};
    Injected<CurrencyService> _currency{*this};
    Injected<CurrencyAnimationService> _flight{*this};
    Color _priceColor = Color::White;
    int _owned = 0;
    int _chargesBefore = 0;
    Tween _count;
};

} // namespace Vostrelin
