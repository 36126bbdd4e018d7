/*
 * Checks the buff chest as a player meets it and its parts one by one: reward and popup, cooldown,
 * boosters, and the room's pig, mole, items and overlay. Tests of the whole flow boot to the
 * lobby, then tap and wait on node names or shown text. Tests of a single actor only boot, build
 * the room template or a small JSON node, and call the component directly. Remote config and the
 * development switch go into the options before booting, while BuffConfig is changed on the booted
 * game. The plain TEST cases use a formatter or a model without a game.
 */
#include "game/chests/room/BuffChest.h"

#include "engine/animation/Animator.h"
#include "engine/core/Strings.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/chests/BuffService.h"
#include "game/chests/BuffWidget.h"
#include "game/chests/ContentItemLauncher.h"
#include "game/chests/RecordChest.h"
#include "game/chests/reveal/BuffItemLauncher.h"
#include "game/chests/reveal/RevealItemOverlay.h"
#include "game/chests/room/BuffChestPig.h"
#include "game/chests/room/BuffChestScreen.h"
#include "game/chests/room/BuffRevealPopupController.h"
#include "game/chests/room/MoleVisual.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/device/quality/QualityService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelActors.h"
#include "game/levels/LevelController.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

// Holds the steps the tests share. None of them keeps state here: balances and labels are read
// from the running game at each call, so they stay right across a restart.
class BuffChestTest : public GameTest {
protected:
    // Needs the lobby to be up. The unlock is forced first because the lobby's entry is waited for
    // next, and the last wait makes sure the room's controls are there before a test taps them. A
    // test may call it again after going back to the lobby.
    void EnterRoom() {
        Get<FeatureUnlockService>().ForceUnlock(Feature::BuffChest);
        Game().WaitFor("BuffChestFragment");
        Game().Tap("BuffChestFragment");
        Game().WaitForState("BuffChestState");
        Game().WaitFor("BackButton");
    }

    // Waits before tapping, since a button may appear only after a state change or an animation.
    void Press(std::string_view button) {
        Game().WaitFor(button);
        Game().Tap(button);
    }

    double Balance(Currency currency) { return Get<CurrencyService>().GetBalance(currency); }

    // Reads the first match. No match gives an empty string, so a comparison fails with a readable
    // message, but a node that is found must carry a Text, as its pointer is used unchecked.
    std::string TextOf(std::string_view target) {
        const std::vector<Node*> nodes = Game().Find(target);
        return nodes.empty() ? "" : nodes.front()->Get<Text>()->GetText();
    }
};

TEST_F(BuffChestTest, TheChestPaysOnceCountsDownAcrossARestartAndOpensEarlyForRubies) {
    // Set before the boot. The formula is a constant, so the base reward is exactly 1000 and the
    // sums below need no knowledge of upgrades or prices.
    options.remoteConfig["rv"] =
        ParseJson(R"({"buff_chest": {"reward_formula": "1000", "cooldown_minutes": 120, "skip_cost": 10}})");
    BootToLobby();
    // Taken before the room is entered; the same distance must be back once the player has
    // returned to the lobby.
    const float shadows = Get<QualityService>().GetCurrentDistance();
    const double coins = Balance(Currency::Coins);
    EnterRoom();
    Press("OpenButton");
    Press("CollectButton");
    Press("BackButton");
    PlaySteps("lobby");
    EXPECT_EQ(Balance(Currency::Coins), coins + 1000);
    EXPECT_EQ(Get<QualityService>().GetCurrentDistance(), shadows);

    // 30 of the 120 minutes pass and the game is killed, so the progress can only come from what
    // was saved: 30 / 120 = 0.25. The tolerance covers the seconds spent restarting.
    Game().SkipTime(30 * 60);
    Game().KillAndRestart();
    PlaySteps("lobby");
    EXPECT_NEAR(Get<BuffService>().CooldownProgress(), 0.25, 0.01);
    // One ruby short of the skip cost of 10, so the skip must be refused and the chest must stay
    // closed.
    Get<CurrencyService>().SetBalance(Currency::Rubies, 9);
    EnterRoom();
    // 90 minutes were left after the skipped time, and the few seconds since then bring the label
    // just under 1h 30m.
    EXPECT_TRUE(Game().IsVisible("\"1h 29m\""));
    Press("SkipButton");
    EXPECT_FALSE(Get<BuffService>().CanOpenChest());
    // Short of rubies, the player is shown the shop.
    Game().WaitFor("\"FREE STUFF\"", 10);
    Game().Wait(1);
    Game().Tap("Frame/CloseButton");
    Game().WaitUntil([&] { return !Game().IsVisible("\"FREE STUFF\""); }, "the shop to close");
    // Exactly the cost: the skip goes through at equality and leaves zero.
    Get<CurrencyService>().SetBalance(Currency::Rubies, 10);
    Press("SkipButton");
    EXPECT_EQ(Balance(Currency::Rubies), 0);

    // Opened while it still rises, and multiplied with a Skipit in the video's place.
    Get<CurrencyService>().SetBalance(Currency::Skipits, 1);
    Press("OpenButton");
    Press("VideoButton");
    Game().WaitFor("SkipButton");
    // Counted from the balance at the start: 1000 from the first chest plus 1000 x 3 from the
    // second, which makes 4000. The remote part above sets no multiplier, so the 3 is the one in
    // force without it.
    EXPECT_EQ(Balance(Currency::Coins), coins + 4000);
}

// While the chest opens the room's controls are gone and take no taps, yet they follow it: the open button has given
// way to the cooldown by the time they come back.
TEST_F(BuffChestTest, TheControlsFollowTheChestWhileHiddenForItsOpening) {
    BootToLobby();
    EnterRoom();
    // Opening costs nothing and a skip short of rubies leads to the shop, so neither button ever looks unpayable.
    const auto unpayableLook = [this](const char* button) {
        return Game().Find("Content").at(0)->FindDescendant(button)->FindDescendant("Short");
    };
    // Switched on by hand first. Otherwise the check below would also pass if the screen never
    // touched the look and it merely started switched off.
    for (const char* button : {"OpenButton", "SkipButton"})
        unpayableLook(button)->SetActive(true);
    Game().Wait(0.1f);
    for (const char* button : {"OpenButton", "SkipButton"})
        EXPECT_FALSE(unpayableLook(button)->IsActiveSelf()) << button;
    Press("OpenButton");
    // Long enough for the controls to have faded out, while the chest is still opening.
    Game().Wait(0.7);
    const Node& content = *Game().Find("Content").at(0);
    EXPECT_EQ(content.Require<CanvasGroup>().Alpha(), 0);
    EXPECT_FALSE(content.Require<CanvasGroup>().BlocksRaycasts());
    // The nodes' own switches are read here, not their visibility: with the group at alpha 0
    // neither control can be seen, whichever of them is on.
    EXPECT_FALSE(content.FindDescendant("OpenButton")->IsActiveSelf());
    EXPECT_TRUE(content.FindDescendant("Cooldown")->IsActiveSelf());
    // Only the start of the label is compared, because the time on the line after it keeps
    // changing.
    EXPECT_NE(TextOf("Cooldown/Label").find("Mole seeks chest\n"), std::string::npos);
}

// The popup fades in over 0.3 s while the reward counts up, offers the video's total rounded to even, and fades out
// over 0.2 s once collected.
TEST_F(BuffChestTest, TheRewardPopupFadesInCountsUpAndOffersTheRoundedTotal) {
    BootToLobby();
    // Each row gives reward, multiplier and the total offered. 333.5 x 1.5 = 500.25 is shown as
    // 500, and 1000 x 3 as "3 000" with a space between thousands. A multiplier of 1 adds nothing,
    // so the empty text stands for no video button.
    for (const auto& [reward, multiplier, offered] :
         std::vector<std::tuple<double, float, const char*>>{{333.5, 1.5f, "500"}, {1000, 3, "3 000"}, {1000, 1, ""}}) {
        SCOPED_TRACE(offered);
        const auto [handle, popup] = Get<PopupService>().PrepareModal<BuffRevealPopupController>();
        // The data goes in between preparing and opening, so the popup has its amounts before it
        // starts to show.
        popup->Setup({reward, multiplier});
        // Not awaited, because the test has to look at the popup while it is still fading in.
        Get<PopupService>().OpenPreparedModal(popup).Forget();
        const Ref<CanvasGroup> group = popup->GetNode().Require<CanvasGroup>();
        // Half of the 0.3 s fade. The bounds are wide so that neither the easing curve nor the
        // frame timing matters.
        Game().Wait(0.15f);
        EXPECT_GT(group->Alpha(), 0.2f);
        EXPECT_LT(group->Alpha(), 0.8f);
        // 0.4 s in all, past the end of the fade, so the alpha must be exactly 1.
        Game().Wait(0.25f);
        EXPECT_EQ(group->Alpha(), 1);
        EXPECT_EQ(popup->GetNode().FindDescendant("VideoButton")->IsActive(), *offered != 0);
        if (*offered) EXPECT_EQ(TextOf("Multiplied"), offered);
        // By now the count-up has ended and the label shows the final amount. Half a coin goes to
        // the even neighbour, so 333.5 is shown as 334.
        Game().Wait(1.5f);
        EXPECT_EQ(TextOf("Amount"), "+" + PriceFormatterUtility::FormatPrice(RoundHalfEven(reward)));
        Game().Tap("CollectButton");
        // The reference turns null once the popup's node is destroyed, so a popup that is already
        // gone counts as faded too.
        Game().WaitUntil([&] { return !group || group->Alpha() < 1; }, "the popup to fade out");
        // A little over the 0.2 s fade-out, after which the handle must report the popup closed.
        Game().Wait(0.25f);
        EXPECT_TRUE(handle.IsClosed());
    }
}

TEST(BuffChestScreen, TheTimeLeftDropsTheUnitsItNoLongerNeeds) {
    // The leading unit is unpadded and those after it have two digits: 3665 s gives "1h 01m 05s"
    // and 303 s gives "5m 03s". Hours don't roll over into days, so 26 hours stay 26h, and zero
    // still shows its seconds.
    const std::pair<double, const char*> cases[] = {
        {61 * 60 + 5, "1h 01m 05s"}, {26 * 3600, "26h 00m 00s"}, {5 * 60 + 3, "5m 03s"}, {59, "59s"}, {0, "0s"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BuffChestScreen::FormatTime(TimeSpan::FromSeconds(seconds)), text) << seconds;
}

// Each second tells what is left; the second that reaches zero or below tells zero and ends the booster.
TEST(BuffModel, CountsDownToAFinalZeroThatEndsIt) {
    BuffModel model(BuffType::NitroPower);
    std::vector<double> told;
    model.OnTimeChanged.Subscribe(this, [&](TimeSpan left) { told.push_back(left.TotalSeconds()); });
    // Activating tells the full time at once. The first tick goes from 1.5 to 0.5 and returns
    // false; the second would reach -0.5, so it tells 0, returns true and leaves the model
    // inactive.
    model.Activate(TimeSpan::FromSeconds(1.5));
    EXPECT_FALSE(model.TickSecond());
    EXPECT_TRUE(model.TickSecond());
    EXPECT_FALSE(model.IsActive());
    EXPECT_EQ(model.TimeRemaining(), TimeSpan::Zero());
    model.Activate(TimeSpan::FromSeconds(2));
    // Ending a booster early tells a zero as well, so a listener sees the same last value however
    // the booster ends. That gives the final 2 and 0 in the list.
    model.ForceDeactivate();
    EXPECT_EQ(told, (std::vector<double>{1.5, 0.5, 0, 2, 0}));
}

TEST(BuffWidget, TheCountdownShowsHoursOnlyFromTheFirstHour) {
    // Minutes are padded only behind an hour: 3909 s is 1:05:09, while 240 s is 4:00. Zero and
    // negative times share one text, which has the hours although 59 s does not.
    const std::pair<double, const char*> cases[] = {{3909, "1:05:09"}, {3600, "1:00:00"}, {3599, "59:59"},
                                                    {240, "4:00"},     {59, "0:59"},      {0, "0:00:00"},
                                                    {-5, "0:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(BuffWidget::FormatTime(TimeSpan::FromSeconds(seconds)), text) << seconds;
}

TEST_F(BuffChestTest, TheLobbyAndTheRoomListTheRunningBoostersInTheirOrder) {
    BootToLobby();
    Get<FeatureUnlockService>().ForceUnlock(Feature::BuffChest);
    Game().WaitFor("BuffChestFragment");
    EXPECT_FALSE(Game().IsVisible("BuffChestFragment/Boosted"));
    // Started in the opposite order to the one expected below, so the lists can't simply follow
    // the order of activation.
    Get<BuffService>().ActivateBuff(BuffType::NitroPower);
    Get<BuffService>().ActivateBuff(BuffType::MoreMoney);
    Game().Wait(0.1);
    EXPECT_TRUE(Game().IsVisible("BuffChestFragment/Boosted"));
    // The label has one line per booster, its name followed by the time left, so only the start of
    // each line is stable enough to compare.
    const std::vector<std::string> lobby = Strings::Split(TextOf("BuffChestFragment/Boosted/Label"), '\n');
    ASSERT_EQ(lobby.size(), 2u);
    EXPECT_TRUE(lobby[0].starts_with("MoreMoney ")) << lobby[0];
    EXPECT_TRUE(lobby[1].starts_with("NitroPower ")) << lobby[1];
    // The list stands beside the chest, clear of its icon and of the badge of a chest ready to open.
    const auto box = [&](std::string_view target) {
        const auto corners = UiRect::Of(*Game().Find(target).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const Rect list = box("BuffChestFragment/Boosted/Label");
    EXPECT_FALSE(list.Overlaps(box("BuffChestFragment/Icon")));
    ASSERT_TRUE(Game().IsVisible("BuffChestFragment/Ready")) << "a new player's chest is ready";
    EXPECT_FALSE(list.Overlaps(box("BuffChestFragment/Ready")));

    EnterRoom();
    EXPECT_TRUE(Game().IsVisible("ActiveBuffs"));
    // Names and times are two separate labels set side by side, so both need the same number of
    // lines to match up row by row.
    EXPECT_EQ(TextOf("ActiveBuffs/Names"), "MoreMoney\nNitroPower");
    EXPECT_EQ(Strings::Split(TextOf("ActiveBuffs/Times"), '\n').size(), 2u);
    // Cleared while the room is open: the list has to go without the room being entered again, and
    // the lobby's list must be gone too on the way back.
    Get<BuffService>().ClearAllBuffs();
    Game().Wait(0.1);
    EXPECT_FALSE(Game().IsVisible("ActiveBuffs"));
    Press("BackButton");
    PlaySteps("lobby");
    Game().WaitFor("BuffChestFragment");
    EXPECT_FALSE(Game().IsVisible("BuffChestFragment/Boosted"));
}

TEST_F(BuffChestTest, TheLobbyShowsTheChestReadyOnceItsCooldownEnds) {
    // One minute is short enough to be waited out in real play, so this test needs no skipped
    // time.
    options.remoteConfig["rv"] = ParseJson(R"({"buff_chest": {"reward_formula": "10", "cooldown_minutes": 1}})");
    BootToLobby();
    EnterRoom();
    Press("OpenButton");
    Press("CollectButton");
    Press("BackButton");
    PlaySteps("lobby");
    Game().WaitFor("BuffChestFragment");
    EXPECT_TRUE(Game().IsVisible("BuffChestFragment/Timer"));
    // Less than the full minute is left after the way back to the lobby, so the minutes already
    // read 00.
    EXPECT_TRUE(TextOf("BuffChestFragment/Timer/Label").starts_with("00:")) << TextOf("BuffChestFragment/Timer/Label");
    // The limit of 70 s leaves room beyond the 60 s cooldown. The short wait after it lets the
    // lobby's entry catch up with the service.
    Game().WaitUntil([&] { return Get<BuffService>().CanOpenChest(); }, "the cooldown to end", 70);
    Game().Wait(0.05);
    EXPECT_TRUE(Game().IsVisible("BuffChestFragment/Ready"));
    EXPECT_FALSE(Game().IsVisible("BuffChestFragment/Timer"));
}

// Without the remote part the reward comes from the default formula over projected prices, with no video to
// multiply it, and the editor's cooldown applies.
TEST_F(BuffChestTest, WithoutTheRemotePartTheRewardHasNoVideo) {
    options.remoteConfig["rv"] = ParseJson(R"({"buff_chest": null})");
    BootToLobby();
    EnterRoom();
    Press("OpenButton");
    Game().WaitFor("CollectButton");
    EXPECT_FALSE(Game().IsVisible("VideoButton"));
    EXPECT_EQ(Get<BuffService>().ChestCooldownMinutes(), Get<BuffConfig>().ChestCooldownMinutes);
}

TEST_F(BuffChestTest, WithoutARoomThereIsStillAWayBack) {
    BootToLobby();
    // Emptied after the boot, when the config can be reached, and before the room is entered, so
    // the room has no actors to build and must still offer its back button.
    Get<BuffConfig>().Actors = {};
    EnterRoom();
    Press("BackButton");
    PlaySteps("lobby");
}

TEST_F(BuffChestTest, ABoosterIsExtendedShownRestoredAndRunsOut) {
    BootToLobby();
    Get<BuffService>().ActivateBuff(BuffType::MoreMoney);
    Get<BuffService>().ActivateBuff(BuffType::NitroPower);
    // A second start adds its duration to the time left. Nitro runs 20 minutes, so two starts give
    // 40 and the label reads 39:59 after the first second, while the single MoreMoney has 10.
    Get<BuffService>().ActivateBuff(BuffType::NitroPower);
    Game().WaitFor("\"39:59\"", 2);
    EXPECT_EQ(Get<BuffService>().MoneyMultiplier(), 1.5f);

    // Leaves MoreMoney about one minute and Nitro just under 31, which is why the restored widget
    // reads 30 and some seconds.
    Game().SkipTime(9 * 60);
    Game().KillAndRestart();
    PlaySteps("lobby");
    EXPECT_TRUE(Game().IsVisible("\"30:\""));
    // Outlasts the minute MoreMoney had left. Its multiplier falls back to 1 and its saved entry
    // goes, while Nitro's entry remains.
    Game().Wait(61);
    EXPECT_EQ(Get<BuffService>().MoneyMultiplier(), 1);
    EXPECT_EQ(Get<BuffService>().Data().ActiveBuffs.size(), 1u);
    PigFlightRuntimeConfig flight;
    // Both values start equal so that the effect is easy to tell apart: the running Nitro raises
    // its own from 10 to 13, and the lift stays at 10 because no BetterFly is active.
    flight.nitroPower = flight.liftK = 10;
    Get<BuffService>().ApplyToConfig(flight);
    EXPECT_FLOAT_EQ(flight.nitroPower, 13);
    EXPECT_FLOAT_EQ(flight.liftK, 10);

    Get<BuffService>().ClearAllBuffs();
    Game().Wait(0.1);
    EXPECT_FALSE(Game().IsVisible("Booster"));
}

// A booster whose widget template is missing gets none, says so once, and leaves the others theirs; an extension keeps
// the single widget of its type.
TEST_F(BuffChestTest, ABoosterWithoutAWidgetTemplateShowsNoneAndTheOthersStay) {
    BootToLobby();
    // Taken away before any booster starts, so the panel meets the missing template on the first
    // activation.
    Get<BuffConfig>().NitroPowerConfig.WidgetPrefab = {};
    Get<BuffService>().ActivateBuff(BuffType::NitroPower);
    Get<BuffService>().ActivateBuff(BuffType::MoreMoney);
    Get<BuffService>().ActivateBuff(BuffType::MoreMoney);
    // More than two seconds of countdown pass, so a message repeated with the ticks would push the
    // count above 1.
    Game().Wait(2.5);
    EXPECT_EQ(GameLog().Count("[BuffWidgetPanel] No widget template for NitroPower"), 1);
    const std::vector<BuffWidget*> widgets = Scene::Current().FindAll<BuffWidget>();
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(widgets[0]->GetNode().FindDescendant("Label")->Require<Text>().GetText().substr(0, 3), "19:")
        << "two runs of ten minutes";
}

// An extension renews the booster's saved entry where it stands; a type without an entry changes nothing; a clear
// lets every booster's time fall to zero and saves before it tells anyone that they have ended.
TEST_F(BuffChestTest, AnExtensionKeepsItsSavedPlaceAndAClearSavesBeforeItTells) {
    BootToLobby();
    BuffService& buffs = Get<BuffService>();
    // Gives the saved types in their stored order, so a moved or doubled entry shows up as a
    // different list.
    const auto savedTypes = [&] {
        std::vector<int> types;
        for (const auto& buff : buffs.Data().ActiveBuffs)
            types.push_back(buff.Type);
        return types;
    };
    buffs.ActivateBuff(BuffType::MoreMoney);
    buffs.ActivateBuff(BuffType::NitroPower);
    // Extends the first entry after another was added. Removing it and adding it anew would give
    // 3, 2, and a second entry would give 2, 3, 2.
    buffs.ActivateBuff(BuffType::MoreMoney);
    EXPECT_EQ(savedTypes(), (std::vector<int>{2, 3}));
    // Compared exactly, since nothing has let the game run on since the boosters were started.
    EXPECT_EQ(buffs.GetBuffTimeRemaining(BuffType::MoreMoney),
              TimeSpan::FromMinutes(2 * Get<BuffConfig>().MoreMoneyConfig.DurationMinutes));
    EXPECT_EQ(buffs.GetBuffTimeRemaining(BuffType::BetterFly), TimeSpan::Zero());

    // A value without an entry in the config is logged and dropped, before it can reach the save
    // or the list of active boosters.
    buffs.ActivateBuff(static_cast<BuffType>(9));
    EXPECT_TRUE(GameLog().Has("[BuffService] No entry for 9"));
    EXPECT_EQ(savedTypes(), (std::vector<int>{2, 3}));
    EXPECT_EQ(buffs.ActiveBuffs().size(), 2u);

    std::vector<std::string> told;
    // The type is captured by value, because the loop's pointer is gone by the time the handler
    // runs.
    for (BuffModel* model : buffs.ActiveBuffs())
        model->OnTimeChanged.Subscribe(this, [&, type = model->Type()](TimeSpan left) {
            told.push_back(fmt::format("{} {}", EnumName(type), left.TotalSeconds()));
        });
    // Notes how many entries are saved at the moment of each call. A zero in the very first one
    // proves that the whole list was saved as empty before anyone heard of an end.
    buffs.OnBuffDeactivated.Subscribe(this, [&](BuffType type) {
        told.push_back(fmt::format("{} ended, {} saved", EnumName(type), buffs.Data().ActiveBuffs.size()));
    });
    buffs.ClearAllBuffs();
    EXPECT_EQ(told, (std::vector<std::string>{"MoreMoney 0", "NitroPower 0", "MoreMoney ended, 0 saved",
                                              "NitroPower ended, 0 saved"}));
    // The handlers refer to locals of this test, while the models and the service belong to the
    // running game, so they are taken off before those locals go. Going through all types also
    // covers those that were never subscribed to.
    for (const BuffType type : EnumValues<BuffType>())
        buffs.GetModel(type)->OnTimeChanged.Unsubscribe(this);
    buffs.OnBuffDeactivated.Unsubscribe(this);
}

TEST_F(BuffChestTest, BoostersStartedInTheLobbyChangeTheNextFlightAndItsCoins) {
    BootToLobby();
    // The unboosted lift, kept to check both the boosted flight and the return to normal at the
    // end.
    const float lift = Get<UpgradeController>().CurrentPigRuntime()->liftK;
    Get<BuffService>().ActivateBuff(BuffType::BetterFly);
    Get<BuffService>().ActivateBuff(BuffType::MoreMoney);
    Game().WaitFor("Booster", 2);

    Game().Tap("StartButton");
    PlaySteps("launch");
    EXPECT_FLOAT_EQ(Get<LevelActors>().Pig()->Config()->liftK, lift * Get<BuffConfig>().BetterFlyConfig.LiftMultiplier);
    Game().WaitForState("LevelFailState", 120);
    const LevelController& level = Get<LevelController>();
    const float income = Get<EconomyService>().GetIncomeMultiplier(Get<UpgradeController>().GetIncomeLevel());
    // The distance is shown in whole metres, but paid to the fraction: the reward lies between its neighbours.
    const auto paid = [&](double metres) {
        return RoundHalfEven((EconomyService::CalculateDistanceReward(income, metres) + level.LastBonuses()) *
                             Get<BuffConfig>().MoreMoneyConfig.CoinMultiplier);
    };
    EXPECT_GE(level.LastReward(), paid(static_cast<double>(level.LastDistance())));
    EXPECT_LE(level.LastReward(), paid(static_cast<double>(level.LastDistance() + 1)));
    // Read after the flight and before collecting, so the difference is the shown reward alone.
    const double coins = Balance(Currency::Coins);
    PlaySteps("collect");
    EXPECT_EQ(Balance(Currency::Coins), coins + level.LastReward());

    // The level's pig is still there, and its config must drop back to the plain lift as soon as
    // the boosters are cleared.
    Get<BuffService>().ClearAllBuffs();
    EXPECT_FLOAT_EQ(Get<LevelActors>().Pig()->Config()->liftK, lift);
}

TEST_F(BuffChestTest, TheRoomsPigFetchesFoodAndComesHome) {
    Boot();
    // The room is built from its template without its screen, so the pig moves only when the test
    // tells it to.
    const Ref<Node> room = Game().Services().Instantiate(Template("chests/room"));
    const Ref<BuffChestPig> pig = room->GetInChildren<BuffChestPig>();
    const Node& body = pig->GetNode();
    const Vector3 home = body.Position();
    // A waypoint of the room serves as the food: the walk needs nothing but a node with a
    // position.
    const Ref<Node> food = room->Find("Way2");
    Await(pig->WalkToFoodAndEatAsync(food, {}));
    // The pig stops 1.2 short of the food instead of walking onto it.
    EXPECT_NEAR(Distance(body.Position(), food->Position()), 1.2, 0.05);
    Await(pig->WalkHomeAsync({}));
    EXPECT_NEAR(Distance(body.Position(), home), 0, 0.01);
    // Walking home ends with a turn to the resting direction of 140 degrees, not in the direction
    // of the walk.
    EXPECT_NEAR(body.EulerAngles().y, 140, 0.1);
    EXPECT_TRUE(pig->MouthTarget());
}

// A pig with neither animator nor crumbs still walks and turns; turns are measured in their own sense, and one too
// small is not made.
TEST_F(BuffChestTest, ABarePigTurnsItsOwnWayRound) {
    Boot();
    const Ref<Node> body = Game().Services().Instantiate(Template::FromJson(ParseJson(R"({"BuffChestPig": {}})")));
    BuffChestPig& pig = body->Require<BuffChestPig>();
    // Seen from a heading of 0, the same target at -30 degrees is 330 away in the positive sense
    // and 30 in the negative one. The sense decides the way round, not the heading at the end.
    const Quaternion aside = Euler(0, -30, 0);
    EXPECT_NEAR(pig.DirectionalAngle(aside, 1), 330, 1e-3);
    EXPECT_NEAR(pig.DirectionalAngle(aside, -1), 30, 1e-3);

    Await(pig.TurnFullAsync(Euler(0, 10, 0), std::string(BuffChestPig::AnimParam::RotateRight), 1, {}));
    EXPECT_NEAR(body->EulerAngles().y, 0, 1e-3) << "10 degrees is under the threshold";
    // Large enough to be made. It ends at -30 degrees, which is read back as 330.
    Await(pig.TurnFullAsync(aside, std::string(BuffChestPig::AnimParam::RotateLeft), -1, {}));
    EXPECT_NEAR(body->EulerAngles().y, 330, 1e-3);

    const Ref<Node> food = Node::Create("Food");
    food->SetPosition({0, 0, 5});
    Await(pig.WalkToFoodAndEatAsync(food, {}));
    EXPECT_NEAR(Distance(body->Position(), food->Position()), 1.2, 0.05);
    // Nothing is checked after this call: on a pig with no parts set it only has to return.
    pig.CloseMouth();
}

// Walks called off before they start end at their stop: no last step home, no turn, no meal.
TEST_F(BuffChestTest, APigsWalksCalledOffBeforehandLeaveItAsItIs) {
    Boot();
    const Ref<Node> body = Game().Services().Instantiate(Template::FromJson(ParseJson(R"({"BuffChestPig": {}})")));
    BuffChestPig& pig = body->Require<BuffChestPig>();
    // Cancelled before either walk begins, so both tasks see the stop at once. They still finish
    // normally, which is why they can simply be awaited.
    CancellationSource off;
    off.Cancel();
    // A hair away from where it was made and turned aside, so that a closing snap to the exact
    // home position or a last turn would show.
    body->SetPosition({0.03f, 0, 0});
    body->SetRotation(Euler(0, 90, 0));
    Await(pig.WalkHomeAsync(off.Token()));
    EXPECT_EQ(body->Position(), Vector3(0.03f, 0, 0));
    EXPECT_NEAR(body->EulerAngles().y, 90, 1e-3);

    const Ref<Node> food = Node::Create("Food");
    food->SetPosition({0, 0, 4});
    Await(pig.WalkToFoodAndEatAsync(food, off.Token()));
    EXPECT_EQ(body->Position(), Vector3(0.03f, 0, 0)) << "not a step toward the food";
}

// With the chest ready the mole walks its ring on the ground; the chest opening stops it where it stands, and it then
// goes to its spot and takes its facing.
TEST_F(BuffChestTest, TheRoomsMoleWalksItsRingStopsForTheChestAndGoesToItsSpot) {
    Boot();
    const Ref<Node> room = Game().Services().Instantiate(Template("chests/room"));
    const Ref<MoleVisual> mole = room->GetInChildren<MoleVisual>();
    Node& body = mole->GetNode();
    // Starts the mole on one of its waypoints, which is therefore left out of the search below;
    // otherwise the wait would be over before it had moved.
    body.SetPosition(room->Find("Way3")->Position());
    mole->StartWander();
    const auto nearWaypoint = [&] {
        for (const Ref<Node>& way : room->Children())
            if (way->Name().starts_with("Way") && way->Name() != "Way3" &&
                Distance(body.Position(), way->Position()) <= 0.1f)
                return true;
        return false;
    };
    Game().WaitUntil(nearWaypoint, "the next waypoint", 10);
    EXPECT_NEAR(body.Position().y, 0, 0.01) << "a ready chest: the mole walks";
    Game().Wait(0.3);
    mole->OnChestOpened();
    // Read right after the call, so even a step finished after the stop would show in the
    // comparison a second later.
    const Vector3 stopped = body.Position();
    Game().Wait(1);
    EXPECT_NEAR(Distance(body.Position(), stopped), 0, 0.001f);

    // The ring walk is called off before idling begins, so that only one of them moves the mole.
    mole->StopAll();
    mole->StartIdle();
    const Node& spot = *room->Find("MoleSpot");
    Game().WaitUntil([&] { return Distance(body.Position(), spot.Position()) <= 0.1f; }, "the spot", 20);
    // The turn follows the arrival, so the facing is read a moment after the spot is reached.
    Game().Wait(0.1);
    EXPECT_NEAR(body.EulerAngles().y, 205, 0.1);
}

// A mole without its spot or a chest to face still idles: with one waypoint it stays where it is.
TEST_F(BuffChestTest, AMoleWithoutItsSpotOrChestIdlesWhereItStands) {
    Boot();
    // Leaves the spot and the chest unset and gives a single waypoint. The pauses of 0.2 to 0.3 s
    // are short, so one second of waiting covers several of them.
    const Ref<Node> body = Game().Services().Instantiate(Template::FromJson(ParseJson(R"({ "name": "Mole",
        "position": [1, 0, 2], "model": "chests/mole", "Animator": { "controller": "clips/chests/mole" },
        "MoleVisual": { "_animator": ".", "_waypoints": ["Way"], "_idleMinSeconds": 0.2, "_idleMaxSeconds": 0.3 },
        "children": [{ "name": "Way" }] })")));
    MoleVisual& mole = body->Require<MoleVisual>();
    const Ref<Animator> animator = body->Get<Animator>();
    mole.StartIdle();
    EXPECT_TRUE(animator->GetBool("HappyIdle")) << "set at once, with no spot to go to";
    mole.StartWander();
    Game().Wait(1);
    EXPECT_EQ(body->Position(), Vector3(1, 0, 2));
    mole.StopAll();
}

// A coin made without a collider still flies its life out; a fixed throw along no direction goes straight up.
TEST_F(BuffChestTest, ACoinWithoutAColliderIsThrownStraightUpAndGoesAtTheEndOfItsLife) {
    Boot();
    // The zero direction can't be normalised, so the launcher has to choose one itself, and that
    // is straight up.
    const Ref<Node> coin = Game().Services().Instantiate(Template::FromJson(ParseJson(R"({ "name": "Coin",
        "RigidBody": { "kinematic": true },
        "ContentItemLauncher": { "_body": ".", "_useFixedLaunch": true, "_fixedDirection": [0, 0, 0] } })")));
    ContentItemLauncher& launcher = coin->Require<ContentItemLauncher>();
    EXPECT_EQ(coin->LocalScale(), VectorZero) << "made as it waits in a pool";
    launcher.Launch();
    // Time enough to grow to full size, yet early enough that gravity hasn't turned the rise into
    // a fall.
    Game().Wait(0.2);
    const Vector3 velocity = coin->Require<RigidBody>().Velocity();
    EXPECT_NEAR(velocity.x, 0, 1e-4f);
    EXPECT_NEAR(velocity.z, 0, 1e-4f);
    EXPECT_GT(velocity.y, 0);
    EXPECT_NEAR(coin->LocalScale().x, 1, 1e-3f);
    Game().Wait(2);
    EXPECT_FALSE(coin) << "without a pool it is destroyed";
}

TEST_F(BuffChestTest, TheChestOpensOnlyWhenReadyAndACancelledOpeningTellsNoOne) {
    Boot();
    const Ref<Node> room = Game().Services().Instantiate(Template("chests/room"));
    const Ref<BuffChest> chest = room->GetInChildren<BuffChest>();
    std::vector<std::string> heard;
    chest->OnCooldownActive.Subscribe(this, [&] { heard.push_back("refused"); });
    chest->OnAllContentItemsLaunched.Subscribe(this, [&] { heard.push_back("launched"); });
    chest->OnChestClosed.Subscribe(this, [&] { heard.push_back("closed"); });
    const Vector3 rest = chest->GetNode().LocalPosition();

    CancellationSource leaving;
    ASSERT_TRUE(chest->CanOpen());
    // The opening runs on after this call returns, while the cooldown has started by then, so
    // readiness can be checked at once.
    chest->TryOpen(leaving.Token());
    EXPECT_FALSE(chest->CanOpen()) << "the cooldown starts as the chest opens";
    EXPECT_NEAR(chest->GetShowLongProgress(), 0, 0.01);
    Game().Wait(0.5);
    // Cancelled in the middle of the shake. None of the three events may follow, and the chest
    // must come to rest at its old position.
    leaving.Cancel();
    Game().Wait(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(chest->GetNode().LocalPosition(), rest) << "the shake settles where it began";

    // The cancelled opening did not give the cooldown back, so this try is refused, and the
    // refusal is told before the call returns.
    chest->TryOpen({});
    EXPECT_EQ(heard, std::vector<std::string>{"refused"});
    Get<BuffService>().ResetCooldown();
    heard.clear();
    // With the cooldown reset the full sequence runs. The items are announced as launched before
    // the chest is announced as closed.
    chest->TryOpen({});
    Game().WaitUntil([&] { return heard.size() == 2; }, "the chest to close", 10);
    EXPECT_EQ(heard, (std::vector<std::string>{"launched", "closed"}));
}

TEST_F(BuffChestTest, TheRecordChestThrowsOneFoodAndTakesItBack) {
    Boot();
    const Ref<RecordChest> chest = Get<LevelActors>().GetRecordChest();
    // The food waits as a child of the chest, so the child count shows whether it is out: one
    // fewer during the throw, and the old number once it is taken back.
    const int children = chest->GetNode().ChildCount();
    int selections = 0;
    chest->OnFoodSelected.Subscribe(this, [&] { ++selections; });
    chest->PlayShowAnimation();
    // Kept as a task instead of being awaited at once, so that the chest can be looked at while
    // the food is out.
    const Task<> opening = chest->PlayOpenAsync({});
    Game().Wait(2.5);
    EXPECT_EQ(chest->GetNode().ChildCount(), children - 1);
    Await(opening);
    EXPECT_EQ(selections, 1);
    EXPECT_EQ(chest->GetNode().ChildCount(), children);
}

TEST_F(BuffChestTest, AnItemHopsOnAParabolaAndArrivesUnlessCancelled) {
    Boot();
    const Ref<Node> node = Node::Create("Item");
    auto& item = node->Add<BuffItemLauncher>();
    int arrivals = 0;
    item.OnArrived.Subscribe(this, [&] { ++arrivals; });
    // Halfway from 0 to 4 the arc stands at its top, 2 above the ground. The hop leaves the item
    // at half size and reports one arrival.
    const Task<> hop = item.FlyToGroundAsync({4, 0, 0}, 1, {});
    Game().Wait(0.5);
    EXPECT_NEAR(node->Position().y, 2, 0.05) << "2 above the straight line halfway";
    Await(hop);
    EXPECT_EQ(node->LocalScale().x, 0.5f);
    EXPECT_EQ(arrivals, 1);

    CancellationSource source;
    // Starts at x = 4, where the hop ended, so half of the second brings it to about 6. The
    // further half second shows that it stays there after the cancel, and no second arrival is
    // counted.
    const Task<> cancelled = item.LaunchAsync({8, 0, 0}, 1, source.Token());
    Game().Wait(0.5);
    source.Cancel();
    Await(cancelled);
    Game().Wait(0.5);
    EXPECT_NEAR(node->Position().x, 6, 0.3) << "left where it was";
    EXPECT_EQ(arrivals, 1);
}

TEST_F(BuffChestTest, AThrownItemShrinksFromSevenTenthsAndReachesNothingAtItsTarget) {
    Boot();
    const Ref<Node> node = Node::Create("Item");
    auto& item = node->Add<BuffItemLauncher>();
    // A throw holds the item at half size for the first 70 % and then shrinks it. At 0.65 s it is
    // still 0.5, at 0.85 s it is smaller, and at the end it is zero, exactly on its target.
    const Task<> thrown = item.LaunchAsync({10, 0, 0}, 1, {});
    Game().Wait(0.65);
    EXPECT_EQ(node->LocalScale().x, 0.5f) << "whole before 70 %";
    Game().Wait(0.2);
    EXPECT_LT(node->LocalScale().x, 0.5f);
    Await(thrown);
    EXPECT_EQ(node->Position(), Vector3(10, 0, 0));
    EXPECT_EQ(node->LocalScale(), VectorZero);
}

TEST_F(BuffChestTest, AnItemFliesToTheRevealPointGrowingAndHoversThereUntilCancelled) {
    Boot();
    const Ref<Node> node = Node::Create("Item");
    auto& body = node->Add<RigidBody>();
    auto& item = node->Add<BuffItemLauncher>();
    // The flight sets the node's position itself; a body that wasn't kinematic would be pulled off
    // that path by gravity.
    EXPECT_TRUE(body.IsKinematic());
    int arrivals = 0;
    item.OnArrived.Subscribe(this, [&] { ++arrivals; });
    const Task<> flight = item.FlyToAsync({0, 0, 6}, 0.8f, {});
    Game().Wait(0.4);
    EXPECT_GT(node->Position().y, 0.5f) << "on an arc";
    EXPECT_GT(node->LocalScale().x, 0);
    Await(flight);
    EXPECT_EQ(node->Position(), Vector3(0, 0, 6));
    EXPECT_EQ(node->LocalScale().x, 1);
    EXPECT_EQ(arrivals, 0) << "a flight to the reveal point announces nothing";

    CancellationSource hover;
    const Quaternion still = node->Rotation();
    // Hovering has no end of its own: the task stays open until its token is cancelled.
    const Task<> hovering = item.HoverAsync(hover.Token());
    Game().Wait(0.5);
    EXPECT_FALSE(hovering.IsDone());
    EXPECT_NE(node->Rotation(), still) << "it turns";
    // Moved by hand, so that the return to the hover point can't be mistaken for an item that had
    // hardly drifted.
    node->SetPosition({1, 1, 1});
    hover.Cancel();
    Await(hovering);
    EXPECT_EQ(node->Position(), Vector3(0, 0, 6)) << "back where it hovered";
}

TEST_F(BuffChestTest, TheRoomsPigFetchesFoodFromTheDeveloperPanel) {
    options.development = true;
    BootToLobby();
    EnterRoom();
    // Scene::Current() looks into the current runtime, so the game's own is made current before
    // the test searches its scene.
    Game().GetRuntime().MakeCurrent();
    const Node& body = Scene::Current().FindAll<BuffChestPig>().at(0)->GetNode();
    const Vector3 home = body.Position();
    // The point is a fraction of the screen, near its edge; tapping it opens the developer panel.
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Buffs");
    Game().TapPanelRow("Pig Fetches Food");
    Game().Wait(2);
    EXPECT_GT(Distance(body.Position(), home), 1) << "on its way";
    // Ten seconds in all cover the way out, the meal and the way home. The panel's own food node
    // must be gone at the end.
    Game().Wait(8);
    EXPECT_NEAR(Distance(body.Position(), home), 0, 0.01);
    EXPECT_FALSE(Scene::Current().Find("DevFood"));
}

// A room left while the panel's pig fetches its food, or its item is revealed, ends that show quietly.
TEST_F(BuffChestTest, TheRoomsShowsFromThePanelEndQuietlyWhenTheRoomIsLeft) {
    options.development = true;
    BootToLobby();
    for (const std::string_view row : {"Pig Fetches Food", "Reveal Buff Item"}) {
        SCOPED_TRACE(row);
        EnterRoom();
        Game().TapAt({0.97f, 0.11f});
        Game().TapPanelRow("Buffs");
        Game().TapPanelRow(row);
        // Tapping the heading again folds the section, so the next round's tap unfolds it rather
        // than closing it. The panel is then hidden to leave the back button free.
        Game().TapPanelRow("Buffs");
        Game().GetRuntime().Get<DebugMenu>().Hide();
        Game().Wait(0.5);
        Game().Tap("BackButton");
        Game().WaitForState("LobbyState");
        // As long as the whole fetch is given when nobody leaves, so whatever was still running
        // would have shown itself by now.
        Game().Wait(10);
        Game().GetRuntime().MakeCurrent();
        EXPECT_FALSE(Scene::Current().Find("DevFood"));
    }
}

TEST_F(BuffChestTest, TheChestRoomRevealsItsItemOverTheInterfaceFromTheDeveloperPanel) {
    options.development = true;
    BootToLobby();
    Game().TapAt({0.97f, 0.11f});
    Game().TapPanelRow("Buffs");
    // Tried from the lobby first, where there is no room to show the item in: the row only logs a
    // notice.
    Game().TapPanelRow("Reveal Buff Item");
    EXPECT_EQ(GameLog().Count("lives in the chest room, which isn't showing right now"), 1);
    Game().GetRuntime().Get<DebugMenu>().Hide();
    EnterRoom();
    Game().GetRuntime().MakeCurrent();
    const auto items = Scene::Current().FindAll<BuffItemLauncher>();
    const auto overlays = Scene::Current().FindAll<RevealItemOverlay>();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(overlays.size(), 1u);
    Node& item = items[0]->GetNode();
    // The item has to be on the layer the overlay shows, or it would not appear over the
    // interface.
    EXPECT_EQ(item.Layer(), overlays[0]->ItemLayer());
    const Camera& own = *overlays[0]->GetNode().GetInChildren<Camera>();
    int arrivals = 0;
    items[0]->OnArrived.Subscribe(this, [&] { ++arrivals; });

    // The section was left unfolded when the panel was hidden, so the row can be tapped without
    // opening it again.
    Game().GetRuntime().Get<DebugMenu>().Show();
    Game().Wait(0.1);
    Game().TapPanelRow("Reveal Buff Item");
    Game().GetRuntime().Get<DebugMenu>().Hide();
    // One second in, the item hovers close to the main camera with the overlay's camera on. Three
    // more take it to the grass and back into the chest.
    Game().Wait(1);
    EXPECT_TRUE(own.IsEnabled()) << "over the interface while it hovers";
    EXPECT_LT(Distance(item.Position(), Camera::Main()->GetNode().Position()), 4.5f);
    Game().Wait(3);
    EXPECT_FALSE(own.IsEnabled());
    EXPECT_EQ(arrivals, 2) << "on the grass, then back in the chest";
    EXPECT_EQ(item.LocalScale(), VectorZero);
}

TEST_F(BuffChestTest, TheOverlayFollowsItsCameraOnlyWhileShown) {
    Boot();
    auto& overlay = Node::Create("Overlay")->Add<RevealItemOverlay>();
    auto& source = Node::Create("Source")->Add<Camera>();
    // The test adds nothing but the overlay, so its camera and canvas are ones it made for itself.
    // Before the first showing the canvas is off and no texture exists.
    const Camera& own = *overlay.GetNode().GetInChildren<Camera>();
    const Node& canvas = *overlay.GetNode().Find("RevealOverlayCanvas");
    EXPECT_FALSE(canvas.IsActiveSelf());
    EXPECT_FALSE(overlay.RenderTexture());

    overlay.Show(source);
    const std::shared_ptr<Texture> texture = overlay.RenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(Vector2(texture->Width(), texture->Height()), Screen::Size());
    EXPECT_EQ(own.target, texture);
    EXPECT_EQ(canvas.Require<Canvas>().sortingOrder, RevealItemOverlay::TopmostOrder);
    EXPECT_TRUE(canvas.IsActiveSelf());
    overlay.Show(source);
    EXPECT_EQ(overlay.RenderTexture(), texture) << "a second showing keeps its texture";

    // Changed after the showing began: the overlay must go on copying the source's view while
    // shown, not just once at the start.
    source.fieldOfView = 33;
    source.GetNode().SetPosition({1, 2, 3});
    Game().Wait(0.1);
    EXPECT_EQ(own.fieldOfView, 33);
    EXPECT_EQ(own.GetNode().Position(), Vector3(1, 2, 3));

    // Hiding must release every hold on the texture, including the camera's target. The one use
    // still counted is this test's own pointer.
    overlay.Hide();
    EXPECT_FALSE(own.IsEnabled());
    EXPECT_FALSE(overlay.RenderTexture());
    EXPECT_FALSE(own.target);
    EXPECT_FALSE(canvas.IsActiveSelf());
    EXPECT_EQ(texture.use_count(), 1) << "nothing holds the texture once hidden";
}

} // namespace

} // namespace Vostrelin
