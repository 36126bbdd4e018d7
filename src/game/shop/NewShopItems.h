#pragma once

#include "game/shop/NewShopItem.h"

namespace Vostrelin {

class BonusPromoService;
class CurrencyService;
class PurchaseService;
class TimeService;
class UserService;

/// The colour of a price that the balance cannot pay.
inline constexpr Color UnaffordablePriceColor = Color::FromBytes(253, 163, 138);

/// A card priced in coins or rubies: its price label, tinted while the balance cannot pay it, and recoloured as the
/// balance changes.
class PricedShopItem : public DefaultNewShopItem {
public:
    void Describe(Fields& f) override;

protected:
    explicit PricedShopItem(std::string priceFormat) : _priceFormat(std::move(priceFormat)) {}

    virtual Currency PriceCurrency() const = 0;
    virtual double Price() const = 0;
    /// Call once set up: from then on the label follows the balance.
    void WatchPrice();
    std::string GetBuyButtonText() const override;
    void SetBuyButtonText(const std::string& text) override;
    void OnDestroy() override;

    Ref<Text> _priceText;
    Injected<CurrencyService> _currency{*this};

private:
    void RefreshAffordability();

    std::string _priceFormat;
    Color _unaffordablePriceColor = UnaffordablePriceColor;
    Color _priceColor = Color::White;
};

/// A pack or a good bought with coins or rubies.
class NewShopCurrencyItem final : public PricedShopItem {
public:
    NewShopCurrencyItem() : PricedShopItem("<size=85%><sprite=0></size> {0}") {}
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;

private:
    Currency PriceCurrency() const override;
    double Price() const override;
    bool TryPay() override;
};

/// An offer sold for money: its button shows the store's price, and the store's sheet takes it.
class NewShopIAPItem : public DefaultNewShopItem {
public:
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    void Describe(Fields& f) override;

protected:
    virtual void OnPostPurchase() {}

private:
    /// Wires the button, and greys and blocks the card while the game plays offline.
    void OnEnable() override;
    std::string GetBuyButtonText() const override;
    void SetBuyButtonText(const std::string& text) override;
    Task<bool> PayAndGrantAsync(RewardList work, RewardShow show) override;

    Ref<Text> _priceText;
    Injected<PurchaseService> _purchases{*this};
};

/// Takes itself out of the shop once bought.
class NewShopNoAdsItem final : public NewShopIAPItem {
public:
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;

private:
    void OnPostPurchase() override;
    Task<> RelayoutNextFrameAsync(std::vector<Ref<Node>> ancestors);

    Injected<UserService> _user{*this};
};

/// Shows the running bonus promo and its countdown.
class BonusPromoShopItem final : public NewShopItemBase {
public:
    bool Setup(const ShopItemPtr& info, const RewardList& rewards) override;
    void Describe(Fields& f) override;

private:
    void UpdateTimer();
    void OnPromoChanged(bool active);
    void OnDestroy() override;

    Ref<Text> _timerLabel;
    Ref<Image> _rewardIcon;
    Ref<Text> _rewardAmount;
    Injected<BonusPromoService> _promo{*this};
    Injected<TimeService> _time{*this};
    Injected<IconService> _icons{*this};
};

/// Lays out each ancestor again, nearest first.
void RebuildAncestors(const std::vector<Ref<Node>>& ancestors);
std::vector<Ref<Node>> RectAncestorsOf(const Node& node);

} // namespace Vostrelin
