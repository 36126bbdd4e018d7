#include "tools/kill/KillRun.h"

#include "engine/net/Network.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/chests/BuffService.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/levels/LevelController.h"
#include "game/liveops/flight/FlightRewardsService.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/liveops/tasks/DailyTasksService.h"
#include "game/pet/TamagochiController.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/saving/SaveController.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"
#include "tools/driver/Script.h"

namespace Tools {

using namespace Engine;
using namespace Vostrelin;

namespace {

Holdings Look(Driver& driver) {
    driver.GetRuntime().MakeCurrent();
    Holdings found;
    for (const auto& [currency, balance] : driver.Get<CurrencyService>().Data().Balances)
        found.balances[std::string(EnumName(currency))] = balance;
    const RazUvorOziz& data = driver.Get<SaveController>().GameData();
    for (const PigUpgradeData& pig : data.pigUpgradeProgress)
        for (const PigTrackLevel& track : pig.trackLevels)
            found.cards[pig.pigId + "/" + track.trackId] = track.level;
    for (const GlobalUpgradeData& count : data.globalUpgradeProgress)
        found.cards["all/" + count.trackId] = count.level;
    for (const LevelCollectedRubies& city : data.collectedRubies)
        found.rubiesCollected += static_cast<int>(city.rubyIds.size());
    found.chestCooling = !driver.Get<BuffService>().Data().ChestLastOpenedUtc.empty();
    found.starterCoinsGranted = data.starterCoinsGranted;
    found.pendingStartGrant = data.pendingCityStartGrant;
    found.city = data.currentLevel;
    found.piggyBank = driver.Get<PiggyBankService>().StoredBalance();
    found.piggyBroken = driver.Get<PiggyBankService>().Data().isClaimed;
    const DailyTasksData& tasks = driver.Get<DailyTasksService>().Data();
    found.tasksClaimed = static_cast<int>(std::ranges::count_if(tasks.Tasks, &DailyTaskProgress::Claimed)) +
                         (tasks.RewardClaimed ? 1 : 0);
    for (const std::string& skin : driver.Get<SkinsService>().UnlockedSkinIds())
        found.items["skin/" + skin] = 1;
    for (const std::string& prop : driver.Get<PropsService>().UnlockedProps())
        found.items["prop/" + prop] = 1;
    for (const std::string& item : driver.Get<SwagBoxService>().OwnedIds())
        ++found.items["swag/" + item];
    const FlightRewardsData& bar = driver.Get<FlightRewardsService>().Data();
    found.flightBarStep = fmt::format("{} {}/{}", EnumName(bar.FirstSteps), bar.FirstStepIndex, bar.StepIndex);
    found.tournamentCoins = driver.Get<TournamentService>().Data().TournamentCoins;
    for (const LeagueReward& reward : driver.Get<ArenaLeagueService>().Data().UnAcquiredRewards)
        found.arenaRewardsOwed += reward.Amount;
    found.raceTrophies = driver.Get<RaceProfileService>().Trophies();
    found.petLevel = driver.Get<TamagochiController>().CurrentLevel();
    found.petFood = data.tamagotchi.foodProgress;
    found.noAds = driver.Get<UserService>().Data().NoAdsPurchased;
    found.spender = driver.Get<UserService>().Data().IsSpender;
    return found;
}

double Rubies(const Holdings& holdings) {
    const auto found = holdings.balances.find("Rubies");
    return found == holdings.balances.end() ? 0 : found->second;
}

double Food(const Holdings& holdings) {
    const auto found = holdings.balances.find("Food");
    return found == holdings.balances.end() ? 0 : found->second;
}

/// The rubies that no city's collection accounts for: those of rewards, and of the fresh folder.
double UnmarkedRubies(const Holdings& holdings) {
    return Rubies(holdings) - holdings.rubiesCollected;
}

/// The data folder as a kill leaves it. The killed game goes on running, and what it writes beside its preferences,
/// such as the store's receipts and the purchases it marks finished, is put back as it was at the kill. The
/// preferences' own files are kept as the store left them when it stopped writing, with the part of a torn write.
class DiskAtKill {
public:
    void Take() {
        if (_taken) return;
        _taken = true;
        _folder = Files::DataPath("");
        std::filesystem::copy(_folder, _copy.Path() / "data", std::filesystem::copy_options::recursive);
    }
    void PutBack() const {
        if (!_taken) return;
        const std::filesystem::path journal = _folder / PreferenceStore::FileName;
        for (const std::filesystem::path& file : {journal, Files::DraftPath(journal)}) {
            const std::filesystem::path copy = _copy.Path() / "data" / file.filename();
            std::filesystem::remove(copy);
            if (std::filesystem::exists(file)) std::filesystem::copy_file(file, copy);
        }
        std::filesystem::remove_all(_folder);
        std::filesystem::copy(_copy.Path() / "data", _folder, std::filesystem::copy_options::recursive);
    }

private:
    bool _taken = false;
    std::filesystem::path _folder;
    Files::TemporaryFolder _copy;
};

struct Run {
    std::vector<int> checkpointWrites; ///< the writes before each checkpoint
    int writes = 0;
    int checkpointsBeforeKill = 0;
    Holdings found;
};

/// Plays until the write `killAt`, or until its checkpoint `stopAt` (neither: to the end), then kills the game and
/// starts it again.
Run Play(const KillOptions& options, std::optional<int> killAt, std::optional<int> stopAt = std::nullopt) {
    const Script script(options.script);
    DriverOptions driverOptions = script.Configure({});
    driverOptions.tutorials = false;
    driverOptions.printLevel = options.verbose ? LogLevel::Warning : LogLevel::Exception;
    Driver driver(driverOptions);

    Run run;
    bool killed = false;
    // The script's scaffolding is one action, not killed inside: it makes in several writes, across a restart, a save
    // that no player could make, and a kill between them would find a state of neither the one nor the other.
    bool inSetup = false;
    DiskAtKill disk;
    const auto gate = [&] {
        if (inSetup && !killed) return true;
        if (killed || (killAt && run.writes >= *killAt)) {
            if (!killed) disk.Take();
            killed = true;
            Network::Conditions().connected = false; // nothing more leaves the killed game
            return false;
        }
        ++run.writes;
        return true;
    };
    driver.GetRuntime().MakeCurrent();
    Preferences::SetWriteGate(gate, options.tornBytes);
    // A game started again, within a step or by it, keeps a new store: its writes count from its first.
    driver.OnStart([&] { Preferences::SetWriteGate(gate, options.tornBytes); });
    try {
        script.Play(
            driver,
            [&](bool checkpoint) {
                driver.GetRuntime().MakeCurrent();
                if (checkpoint && !killed) run.checkpointWrites.push_back(run.writes);
                // Killed at the checkpoint itself: the next action must not reach the server before the kill.
                if (stopAt && static_cast<int>(run.checkpointWrites.size()) == *stopAt && !killed) {
                    disk.Take();
                    killed = true;
                    Network::Conditions().connected = false;
                }
                return !killed;
            },
            [&](bool setup) { inSetup = setup; });
    } catch (const DriverError&) {
        if (!killed) throw; // what a killed game does next does not count
    }
    driver.OnStart({}); // the game that starts after the kill writes as any does
    run.checkpointsBeforeKill = static_cast<int>(run.checkpointWrites.size());
    if (!killAt && !stopAt) return run;

    driver.Log().Count(""); // what the killed game logged is no concern
    driver.KillAndRestart([&] { disk.PutBack(); });
    // Until the city is entered, which may pay or take what the last session left waiting.
    driver.WaitUntil(
        [&] {
            const std::string state = driver.State();
            return (state == "LobbyState" || state == "LaunchState") && driver.Get<LevelController>().IsLevelReady();
        },
        "the city", 60);
    // A race's prize or a ticket's purchase that the kill left waiting is settled with the server first.
    driver.WaitUntil([&] { return !driver.Get<RaceProfileService>().HasPending(); }, "the race profile's queue", 60);
    driver.Wait(1);
    run.found = Look(driver);
    if (const auto errors = driver.Log().UnclaimedErrors(); !errors.empty())
        throw DriverError("The game started again with an error: " + errors.front());
    return run;
}

} // namespace

bool Holdings::SameBesideRubies(const Holdings& other) const {
    auto mine = balances, theirs = other.balances;
    for (const char* picked : {"Rubies", "Food"}) {
        mine.erase(picked);
        theirs.erase(picked);
    }
    return mine == theirs && cards == other.cards && chestCooling == other.chestCooling &&
           starterCoinsGranted == other.starterCoinsGranted && pendingStartGrant == other.pendingStartGrant &&
           city == other.city && piggyBank == other.piggyBank && piggyBroken == other.piggyBroken &&
           tasksClaimed == other.tasksClaimed && items == other.items && flightBarStep == other.flightBarStep &&
           tournamentCoins == other.tournamentCoins && arenaRewardsOwed == other.arenaRewardsOwed &&
           raceTrophies == other.raceTrophies && petLevel == other.petLevel && petFood == other.petFood &&
           noAds == other.noAds && spender == other.spender;
}

Json Holdings::ToJson() const {
    return {{"balances", balances},
            {"cards", cards},
            {"rubiesCollected", rubiesCollected},
            {"chestCooling", chestCooling},
            {"starterCoinsGranted", starterCoinsGranted},
            {"pendingStartGrant", pendingStartGrant},
            {"city", city},
            {"piggyBank", piggyBank},
            {"piggyBroken", piggyBroken},
            {"tasksClaimed", tasksClaimed},
            {"items", items},
            {"flightBarStep", flightBarStep},
            {"tournamentCoins", tournamentCoins},
            {"arenaRewardsOwed", arenaRewardsOwed},
            {"raceTrophies", raceTrophies},
            {"petLevel", petLevel},
            {"petFood", petFood},
            {"noAds", noAds},
            {"spender", spender}};
}

KillReport KillAtEveryWrite(const KillOptions& options) {
    Run whole = Play(options, std::nullopt);
    KillReport report{.writes = whole.writes,
                      .checkpoints = static_cast<int>(whole.checkpointWrites.size()),
                      .checkpointWrites = whole.checkpointWrites};
    whole.checkpointWrites.insert(whole.checkpointWrites.begin(), 0); // the fresh folder

    // What a kill just at each checkpoint leaves: the actions before it whole, and none after it, on the device or the
    // server. Index 0 is the fresh folder, and the one past the last checkpoint the end of the session.
    std::map<size_t, Holdings> atCheckpoint;
    const auto holdingsAt = [&](size_t index) -> const Holdings& {
        if (!atCheckpoint.contains(index)) {
            const bool end = index == whole.checkpointWrites.size();
            atCheckpoint[index] = index == 0 ? Play(options, 0).found
                                  : end      ? Play(options, whole.writes).found
                                             : Play(options, std::nullopt, static_cast<int>(index)).found;
        }
        return atCheckpoint[index];
    };
    if (options.verbose)
        for (size_t index = 0; index < whole.checkpointWrites.size(); ++index)
            fmt::print(stderr, "checkpoint at write {}: {}\n", whole.checkpointWrites[index],
                       DumpJson(holdingsAt(index).ToJson()));

    std::vector<int> kills;
    for (int killAt = options.first; killAt <= whole.writes; killAt += options.stride)
        kills.push_back(killAt);
    if (options.onceAnAction) {
        kills.clear();
        for (size_t i = 0; i < whole.checkpointWrites.size(); ++i) {
            const int next = i + 1 < whole.checkpointWrites.size() ? whole.checkpointWrites[i + 1] : whole.writes;
            if (next - whole.checkpointWrites[i] > 1) kills.push_back(whole.checkpointWrites[i] + 1);
        }
    }
    for (size_t index = 0; index < kills.size(); ++index) {
        if (static_cast<int>(index) % options.jobs != options.job) continue;
        const int killAt = kills[index];
        const Run run = Play(options, killAt);
        ++report.kills;
        // The action in progress follows the last checkpoint passed, whose writes are all done, and ends at the next.
        const auto passed = static_cast<size_t>(std::ranges::upper_bound(whole.checkpointWrites, killAt) -
                                                whole.checkpointWrites.begin() - 1);
        const int before = whole.checkpointWrites[passed];
        const int after =
            passed + 1 < whole.checkpointWrites.size() ? whole.checkpointWrites[passed + 1] : whole.writes;
        const Holdings& from = holdingsAt(passed);
        const Holdings& to = holdingsAt(passed + 1);

        const auto fault = [&](std::string_view what) {
            report.faults.push_back(
                fmt::format("A kill at write {} (between the checkpoints at {} and {}) {}.\n  before: "
                            "{}\n  found:  {}\n  after:  {}",
                            killAt, before, after, what, DumpJson(from.ToJson()), DumpJson(run.found.ToJson()),
                            DumpJson(to.ToJson())));
        };
        if (run.checkpointsBeforeKill + 1 !=
            std::ranges::upper_bound(whole.checkpointWrites, killAt) - whole.checkpointWrites.begin())
            fault("came at another moment than in the whole session: the session is not the same in every run");
        else if (const double unmarked = UnmarkedRubies(run.found);
                 unmarked != UnmarkedRubies(from) && unmarked != UnmarkedRubies(to))
            fault("left a ruby collected but not paid, or paid but not collected");
        else if (!(run.found.SameBesideRubies(from) && unmarked == UnmarkedRubies(from)) &&
                 !(run.found.SameBesideRubies(to) && unmarked == UnmarkedRubies(to)))
            fault("left neither the one nor the other whole: something was lost or paid twice");
        else if (run.found.rubiesCollected < from.rubiesCollected || run.found.rubiesCollected > to.rubiesCollected)
            fault("lost rubies");
        else if (Food(run.found) != Food(from) && Food(run.found) != Food(to))
            fault("left the pet's food as neither the one nor the other had it");
        if (options.verbose) fmt::print(stderr, "write {}: {}\n", killAt, DumpJson(run.found.ToJson()));
    }
    return report;
}

} // namespace Tools
