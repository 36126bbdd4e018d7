#pragma once

#include "engine/animation/Tween.h"
#include "game/shop/NewShopItems.h"

namespace Vostrelin {

class CurrencyAnimationService;
class NitroConfig;
class NitroService;

/// A pack of nitro charges for rubies, with the charges held; a purchase flies them in and counts them up.
class ShopNitroItem final : public PricedShopItem {
public:
    ShopNitroItem() : PricedShopItem("<size=130%><sprite=0><size=100%><voffset=0.104em> {0}") {}
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    void Describe(Fields& f) override;

private:
    Currency PriceCurrency() const override;
    double Price() const override;
    bool TryPay() override;
    void OnPaid() override;
    void ShowOwned(int charges);
    void CountOwned(int to);

    Ref<Text> _ownedText;
    Ref<Node> _ownedIcon;
    Ref<Node> _flightFrom;
    float _countSeconds = 0.5f;
    Injected<NitroService> _nitro{*this};
    Injected<NitroConfig> _nitroConfig{*this};
    Injected<CurrencyAnimationService> _flight{*this};
    int _owned = 0;
    int _chargesBefore = 0;
    Tween _count;
};

} // namespace Vostrelin
