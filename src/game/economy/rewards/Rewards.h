#pragma once

#include "game/common/Currency.h"
#include "game/economy/rewards/IReward.h"
#include "game/economy/rewards/SwagTypes.h"

namespace Vostrelin {

struct CurrencyReward final : IReward {
    /// Given a formula, and whether its prices are those after spending the coin balance on upgrades.
    using Evaluator = std::function<std::optional<double>(const std::string& formula, bool useBalance)>;

    explicit CurrencyReward(Vostrelin::Currency currency = {}, double amount = 0)
        : Currency(currency), Amount(amount) {}

    Vostrelin::Currency Currency;
    double Amount;
    std::optional<std::string> Formula; ///< for coins: a price formula that replaces the amount
    std::optional<bool> UseBalance;     ///< absent means true

    /// The amount to credit; nothing when the formula gives no positive one.
    std::optional<double> Resolve(const Evaluator& evaluate) const;
    static bool AnyGrantsTickets(const RewardList& rewards);

    SkuId Sku() const override { return SkuId::Currency; }
    double GetAmount() const override { return Amount; }
    void Describe(Fields& f) override;
};

struct NoAdsReward final : IReward {
    SkuId Sku() const override { return SkuId::NoAds; }
};

struct SwagBoxReward final : IReward {
    int Count = 1;
    SwagBoxType BoxType = SwagBoxType::Swag;
    std::optional<SwagBoxOrigin> Origin; ///< set only by code; otherwise made from the grant's source
    /// Set only by code, for a box that is owed across restarts: each of its boxes rolls from it, so the same prize.
    std::optional<int64_t> Seed;

    SkuId Sku() const override { return SkuId::SwagBox; }
    double GetAmount() const override { return Count; }
    void Describe(Fields& f) override;
};

struct SkinReward final : IReward {
    std::string SkinId;

    SkuId Sku() const override { return SkuId::Skin; }
    void Describe(Fields& f) override { f("SkinId", SkinId); }
};

struct PropReward final : IReward {
    std::string PropId;

    SkuId Sku() const override { return SkuId::Prop; }
    void Describe(Fields& f) override { f("PropId", PropId); }
};

struct SwagItemReward final : IReward {
    std::string ItemId;

    SkuId Sku() const override { return SkuId::SwagItem; }
    void Describe(Fields& f) override { f("ItemId", ItemId); }
};

inline RewardPtr MakeReward(Currency currency, double amount) {
    return std::make_shared<CurrencyReward>(currency, amount);
}

} // namespace Vostrelin
