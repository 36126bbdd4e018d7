#include "engine/content/Content.h"
#include "engine/core/MessageBus.h"
#include "engine/json/Fields.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/ui/Text.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/tournament/TournamentGhostService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/arena/ui/ArenaFragments.h"
#include "game/common/GameEvents.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/economy/upgrades/legacy/LegacyCityService.h"
#include "game/flight/PigController.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/flight/sled/SledReferences.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/liveops/piggy/PiggyBankService.h"
#include "game/saving/SaveController.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {
namespace {

constexpr double DaySeconds = 24 * 3600;

class TournamentTest : public GameTest {
protected:
    TournamentService& Tournament() { return Get<TournamentService>(); }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
    void SetCoins(double coins) { Get<CurrencyService>().SetBalance(Currency::Coins, coins); }
    void Switch(bool active) {
        Await(Tournament().SwitchAsync(active), 120);
        Game().WaitForState("LobbyState", 120);
    }
    /// A player far enough on for the arena, in the lobby once its new season was told, with the tournament's way in.
    void OpenTheArenasLobby() {
        options.remoteConfig["feature_unlock"]["features"] =
            ParseJson(R"([{"feature": "Leagues", "unlock_level": 1, "unlock_after_flights": 0}])");
        Launch().WaitForBoot();
        Tools::JumpToCity(Game(), 26, 3);
        Game().WaitFor("\"LET'S GO\"", 20); // the arena tells its new season once the lobby is free
        Game().Tap("\"LET'S GO\"");
        Game().WaitFor("\"Play\"");
        Game().Tap("\"Play\"");
        Game().WaitFor("LeaguesFragment");
    }
    bool TournamentUpgradesSaved() {
        const RazUvorOziz& data = Get<SaveController>().GameData();
        return std::ranges::any_of(data.pigUpgradeProgress, [](const PigUpgradeData& pig) {
            return pig.pigId.ends_with(UpgradeController::TournamentPigSuffix);
        });
    }
};

TEST_F(TournamentTest, EachWalletComesBackWholeAcrossEntriesAQuitAndANewSeason) {
    BootToLobby();
    SetCoins(1234);
    Switch(true);
    ASSERT_TRUE(Tournament().IsActive());
    EXPECT_TRUE(Get<LevelController>().IsTournamentLevel());
    EXPECT_EQ(Coins(), 0) << "the first entry rolls a season with an empty wallet";
    EXPECT_EQ(Tournament().Data().SoloCoins, 1234);
    EXPECT_EQ(Tournament().Data().Season, Tournament().CurrentSeason());

    SetCoins(300);
    Game().Tap("PigCard/Face/BuyButton");
    const double afterPurchase = Coins();
    EXPECT_LT(afterPurchase, 300);
    EXPECT_TRUE(TournamentUpgradesSaved());
    Switch(false);
    EXPECT_FALSE(Get<LevelController>().IsTournamentLevel());
    EXPECT_EQ(Coins(), 1234);
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), 0) << "the solo pig kept its own cards";

    Switch(true);
    EXPECT_EQ(Coins(), afterPurchase) << "the same season keeps the tournament's coins";
    EXPECT_EQ(Get<UpgradeController>().GetCardLevel(UpgradeCategory::Pig), 1);

    // Quitting inside: the next launch starts outside, with the solo coins.
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_FALSE(Tournament().IsActive());
    EXPECT_FALSE(Tournament().Data().Active);
    EXPECT_EQ(Coins(), 1234);
    EXPECT_EQ(Tournament().Data().TournamentCoins, afterPurchase);

    Game().WaitForState("LobbyState", 120);
    Game().SkipTime(Tournament().Config().SeasonDays() * DaySeconds);
    Switch(true);
    EXPECT_EQ(Coins(), 0) << "a new season wipes the tournament's coins";
    EXPECT_FALSE(TournamentUpgradesSaved());
    Switch(false);
    EXPECT_EQ(Coins(), 1234);
}

// Entering and leaving from the lobby's own buttons: every card shows the price of the wallet and the map in use
// from the first frame after each switch, and a tap charges what the card shows.
TEST_F(TournamentTest, EveryCardChargesThePriceItShowsAcrossEnteringAndLeavingFromTheLobby) {
    OpenTheArenasLobby();

    const auto shown = [&](std::string_view card) -> std::string {
        const std::vector<Engine::Node*> price = Game().Find(fmt::format("{}/Face/BuyButton/Price", card));
        if (price.empty()) return "(no price on the card)";
        std::string text = price.front()->Require<Text>().PlainText();
        while (text.ends_with(' '))
            text.pop_back();
        return text;
    };
    const auto expectCardsPriced = [&](std::string_view where) {
        UpgradeController& upgrades = Get<UpgradeController>();
        // The tournament's pig has no income card.
        const bool tournament = Tournament().IsActive();
        EXPECT_EQ(Game().IsVisible("IncomeCard"), !tournament) << where;
        for (const auto [card, category] :
             {std::pair{"SlingshotCard", UpgradeCategory::Slingshot}, std::pair{"PigCard", UpgradeCategory::Pig},
              std::pair{"IncomeCard", UpgradeCategory::Income}}) {
            if (tournament && category == UpgradeCategory::Income) continue;
            const UpgradeTrackConfig* track = upgrades.GetTrackByCategory(category);
            ASSERT_NE(track, nullptr) << card << " " << where;
            EXPECT_EQ(shown(card), PriceFormatterUtility::FormatPrice(upgrades.GetUpgradeCost(*track)))
                << card << " " << where;
        }
    };
    const auto buyPigCard = [&](std::string_view where) {
        Game().WaitFor("StartButton", 60);
        Game().Wait(1);
        const double before = Coins();
        expectCardsPriced(where);
        const std::string price = shown("PigCard");
        Game().Tap("PigCard/Face/BuyButton");
        EXPECT_EQ(PriceFormatterUtility::FormatPrice(before - Coins()), price) << "the charge " << where;
        Game().Wait(3);
        expectCardsPriced(fmt::format("after buying {}", where));
    };
    SetCoins(1e7);
    buyPigCard("in the city");
    Game().Tap("LeaguesFragment");
    Game().WaitFor("ExitTournament", 60);
    SetCoins(1e4);
    buyPigCard("in the tournament");
    const double tournamentCoins = Coins();
    Game().Tap("ExitTournament");
    Game().WaitFor("LeaguesFragment", 60);
    EXPECT_NE(Coins(), tournamentCoins);
    buyPigCard("back in the city");
    Game().Tap("LeaguesFragment");
    Game().WaitFor("ExitTournament", 60);
    EXPECT_EQ(Coins(), tournamentCoins);
    buyPigCard("in the tournament again");
}

// A city being finished the old way rests while the tournament plays on its own cards and prices, and is the player's
// to finish the old way again after it: a tournament leaves the city no more than a race does.
TEST_F(TournamentTest, ALegacyCityRestsThroughTheTournamentAndIsFinishedTheOldWayAfterIt) {
    options.remoteConfig["legacy_city"] =
        ParseJson(R"({"enabled": true, "cities": [0], "economy": {"levels": [{"hardparams": [7, 8]}]}})");
    // A player in mid-city when the update came, as the start's decision finds him.
    Launch().WaitUntil([this] { return Game().Services().TryResolve<SaveController>() != nullptr; }, "the services");
    Content::Provide(
        LegacyCityService::PhysicsResource,
        ParseJson(R"({"cities": [{"city": 0, "levelConfig": "LevelFarmConfig", "physics": {"liftK": 1}}]})"));
    RazUvorOziz& data = Get<SaveController>().GameData();
    data.totalFlights = 3;
    Get<SaveController>().SaveGame();
    PlaySteps("lobby");
    auto& legacy = Get<LegacyCityService>();
    ASSERT_EQ(data.legacyCity, 0);
    ASSERT_TRUE(legacy.IsActive());
    const auto oldWay = [&] {
        return Get<EconomyService>().GetUpgradeCost(0, 0) == 7 &&
               Get<UpgradeController>().CurrentPigRuntime()->legacyPhysics;
    };
    Get<UpgradeController>().SetCurrentPig(Asset<PigFlightConfig>::Load("pigs/farm"));
    EXPECT_TRUE(oldWay());

    Switch(true);
    EXPECT_FALSE(legacy.IsActive());
    EXPECT_FALSE(oldWay()) << "the tournament's pig flies and pays as the tournament's";
    EXPECT_EQ(data.legacyCity, 0) << "still the city to finish";
    Switch(false);
    EXPECT_TRUE(legacy.IsActive());
    Get<UpgradeController>().SetCurrentPig(Asset<PigFlightConfig>::Load("pigs/farm"));
    EXPECT_TRUE(oldWay());
    EXPECT_EQ(GameLog().Count("[LegacyCity] Left city"), 0);
}

// The tournament lobby's table shows the bots' and the player's coins as plain digits, ungrouped.
TEST_F(TournamentTest, TheLobbysTableShowsItsCoinsAsPlainDigits) {
    OpenTheArenasLobby();
    Get<ArenaLeagueService>().DevAddPoints(12'345);
    Game().Wait(1);
    Game().Tap("LeaguesFragment");
    Game().WaitFor("ExitTournament", 60);
    Game().WaitFor("LeaguesBoard", 30);
    Game().Wait(1);
    std::vector<std::string> coins;
    for (Engine::Node* board : Game().Find("LeaguesBoard"))
        for (Text* text : board->GetAllInChildren<Text>())
            if (text->GetNode().Parent()->Name() == "Coins") coins.push_back(text->PlainText());
    EXPECT_NE(std::ranges::find(coins, "12345"), coins.end()) << "the player's own row";
    for (const std::string& shown : coins)
        EXPECT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << shown;
}

// The tournament dresses the pig in its own sled; back in the circus the bathtub that comes back must lift it once,
// not once more for the tub that is on its way out.
TEST_F(TournamentTest, ThePigSitsInItsBathtubAgainAfterTheTournament) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 26, 3);
    Game().Restart(); // a fresh start: the pig as it first sits in the tub
    Game().WaitForState("LobbyState", 120);
    Game().Wait(1);
    const auto seat = [&] {
        const Ref<LevelHolder> level = Get<LevelController>().CurrentLevel();
        return level->Pig()->SkinRefs()->GetNode().LocalPosition();
    };
    const Engine::Vector3 fresh = seat();
    Switch(true);
    Game().Wait(1);
    Switch(false);
    Game().Wait(1);
    const Engine::Vector3 after = seat();
    EXPECT_NEAR(after.y, fresh.y, 1e-3) << "the pig floats above its bathtub";
    Get<UpgradeController>().SetAllUpgradeLevels(4);
    Game().Wait(1);
    EXPECT_NEAR(seat().y, fresh.y, 1e-3) << "new cards, same seat";
}

// A new skin on the tournament map puts the level's gear on the new pig and then the tournament's item again.
TEST_F(TournamentTest, ANewSkinKeepsTheTournamentsItemOn) {
    BootToLobby();
    Switch(true);
    Game().Wait(1);
    const auto worn = [&] {
        Node& pig = Get<LevelController>().CurrentLevel()->Pig()->GetNode();
        const auto* sled = pig.GetInChildren<SledReferences>();
        const auto* wings = pig.GetInChildren<WingsReferences>();
        return fmt::format("sled {} wings {}", sled ? sled->GetNode().Name() : "none",
                           wings ? wings->GetNode().Name() : "none");
    };
    const std::string before = worn();
    SkinsService& skins = Get<SkinsService>();
    skins.ForceUnlock("golden");
    skins.Select("golden");
    Game().Wait(1);
    ASSERT_EQ(skins.SelectedSkinId(), "golden");
    EXPECT_EQ(worn(), before);
    EXPECT_EQ(before, "sled trough wings none") << "the first item, for a pig without cards";
}

// The piggy bank keeps city coins: cards bought with the tournament's wallet put nothing aside, and the tournament's
// cheap pig sets no threshold for it; back in the city a card feeds it again.
TEST_F(TournamentTest, TheTournamentsCardsLeaveTheCitysPiggyBankAlone) {
    options.remoteConfig["feature_unlock"] =
        ParseJson(R"({"features": [{"feature": "PiggyBank", "unlock_level": 1, "unlock_after_flights": 0}]})");
    options.remoteConfig["piggy_bank"] = ParseJson(R"({"ConversionRate": 0.5})");
    BootToLobby();
    PiggyBankService& piggy = Get<PiggyBankService>();
    ASSERT_TRUE(piggy.IterationActive());
    const double cityThreshold = piggy.Threshold();
    ASSERT_GT(cityThreshold, 0);
    piggy.Data().piggyBankThreshold = 0; // as a new iteration leaves it until a pig is set

    Switch(true);
    EXPECT_EQ(piggy.Threshold(), 0) << "the tournament's pig set the bank's threshold";
    piggy.Data().piggyBankThreshold = cityThreshold;
    SetCoins(1e4);
    for (const char* card : {"PigCard/Face/BuyButton", "SlingshotCard/Face/BuyButton"}) {
        const double before = Coins();
        Game().Tap(card);
        ASSERT_LT(Coins(), before) << card;
    }
    Game().Wait(2);
    EXPECT_EQ(piggy.StoredBalance(), 0) << "the tournament's coins went into the city's bank";

    Switch(false);
    SetCoins(1e4);
    Game().WaitFor("StartButton", 60);
    const double before = Coins();
    Game().Tap("PigCard/Face/BuyButton");
    ASSERT_LT(Coins(), before);
    EXPECT_EQ(piggy.StoredBalance(), std::nearbyint(0.5 * (before - Coins())));
}

TEST_F(TournamentTest, AKillWhileANewSeasonRollsInStillClearsTheOldSeasonsCards) {
    BootToLobby();
    Switch(true);
    SetCoins(300);
    Game().Tap("PigCard/Face/BuyButton");
    ASSERT_TRUE(TournamentUpgradesSaved());
    Switch(false);
    Game().SkipTime(Tournament().Config().SeasonDays() * DaySeconds);
    // The disk takes one write once the new season is set, and nothing after it: a kill at that moment.
    const int oldSeason = Tournament().Data().Season;
    int writes = 0;
    Preferences::SetWriteGate([&] { return Tournament().Data().Season == oldSeason || writes++ < 1; });
    Await(Tournament().SwitchAsync(true), 120);
    Preferences::SetWriteGate({});
    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 120);
    Switch(true);
    EXPECT_FALSE(TournamentUpgradesSaved()) << "the old season's cards outlived its end";
    EXPECT_EQ(Coins(), 0);
}

// A flight inside is counted in one write and paid by its results in another. A kill between the two finds the game
// outside, with the tournament's wallet parked: the pay is owed, and goes to that wallet, not to the solo one.
TEST_F(TournamentTest, AKillOnATournamentFlightsResultsPaysItsCoinsIntoTheTournamentsWallet) {
    BootToLobby();
    SetCoins(777);
    Switch(true);
    SetCoins(50);
    Game().WaitFor("StartButton", 60);
    Game().Tap("StartButton");
    PlaySteps("launch");
    Game().WaitForState("LevelFailState", 120);
    Game().WaitFor("ContinueArea");
    const double reward = Get<LevelController>().LastReward();
    ASSERT_GT(reward, 0);
    const int flights = Get<SaveController>().GameData().totalFlights;

    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 120);
    Game().WaitFor("StartButton", 60);
    EXPECT_EQ(Get<SaveController>().GameData().totalFlights, flights) << "the flight was counted";
    EXPECT_EQ(Coins(), 777) << "the solo wallet took nothing of it";
    EXPECT_EQ(Tournament().Data().TournamentCoins, 50 + reward);
    Game().KillAndRestart(); // paid once, and on the disk
    Game().WaitForBoot();
    Game().WaitForState("LobbyState", 120);
    Switch(true);
    EXPECT_EQ(Coins(), 50 + reward);
    Switch(false);
    EXPECT_EQ(Coins(), 777);
}

TEST_F(TournamentTest, ASecondRequestWhileSwitchingIsIgnored) {
    BootToLobby();
    SetCoins(50);
    const Task<> first = Tournament().EnterAsync();
    const Task<> second = Tournament().EnterAsync();
    EXPECT_TRUE(second.IsDone());
    Await(first, 120);
    EXPECT_TRUE(Tournament().IsActive());
    EXPECT_EQ(Tournament().Data().SoloCoins, 50);
    Await(Tournament().EnterAsync()); // already inside: nothing
    EXPECT_EQ(Tournament().Data().SoloCoins, 50);
}

TEST(TournamentSeason, CountsWholeSeasonsFromTheStartAndNoneBefore) {
    const DateTime start = *DateTime::TryParse("2026-01-01");
    const struct {
        double days;
        int seasonDays;
        int season;
    } cases[] = {{-3, 5, 0}, {0, 5, 0}, {4.99, 5, 0}, {5, 5, 1}, {10, 5, 2}, {100, 0, 0}, {100, -1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(TournamentService::SeasonAt(start, c.seasonDays, start.AddDays(c.days)), c.season)
            << c.days << " days of " << c.seasonDays;
    // A start with a zone is taken in UTC; one that cannot be read is the first of January 2026.
    EXPECT_EQ(FromJsonText<TournamentConfig>(R"({"_seasonStartUtc": "2026-01-03T02:00:00+02:00"})").SeasonStartUtc(),
              start.AddDays(2));
    EXPECT_EQ(FromJsonText<TournamentConfig>(R"({"_seasonStartUtc": "soon"})").SeasonStartUtc(), start);
}

TEST_F(TournamentTest, WithoutAMapTheTournamentStaysShutAndShowsNoLoading) {
    BootToLobby();
    Get<TournamentConfig>() = FromJsonText<TournamentConfig>(R"({"_map": ""})");
    const Task<> enter = Tournament().EnterAsync();
    EXPECT_TRUE(enter.IsDone());
    EXPECT_TRUE(GameLog().Has("[Tournament] No map assigned in TournamentConfig"));
    Game().Wait(1);
    EXPECT_FALSE(Tournament().IsActive());
    EXPECT_EQ(Tournament().Data().Season, -1) << "no season was rolled";
    EXPECT_FALSE(Get<PopupService>().IsBusy()) << "no loading popup";
}

// The copy that races the best flight wears one see-through look of the ghost's colour, blended over what lies behind
// without hiding it, and casts no shadow.
TEST_F(TournamentTest, TheGhostIsATranslucentCopyInTheGhostsColour) {
    BootToLobby();
    Switch(true);
    Game().Wait(1);
    Get<LevelController>().CurrentPig()->SkinRefs()->GetNode().Add<TrailRenderer>();
    Get<MessageBus>().Publish(PlayAttemptStarted{});
    const Ref<Node> ghost = Get<TournamentGhostService>().Ghost();
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->Name(), "TournamentGhost");
    int looks = 0;
    for (const Renderer* renderer : ghost->GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        if (!renderer->IsEnabled()) continue;
        ++looks;
        const Material& material = renderer->material;
        EXPECT_EQ(material.color, TournamentGhostService::GhostColor);
        EXPECT_EQ(material.blend, BlendMode::Transparent);
        EXPECT_FALSE(material.depthWrite);
        EXPECT_EQ(material.opacity, 1) << "the colour's own alpha decides";
        EXPECT_EQ(material.emission, Material{}.emission) << "no glow of its own";
        EXPECT_FALSE(renderer->castShadows);
    }
    EXPECT_GT(looks, 0);
    EXPECT_TRUE(ghost->GetAllInChildren<RibbonRenderer>(Search::IncludeInactive).empty()) << "no trail of its own";
    Get<MessageBus>().Publish(PlayAttemptEnded{});
}

TEST(TournamentGhost, AStoredFlightIsThinnedAndAlwaysEndsAtItsEnd) {
    const auto flight = [](int count) {
        std::vector<GhostSample> samples;
        for (int i = 0; i < count; ++i)
            samples.push_back({static_cast<float>(i), {0, 0, static_cast<float>(i)}});
        return samples;
    };
    const std::vector<float> thinned = TournamentGhostService::Thin(flight(1300));
    ASSERT_EQ(thinned.size(), 434u * TournamentGhostService::SampleStride);
    EXPECT_EQ(thinned[TournamentGhostService::SampleStride], 3) << "stride 3";
    EXPECT_EQ(thinned[thinned.size() - TournamentGhostService::SampleStride], 1299);
    const std::vector<float> uneven = TournamentGhostService::Thin(flight(1301));
    EXPECT_EQ(uneven[uneven.size() - TournamentGhostService::SampleStride], 1300) << "the last sample is added";
    EXPECT_EQ(uneven[uneven.size() - 2 * TournamentGhostService::SampleStride], 1299);
    EXPECT_EQ(TournamentGhostService::Thin(flight(10)).size(), 10u * TournamentGhostService::SampleStride);
}

TEST(TournamentGhost, APoseIsInterpolatedAndTheSearchOnlyMovesForward) {
    const std::vector<GhostSample> samples{{0, {0, 0, 0}}, {1, {0, 0, 10}}, {1, {0, 0, 10}}, {3, {0, 4, 30}}};
    int index = 0;
    Vector3 position;
    Quaternion rotation;
    TournamentGhostService::Evaluate(samples, 0.5f, index, position, rotation);
    EXPECT_FLOAT_EQ(position.z, 5);
    TournamentGhostService::Evaluate(samples, 2, index, position, rotation);
    EXPECT_EQ(index, 2);
    EXPECT_FLOAT_EQ(position.z, 20);
    EXPECT_FLOAT_EQ(position.y, 2);
    TournamentGhostService::Evaluate(samples, 9, index, position, rotation);
    EXPECT_FLOAT_EQ(position.z, 30) << "past the end the last pose holds";
}

TEST(TournamentBoard, ThePlayersRowIsCentredWhereTheTableAllows) {
    EXPECT_EQ(TournamentLeagueBoardFragment::FirstShownIndex(2, 5, 30), 0);
    EXPECT_EQ(TournamentLeagueBoardFragment::FirstShownIndex(29, 5, 30), 25);
    EXPECT_EQ(TournamentLeagueBoardFragment::FirstShownIndex(15, 3, 30), 13);
    EXPECT_EQ(TournamentLeagueBoardFragment::FirstShownIndex(1, 5, 2), 0);
    EXPECT_EQ(TournamentLeagueBoardFragment::FooterText(3, TimeSpan::FromHours(50.5)), "#3   2d 02:30");
    EXPECT_EQ(TournamentLeagueBoardFragment::FooterText(12, TimeSpan::FromSeconds(3725)), "#12   01:02:05");
}

} // namespace
} // namespace Vostrelin
