/*
 * Runs the game on stored records that are torn, mistyped or out of range, and checks how much of
 * the player's state survives. The fixture writes raw texts into the preferences, restarts the
 * game, and then looks at the services, the log and the copies set aside. Several tests first push
 * a save to the server, since what becomes of a damaged record also depends on the copy held
 * there. The StoredCountsTest cases need no running game: they load records straight from JSON and
 * take the next arithmetic step on them.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/attribution/SkanConversionValueCalculator.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/backend/cloud/CloudSaveMetaStore.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/device/time/TimeSaveManager.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/leagues/WeeklyLeaguesService.h"
#include "game/levels/LevelController.h"
#include "game/liveops/UserActivityTrackService.h"
#include "game/liveops/flight/FlightRewardsConfig.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/pet/battles/MogBattlesRemoteConfig.h"
#include "game/saving/InsertedCityMigration.h"
#include "game/saving/PrefsHooks.h"
#include "game/saving/SaveController.h"
#include "game/shop/BundleService.h"
#include "game/shop/PurchaseService.h"
#include "game/shop/daily/DailyShopService.h"
#include "game/swag/SwagBoxService.h"
#include "sdk/store/LocalStore.h"
#include "server/Backend.h"
#include "tests/support/GameTest.h"

#include <gmock/gmock.h>

namespace Vostrelin {
namespace {

// Balance and Progress look their service up on each call, so they can be used on both sides of a
// restart. Progress gives a reference into the running game; the tests that damage the progress
// change a copy or its JSON and write that out, which leaves the game's own data alone until the
// restart.
class DamagedRecordsTest : public GameTest {
protected:
    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }
    RazUvorOziz& Progress() { return Get<SaveController>().GameData(); }
    /// Writes the texts as a damaged disk or a careless hand would, and starts the game on them.
    void RelaunchWith(const std::map<std::string, std::string>& records) {
        Game().GetRuntime().MakeCurrent();
        for (const auto& [key, text] : records)
            Preferences::SetString(key, text);
        // The restart comes after the writes so that the new start reads them. Reaching the lobby
        // does not by itself mean that the city is ready, so both are waited for before any check.
        Game().KillAndRestart();
        Game().WaitForState("LobbyState", 60);
        Game().WaitUntil([this] { return Get<LevelController>().IsLevelReady(); }, "the city");
    }
    /// The text stands beside the journal, as the journal's own damaged copies do.
    bool KeptAside(const std::string& key, const std::string& text) {
        // A match needs both the key in the file name and the exact text; what follows "damaged-"
        // is free, so a copy from any restart counts.
        for (const auto& file : std::filesystem::directory_iterator(Game().DataDir()))
            if (file.path().filename().string().starts_with("preferences.journal." + key + ".damaged-") &&
                Files::Read(file.path()) == text)
                return true;
        return false;
    }
};

TEST_F(DamagedRecordsTest, OutOfRangeBalancesAndCardsAreClampedAndTheRestIsKept) {
    BootToLobby();
    RelaunchWith(
        {{"Currency", R"({"Balances":{"Coins":-5000,"Rubies":1e308,"Gold":7,"Food":12},"CoinsMultiplier":1})"}});
    EXPECT_EQ(Balance(Currency::Coins), 0);
    EXPECT_EQ(Balance(Currency::Rubies), MaxBalance);
    EXPECT_EQ(Balance(Currency::Food), 12) << "the wallet was wiped for one bad field";
    EXPECT_TRUE(GameLog().Has("unknown currency 'Gold'"));
    EXPECT_TRUE(GameLog().Has("balance of -5000 Coins is out of range"));
    EXPECT_TRUE(GameLog().Has("balance of 1e+308 Rubies is out of range"));

    RazUvorOziz cards = Progress();
    cards.pigUpgradeProgress = {{"Farm", {{"Pig", 1'000'000'000}, {"Slingshot", -3}, {"Income", 2}}}};
    RelaunchWith({{"RazUvorOziz", ToJsonText(cards, JsonForm::FieldBased)}});
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), MaxCardLevel);
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Slingshot), 0);
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Income), 2);
    EXPECT_TRUE(GameLog().Has("level 1000000000 of the card 'Pig' is out of range"));
    EXPECT_TRUE(GameLog().Has("level -3 of the card 'Slingshot' is out of range"));
}

TEST_F(DamagedRecordsTest, ACityBeyondTheListLeavesThePlayerInTheFurthestCityWithTheWallet) {
    BootToLobby();
    // The progress is a record apart from the wallet, so this copy can be written out again later
    // without taking back the 26'245 coins set in between.
    RazUvorOziz moved = Progress();
    // The three city indexes move together and city 1 is unlocked, which makes it the furthest
    // city to fall back to once the stored number is beyond the list.
    moved.currentLevel = moved.economyLevelIndex = moved.cityStartGrantIndex = 1;
    moved.GetLevelProgress(1).isUnlocked = true;
    RelaunchWith({{"RazUvorOziz", ToJsonText(moved, JsonForm::FieldBased)}});
    Get<CurrencyService>().SetBalance(Currency::Coins, 26'245);

    moved.currentLevel = 999;
    RelaunchWith({{"RazUvorOziz", ToJsonText(moved, JsonForm::FieldBased)}});
    EXPECT_TRUE(GameLog().Has("Invalid level index 999, loading level 1"));
    EXPECT_EQ(Get<LevelController>().CurrentLevelIndex(), 1);
    EXPECT_EQ(Balance(Currency::Coins), 26'245);

    // At the top of the range, even the renumbering of an old record and the next city's number must not overflow.
    std::erase(moved.appliedPigMigrations, std::string(InsertedCityMigration::MigrationId));
    // Adding one to INT_MAX is undefined behaviour, so the values have to be brought into range
    // before anything counts on from them. With its id erased, the migration is no longer marked
    // as applied to this record. The city is held to 1'000'000, still beyond the list, and so city
    // 1 is loaded again.
    moved.currentLevel = moved.frontierEconomyLevelIndex = INT_MAX;
    moved.incomeBases = {{INT_MAX, 3}};
    moved.levels.push_back({INT_MAX, {.isUnlocked = true}});
    RelaunchWith({{"RazUvorOziz", ToJsonText(moved, JsonForm::FieldBased)}});
    EXPECT_TRUE(GameLog().Has("stored city of 2147483647 is out of range: 1000000 is kept"));
    EXPECT_TRUE(GameLog().Has("stored economy index of 2147483647 is out of range"));
    EXPECT_EQ(Get<LevelController>().CurrentLevelIndex(), 1);
    EXPECT_EQ(Balance(Currency::Coins), 26'245);
}

TEST_F(DamagedRecordsTest, CountsBeyondTheirRangeAreHeldSoThatTheNextFlightAddsOne) {
    BootToLobby();
    RazUvorOziz counted = Progress();
    // The bound of 1'000'000'000 lies well below INT_MAX, which leaves room to count on: the one
    // flight below takes both counters to 1'000'000'001. A negative count is held to 0.
    counted.totalFlights = counted.attemptsOnLevel = INT_MAX;
    counted.diceRollCount = -4;
    RelaunchWith({{"RazUvorOziz", ToJsonText(counted, JsonForm::FieldBased)}});
    EXPECT_TRUE(GameLog().Has("stored count of flights of 2147483647 is out of range: 1000000000 is kept"));
    EXPECT_TRUE(GameLog().Has("stored count of dice rolls of -4 is out of range: 0 is kept"));
    EXPECT_EQ(Progress().diceRollCount, 0);
    PlaySteps("lobby");
    PlaySteps("fly");
    EXPECT_EQ(Progress().totalFlights, MaxStoredCount + 1);
    EXPECT_EQ(Progress().attemptsOnLevel, MaxStoredCount + 1);
}

/// The record as a damaged save leaves it: each of the named counts at the top of its type.
template <class Record>
Record LoadedWithCountsAtTheTop(std::initializer_list<const char*> counts) {
    // Goes through FromJson because the bounds are applied as a record is read; setting the fields
    // directly would miss them. The names are the stored ones, and fields that are not named keep
    // their defaults.
    Json stored = Json::object();
    for (const char* count : counts)
        stored[count] = INT32_MAX;
    return FromJson<Record>(stored);
}

/// Loads the record with the one count at the top and takes its next step.
template <class Record>
std::function<std::vector<int>()> NextStepOf(const char* name, int Record::* count) {
    // Captures by value, so the step can outlive this call, and loads a new record each time it
    // runs. The name and the member pointer must mean the same field, or the count that is stepped
    // was never set to the top.
    return [=] {
        Record data = LoadedWithCountsAtTheTop<Record>({name});
        return std::vector{++(data.*count)};
    };
}

TEST(StoredCountsTest, CountsAtTheTopOfTheirTypeAreHeldSoThatTheirNextStepDoesNotOverflow) {
    const MogBattlesRemoteConfig battleRules;
    // Each row loads a record with its counts at the top and takes the steps that play takes next.
    const std::vector<std::pair<const char*, std::function<std::vector<int>()>>> rows = {
        {"sessions", NextStepOf("SessionIndex", &UserActivityTrackData::SessionIndex)},
        {"weekly league",
         [] {
             auto data = LoadedWithCountsAtTheTop<WeeklyLeaguesData>(
                 {"AppStarts", "LobbyReturns", "PendingFlights", "InFlightFlights", "ServerSeq"});
             // ServerSeq and InFlightFlights are added together rather than stepped: two counts at
             // the bound give 2'000'000'000, still below INT32_MAX, 2'147'483'647.
             return std::vector{++data.AppStarts, ++data.LobbyReturns, ++data.PendingFlights,
                                data.ServerSeq + data.InFlightFlights};
         }},
        {"arena", NextStepOf("IterationsStarted", &ArenaLeaguesData::IterationsStarted)},
        {"nitro", NextStepOf("freeNitroClaims", &NitroData::freeNitroClaims)},
        {"flight rewards", NextStepOf("FlightsInCycle", &FlightRewardsData::FlightsInCycle)},
        {"pet battles",
         [&battleRules] {
             auto data = LoadedWithCountsAtTheTop<MogBattleData>(
                 {"battles", "wins", "streak", "bestStreak", "draws", "freeUsed", "rvBattles"});
             // The refund comes first and adds one to rvBattles, which is why that field is listed
             // without a step of its own. A braced list is evaluated from left to right, so
             // BattlesLeft sees the other counts after their steps.
             battleRules.RefundStart(data);
             return std::vector{
                 ++data.battles, ++data.wins,     ++data.streak,  ++data.bestStreak,
                 ++data.draws,   ++data.freeUsed, data.rvBattles, battleRules.BattlesLeft(data, DateTime{})};
         }},
        {"bundles", NextStepOf("forcedShows", &BundleServiceData::forcedShows)},
        {"swag boxes", NextStepOf("boxesOpened", &SwagBoxData::boxesOpened)},
        {"attribution", NextStepOf("PurchaseCount", &SkanConversionData::PurchaseCount)},
        {"pet",
         [] {
             auto data = LoadedWithCountsAtTheTop<TamagotchiSaveData>({"burgersRemaining", "burgersTotal"});
             return std::vector{++data.burgersRemaining, ++data.burgersTotal};
         }},
    };
    // Held to the bound, each is past it by the steps just taken; one that wrapped would be negative.
    for (const auto& [record, step] : rows)
        for (const int count : step())
            EXPECT_GT(count, MaxStoredCount) << record;
}

// Metres wait in the league's record until the server has them, and the next flight adds to them; a looks battle's
// losses are what its battles leave beside the wins and draws; and the configuration may grant any number of battles
// for a video, or free ones.
TEST(StoredCountsTest, LeagueMetresAndBattlesFromADamagedRecordOrAnyConfigurationTakeTheirNextStep) {
    auto league = FromJson<WeeklyLeaguesData>(
        Json{{"PendingMeters", INT64_MAX}, {"InFlightMeters", -7}, {"ServerSeq", INT32_MAX}});
    EXPECT_EQ(league.PendingMeters, MaxLeagueMeters);
    EXPECT_EQ(league.InFlightMeters, 0);
    EXPECT_GT(league.PendingMeters + 10'000'000, MaxLeagueMeters) << "a flight's metres add up";

    const auto battles = FromJson<MogBattleData>(Json{{"battles", 2}, {"wins", 5}, {"draws", 1}});
    // Battles cannot be fewer than wins and draws together, so 2 is raised to 5 + 1 = 6; left at
    // 2, the losses would come out as -4.
    EXPECT_EQ(battles.battles, 6);
    EXPECT_EQ(battles.battles - battles.wins - battles.draws, 0) << "no negative losses";

    MogBattlesRemoteConfig generous;
    generous.BattleCountForRv = INT32_MAX;
    generous.FreeBattles = INT32_MAX;
    // Both configured numbers are at the top of int, so plain addition would overflow. The 3
    // earned battles and the video's are held to 1'000'000'000, and the one started leaves
    // 999'999'999. Adding the free battles a year later stops at INT32_MAX, and the refund brings
    // the earned ones back to the bound.
    MogBattleData cooling{.rvSinceTicks = DateTime(2026, 1, 1).Ticks(), .rvBattles = 3};
    generous.CountStart(cooling, true, DateTime(2026, 1, 1));
    EXPECT_EQ(cooling.rvBattles, MaxStoredCount - 1) << "a video's battles, less the one started";
    EXPECT_EQ(generous.BattlesLeft(cooling, DateTime(2027, 1, 1)), INT32_MAX) << "free battles beside earned ones";
    generous.RefundStart(cooling);
    EXPECT_EQ(cooling.rvBattles, MaxStoredCount);
}

TEST_F(DamagedRecordsTest, AWalletThatCannotBeReadWhollyIsNotReplacedByTheServersCopy) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 900);
    Game().Wait(0.5);
    ASSERT_TRUE(Await(Get<CloudSaveService>().PushNowAsync()));
    Get<CurrencyService>().SetBalance(Currency::Coins, 1500); // a session that the server has not seen

    // One unknown currency makes the record imperfect but not lost. The readable 1500 must win
    // over the server's 900, as taking the server's copy would undo the newer session.
    RelaunchWith({{"Currency", R"({"Balances":{"Coins":1500,"Gold":3},"CoinsMultiplier":1})"}});
    EXPECT_EQ(Balance(Currency::Coins), 1500);
    EXPECT_TRUE(GameLog().Has("unknown currency 'Gold'"));
}

TEST_F(DamagedRecordsTest, ABadFieldCostsOnlyItselfAndTheDamagedTextIsKeptAside) {
    BootToLobby();
    Progress().tamagotchi.currentLevel = 3;
    Get<SaveController>().SaveGame();
    Json progress = ToJson(Progress(), JsonForm::FieldBased);
    // A negative number counts as unreadable here and not as out of range: its row below stays a
    // repair and expects the full path of the field.
    progress["tamagotchi"]["foodProgress"] = -3;
    Json leagues = ToJson(Get<WeeklyLeaguesService>().Data());
    leagues["IntroShown"] = true;
    leagues["ClaimGranted"] = {"x"};
    const int64_t day = Get<DailyShopService>().CurrentPeriod();

    // A field that cannot be read is a repair, told with the record and kept aside; one out of range is clamped.
    struct Case {
        std::string key, text, damage;
        std::function<void()> check;
        // Decides what the loop expects: a repair is counted by its summary line and must leave a
        // copy aside, while a clamp is counted by its own message and no copy is asked for.
        bool repair = true;
    };
    const Case cases[] = {
        {"Currency", R"({"Balances":{"Coins":255995,"Skipits":"three","Rubies":40}})", "Skipits",
         [&] {
             EXPECT_EQ(Balance(Currency::Coins), 255'995);
             EXPECT_EQ(Balance(Currency::Rubies), 40);
             EXPECT_EQ(Balance(Currency::Skipits), 0);
         }},
        {"Currency", R"({"Balances":{"Coins":255995,"MpDollar":-500}})", "balance of -500 MpDollar is out of range",
         [&] {
             EXPECT_EQ(Balance(Currency::Coins), 255'995);
             EXPECT_EQ(Balance(Currency::MpDollar), 0);
         },
         false},
        {"Currency", R"({"Balances":{"Coins":255995,"Rubies":"NaN"}})", "balance of nan Rubies is out of range",
         [&] {
             // The string "NaN" is read as a number, so this is a clamp and not a repair. Ordering
             // comparisons with NaN are false, so a test for a balance below the price would let
             // the purchase through; held at 0, the wallet refuses it.
             EXPECT_EQ(Balance(Currency::Rubies), 0);
             EXPECT_FALSE(Get<CurrencyService>().TrySpend(Currency::Rubies, 50)) << "paid with nothing";
         },
         false},
        {"Currency", R"({"Balances":[1,2],"CoinsMultiplier":1})", "Balances",
         [&] { EXPECT_EQ(Balance(Currency::Coins), 0); }},
        {"RazUvorOziz", DumpJson(progress), "tamagotchi.foodProgress",
         [&] {
             EXPECT_EQ(Progress().tamagotchi.currentLevel, 3);
             EXPECT_EQ(Progress().tamagotchi.foodProgress, 0u);
             EXPECT_FALSE(GameLog().Has("Starting anew"));
         }},
        {"Purchases", R"({"Delivered":["t1",{"id":"t2"},"t3"]})", "Delivered[1]",
         [&] { EXPECT_EQ(Get<PurchaseService>().Data().Delivered, (std::vector<std::string>{"t1", "t3"})); }},
        {"Purchases", R"({"Delivered":4,"Pending":[]})", "Delivered",
         [&] { EXPECT_TRUE(Get<PurchaseService>().Data().Delivered.empty()); }},
        {"WeeklyLeagues.Prod", DumpJson(leagues), "ClaimGranted[0]",
         [&] {
             EXPECT_TRUE(Get<WeeklyLeaguesService>().Data().IntroShown);
             EXPECT_TRUE(Get<WeeklyLeaguesService>().Data().ClaimGranted.empty());
         }},
        {"DailyShop",
         fmt::format(R"({{"day":{0},"shownPeriod":{0},"slots":[{{"rarity":"Mythic","itemId":"a"}},)"
                     R"({{"rarity":"Rare","itemId":"b"}}]}})",
                     day),
         "slots[0].rarity",
         [&] {
             // A slot whose rarity cannot be read stays in the list with its itemId, as only the
             // field is lost, whereas an element of Delivered that cannot be read at all drops
             // out, leaving t1 and t3. The size is asserted first because the lines below index
             // into the slots.
             const auto& slots = Get<DailyShopService>().Data().slots;
             ASSERT_EQ(slots.size(), 2u);
             EXPECT_EQ(slots[0]->itemId, "a");
             EXPECT_EQ(slots[1]->itemId, "b");
             EXPECT_EQ(slots[1]->rarity, SwagRarity::Rare);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + c.text);
        const std::string told = c.repair ? fmt::format("The record '{}' is damaged in 1 places", c.key) : c.damage;
        // The log carries over from case to case, and several rows give the same summary line for
        // Currency, so the count is taken before the restart and must grow by exactly one.
        const size_t logged = GameLog().Count(told);
        RelaunchWith({{c.key, c.text}});
        c.check();
        EXPECT_EQ(GameLog().Count(told), logged + 1) << "logged once";
        EXPECT_TRUE(GameLog().Has(c.damage));
        EXPECT_FALSE(PrefsHooks::ResetKeys().contains(c.key)) << "no reset";
        if (c.repair) EXPECT_TRUE(KeptAside(c.key, c.text));
    }
}

TEST_F(DamagedRecordsTest, ARecordUnreadableAsAWholeGivesWayToTheServersCopyAndIsKeptAside) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 131'155);
    Game().Wait(0.5);
    ASSERT_TRUE(Await(Get<CloudSaveService>().PushNowAsync()));

    // The text breaks off inside a number, so no field of it is used, unlike the imperfect wallets
    // above that were read in part. Here the server's copy steps in, and because it does, the key
    // is not listed as reset.
    const std::string torn = R"({"Balances":{"Coins":2559)";
    RelaunchWith({{"Currency", torn}});
    EXPECT_EQ(Balance(Currency::Coins), 131'155);
    EXPECT_EQ(GameLog().Count("The record 'Currency' is unreadable"), 1);
    EXPECT_TRUE(KeptAside("Currency", torn));
    EXPECT_FALSE(PrefsHooks::ResetKeys().contains("Currency"));
}

TEST_F(DamagedRecordsTest, ARecordResetWhileTheServerWasAwayIsNeverPushedOverItsCopy) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 131'155);
    Game().Wait(0.5);
    ASSERT_TRUE(Await(Get<CloudSaveService>().PushNowAsync()));
    const std::string onServer = Preferences::GetString("Currency");

    // The fault is set before the restart, so that the load finds neither a readable record nor
    // the server's copy and has to fall back to an empty wallet.
    Game().EmbeddedServer().SetFault({.kind = Server::Fault::Kind::Down, .pathPrefix = "/Client/", .status = 500});
    const std::string torn = R"({"Balances":{"Coins":2559)";
    RelaunchWith({{"Currency", torn}});
    EXPECT_EQ(Balance(Currency::Coins), 0) << "nothing else could be had";
    EXPECT_EQ(GameLog().Count("Failed to deserialize prefs for key 'Currency'. Falling back to default"), 1);
    EXPECT_TRUE(KeptAside("Currency", torn));
    // Coins put into the fresh wallet make it a changed record; this change must not pass for
    // newer progress once the server answers again.
    Get<CurrencyService>().SetBalance(Currency::Coins, 40);

    Game().EmbeddedServer().SetFault({});
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Balance(Currency::Coins), 131'155) << "the fresh wallet won over the server's";
    Game().Wait(0.5);
    // This push is where the fresh wallet could still reach the server, so the server's value is
    // read back only after it and compared with the text from before the damage.
    ASSERT_TRUE(Await(Get<CloudSaveService>().PushNowAsync()));
    const Json answer = Await(Get<PlayFabSession>().GetUserDataAsync({"Currency"}, {}, {})).Data;
    EXPECT_EQ(answer["Data"]["Currency"]["Value"], onServer);
    EXPECT_FALSE(PrefsHooks::ResetKeys().contains("Currency"));
}

TEST_F(DamagedRecordsTest, TheClockAndTheSyncRecordsKeepWhatCanBeReadOfThem) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 900);
    Game().Wait(0.5);
    ASSERT_TRUE(Await(Get<CloudSaveService>().PushNowAsync()));
    Get<CurrencyService>().SetBalance(Currency::Coins, 1500); // a session that the server has not seen
    const DateTime registered = Get<TimeService>().GetRegistrationDate();
    // Time passes so that a registration date taken anew at the restart would differ from the
    // stored one.
    Game().Wait(120);

    // What was last in sync stays known, so the wallet that changed since is not taken for the server's to replace.
    Json sync = ParseJson(Preferences::GetString(CloudSaveMetaStore::PrefsKey));
    // A number here and a list in the clock's record each spoil a single field, so either record
    // is damaged in one place and the rest, such as the registration date, must survive.
    sync["SentHashes"] = 5;
    Json clock = ParseJson(Preferences::GetString(TimeSaveManager::PrefsKey));
    clock["cheatOffsetTicks"] = {1};
    RelaunchWith({{std::string(CloudSaveMetaStore::PrefsKey), DumpJson(sync)},
                  {std::string(TimeSaveManager::PrefsKey), DumpJson(clock)}});
    EXPECT_EQ(Balance(Currency::Coins), 1500);
    EXPECT_EQ(Get<TimeService>().GetRegistrationDate(), registered);
    EXPECT_TRUE(GameLog().Has("The record 'CloudSave' is damaged in 1 places"));
    EXPECT_TRUE(GameLog().Has("The record 'VostreTimeData' is damaged in 1 places"));

    RelaunchWith({{std::string(CloudSaveMetaStore::PrefsKey), "{\"Synced"}});
    EXPECT_TRUE(GameLog().Has("Failed to deserialize prefs for key 'CloudSave'")) << "no word of it";
    EXPECT_TRUE(KeptAside("CloudSave", "{\"Synced"));
}

TEST_F(DamagedRecordsTest, StoredAmountsBeyondAWalletsBoundsAreHeldToThem) {
    BootToLobby();
    Json tournament = ToJson(Get<TournamentService>().Data());
    tournament["Active"] = true, tournament["SoloCoins"] = -1, tournament["TournamentCoins"] = 50;
    Json piggy = ToJson(Get<PiggyBankService>().Data());
    piggy["StoredBalance"] = -1e300;
    PurchaseData order;
    order.Pending.push_back({"coins_pack_1", {MakeReward(Currency::Coins, 1e308)}});
    RazUvorOziz progress = Progress();
    // NaN is neither below 0 nor above any limit, so a range check made of those two comparisons
    // alone would not catch it.
    progress.pendingCityStartGrant = std::numeric_limits<double>::quiet_NaN();

    struct Case {
        std::string key, text, logged;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Tournament", DumpJson(tournament), "solo wallet of -1 Coins is out of range",
         [&] { EXPECT_EQ(Balance(Currency::Coins), 0) << "the solo wallet comes back at the start"; }},
        {"RazUvorOziz", ToJsonText(progress, JsonForm::FieldBased), "start grant of nan coins is out of range",
         [&] {
             EXPECT_EQ(Progress().pendingCityStartGrant, 0);
             EXPECT_EQ(Balance(Currency::Coins), 0);
         }},
        {"PiggyBank", DumpJson(piggy), "piggy bank of -1e+300 Coins is out of range",
         [&] { EXPECT_EQ(Get<PiggyBankService>().StoredBalance(), 0); }},
        {"Purchases", ToJsonText(order), "pending order of 1e+308 Coins is out of range",
         [&] {
             // Delivery may still be going on when the city is ready, so the balance is read only
             // once the store has no unfinished order. The saved text is checked too, since a
             // balance bounded only in memory would leave the huge amount in the record for the
             // next start.
             Game().WaitUntil([&] { return Get<Sdk::LocalStore>().Unfinished().empty(); }, "the delivery");
             EXPECT_EQ(Balance(Currency::Coins), MaxBalance);
             EXPECT_THAT(Preferences::GetString("Currency"), testing::Not(testing::HasSubstr("e+308")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Get<CurrencyService>().SetBalance(Currency::Coins, 0);
        // The store charged for the order before the game ended; only the last case has an order to pay it.
        Files::Write(Game().DataDir() / "store_receipts.jsonl",
                     c.key == "Purchases" ? R"({"call":"purchase","transactionId":"t1","productId":"coins_pack_1"})"
                                            "\n"
                                          : "");
        RelaunchWith({{c.key, c.text}});
        c.check();
        EXPECT_TRUE(GameLog().Has(c.logged));
    }
}

// Beside the journal lies a city's downloaded bundle. Garbage, nothing or a folder in its place costs the game only
// what it held: the bundle is fetched again within the same load.
TEST_F(DamagedRecordsTest, DamagedFilesBesideTheJournalCostNoMoreThanThemselves) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 700);
    std::filesystem::path bundle;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Game().DataDir() / "bundles"))
        if (file.is_regular_file()) bundle = file.path();
    ASSERT_FALSE(bundle.empty()) << "the city came from no bundle";
    const std::string intact = Files::Read(bundle).value();
    // Whatever stands there is removed first, as a file and a folder cannot share one path.
    // "nothing" leaves an empty file, not a missing one, and the folder holds another, so a plain
    // remove would not clear it.
    const auto inPlaceOf = [](const std::filesystem::path& path, std::string_view damage) {
        std::filesystem::remove_all(path);
        if (damage == "a folder")
            std::filesystem::create_directories(path / "inside");
        else
            Files::Write(path, damage == "garbage" ? std::string("\x89PNG not json") : std::string());
    };
    int fetched = 0;
    for (const char* damage : {"garbage", "nothing", "a folder"}) {
        SCOPED_TRACE(damage);
        Game().KillAndRestart([&] { inPlaceOf(bundle, damage); });
        Game().WaitForState("LobbyState", 60);
        Game().WaitUntil([this] { return Get<LevelController>().IsLevelReady(); }, "the city");
        // The log carries on over the restarts, so the expected count goes 1, 2, 3: one new fetch
        // for each kind of damage. The file must then equal the intact bytes, which also readies
        // it for the next round.
        EXPECT_EQ(GameLog().Count("is damaged and is fetched again"), ++fetched);
        EXPECT_EQ(Files::Read(bundle), intact);
        EXPECT_EQ(Balance(Currency::Coins), 700);
    }
}

} // namespace
} // namespace Vostrelin
