#include "engine/platform/Preferences.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"
#include "game/saving/SaveController.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

class DamagedRecordsTest : public GameTest {
protected:
    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }
    RazUvorOziz& Progress() { return Get<SaveController>().GameData(); }
    /// Writes the texts as a damaged disk or a careless hand would, and starts the game on them.
    void RelaunchWith(const std::map<std::string, std::string>& records) {
        Game().GetRuntime().MakeCurrent();
        for (const auto& [key, text] : records)
            Preferences::SetString(key, text);
        Game().KillAndRestart();
        Game().WaitForState("LobbyState", 60);
        Game().WaitUntil([this] { return Get<LevelController>().IsLevelReady(); }, "the city");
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
    RazUvorOziz moved = Progress();
    moved.currentLevel = moved.economyLevelIndex = moved.cityStartGrantIndex = 1;
    moved.GetLevelProgress(1).isUnlocked = true;
    RelaunchWith({{"RazUvorOziz", ToJsonText(moved, JsonForm::FieldBased)}});
    Get<CurrencyService>().SetBalance(Currency::Coins, 26'245);

    moved.currentLevel = 999;
    RelaunchWith({{"RazUvorOziz", ToJsonText(moved, JsonForm::FieldBased)}});
    EXPECT_TRUE(GameLog().Has("Invalid level index 999, loading level 1"));
    EXPECT_EQ(Get<LevelController>().CurrentLevelIndex(), 1);
    EXPECT_EQ(Balance(Currency::Coins), 26'245);
}

TEST_F(DamagedRecordsTest, AWalletThatCannotBeReadWhollyIsNotReplacedByTheServersCopy) {
    BootToLobby();
    Get<CurrencyService>().SetBalance(Currency::Coins, 900);
    Game().Wait(0.5);
    ASSERT_TRUE(Await(Get<CloudSaveService>().PushNowAsync()));
    Get<CurrencyService>().SetBalance(Currency::Coins, 1500); // a session that the server has not seen

    RelaunchWith({{"Currency", R"({"Balances":{"Coins":1500,"Gold":3},"CoinsMultiplier":1})"}});
    EXPECT_EQ(Balance(Currency::Coins), 1500);
    EXPECT_TRUE(GameLog().Has("unknown currency 'Gold'"));
}

} // namespace
} // namespace Vostrelin
