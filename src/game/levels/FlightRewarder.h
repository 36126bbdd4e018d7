#pragma once

#include "game/levels/FlightResult.h"

namespace Vostrelin {

class BuffService;
class CurrencyService;
class EconomyService;
class NearCrashService;
class NitroService;
class PetBonus;
class UpgradeController;
class WindBoostService;

/// Works out what a flight has earned. It credits nothing.
class FlightRewarder {
public:
    FlightRewarder(EconomyService& economy, UpgradeController& upgrades, CurrencyService& currency,
                   NearCrashService& nearCrash, WindBoostService& wind, PetBonus& pet, BuffService& buffs,
                   NitroService& nitro)
        : _economy(economy), _upgrades(upgrades), _currency(currency), _nearCrash(nearCrash), _wind(wind), _pet(pet),
          _buffs(buffs), _nitro(nitro) {}

    /// The dice multiply the distance alone; the booster multiplies everything.
    static FlightResult Calculate(float metres, int diceFace, float income, FlightBonusCoins bonusCoins, float booster);

    void NoteLaunch();
    double RubiesSinceLaunch() const;
    /// Takes the bonus coins that the flight has gathered, and adds its metres to the way to a free nitro.
    FlightResult Settle(float metres, int diceFace);

private:
    EconomyService& _economy;
    UpgradeController& _upgrades;
    CurrencyService& _currency;
    NearCrashService& _nearCrash;
    WindBoostService& _wind;
    PetBonus& _pet;
    BuffService& _buffs;
    NitroService& _nitro;

    double _rubiesAtLaunch = 0;
};

} // namespace Vostrelin
