/*
 * Turns a currency reward into a credit: the resolver works out the amount, then nitro goes to its
 * charges and other currencies to the display service. An amount that can't be resolved is logged
 * and skipped without failing the task.
 */
#include "game/economy/rewards/handlers/CurrencyRewardHandler.h"

#include "game/economy/display/CurrencyDisplayService.h"
#include "game/economy/rewards/NitroCharges.h"
#include "game/economy/rewards/RewardResolver.h"

namespace Vostrelin {

Task<> CurrencyRewardHandler::HandleInternal(CurrencyReward reward, std::string source, CancellationToken) {
    const std::optional<double> amount = _resolver.AmountOf(reward);
    if (!amount) {
        Log::Warning("[CurrencyReward] Formula '{}' from '{}' did not give a positive amount - skipped.",
                     reward.Formula.value_or(""), source);
    } else if (reward.Currency == Currency::Nitro) {
        co_await _nitro.AddChargesVisualizedAsync(FloorToInt(*amount));
    } else {
        // Fractions are dropped, not rounded: 12.9 credits 12.
        co_await _display.AddCurrencyVisualized(reward.Currency, std::trunc(*amount),
                                                {.ScreenCenterOffset = VectorZero}, source);
    }
}

} // namespace Vostrelin
