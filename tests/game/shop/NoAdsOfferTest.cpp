/*
 * Plays the offer that removes ads from its popup through the store to the payout, including the
 * cases where the payment fails, the disk is full or the game is killed. A test boots with its own
 * ad settings, opens the popup and answers the store's sheet, then compares balances, ownership
 * and the lobby fragment with their state before. The rule behind most of the checks is that a
 * purchase pays everything once or nothing at all, which is why several tests restart the game and
 * look again. The last test needs no game and checks the bare view alone.
 */
#include "game/ads/NoAdsOffer.h"

#include "engine/scene/Node.h"
#include "engine/ui/controls/Button.h"
#include "game/common/GameEvents.h"
#include "game/device/user/UserService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/flight/nitro/NitroService.h"
#include "game/shop/NoAdsOfferPopupController.h"
#include "game/shop/NoAdsOfferPopupView.h"
#include "game/shop/PurchaseService.h"
#include "game/states/LobbyState.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupService.h"
#include "sdk/store/LocalStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Sdk::StoreAnswer;

// The quotes are part of the string, as in the other searches here for words on the screen.
// Searches for nodes by name or path go without them.
constexpr char Offer[] = R"("Play offline, too")";
// One entry for each case: plain currencies, a skin that also brings offline play, and an amount
// of 0, which must appear in no list of rewards.
constexpr char WithSkin[] = R"({"no_ads_popup_enabled": true, "no_ads_rewards": [{"currency": "Nitro", "amount": 10},
    {"skin": "ninja", "play_offline": true}, {"currency": "Rubies", "amount": 100}, {"currency": "Coins", "amount": 0}]})";

// There is no SetUp, because the settings differ by test: call Start first, then Open, which needs
// the lobby.
class NoAdsOfferTest : public GameTest {
protected:
    void Start(const char* adSettings) {
        options.remoteConfig["ad_settings"] = Json::parse(adSettings);
        BootToLobby();
    }

    NoAdsOfferPopupController& Open() {
        // The popup is allowed in the lobby state only, so outside the lobby the wait for its
        // button would not be met.
        Get<PopupService>().ShowScheduled<NoAdsOfferPopupController>(PopupShowData().AddAllowedState<LobbyState>());
        Game().WaitFor("Body/BuyButton");
        Game().Wait(1);
        // The controller is reached from its button upwards through the tree, so it is the one
        // that is really on the screen.
        return *Game().Find("Body/BuyButton").front()->GetInParent<NoAdsOfferPopupController>();
    }

    // Turns rewards into short texts in their given order, so one comparison covers kind, amount
    // and order. Whatever is not a skin is read as a currency, so the list must hold just these
    // two kinds. An amount of 10.0 becomes "Nitro 10".
    static std::vector<std::string> Names(const RewardList& rewards) {
        std::vector<std::string> names;
        for (const RewardPtr& reward : rewards) {
            if (const auto* skin = reward->As<SkinReward>())
                names.push_back("skin " + skin->SkinId);
            else
                names.push_back(std::string(EnumName(reward->As<CurrencyReward>()->Currency)) + " " +
                                std::to_string(static_cast<int>(reward->GetAmount())));
        }
        return names;
    }

    // Presses a button on the store's sheet. What "Buy" leads to is decided by the answer set in
    // the local store, so set that before calling this.
    void TapBuyAndAnswer(const std::string& button) {
        Game().Tap("Body/BuyButton");
        Game().WaitFor("StoreSheet/Panel/" + button);
        Game().Wait(0.5);
        Game().Tap("StoreSheet/Panel/" + button);
        Game().Wait(1);
    }

    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }
};

TEST_F(NoAdsOfferTest, TheCardsFollowTheEntriesAndTheSkinThatIsStillToBeHad) {
    Start(WithSkin);
    NoAdsOfferPopupController& popup = Open();
    ASSERT_TRUE(popup.OfferedSkin());
    EXPECT_EQ(Names(popup.BuildDisplayRewards(popup.OfferedSkin())),
              (std::vector<std::string>{"Nitro 10", "skin ninja", "Rubies 100"}));
    // The bonus list leaves the skin out even while it is on offer. The entry with 0 coins is
    // missing from both lists.
    EXPECT_EQ(Names(popup.BuildBonusRewards()), (std::vector<std::string>{"Nitro 10", "Rubies 100"}));
    EXPECT_TRUE(Game().IsVisible(R"("NINJA")"));
    const Node& info = *Game().Find("SkinInfo").front();
    for (const Node* skinButton : std::initializer_list<const Node*>{&info, info.Parent().Get()})
        EXPECT_EQ(skinButton->Require<Button>().Squash(), 0) << skinButton->Name() << " takes a tap without a press";
    const Node& rarity = *Game().Find("SkinRarity").front();
    EXPECT_EQ(
        std::ranges::count_if(rarity.Children(), [](const Ref<Node>& child) { return child->Name() == "Divider"; }), 2)
        << "a bar each side of the word";
    // The row is there because the skin's entry has "play_offline" set. The next test has no such
    // entry and expects no row.
    EXPECT_TRUE(Game().IsVisible(Offer));
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::NoAds)) << "shown once, it can be reopened";

    // Unlocked while the popup is open: the offered skin must be worked out anew at each call, not
    // remembered from the opening.
    Get<SkinsService>().ForceUnlock("ninja");
    EXPECT_FALSE(popup.OfferedSkin());
    EXPECT_EQ(Names(popup.BuildDisplayRewards(nullptr)), (std::vector<std::string>{"Nitro 10", "Rubies 100"}));
}

TEST_F(NoAdsOfferTest, AnUnknownSkinShowsNoSkinCardAndNoEntryNoOfflineRow) {
    Start(R"({"no_ads_popup_enabled": true, "no_ads_rewards": [{"currency": "Nitro", "amount": 10},
        {"currency": "Food", "amount": 50}, {"skin": "nobody"}]})");
    NoAdsOfferPopupController& popup = Open();
    EXPECT_FALSE(popup.OfferedSkin());
    EXPECT_EQ(Names(popup.BuildDisplayRewards(nullptr)), (std::vector<std::string>{"Nitro 10", "Food 50"}));
    EXPECT_FALSE(Game().IsVisible(Offer));
}

// A purchase that did not happen gives the player back both buttons, with nothing paid.
TEST_F(NoAdsOfferTest, APurchaseThatFailsFreesBuyAndCloseAndOneThatIsPaidPaysAllOnce) {
    Start(WithSkin);
    Open();
    const double rubies = Rubies();
    // Cancel is tried with a store that would pay, so the tap alone has to stop the purchase. Buy
    // is then tried with a store that fails. The second round also proves that the popup can still
    // be bought from after the first.
    for (const auto& [button, answer] : {std::pair{"Cancel", StoreAnswer::Pay}, std::pair{"Buy", StoreAnswer::Fail}}) {
        Get<Sdk::LocalStore>().Answer() = answer;
        TapBuyAndAnswer(button);
        EXPECT_TRUE(Game().CanTap("Body/BuyButton")) << button;
        EXPECT_TRUE(Game().CanTap("Frame/CloseButton")) << button;
        EXPECT_FALSE(Get<UserService>().Data().NoAdsPurchased);
        EXPECT_EQ(Rubies(), rubies);
    }

    // The loop left the store set to fail, so it has to be told to pay again.
    Get<Sdk::LocalStore>().Answer() = StoreAnswer::Pay;
    TapBuyAndAnswer("Buy");
    // The skin's reveal waits for a tap, and the offer closes only after it.
    Game().WaitFor("ClaimSwag");
    Game().Tap("ClaimSwag");
    Game().WaitUntil([&] { return !Game().IsVisible(Offer); }, "the offer to close");
    EXPECT_TRUE(Get<UserService>().Data().NoAdsPurchased);
    EXPECT_EQ(Rubies(), rubies + 100);
    // The total, not a difference: a new game is expected to start with no charges.
    EXPECT_EQ(Get<NitroService>().Charges(), 10);
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("ninja"));
    EXPECT_FALSE(Get<FragmentService>().IsFragmentRegistered(FragmentId::NoAds));

    Game().Restart();
    PlaySteps("lobby");
    // Asks for the offer directly, so its absence comes from the saved purchase and not from a
    // lack of occasion. The unchanged amounts after the restart show that nothing was paid a
    // second time.
    Get<NoAdsOffer>().OnPersonalizationNoAdsOffer();
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible(Offer)) << "never offered again";
    EXPECT_EQ(Rubies(), rubies + 100);
    EXPECT_EQ(Get<NitroService>().Charges(), 10);
}

// The disk refuses the grant: nothing is paid, the offer can be bought or closed again, the player is told that the
// purchase is kept, and the store's receipt is paid out in full with the next write that the disk takes, once.
TEST_F(NoAdsOfferTest, AGrantThatTheDiskRefusesFreesBuyAndCloseAndIsPaidOutWithTheNextWrite) {
    Start(WithSkin);
    Open();
    const double rubies = Rubies();
    int celebrations = 0;
    Get<GameEvents>().OnPurchaseCelebrationRequested.Subscribe(this, [&] { ++celebrations; });
    // The steps of TapBuyAndAnswer are written out here because the disk must fill up between the
    // opening of the sheet and the tap on "Buy".
    Game().Tap("Body/BuyButton");
    Game().WaitFor("StoreSheet/Panel/Buy");
    Game().Wait(0.5);
    {
        // The disk stays full for as long as this object lives, up to the closing brace of the
        // block. It needs a name, since an unnamed one would be gone before the tap.
        const FullDisk full(Game().DataDir());
        Game().Tap("StoreSheet/Panel/Buy");
        Game().WaitUntil([&] { return GameLog().Has("[NoAds] The purchase was not paid out"); }, "the grant");
        EXPECT_FALSE(Get<UserService>().Data().NoAdsPurchased);
        EXPECT_EQ(Rubies(), rubies);
        // Reads the buttons' own state instead of asking whether they can be tapped, which a
        // message lying over the popup could change.
        for (const char* control : {"Body/BuyButton", "Frame/CloseButton"})
            EXPECT_TRUE(Game().Find(control).front()->Get<Button>()->Interactable()) << control;
        Game().WaitFor("\"Ok\"", 5);
        Game().Wait(1); // while the disk is still full
        EXPECT_TRUE(Game().Find("ClaimSwag").empty()) << "no reveal of the skin that was put back";
        EXPECT_EQ(celebrations, 0);
    }
    // At least one, not exactly one, since how often the game tries to save in that time is not
    // fixed.
    EXPECT_GE(GameLog().Count("Progress was not saved"), 1);
    GameLog().Count("File too large"); // what else tried to save meanwhile
    EXPECT_TRUE(
        Game().IsVisible("\"Progress cannot be saved: the disk is full. Your purchase is kept, and it is delivered "
                         "as soon as the game can save. Free some space, and play on.\""));
    Game().Tap("\"Ok\"");
    // Only the refused grant must stay without a celebration, so the counter stops listening
    // before the real payout.
    Get<GameEvents>().OnPurchaseCelebrationRequested.Unsubscribe(this);
    Get<CurrencyService>().Add(Currency::Coins, 1); // a write that the disk takes
    Game().WaitFor("ClaimSwag", 60);                // the store's receipt, paid out at once
    Game().Tap("ClaimSwag");
    // The purchase is marked once the reveal has been claimed, so the test waits for the mark
    // before it reads the balances.
    Game().WaitUntil([&] { return Get<UserService>().Data().NoAdsPurchased; }, "the receipt to be paid out");
    Game().Wait(1);
    EXPECT_EQ(Rubies(), rubies + 100);
    EXPECT_EQ(Get<NitroService>().Charges(), 10);

    // A receipt left open in the store would be paid again at this start, with a second reveal and
    // another 100 rubies.
    Game().Restart();
    PlaySteps("lobby");
    Game().Wait(2);
    EXPECT_TRUE(Game().Find("ClaimSwag").empty()) << "paid out once";
    EXPECT_EQ(Rubies(), rubies + 100);
}

// The game dies with the store's sheet open: the order is dropped at the next start, and the offer stands.
TEST_F(NoAdsOfferTest, AKillDuringThePurchaseLosesNothingAndPaysNothing) {
    Start(WithSkin);
    Open();
    Game().Tap("Body/BuyButton");
    Game().WaitFor("StoreSheet/Panel/Buy");
    // The order is on record while the sheet is still open, which is what the next start has to
    // clean up.
    EXPECT_EQ(Get<PurchaseService>().Data().Pending.size(), 1u);
    // Unlike a plain restart, this ends the game in the middle of the purchase, before the store
    // has given an answer.
    Game().KillAndRestart();
    PlaySteps("lobby");
    Game().Wait(1);
    EXPECT_TRUE(Get<PurchaseService>().Data().Pending.empty());
    EXPECT_FALSE(Get<UserService>().Data().NoAdsPurchased);
    EXPECT_TRUE(Get<FragmentService>().IsFragmentRegistered(FragmentId::NoAds));
}

using NoAdsOfferView = EngineTest;

TEST_F(NoAdsOfferView, AViewWithoutItsButtonRowAndCardsLaysNothingOut) {
    // The node has the view and nothing below it, so every part that the view could refer to is
    // missing. The calls must pass without effect, and the getters answer false or null.
    NoAdsOfferPopupView& view = Spawn(R"({"UiRect": {}, "NoAdsOfferPopupView": {}})")->Require<NoAdsOfferPopupView>();
    view.LayoutRewardCards(Sprite{}, "Ninja", Color::White);
    view.SetOffline(true);
    view.SetBuyButtonInteractable(false);
    EXPECT_FALSE(view.IsBuyButtonInteractable());
    EXPECT_EQ(view.BuyButtonTransform(), nullptr);
    EXPECT_EQ(view.GetRewardVisualizer(), nullptr);
}

} // namespace
} // namespace Vostrelin
