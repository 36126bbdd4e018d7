#pragma once

#include "game/levels/LevelIdentity.h"
#include "game/levels/progress/CityEntry.h"

namespace Vostrelin {

class CurrencyService;
class EconomyService;
class LevelsDatabase;
class SaveController;
class TournamentMode;
class UpgradeController;

/// Every city has its own coins and cards. Those of the city being played are the live ones; the others wait in their
/// city saves. This swaps them, and settles what a new city starts with. Only a claim saves the record.
class CityWallets {
public:
    CityWallets(SaveController& save, CurrencyService& currency, EconomyService& economy, UpgradeController& upgrades,
                LevelsDatabase& database, TournamentMode& tournament)
        : _save(save), _currency(currency), _economy(economy), _upgrades(upgrades), _database(database),
          _tournament(tournament) {}

    /// Writes the live values to the loaded city's save, provided that the record is still on that city.
    void Snapshot(int loadedLevelIndex);
    /// Before anything is loaded the cards are not live yet, so this keeps the visited city's coins alone.
    void SnapshotVisitedCityAtStart(int loadedLevelIndex);

    /// Brings the economy index up to the city, and starts a new chapter's income afresh.
    void PrepareForLoad(int levelIndex);
    /// Carries out a waiting entry, and settles the start balance.
    void Enter(const LevelIdentity& level);

    void MarkStartGrantClaimed();
    void ClaimStartGrant();
    /// What a kill left owed of a flight's pay, into the wallet that the flight earned into, in one write with the end
    /// of the debt.
    void PayOwedFlight();

private:
    void EnterCity(int levelIndex, CityEntryAction entry);
    int IncomeStepOf(const std::vector<PigTrackLevel>& cards) const;
    void ApplyCityStartBalance(std::optional<CityEntryAction> entry);
    /// Returns the coins that there were.
    double WipeCoins();

    SaveController& _save;
    CurrencyService& _currency;
    EconomyService& _economy;
    UpgradeController& _upgrades;
    LevelsDatabase& _database;
    TournamentMode& _tournament;
};

} // namespace Vostrelin
