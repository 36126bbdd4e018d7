/*
 * Turns the metres, the dice face and the gathered bonus coins into a FlightResult. Settle
 * collects the inputs from the services and hands them to Calculate, which is pure arithmetic.
 * Rubies go a separate way: NoteLaunch stores the balance, RubiesSinceLaunch compares against it,
 * and the result's `rubies` stays 0 here.
 */
#include "game/levels/FlightRewarder.h"

#include "game/chests/BuffService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/PetBonus.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/flight/bonus/WindBoostService.h"
#include "game/flight/nitro/NitroService.h"
#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

FlightResult FlightRewarder::Calculate(float metres, int diceFace, float income, FlightBonusCoins bonusCoins,
                                       float booster) {
    FlightResult result;
    // A face of 0 or less counts as 1, so it cannot wipe out the distance.
    result.diceMultiplier = std::max(diceFace, 1);
    const double rolledMetres = static_cast<double>(metres) * result.diceMultiplier;
    // Truncated after the dice are applied: 120.5 metres with a 3 make 361.5, shown as 361, while
    // the plain distance is 120.
    result.distance = static_cast<uint64_t>(rolledMetres);
    result.plainDistance = static_cast<uint64_t>(metres);
    result.bonuses = RoundHalfEven(income * static_cast<double>(bonusCoins.Total()));
    // Each source gets the rounded running total less what the sources before it got, so the rows add up to the
    // bonuses that are paid.
    const auto upTo = [income](uint64_t coins) { return RoundHalfEven(income * static_cast<double>(coins)); };
    // With an income of 1.5 and one coin from each source, the total of 4.5 rounds to the even 4.
    // The running totals 1.5 and 3 round to 2 and 3, so the rows are 2, 1 and 1; rounded one by
    // one they would be 2 each and make 6.
    result.nearCrashBonus = upTo(bonusCoins.nearCrash);
    result.windBonus = upTo(bonusCoins.nearCrash + bonusCoins.wind) - result.nearCrashBonus;
    result.petBonus = result.bonuses - result.nearCrashBonus - result.windBonus;
    // The bonuses come in already rounded, while the distance part is rounded only here, after the
    // booster.
    result.reward =
        RoundHalfEven((EconomyService::CalculateDistanceReward(income, rolledMetres) + result.bonuses) * booster);
    return result;
}

void FlightRewarder::NoteLaunch() {
    _rubiesAtLaunch = _currency.GetBalance(Currency::Rubies);
}

double FlightRewarder::RubiesSinceLaunch() const {
    // Rubies spent since launch can bring the balance below the stored one, which counts as no
    // gain. Without a NoteLaunch first, the whole balance would count.
    return std::max(0.0, _currency.GetBalance(Currency::Rubies) - _rubiesAtLaunch);
}

FlightResult FlightRewarder::Settle(float metres, int diceFace) {
    const float income = _economy.GetIncomeMultiplier(_upgrades.GetIncomeLevel());
    // The pet's coins follow remote numbers, which may take them below nothing: then it adds none.
    const FlightBonusCoins bonusCoins{.nearCrash = _nearCrash.TakeCoins(),
                                      .wind = _wind.TakeCoins(),
                                      .pet = static_cast<uint64_t>(HeldToBalanceBounds(_pet.GetAdditionalMoney()))};
    const FlightResult result = Calculate(metres, diceFace, income, bonusCoins, _buffs.MoneyMultiplier());
    // Nitro progress gets the metres flown, without the dice.
    _nitro.AddDistance(metres);
    return result;
}

} // namespace Vostrelin
