#pragma once

#include "tools/driver/Driver.h"

namespace Tools {

/// What a restart finds of the player's wealth: the figures that a kill must neither lose nor pay twice.
struct Holdings {
    std::map<std::string, double> balances;
    std::map<std::string, int> cards; ///< by track, of every pig, and the shared counts
    int rubiesCollected = 0;          ///< marked collected in the cities
    bool chestCooling = false;
    bool starterCoinsGranted = false;
    double pendingStartGrant = 0;
    int city = 0;
    double piggyBank = 0; ///< coins in the bank
    bool piggyBroken = false;
    int tasksClaimed = 0; ///< daily tasks and the day box, claimed
    /// Skins and props owned, and copies of each swag item.
    std::map<std::string, int> items;
    std::string flightBarStep;   ///< which step of the flight-reward bar is next to pay
    double tournamentCoins = 0;  ///< the tournament's wallet, parked while the solo one is loaded
    double arenaRewardsOwed = 0; ///< the last arena season's rewards not yet paid
    int raceTrophies = 0;        ///< won in quick races, as the race profile last heard
    int petLevel = 0;            ///< grown to, with what its level-up unlocks among the items
    uint64_t petFood = 0;        ///< fed to the pet since its last level-up
    bool noAds = false;          ///< the no-ads purchase, marked delivered
    bool spender = false;        ///< marked as having bought in the store

    /// Everything but the rubies and the food, which a flight picks up one by one, each in a write of its own, up to
    /// the moment that it ends.
    bool SameBesideRubies(const Holdings& other) const;
    Engine::Json ToJson() const;
};

struct KillOptions {
    std::filesystem::path script;
    /// Kills at every `stride`th write, from `first`; 1 is every write.
    int stride = 1;
    int first = 0;
    /// Instead, kills once in each action that writes more than once: just after its first write.
    bool onceAnAction = false;
    /// Tears the killed write rather than dropping it: its first so many bytes reach the disk, all but its last at
    /// most.
    size_t tornBytes = 0;
    /// Of `jobs` processes, this one takes every `jobs`th kill from its index.
    int jobs = 1;
    int job = 0;
    bool verbose = false;
};

struct KillReport {
    int writes = 0;                    ///< in the whole session
    int checkpoints = 0;               ///< quiet moments between its actions
    std::vector<int> checkpointWrites; ///< the writes before each of them
    int kills = 0;
    std::vector<std::string> faults;
};

/// Plays the script once to count its writes, then again on a fresh folder for each write: it kills the game just
/// before that write reaches the disk, or part way through it, as a kill there would leave it, starts it again and
/// looks at what it finds. Between two checkpoints the game must find either of them whole, with each ruby paid exactly
/// when it is collected, beside the rubies that the one or the other was paid otherwise. A script's setup, its
/// `jump-to-city`, is not play: its writes are neither counted nor killed, and those of the game that it starts again
/// are, from the next step.
KillReport KillAtEveryWrite(const KillOptions& options);

} // namespace Tools
