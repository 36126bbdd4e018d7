/*
 * Plays the level flow on the booted game: loading cities, ending flights, crossing finishes,
 * visiting passed cities, and showing the flag and chests that follow a flight. The fixture
 * replaces the handlers of two GameEvents requests with counters, so a finished flight raises a
 * number and the next city comes up when a test calls Load. A typical test runs Start, sets a
 * wallet, completes a flight or a finish, loads again, and then reads the controller, the save
 * data and the scene. Waits run on game time, and several checks depend on the exact moment
 * reached.
 */
#include "game/levels/LevelController.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/OnDemandContent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/model/Models.h"
#include "engine/ui/Text.h"
#include "game/chests/CoinLaunchController.h"
#include "game/chests/ContentItemLauncher.h"
#include "game/chests/RecordChest.h"
#include "game/chests/SimpleChest.h"
#include "game/common/GameEvents.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/DownloadProgressTracker.h"
#include "game/levels/loading/LevelDownloadCheck.h"
#include "game/levels/loading/RemoteLoadRetry.h"
#include "game/levels/markers/FlagRecord.h"
#include "game/levels/markers/LineRecord.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/levels/ui/WelcomeNewCityPopupController.h"
#include "game/pet/TamagochiController.h"
#include "game/saving/SaveController.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// The real services and cities. The test stands in for the states: it hears the requests and loads the levels.
class Levels : public GameTest {
protected:
    // Boots the game and then takes the two requests over. Options such as remoteConfig or
    // development are set before this call, so that they are in place when the game boots.
    void Start() {
        Boot();
        TakeOver();
    }

    // The requests are taken over again after the restart, but the two counters are not reset, so
    // they go on from their earlier values.
    void Restart() {
        Game().KillAndRestart();
        Game().WaitForBoot();
        TakeOver();
    }

    // The service is asked for on each call and not kept, so the same helper serves a test before
    // and after Restart.
    LevelController& Controller() { return Get<LevelController>(); }
    RazUvorOziz& Data() { return Controller().GameData(); }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
    int IncomeCard() { return Get<UpgradeController>().GetIncomeLevel(); }
    // Uses the card level held at the time of the call. A test that compares incomes across a city
    // change has to copy the value first.
    float Income() { return Get<EconomyService>().GetIncomeMultiplier(IncomeCard()); }
    void Load() { Await(Controller().LoadLevel()); }

    // Writes both values directly, so the city tests can compare coins and card as one pair with
    // exact numbers.
    void SetWallet(double coins, int incomeCard) {
        Get<UpgradeController>().SetUpgradeLevel(UpgradeCategory::Income, incomeCard);
        Get<CurrencyService>().SetBalance(Currency::Coins, coins);
    }

    // Ends the flight at the finish, clears its result and loads what follows. That is the next
    // city if there is one to go to; on the last city, or on one held offline, the same city is
    // loaded again.
    void CrossFinishAndLoad() {
        Controller().CompleteLevelForce(1, false);
        Controller().ResetFail();
        Load();
    }

    // A failed ASSERT_TRUE leaves this helper and not the calling test, which then runs on in the
    // city it was in.
    void SwitchTo(int city) {
        ASSERT_TRUE(Controller().CanSwitchToCity(city));
        Controller().PrepareCitySwitch(city);
        Load();
    }

    // Counts the requests for the result of a flight that did not open a new city. Finishes of a
    // replayed, last or held city are counted here too.
    int results = 0;
    // Counts the requests raised when a finish completes a city for the first time.
    int completions = 0;

private:
    // Lets the game's own first load end before its handlers are removed, then awaits a load of
    // its own, so a test begins with the city in place.
    void TakeOver() {
        Game().Wait(0.5);
        Game().WaitUntil([&] { return !Controller().IsLoadingLevel(); }, "the first load");
        Load();
        for (const auto& [request, count] : {std::pair{&Get<GameEvents>().OnLevelFailStateRequested, &results},
                                             {&Get<GameEvents>().OnCompleteLevelRequested, &completions}}) {
            // The handlers already subscribed are dropped first. Otherwise the game would answer
            // the request as well and move on by itself.
            request->Clear();
            // The pointer is copied into the handler, because the loop variable is gone after this
            // pass. It leads to a member of the fixture, which lives as long as the test.
            request->Subscribe(this, [count] { ++*count; });
        }
    }
};

TEST_F(Levels, AFreshGameLoadsTheFarmOnce) {
    Start();
    const Ref<LevelHolder> farm = Controller().CurrentLevel();
    EXPECT_EQ(Controller().CurrentLevelDisplayName(), "FARM");
    EXPECT_NEAR(farm->FinishDistanceAt(VectorZero), 5800, 1);
    EXPECT_EQ(Controller().PendingCityStartGrant(), 0);

    Load();
    // A Ref turns false once its object is destroyed, so this one still being true shows that the
    // second load kept the same holder.
    EXPECT_TRUE(farm) << "the loaded city is not built again";

    // City 1 has not been unlocked at this point. The load falls back to city 0 and logs it, so a
    // save that points at a locked city still gives a playable level.
    Data().currentLevel = 1;
    Load();
    EXPECT_TRUE(GameLog().Has("Level 1 is locked, loading level 0"));
    EXPECT_EQ(Controller().LoadedLevelIndex(), 0);
}

TEST_F(Levels, AFlightIsCountedAndValuedButNotPaid) {
    Start();
    SetWallet(10, 0);
    // Reported before the flight ends, because the 50 coins are gathered into the bonuses when
    // CompleteLevel works out the reward.
    Get<NearCrashService>().NotifyPerfectShot(50);
    Controller().CompleteLevel(600, 3, true);

    const double pet = std::floor(Get<TamagochiController>().GetAdditionalMoney()); // the pet's coins for every flight
    // Distance and bonuses are rounded apart, each half to even, and then added. The distance part
    // is 600 times 3, so 1800 before income; the bonus part is 50 plus the pet's coins.
    EXPECT_EQ(Controller().LastReward(), RoundHalfEven(Income() * 1800.0) + RoundHalfEven(Income() * (50.0 + pet)));
    EXPECT_EQ(Controller().GrantMultipliedReward(2), 2 * Controller().LastReward());
    // GrantMultipliedReward returned the doubled sum, yet the wallet still holds the 10 coins it
    // was given above. Paying is left to whoever asks for the sum.
    EXPECT_EQ(Coins(), 10);
    EXPECT_TRUE(Controller().LastWasNewRecord());
    EXPECT_EQ(Controller().Actors().GetLineRecord()->GetNode().Position().z, 205);

    Controller().CompleteLevel(400, 1, false);
    // The 50 coins of the first flight are not carried into the second, which leaves the pet's
    // share alone.
    EXPECT_EQ(Controller().LastBonuses(), pet);
    EXPECT_FALSE(Controller().LastWasNewRecord());
    EXPECT_EQ(results, 2);

    Restart();
    EXPECT_EQ(Controller().GetLevelBestDistance(0), 600);
    // Two flights were made, but the multiplier of 3 and the true flag were passed for the first
    // one alone, so the two other counters stand at 1.
    EXPECT_EQ(std::tuple(Data().totalFlights, Data().attemptsWithNitroUse, Data().attemptsWithDoubleRv),
              std::tuple(2, 1, 1));
}

// The pet's coins come from remote numbers: a bonus below nothing adds no coins to a flight, and takes none away.
TEST_F(Levels, APetBonusBelowNothingAddsNoCoins) {
    options.remoteConfig["tamagochi"] = ParseJson(R"({"AdditionalMoneyBase": -50, "AdditionalMoneyPerLevel": 0})");
    Start();
    SetWallet(0, 0);
    // Unlocked by hand, so that the zero expected below cannot come from a pet that is still
    // locked.
    Get<TamagochiController>().SetFeatureUnlocked(true);
    Controller().CompleteLevel(100, 1, false);
    EXPECT_EQ(Controller().LastBonuses(), 0);
    EXPECT_EQ(Controller().LastReward(), RoundHalfEven(Income() * 100.0));
}

TEST_F(Levels, TheFlagComesUpWhereTheFlightEndedWithItsCoins) {
    Start();
    FlagRecord& flag = *Controller().Actors().GetFlagRecord();
    // Looks the state up anew at each call, so it can be compared before and after a flight and a
    // reset.
    const auto pole = [&] { return flag.GetNode().Find("Flag")->Require<Animator>().CurrentState().name; };
    // Inactive coins are counted as well, which makes this the size of the pool and not the number
    // of coins in the air.
    const auto coins = [&] {
        return flag.GetNode().GetAllInChildren<ContentItemLauncher>(Search::IncludeInactive).size();
    };
    const float multiplier = Controller().CurrentLevel()->Config().DistanceMultiplier();
    EXPECT_EQ(pole(), "Idle");

    Controller().CompleteLevel(600, 1, false);
    Controller().SetRecordPosition();
    // The flown distance is turned into world units by the city's multiplier, and the flag stands
    // 4 units past that point.
    EXPECT_NEAR(flag.GetNode().Position().z, 600 / multiplier + 4, 0.01);
    EXPECT_EQ(pole(), "Record");
    // Gives the burst time to throw its coins before the pool is counted, as the pool may have to
    // grow for a rich reward.
    Game().Wait(2.5);
    const auto thrown = [&](double reward) {
        return static_cast<size_t>(flag.GetNode().Find("Coins")->Require<CoinLaunchController>().CalcItemCount(reward));
    };
    EXPECT_EQ(coins(), std::max<size_t>(40, thrown(Controller().LastReward()))) << "40 are made with the flag";

    // Brings the pole back to Idle, so the Record state seen after the second flight has to come
    // from that flight.
    Controller().ResetFail();
    EXPECT_EQ(pole(), "Idle");
    Controller().CompleteLevel(300, 1, false);
    Controller().SetRecordPosition();
    EXPECT_NEAR(flag.GetNode().Position().z, 300 / multiplier + 4, 0.01) << "the flag marks the flight, not the best";
    EXPECT_EQ(pole(), "Record");

    // The new-record sign comes up two seconds on, with its burst, and goes away with the next attempt.
    Node& sign = *flag.GetNode().Find("NewRecord");
    const ParticleSystem& burst = flag.GetNode().Find("Burst")->Require<ParticleSystem>();
    // Started without waiting for it, so the sign can be looked at midway: at 1.9 seconds it has
    // no size yet, and at 3.4 it has grown to full scale.
    flag.PlayNewRecord().Forget();
    Game().Wait(1.9);
    EXPECT_EQ(sign.LocalScale(), Vector3(0));
    Game().Wait(1.5);
    EXPECT_NEAR(sign.LocalScale().x, 1, 1e-3);
    EXPECT_TRUE(burst.IsAlive()) << "the confetti flies";
    Controller().ResetFail();
    EXPECT_EQ(sign.LocalScale(), Vector3(0));
    // The clip must be switched off along with the scale, or it could go on writing the scale and
    // bring the sign back.
    EXPECT_FALSE(sign.Require<ClipPlayer>().IsEnabled());
}

TEST_F(Levels, ABurstThrowsMoreCoinsForRicherRewardsFromItsPoolAndTheyTurnSolidInFlight) {
    Start();
    Node& flag = Controller().Actors().GetFlagRecord()->GetNode();
    CoinLaunchController& launcher = flag.Find("Coins")->Require<CoinLaunchController>();
    // The counts fit a straight line from 10 coins at 500 to 50 coins at 20000, held flat beyond
    // both ends. A reward of 10250 lies halfway between them and gives 30.
    for (const auto& [reward, count] :
         {std::pair{0.0, 10}, {500.0, 10}, {1000.0, 11}, {10250.0, 30}, {20000.0, 50}, {1000000.0, 50}})
        EXPECT_EQ(launcher.CalcItemCount(reward), count) << reward;

    const auto pool = [&] { return flag.GetAllInChildren<ContentItemLauncher>(Search::IncludeInactive); };
    ASSERT_EQ(pool().size(), 40u);
    // Read just before the launch, since the length of the whole burst is measured from here.
    const float start = Time::Now();
    const Task<> burst = launcher.LaunchAsync(20000, {});
    Game().Wait(0.05);
    const auto coins = pool();
    const auto flying =
        std::ranges::find_if(coins, [](const ContentItemLauncher* coin) { return coin->GetNode().IsActive(); });
    ASSERT_NE(flying, coins.end());
    // One coin is followed from its throw to its return. It goes back to the pool and is not
    // destroyed, so the reference stays good through the waits below.
    const Collider& collider = *(*flying)->GetNode().Get<Collider>();
    EXPECT_TRUE(collider.IsTrigger()) << "it leaves the flag as a trigger";
    Game().Wait(0.4);
    EXPECT_FALSE(collider.IsTrigger()) << "and rests on the ground";
    Await(burst);
    // A burst of 50 coins has 49 gaps, so 3.92 seconds comes to 0.08 seconds a gap. The 41st coin
    // is then due about 3.2 seconds in, by which time the first ones can be used again.
    EXPECT_NEAR(Time::Now() - start, 3.92f, 0.03f) << "done as the last coin is thrown";
    EXPECT_EQ(pool().size(), 40u) << "the first coins are back before the 41st is thrown";
    Game().Wait(3);
    EXPECT_FALSE(collider.GetNode().IsActive()) << "back in the pool";
    EXPECT_FALSE(collider.IsEnabled());

    // A coin placed by hand, thrown along no direction, goes straight up and is gone at the end of its life.
    ContentItemLauncher& loose = *pool().front();
    // Without a pool there is nothing to go back to, so at the end of its life the coin is
    // destroyed instead of being switched off.
    loose.SetPool(nullptr);
    loose.GetNode().SetActive(true);
    loose.PrepareForLaunch();
    loose.Launch(VectorZero, 6);
    Game().Wait(0.1);
    // Normalizing a zero vector would give values that are not numbers, and these would fail the
    // comparisons below. The coin must get a plain upward speed instead.
    const Vector3 velocity = loose.GetNode().Require<RigidBody>().Velocity();
    EXPECT_NEAR(velocity.x, 0, 1e-4f);
    EXPECT_NEAR(velocity.z, 0, 1e-4f);
    EXPECT_GT(velocity.y, 0);
    // Taken while the coin still exists. After the wait the node may not be touched through the
    // old reference, but a Ref can still be asked whether it is there.
    const Ref<Node> gone = loose.GetNode();
    Game().Wait(3);
    EXPECT_FALSE(gone);
}

TEST_F(Levels, TheFinishOpensTheNextCityWithItsGrant) {
    Start();
    SetWallet(777, 4);
    // Kept from before the finish, because the card goes back to 0 in the next city while the
    // income must stay what it was.
    const float income = Income();
    Get<CurrencyService>().SetBalance(Currency::Rubies, 4);
    // The snapshot has to come before the pickup: the reward is the balance at the finish less the
    // snapshot, here 9 - 4 = 5.
    Controller().SnapshotRubiesBalance();
    Get<CurrencyService>().SetBalance(Currency::Rubies, 9); // rubies picked up on the way
    Controller().CompleteLevelForce(1, false);
    EXPECT_TRUE(Controller().IsCurrentLevelFinished());
    EXPECT_EQ(Controller().LastRubiesReward(), 5);
    // A flight end that comes after the finish is ignored. No result is requested, the flight
    // count stays at 1, and the distance remains the 5800 of the finish and not 100.
    Controller().CompleteLevel(100, 1, false);
    EXPECT_EQ(std::tuple(completions, results, Controller().TotalFlights()), std::tuple(1, 0, 1));
    EXPECT_EQ(Controller().LastPlainDistance(), 5800u);
    EXPECT_TRUE(Get<FeatureUnlockService>().IsFeatureUnlocked(Feature::CityRevisit));

    Load();
    EXPECT_FALSE(Controller().IsCurrentLevelFinished());
    EXPECT_EQ(Controller().CurrentLevelDisplayName(), "BONES ISLAND");
    // A new city starts with an empty wallet and the card at 0. The coins left over from the last
    // city, 777 here, are not taken along.
    EXPECT_EQ(std::tuple(Coins(), IncomeCard()), std::tuple(0, 0));
    EXPECT_FLOAT_EQ(Income(), income);

    const double grant = Controller().PendingCityStartGrant();
    ASSERT_GT(grant, 0);
    const auto popup = Get<PopupService>().ShowModal<WelcomeNewCityPopupController>();
    Game().WaitFor("ClaimButton");
    Game().Tap("ClaimButton");
    EXPECT_FALSE(Game().CanTap("ClaimButton"));
    Await(popup.Closed());
    // The grant was already claimed through the popup, so this second claim must add nothing. The
    // balance below equals the grant once.
    Controller().ClaimCityStartGrantDirect();
    EXPECT_EQ(Coins(), grant);
}

TEST_F(Levels, ARevisitKeepsBothWalletsAcrossARestart) {
    Start();
    EXPECT_FALSE(Controller().CanSwitchToCity(1));
    // This is the wallet of city 0. City 1 gets 9000 coins and card 2 further down, so a mix-up of
    // the two shows at once.
    SetWallet(500, 4);
    CrossFinishAndLoad();
    Controller().ClaimCityStartGrantDirect();
    SetWallet(9000, 2);
    const float frontierIncome = Income();

    SwitchTo(0);
    EXPECT_EQ(std::tuple(Coins(), IncomeCard(), Controller().EconomyLevelIndex()), std::tuple(500, 4, 0));
    // The coins and the card come from the visited city, but the multiplier stays that of the
    // furthest city, even though the card is 4 here and 2 there.
    EXPECT_FLOAT_EQ(Income(), frontierIncome);
    Get<CityVisitLockedMessage>().Show(CityVisitFeature::ChestRoom);
    Game().WaitFor("\"Unlocks from latest city: BONES ISLAND\"");

    Controller().CompleteLevelForce(1, false);
    EXPECT_TRUE(Controller().LastFinishWasReplay());
    // The one completion comes from the first finish of city 0. Finishing it again on a visit asks
    // for the result instead and leaves the attempts of the current city at 0.
    EXPECT_EQ(std::tuple(completions, results, Data().attemptsOnLevel), std::tuple(1, 1, 0));
    Get<CurrencyService>().Add(Currency::Coins, 250);
    Controller().SelectCityAfterReplay(-1);

    Restart();
    EXPECT_FALSE(Controller().IsVisitingPassedCity());
    // The visit does not outlast the restart: the player is back in city 1 with the wallet left
    // there.
    EXPECT_EQ(std::tuple(Coins(), IncomeCard(), Controller().LoadedLevelIndex()), std::tuple(9000, 2, 1));
    SwitchTo(0);
    // The 500 coins of city 0 and the 250 added during the visit were saved with that city, so 750
    // are found on the next visit.
    EXPECT_EQ(std::tuple(Coins(), IncomeCard()), std::tuple(750, 4));
}

TEST_F(Levels, ThePlayerStaysOnTheLastCityUntilMoreArrive) {
    Start();
    const int last = Get<LevelsDatabase>().LevelCount() - 1;
    // Unlocked before it is made current, because a load of a locked city falls back to city 0.
    Data().GetLevelProgress(last).isUnlocked = true;
    Data().currentLevel = last;
    Load();
    CrossFinishAndLoad();
    EXPECT_TRUE(Controller().OnPassedLastCity());

    Controller().CompleteLevelForce(1, false);
    EXPECT_TRUE(Controller().LastFinishKeepsCity());
    EXPECT_EQ(std::tuple(completions, results, Controller().CurrentLevelIndex()), std::tuple(1, 1, last));

    Data().currentLevel = 0; // as if the list had once ended there
    Load();
    // There is a city after the current one again, so the load moves the player on to it and the
    // list no longer counts as passed.
    EXPECT_EQ(Controller().LoadedLevelIndex(), 1);
    EXPECT_FALSE(Controller().AllCitiesPassed());
}

TEST_F(Levels, AnOfflinePlayerWaitsOnTheCityWhoseNextOneIsNotDownloaded) {
    Start();
    // This user setting comes before the network goes, and the test then waits until offline play
    // has really begun. The hold below belongs to that state.
    Get<UserService>().Data().NoAdsPlayOffline = true;
    Game().SetNetwork(false);
    Game().WaitUntil([&] { return Get<OfflineBlocker>().PlaysOffline(); }, "offline play");
    // Makes the check report the next city as not downloaded, whatever is on the disk.
    Get<LevelDownloadCheck>().SimulateMissing = true;

    CrossFinishAndLoad();
    EXPECT_TRUE(GameLog().Has("[OfflineHold] City 0 is done, the next one is not downloaded"));
    // The held city is stored by its index, 0 here. Once the player has moved on, the field is
    // back at -1.
    EXPECT_EQ(std::tuple(Controller().LoadedLevelIndex(), Data().advanceHeldCity), std::tuple(0, 0));
    EXPECT_TRUE(Controller().OnPassedLastCity());

    // The distance is far past the finish at 5800, yet the held city is already done. The flight
    // therefore gives a result and not a second completion, as does the forced finish after it.
    Controller().CompleteLevel(100000, 1, false);
    Controller().CompleteLevelForce(1, false);
    EXPECT_EQ(std::tuple(completions, results), std::tuple(1, 2)) << "a held city takes flights but stays done";

    Controller().ResetFail();
    Get<LevelDownloadCheck>().SimulateMissing = false;
    Game().SetNetwork(true);
    Game().WaitUntil([&] { return !Get<OfflineBlocker>().PlaysOffline(); }, "back online");
    // Being online again does not move the player by itself; the hold is lifted by the next load,
    // which goes on to city 1.
    Load();
    EXPECT_EQ(std::tuple(Controller().LoadedLevelIndex(), Data().advanceHeldCity), std::tuple(1, -1));
    EXPECT_FALSE(Controller().OnPassedLastCity());
}

TEST_F(Levels, ACityBuiltAgainFindsItsMeshesMade) {
    Start();
    // A weak pointer keeps nothing alive. If the mesh were dropped and made afresh during the
    // rebuild, this pointer would be expired at the end.
    const std::weak_ptr<const Mesh> tractor = Models::Load("farm/tractor");
    Get<UserService>().Data().NoAdsPlayOffline = true;
    Game().SetNetwork(false);
    Game().WaitUntil([&] { return Get<OfflineBlocker>().PlaysOffline(); }, "offline play");
    Get<LevelDownloadCheck>().SimulateMissing = true;

    const Ref<LevelHolder> farm = Controller().CurrentLevel();
    CrossFinishAndLoad();
    ASSERT_FALSE(farm) << "the held city is built anew";
    EXPECT_EQ(Controller().LoadedLevelIndex(), 0);
    EXPECT_FALSE(tractor.expired());
}

TEST_F(Levels, ARaceLeavesThePlayersCityAlone) {
    Start();
    SetWallet(123, 3);
    // The race is set on city 1, which the player has not opened. It loads all the same, because
    // the lock applies to the player's own progress.
    Get<MultiplayerMode>().Enter(1, 20, 5, {});
    Load();
    EXPECT_FALSE(Controller().IsCurrentLevelFinished());
    EXPECT_EQ(Controller().CurrentLevelDisplayName(), "BONES ISLAND");
    // A race reports an index of its own, which keeps its progress apart from that of the player's
    // cities.
    EXPECT_EQ(Controller().ProgressIndex(), LevelController::MultiplayerProgressIndex);

    Get<MultiplayerMode>().Exit();
    Load();
    EXPECT_EQ(Controller().CurrentLevelDisplayName(), "FARM");
    EXPECT_EQ(std::tuple(Coins(), IncomeCard()), std::tuple(123, 3));
}

TEST_F(Levels, AFailedLoadDoesNotPassForLoaded) {
    Start();
    // The real content is fetched first, so the failure below comes from building the city and not
    // from a download.
    Await(OnDemandContent::Current().Load(Get<LevelsDatabase>().Levels()[1]).Completion());
    // Replaces the city's content with a component that does not exist, so that reading it throws
    // a JsonError.
    Content::Provide(Get<LevelsDatabase>().Levels()[1], {{"NoSuchComponent", Json::object()}});
    EXPECT_THROW(Await(Controller().LoadLevel(1, false, false)), JsonError);
    EXPECT_FALSE(Controller().IsLevelReady());

    // A good load after the failed one must make the level ready again, so the failure may leave
    // no state behind that blocks it.
    Await(Controller().LoadLevel(0, false, false));
    EXPECT_TRUE(Controller().IsLevelReady());
}

TEST_F(Levels, DownloadsAreRetriedInSeriesOfThree) {
    Boot();
    auto& retry = Get<RemoteLoadRetry>();
    // With no report to call, one series of three attempts is made and then the error reaches the
    // caller.
    EXPECT_ANY_THROW(Await(retry.RunAsync("ghost", "cities/ghost", {})));

    int reports = 0;
    const auto report = [&reports] {
        // The content appears during the second report, after two failed series, so the first
        // attempt of the third series finds it.
        if (++reports == 2) Content::Provide("cities/ghost", Json::object());
        return Task<>{};
    };
    EXPECT_EQ(Await(retry.RunAsync("ghost", "cities/ghost", report)).Key(), "cities/ghost");
    EXPECT_EQ(GameLog().Count("[RemoteLoad] 'ghost' attempt 1/3 failed"), 3);
    // The first call failed three times and the second call failed in two series of three, which
    // makes nine. The attempt that succeeds logs no such line.
    EXPECT_EQ(GameLog().Count("[RemoteLoad] 'ghost' attempt"), 9);
}

TEST_F(Levels, FeaturesOpenByFlightsAndAreAnnouncedOnce) {
    // The last two entries are broken: a name that is no feature, and a number in place of a name.
    // They must not keep the entries before them from being read.
    options.remoteConfig["feature_unlock"]["features"] = ParseJson(R"([
        {"feature": "buffchest", "unlock_level": 0, "unlock_after_flights": 2},
        {"feature": "Tickets", "unlock_after_flights": 0}, {"feature": "Jetpacks"}, {"feature": 7}])");
    Start();
    auto& features = Get<FeatureUnlockService>();
    EXPECT_EQ(features.Data().unlockedFeatures, std::vector{Feature::DailyTasks});
    EXPECT_TRUE(GameLog().Has("Unknown feature string 'Jetpacks'"));

    std::vector<Feature> opened;
    features.OnFeatureUnlocked.Subscribe(this, [&](Feature feature) { opened.push_back(feature); });
    // Numbers of announcements expected after each flight: none after the first, one after the
    // second, and still one after the third, since an open feature is not announced again.
    for (const size_t announced : {0, 1, 1}) {
        Controller().CompleteLevel(10, 1, false);
        EXPECT_EQ(opened, std::vector(announced, Feature::BuffChest));
    }
    // The handler writes to a vector of this test, which is gone when the test returns, so it must
    // be removed before that.
    features.OnFeatureUnlocked.Unsubscribe(this);
}

/// The record chest's food bodies, and where each rests inside it.
struct FoodRest {
    Ref<RigidBody> body;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Has to be called before anything is thrown, as the result is what ExpectAllBackInside compares
// with. The values are local ones, so moving the chest does not change them.
std::vector<FoodRest> FoodAtRest(const RecordChest& chest) {
    std::vector<FoodRest> rests;
    for (const Ref<RigidBody>& body : chest.FoodBodies()) {
        const Node& food = body->GetNode();
        rests.push_back({body, food.LocalPosition(), food.LocalRotation(), food.LocalScale()});
    }
    return rests;
}

void ExpectAllBackInside(const std::vector<FoodRest>& rests, const RecordChest& chest) {
    for (const FoodRest& rest : rests) {
        const Node& food = rest.body->GetNode();
        EXPECT_FALSE(food.IsActive()) << food.Name();
        EXPECT_TRUE(rest.body->IsKinematic()) << food.Name();
        EXPECT_EQ(food.Parent().Get(), &chest.GetNode()) << food.Name();
        // Compared exactly and not within a tolerance: the pose has to be written back, since a
        // body that merely fell into place would not match.
        EXPECT_EQ(food.LocalPosition(), rest.position) << food.Name();
        EXPECT_EQ(food.LocalRotation(), rest.rotation) << food.Name();
        EXPECT_EQ(food.LocalScale(), rest.scale) << food.Name();
    }
}

TEST_F(Levels, AfterANewBestTheRecordChestStandsByTheFlagAndHandsOutOneFood) {
    Start();
    const Ref<RecordChest> chest = Controller().Actors().GetRecordChest();
    const std::vector<FoodRest> rests = FoodAtRest(*chest);
    Node& label = *chest->GetNode().Find("PlusOne");
    std::vector<FoodType> selected;
    chest->OnFoodSelected.Subscribe(this, [&](FoodType type) { selected.push_back(type); });
    const auto food = [&] { return Get<CurrencyService>().GetBalance(Currency::Food); };

    Controller().CompleteLevel(400, 1, false);
    ASSERT_TRUE(Controller().LastWasNewRecord());
    // Neither of these two calls may use up the waiting chest, because the call further down, with
    // the pet and a sure draw, still has to play it.
    for (const auto& [petUnlocked, chance] : {std::pair{false, 1.0f}, {true, 0.0f}})
        Await(Controller().PlayPendingChestAsync(petUnlocked, chance));
    EXPECT_TRUE(selected.empty()) << "without the pet, or on a losing draw, the chest stays hidden";

    const double before = food();
    const Task<> step = Controller().PlayPendingChestAsync(true, 1);
    Game().Wait(0.6);
    const Vector3 flag = Controller().Actors().GetFlagRecord()->GetNode().Position();
    const Camera& camera = *Camera::Main();
    // The view direction is laid flat and given length 1, so the dot product below is the distance
    // along the ground, away from the camera.
    const Vector3 heading = Normalized(WithY(camera.GetView().Forward(), 0));
    const Vector3 fromFlag = chest->GetNode().Position() - flag;
    EXPECT_NEAR(Dot(fromFlag, heading), 5, 0.001f) << "behind the flag, as the camera sees it";
    EXPECT_NEAR(fromFlag.y, 2.25f, 0.001f);
    // The flat length equals the distance along the view, so the chest stands straight behind the
    // flag with no shift to the side.
    EXPECT_NEAR(Length(WithY(fromFlag, 0)), 5, 0.001f);
    Game().WaitUntil([&] { return !label.Parent(); }, "the +1 to stand free", 10);
    EXPECT_GT(Dot(label.Position() - flag, heading), 5) << "thrown on away from the eye, not out of the view";
    ASSERT_EQ(selected.size(), 1u);
    // The number behind the food's kind is also the amount added to the balance.
    EXPECT_EQ(food(), before + static_cast<double>(selected[0])) << "credited by its kind, before it is seen";
    const auto flying =
        std::ranges::find_if(rests, [](const FoodRest& rest) { return rest.body->GetNode().IsActive(); });
    ASSERT_NE(flying, rests.end());
    const Node& thrown = flying->body->GetNode();
    EXPECT_NEAR(label.Position().y - thrown.Position().y, 4, 0.25) << "a unit above where the food rises to";
    EXPECT_NEAR(label.Position().x, thrown.Position().x, 0.01);

    // The step ends after everything has been put away, so the label and the food can be checked
    // right after it.
    Await(step);
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(label.Parent().Get(), &chest->GetNode());
    ExpectAllBackInside(rests, *chest);
}

TEST_F(Levels, TheLevelChestsShowAndThrowTheirLoadFromTheDeveloperPanel) {
    options.development = true;
    Start();
    const Ref<RecordChest> chest = Controller().Actors().GetRecordChest();
    const std::vector<FoodRest> rests = FoodAtRest(*chest);
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Buffs");
    Game().TapPanelRow("Record Chest: Throw All Its Food");
    const Vector3 flag = Controller().Actors().GetFlagRecord()->GetNode().Position();
    const Quaternion turn = ChestBase::ViewTurn();
    // The chest stands 2.25 above the flag and 5 units along the negative z of the view turn.
    EXPECT_LT(Length(chest->GetNode().Position() - (flag + turn * Vector3(0, 2.25f, -5))), 0.001f);
    const auto thrown = [&] {
        return std::ranges::count_if(rests, [](const FoodRest& rest) { return rest.body->GetNode().IsActive(); });
    };
    EXPECT_EQ(thrown(), 1) << "one at a time";
    for (const FoodRest& rest : rests) {
        // In the chest's own directions.
        const Vector3 velocity = glm::inverse(turn) * rest.body->Velocity();
        if (!rest.body->GetNode().IsActive()) continue;
        EXPECT_FALSE(rest.body->IsKinematic());
        EXPECT_LE(std::abs(velocity.x), 14.01f) << "up to the spread times the launch force sideways";
        EXPECT_TRUE(velocity.z >= -5.01f && velocity.z <= -2.99f) << velocity.z;
    }
    Game().Wait(0.2);
    EXPECT_EQ(thrown(), 3);
    for (const FoodRest& rest : rests)
        EXPECT_FALSE(rest.body->GetNode().Parent()) << "thrown out of the chest";
    // Called while the throw is still running: the reset must also bring back food that is in the
    // air.
    Controller().ResetFail();
    ExpectAllBackInside(rests, *chest);

    // Half a second after it shows, a chest hands out its load on its own.
    int selections = 0;
    chest->OnFoodSelected.Subscribe(this, [&](FoodType) { ++selections; });
    chest->PlayShow();
    Game().Wait(0.55);
    EXPECT_EQ(selections, 0);
    Game().Wait(0.15);
    EXPECT_EQ(selections, 1);

    const Ref<SimpleChest> simple = Controller().Actors().GetSimpleChest();
    Game().TapPanelRow("Show Simple Chest by the Flag");
    EXPECT_LT(Length(simple->GetNode().Position() - (flag + turn * Vector3(0, 2.25f, -5))), 0.001f);
    Game().Wait(1);
    EXPECT_TRUE(simple->GetNode().Get<Animator>()->IsInState("Idle"));
}

// The line of megabytes shows from the first report of a known size, and goes, with its text, when the download ends.
TEST_F(Levels, TheDownloadLineShowsOnlyWhileADownloadReportsItsSize) {
    Start();
    const Ref<Node> widget = Game().Services().Instantiate(Template("ui/widgets/download_progress"));
    const Ref<Node> plate = widget->FindDescendant("Plate");
    const Ref<Node> megabytes = widget->FindDescendant("Megabytes");
    // The test raises the tracker's events itself, so no real download is needed and the sizes are
    // known exactly.
    auto& tracker = Get<DownloadProgressTracker>();
    tracker.OnDownloadStarted.Raise();
    tracker.OnProgressChanged.Raise(0, 0);
    EXPECT_FALSE(plate->IsActiveSelf()) << "a start, and a report of no size, show nothing";
    // These are 5 and 10 times 1048576 bytes, the size of a megabyte here, which gives the 5.00
    // and 10.00 in the text.
    tracker.OnProgressChanged.Raise(5242880, 10485760);
    EXPECT_TRUE(plate->IsActiveSelf());
    EXPECT_TRUE(megabytes->IsActiveSelf());
    EXPECT_EQ(megabytes->Require<Text>().GetText(), "5.00 Mb / 10.00 Mb");
    tracker.OnDownloadCompleted.Raise();
    EXPECT_FALSE(plate->IsActiveSelf());
    EXPECT_FALSE(megabytes->IsActiveSelf());
}

} // namespace
} // namespace Vostrelin
