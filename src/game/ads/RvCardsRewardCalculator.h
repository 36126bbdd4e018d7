#pragma once

#include "game/common/Game.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

class CurrencyService;
class UpgradeController;

/// Works out coin rewards from the next prices of the pig (`a`), slingshot (`b`) and income (`c`) cards, so that
/// they keep pace with the economy. `a0` to `c0` are their first prices.
class RvCardsRewardCalculator {
public:
    using Levels = std::array<int, 3>;
    using PriceAt = std::function<double(int level)>;

    RvCardsRewardCalculator(Lazy<UpgradeController> upgrades, CurrencyService& currency)
        : _upgrades(upgrades), _currency(currency) {}

    /// A whole amount above 0, or nothing. The fallback serves only when the formula cannot be evaluated.
    /// With `projectBalance` the prices are those left after spending the coins in hand.
    std::optional<double> TryCalculate(const std::string& formula, const std::string& fallbackFormula,
                                       bool projectBalance) const;
    static std::optional<double> TryCalculate(const std::string& formula, const std::string& fallbackFormula,
                                              const PriceAt& priceAt, Levels levels, double balanceToSpend);
    /// Turns each coin reward, which holds a multiple of `coinsBase`, into floor(multiple x base) coins, at least 1;
    /// drops it when either is not above 0. Other rewards pass as they are.
    static RewardList ResolveCoins(const RewardList& rewards, double coinsBase);

private:
    Lazy<UpgradeController> _upgrades;
    CurrencyService& _currency;
};

} // namespace Vostrelin
