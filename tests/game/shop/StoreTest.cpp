/*
 * Buys through the local store with its sheet on screen and checks what the game grants and
 * records. A purchase runs as a task that waits for the sheet, so each test starts the task, taps
 * a button and only then awaits the outcome. Two records decide what is delivered: the game's
 * pending orders, which hold the rewards, and the store's unfinished receipts. Restarts and kills
 * between the steps show that a paid order is granted once and that the store's receipts can
 * restore what the game's save has lost.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/shop/PurchaseService.h"
#include "sdk/store/LocalStore.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

using Sdk::StoreAnswer;
using Sdk::StoreOutcome;

// The product behind the coin purchases. The coins granted come from the rewards passed with the
// order, so each test can choose its own amount.
constexpr char Pack[] = "coins_pack_1";

class StoreTest : public GameTest {
protected:
    // Coins start at 0, so a later balance is exactly what the purchases gave.
    void SetUp() override {
        BootToLobby();
        Get<CurrencyService>().SetBalance(Currency::Coins, 0);
    }

    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
    PurchaseService& Purchases() { return Get<PurchaseService>(); }
    Sdk::LocalStore& Store() { return Get<Sdk::LocalStore>(); }

    /// Opens the sheet for 500 coins and answers it with a tap.
    StoreOutcome Buy(const std::string& button, RewardList rewards = {MakeReward(Currency::Coins, 500)}) {
        // The task is started but not awaited yet: it cannot finish before the sheet is answered,
        // so awaiting it here would never reach the tap.
        const Task<StoreOutcome> bought = Purchases().BuyAsync(Pack, std::move(rewards));
        OpenSheet();
        Game().Tap("StoreSheet/Panel/" + button);
        return Await(bought);
    }

    /// Until it has slid in.
    void OpenSheet() {
        Game().WaitFor("StoreSheet/Panel/Buy");
        Game().Wait(0.5);
    }

    // The file holds one receipt a line, so line breaks count receipts. A file that does not exist
    // yet counts as none.
    size_t ReceiptLines() {
        const std::string text = Files::Read(Files::DataPath("store_receipts.jsonl")).value_or("");
        return static_cast<size_t>(std::ranges::count(text, '\n'));
    }
};

TEST_F(StoreTest, APaidPurchaseGrantsOnceAndReportsIt) {
    std::vector<std::string> reported;
    Purchases().OnPurchaseRevenueReported.Subscribe(
        this, [&](const StorePurchase& purchase) { reported.push_back(purchase.productId); });
    EXPECT_EQ(Purchases().PriceLabel(Pack), "$0.99");

    EXPECT_EQ(Buy("Buy"), StoreOutcome::Purchased);
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(Get<UserService>().Data().IsSpender);
    EXPECT_TRUE(Purchases().HasPurchased(Pack));
    // The list has to hold exactly one entry, so a second report of the same purchase would fail
    // here too.
    EXPECT_EQ(reported, std::vector<std::string>{Pack});
    // Both records must be empty once the coins are in. Either one left behind could bring the
    // reward up again at a later start.
    EXPECT_TRUE(Store().Unfinished().empty());
    EXPECT_TRUE(Purchases().Data().Pending.empty());
    EXPECT_FALSE(Game().IsVisible("StoreSheet"));

    // A clean restart must neither lose the coins nor grant them a second time.
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(Purchases().HasPurchased(Pack));
}

TEST_F(StoreTest, CancelledDeclinedAndFailedPurchasesChangeNothing) {
    const struct {
        std::string button;
        StoreAnswer answer;
        StoreOutcome outcome;
    } cases[] = {{"Cancel", StoreAnswer::Pay, StoreOutcome::Cancelled},
                 {"Buy", StoreAnswer::Decline, StoreOutcome::Declined},
                 {"Buy", StoreAnswer::Fail, StoreOutcome::Failed}};
    for (const auto& c : cases) {
        // Answer gives a reference to the store's setting. It is set before the sheet opens and
        // holds for the purchase that follows.
        Store().Answer() = c.answer;
        EXPECT_EQ(Buy(c.button), c.outcome) << c.button;
        EXPECT_EQ(Coins(), 0);
        EXPECT_FALSE(Get<UserService>().Data().IsSpender);
        EXPECT_FALSE(Purchases().HasPurchased(Pack));
        EXPECT_TRUE(Purchases().Data().Pending.empty());
        EXPECT_EQ(ReceiptLines(), 0u);
    }
}

TEST_F(StoreTest, APurchaseThatTheGameDidNotLiveToDeliverPaysOnceAtTheNextStart) {
    // The game dies between the store's charge and the grant: what is left is an order and an unfinished receipt.
    Purchases().Data().Pending.push_back({Pack, {MakeReward(Currency::Coins, 700)}});
    // The order has to be on disk before the kill, as the next start can read the 700 coins only
    // from there.
    Purchases().Save();
    // Goes to the store directly and not through PurchaseService, so the charge is made but nobody
    // grants the reward or finishes the receipt.
    const Task<Sdk::StorePurchaseResult> charged = Store().PurchaseAsync(Pack);
    OpenSheet();
    Game().Tap("StoreSheet/Panel/Buy");
    EXPECT_EQ(Await(charged).outcome, StoreOutcome::Purchased);
    Game().KillAndRestart();
    PlaySteps("lobby");
    // Delivery may come after the lobby does, so the balance is read only once the receipt is
    // finished.
    Game().WaitUntil([&] { return Store().Unfinished().empty(); }, "the delivery");
    EXPECT_EQ(Coins(), 700);

    // A second kill shows that the delivery itself was saved. If the finished receipt or the
    // removed order were only in memory, the coins would come again and make 1400.
    Game().KillAndRestart();
    PlaySteps("lobby");
    // Leaves a mistaken second delivery time to happen before the balance is checked.
    Game().Wait(1);
    EXPECT_EQ(Coins(), 700);
    EXPECT_TRUE(Purchases().Data().Pending.empty());
}

TEST_F(StoreTest, NoAdsComesBackFromTheReceipts) {
    const Task<StoreOutcome> bought =
        Purchases().BuyAsync(PurchaseService::NoAdsProductId, {std::make_shared<NoAdsReward>()});
    OpenSheet();
    Game().Tap("StoreSheet/Panel/Buy");
    EXPECT_EQ(Await(bought), StoreOutcome::Purchased);
    EXPECT_TRUE(Get<UserService>().Data().NoAdsPurchased);

    // As after a reinstall: the game's own records are gone, the store's receipts are not.
    Get<UserService>().Data().NoAdsPurchased = false;
    // The cleared flag is saved, so the next start finds no trace of the purchase in the user's
    // data.
    Get<UserService>().Save();
    Game().Restart();
    PlaySteps("lobby");
    EXPECT_TRUE(Get<UserService>().Data().NoAdsPurchased);
}

// The back key is the store sheet's while it is up, as on a phone: it cancels the sheet, and the shop behind it stays
// open; once Buy is tapped it leaves the store at work alone.
TEST_F(StoreTest, TheBackKeyCancelsTheSheetAndLeavesTheShopBehindItOpen) {
    // The key stays down for a thirtieth of a second so that a frame can see it pressed. The
    // second after the release lets whatever it closes go away.
    const auto back = [&] {
        Input::SendKey(Key::Escape, true);
        Game().Wait(1.0 / 30);
        Input::SendKey(Key::Escape, false);
        Game().Wait(1);
    };
    Game().Tap("ShopButton");
    Game().WaitFor("\"FREE STUFF\"", 10);
    Game().Wait(1);

    const Task<StoreOutcome> cancelled = Purchases().BuyAsync(Pack, {MakeReward(Currency::Coins, 500)});
    OpenSheet();
    back();
    EXPECT_EQ(Await(cancelled), StoreOutcome::Cancelled);
    EXPECT_TRUE(Game().IsVisible("\"FREE STUFF\"")) << "the back key went past the sheet";

    // The same purchase again, but the key comes after Buy, while the store is at work. The
    // purchase must run to its end.
    const Task<StoreOutcome> bought = Purchases().BuyAsync(Pack, {MakeReward(Currency::Coins, 500)});
    OpenSheet();
    Game().Tap("StoreSheet/Panel/Buy");
    back();
    EXPECT_EQ(Await(bought), StoreOutcome::Purchased);
    // 500 and not 1000: the cancelled purchase before it gave nothing.
    EXPECT_EQ(Coins(), 500);
    EXPECT_TRUE(Game().IsVisible("\"FREE STUFF\"")) << "the back key went past the busy sheet";

    back(); // with the sheet gone, the key is the shop's again
    EXPECT_FALSE(Game().IsVisible("\"FREE STUFF\""));
}

} // namespace
} // namespace Vostrelin
