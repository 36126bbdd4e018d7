/*
 * Prices the next upgrade of three cards, feeds the prices to a formula and rounds the result down
 * to whole coins. The member TryCalculate reads levels and balance from the services and hands
 * them to the static one, which first plays out the spending of that balance and then evaluates.
 * ResolveCoins stands apart: it multiplies coin rewards by a base that the caller supplies.
 */
#include "game/ads/RvCardsRewardCalculator.h"

#include "game/ads/rv/RewardFormulaEvaluator.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/upgrades/UpgradeController.h"

namespace Vostrelin {

namespace {

// The order matters: entries 0, 1 and 2 become a, b and c in the formula.
constexpr std::array Cards{UpgradeCategory::Pig, UpgradeCategory::Slingshot, UpgradeCategory::Income};
constexpr int MaxProjectionRounds = 10000;

// Buys one level per affordable card in each round, until a round buys nothing. If a level costs
// 10 x (level + 1), a balance of 45 takes levels 0, 0, 0 to 1, 1, 1 with 15 left, too little for
// the next price of 20.
void ProjectLevelsAfterSpendingBalance(const RvCardsRewardCalculator::PriceAt& priceAt,
                                       RvCardsRewardCalculator::Levels& levels, double balance) {
    bool bought = true;
    for (int round = 0; round < MaxProjectionRounds && std::exchange(bought, false); ++round) {
        for (int& level : levels) {
            const double price = priceAt(level);
            // A card priced at 0 or less is passed over; buying it would never drain the balance,
            // and only the round limit would stop the loop.
            if (price <= 0 || price > balance) continue;
            balance -= price;
            ++level;
            bought = true;
        }
    }
}

} // namespace

std::optional<double> RvCardsRewardCalculator::TryCalculate(const std::string& formula,
                                                            const std::string& fallbackFormula,
                                                            bool projectBalance) const {
    Levels levels{};
    for (size_t i = 0; i < Cards.size(); ++i) {
        const UpgradeTrackConfig* track = _upgrades->GetTrackByCategory(Cards[i]);
        if (!track) return std::nullopt;
        levels[i] = _upgrades->GetPigLevel(*track);
    }
    const auto priceAt = [this](int level) { return _upgrades->GetUpgradeCostAtLevel(level); };
    // A balance of 0 leaves the levels as they are, since no price above 0 fits into it.
    return TryCalculate(formula, fallbackFormula, priceAt, levels,
                        projectBalance ? _currency.GetBalance(Currency::Coins) : 0);
}

std::optional<double> RvCardsRewardCalculator::TryCalculate(const std::string& formula,
                                                            const std::string& fallbackFormula, const PriceAt& priceAt,
                                                            Levels levels, double balanceToSpend) {
    ProjectLevelsAfterSpendingBalance(priceAt, levels, balanceToSpend);
    const double a = priceAt(levels[0]), b = priceAt(levels[1]), c = priceAt(levels[2]), first = priceAt(0);
    const RewardFormulaEvaluator::Variables variables{{"a", a},
                                                      {"b", b},
                                                      {"c", c},
                                                      {"a0", first},
                                                      {"b0", first},
                                                      {"c0", first},
                                                      {"minTrackPrice", std::min({a, b, c})},
                                                      {"maxTrackPrice", std::max({a, b, c})}};
    std::optional<double> value = RewardFormulaEvaluator::TryEvaluate(formula, variables);
    if (!value) value = RewardFormulaEvaluator::TryEvaluate(fallbackFormula, variables);
    // An empty value compares below 1, so a failed evaluation and a result such as 0.8 both give
    // nothing, while 12.7 gives 12.
    return value >= 1 ? std::optional(std::floor(*value)) : std::nullopt;
}

RewardList RvCardsRewardCalculator::ResolveCoins(const RewardList& rewards, double coinsBase) {
    RewardList resolved;
    for (const RewardPtr& reward : rewards) {
        const CurrencyReward* currency = reward ? reward->As<CurrencyReward>() : nullptr;
        if (!currency || currency->Currency != Currency::Coins) {
            if (reward) resolved.push_back(reward);
            continue;
        }
        if (coinsBase <= 0 || currency->Amount <= 0) continue;
        resolved.push_back(MakeReward(Currency::Coins, std::max(1.0, std::floor(currency->Amount * coinsBase))));
    }
    return resolved;
}

} // namespace Vostrelin
