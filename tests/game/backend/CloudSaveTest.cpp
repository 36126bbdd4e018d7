/*
 * Plays whole launches of the game against a server and checks which copy of each record survives,
 * the device's or the server's. A typical test boots, changes a balance, pushes, writes to the
 * server behind the cloud save's back or sets a fault, relaunches and compares both copies. The
 * sync step of the boot decides what is taken, and pushes are allowed only once the server has
 * been seen. From launch to launch the decision rests on hashes and a data version kept in
 * preferences. Tests near the end take the counters, the early login and the decision table by
 * themselves.
 */
#include "engine/core/Build.h"
#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/backend/ServerFullNotice.h"
#include "game/backend/cloud/CloudSaveKeys.h"
#include "game/backend/cloud/CloudSavePrewarm.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/CurrencyService.h"
#include "game/saving/PrefsHooks.h"
#include "game/saving/SaveController.h"
#include "game/swag/skins/SkinsService.h"
#include "sdk/config/IRemoteConfigClient.h"
#include "server/Backend.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

#include <gmock/gmock.h>

#include <regex>

namespace Vostrelin {
namespace {

using Server::Fault;

class CloudSaveTest : public GameTest {
protected:
    CloudSaveService& Cloud() { return Get<CloudSaveService>(); }
    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }
    void SetRubies(double amount) { Get<CurrencyService>().SetBalance(Currency::Rubies, amount); }
    RazUvorOziz& Progress() { return Get<SaveController>().GameData(); }

    // Returns whether the push succeeded, which is also true when nothing was left to send.
    bool Push() {
        Game().Wait(0.5); // for the push with which every launch begins
        return Await(Cloud().PushNowAsync());
    }
    // Kills the game instead of closing it, since an ordinary close pushes what changed and would
    // hide what the next launch has to settle. A fault set on the embedded server stays in force
    // across the kill, and the failure tests rely on that.
    void Relaunch() {
        Game().KillAndRestart();
        Game().WaitForBoot();
    }
    // Reads through the session, past the cloud save, so its bookkeeping is not involved. A
    // missing key, a failed call and an empty value all give an empty text.
    std::string OnServer(const std::string& key) {
        Json answer = Await(Get<PlayFabSession>().GetUserDataAsync({key}, {}, {})).Data;
        return answer["Data"].contains(key) ? answer["Data"][key]["Value"].get<std::string>() : "";
    }
    /// Once the slow server is well again, the game's clock waits for its answers as long as ever: a short patience
    /// would let a loaded machine's late answer run into the game's time-outs.
    static void RestorePatience() { Network::Conditions().patience = Engine::NetworkConditions{}.patience; }
    // Writes as the same user but past the cloud save's bookkeeping, which makes the text look
    // like another device's or an operator's. ASSERT leaves only this helper, so after a failed
    // write the test is marked failed but runs on.
    void WriteElsewhere(const std::string& key, const std::string& text) {
        ASSERT_TRUE(Await(Get<PlayFabSession>().UpdateUserDataAsync({{key, text}}, {}, {})).IsOk());
    }

    // No test sets 777 on the device, so seeing it proves that the server's copy was taken. The
    // text is also compared whole, so a push that rewrote the record would show.
    const std::string otherRubies = R"({"Balances":{"Rubies":777}})";
    // Zero lets the first server pick a free port. The backup test then stores the picked one
    // here, so that its later servers answer under the same URL.
    int port = 0;
};

TEST_F(CloudSaveTest, AnotherDeviceWithTheSameUserGetsTheProgress) {
    // The test owns this server because the second launch starts on a new data folder and still
    // has to meet the same records; it must outlive both launches.
    const Server::Backend server({.contentDir = Build::SourceDir() / "content"});
    options.serverUrl = server.Url();
    Boot();
    SetRubies(42);
    Progress().currentLevel = Progress().economyLevelIndex = 1;
    Get<SkinsService>().ForceUnlock("ninja");
    ASSERT_TRUE(Push());

    // Read before Launch, which leaves the old folder and its preferences behind.
    const std::string user = Preferences::GetString("User");
    Launch(); // on a fresh data folder
    // The user has to be in place before the boot logs in, or the second device would be a
    // different user with nothing on the server.
    Preferences::SetString("User", user);
    Game().WaitForBoot();

    EXPECT_EQ(Cloud().FrozenKeys(), std::set<std::string>{}) << "a record was read before the sync step";
    EXPECT_EQ(Rubies(), 42);
    EXPECT_TRUE(Get<SkinsService>().IsUnlocked("ninja"));
    EXPECT_EQ(Progress().currentLevel, 1);
    EXPECT_FALSE(Progress().resetCardsOnNextEntry);
}

TEST_F(CloudSaveTest, AnOperatorsEditIsNeverOverwrittenAndAppliesAtTheNextLaunch) {
    Boot();
    SetRubies(1);
    ASSERT_TRUE(Push());
    WriteElsewhere("Currency", otherRubies);
    // A copy with one field changed: economyLevelIndex keeps the old level, and the checks after
    // the relaunch show it brought to 2 and that level unlocked.
    RazUvorOziz moved = Progress();
    moved.currentLevel = 2;
    WriteElsewhere("RazUvorOziz", ToJsonText(moved, JsonForm::FieldBased));

    SetRubies(2);
    // The push as a whole succeeds although the currency record is held back. Its key is frozen,
    // and the device plays on with its own 2.
    ASSERT_TRUE(Push());
    EXPECT_TRUE(Cloud().FrozenKeys().contains("Currency"));
    EXPECT_EQ(OnServer("Currency"), otherRubies);
    EXPECT_EQ(Rubies(), 2);

    Relaunch();
    EXPECT_EQ(Rubies(), 777);
    EXPECT_EQ(Progress().economyLevelIndex, 2);
    EXPECT_TRUE(Progress().GetLevelProgress(2).isUnlocked);
}

// The panel's operator rows write the server's copy as an operator would, on one tap: the device keeps its own
// records until the next launch, which takes the server's.
TEST_F(CloudSaveTest, TheOperatorRowsEditTheServersCopyWhichTheNextLaunchTakes) {
    options.development = true;
    Boot();
    SetRubies(1);
    ASSERT_TRUE(Push());
    const int level = Progress().economyLevelIndex;
    CheatUtility cheats(Game().Services());
    DebugMenu& menu = Game().GetRuntime().Get<DebugMenu>();
    CloudSaveDevPanelBuilder().Build(menu, &cheats);
    menu.Show();
    Game().TapPanelRow("Cloud Save");
    Game().TapPanelRow("Operator: level +3 (restart)");
    // The tap only starts the write. The log line is the sign that it has ended, and reading the
    // server's copy before it would be a race.
    Game().WaitUntil([&] { return GameLog().Has("[CloudSave][DEV] operator level edit: ok"); }, "the level's edit");
    Game().TapPanelRow("Operator: coins 5000 (restart)");
    Game().WaitUntil([&] { return GameLog().Has("[CloudSave][DEV] operator coins edit: ok"); }, "the coins' edit");
    EXPECT_EQ(FromJsonText<RazUvorOziz>(OnServer("RazUvorOziz"), JsonForm::FieldBased).economyLevelIndex, level + 3);
    EXPECT_EQ(ParseJson(OnServer("Currency"))["Balances"]["Coins"], 5000);
    EXPECT_EQ(Progress().economyLevelIndex, level);

    Relaunch();
    EXPECT_EQ(Progress().economyLevelIndex, level + 3);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), 5000);
    EXPECT_EQ(Rubies(), 1) << "the rest of the currency record as it was";

    // With its save deleted the device has no progress record to derive the edit from, so the call
    // answers false.
    Get<SaveController>().DeleteGameSave();
    EXPECT_FALSE(Await(Cloud().DevSimulateOperatorLevelEditAsync(7))) << "no record of the device's own to edit";
    // A list, and a record whose Balances is a number: neither has a place for the coins. The edit
    // throws before it writes, so the 5000 of the earlier edit is still on the server.
    for (const char* hostile : {"[1]", R"({"Balances":5})"}) {
        Preferences::SetString("Currency", hostile);
        EXPECT_THROW(Await(Cloud().DevSimulateOperatorCoinsEditAsync(1)), JsonError) << hostile;
    }
    EXPECT_EQ(ParseJson(OnServer("Currency"))["Balances"]["Coins"], 5000) << "nothing written";
}

TEST_F(CloudSaveTest, ARecordReadBeforeTheSyncStepKeepsItsDeviceValueForTheLaunch) {
    Boot();
    SetRubies(1);
    ASSERT_TRUE(Push());
    WriteElsewhere("Currency", otherRubies);
    Game().KillAndRestart();
    // Plays the part of code that reads the currency record between the start and the sync step.
    // Replacing the record now would leave that reader with an outdated value, so the device's
    // copy stays, the key is frozen and an error event names the cause.
    PrefsHooks::NotifyRead("Currency");
    Game().WaitForBoot();

    EXPECT_EQ(Cloud().FrozenKeys(), std::set<std::string>{"Currency"});
    EXPECT_EQ(Rubies(), 1);
    EXPECT_EQ(JournalEvents("cloud_save_error").at(0)["params"]["reason"], "early_read");
    SetRubies(2);
    ASSERT_TRUE(Push());
    EXPECT_EQ(OnServer("Currency"), otherRubies);
}

TEST_F(CloudSaveTest, AChangeFoundAfterALateStartIsNeitherTakenNorOverwrittenUntilTheNextLaunch) {
    Boot();
    SetRubies(1);
    ASSERT_TRUE(Push());
    Game().KillAndRestart();
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Slow, .pathPrefix = "/Client/"});
    // While the server is held slow, a long patience would keep the game's clock waiting for it.
    // RestorePatience undoes this once the fault is lifted.
    Network::Conditions().patience = std::chrono::milliseconds(200);
    // Waits past the first second of the launch and past the deferred result, so that the result
    // read next is a settled one.
    Game().WaitUntil([this] { return Time::RealtimeSinceStartup() > 1 && Cloud().LastBoot().Result != "deferred"; },
                     "the sync step");
    ASSERT_EQ(Cloud().LastBoot().Result, "timeout");
    // After a timeout the server's copy is unknown, and a push could overwrite a change that the
    // device has not seen. A reconcile has to come first.
    EXPECT_FALSE(Cloud().PushAllowed());

    Game().EmbeddedServer().SetFault({});
    RestorePatience();
    // The background's own reconcile, when it begins only now, pushes this device's records at once: the other
    // device writes after that, as it would a while later.
    Game().Wait(1);
    WriteElsewhere("Currency", otherRubies);
    SetRubies(3);
    // The late reconcile finds 777 on the server against the device's 3. The game is already
    // running on its own value, so the change is not applied; the frozen key also keeps the record
    // out of the push below.
    ASSERT_TRUE(Await(Cloud().ReconcileNowAsync()));
    EXPECT_TRUE(Cloud().FrozenKeys().contains("Currency"));
    EXPECT_EQ(Rubies(), 3);
    ASSERT_TRUE(Await(Cloud().PushNowAsync()));
    EXPECT_EQ(OnServer("Currency"), otherRubies);

    Relaunch();
    EXPECT_EQ(Rubies(), 777);
}

TEST_F(CloudSaveTest, TheDeviceWinsOverAnUnreadableCopyAndInLocalMode) {
    // The first row has a server's copy that parses but holds a list where the balances belong;
    // the second has a sound copy in local mode. Both must end with the device's 5 on both sides.
    for (const auto& [source, text] : {std::pair{"playfab", R"({"Balances":[1]})"}, {"local", otherRubies.c_str()}}) {
        options.remoteConfig["cloud_save"]["Source"] = source;
        Boot();
        SetRubies(5);
        ASSERT_TRUE(Push());
        WriteElsewhere("Currency", text);
        Relaunch();
        // Leaves time for the launch's own push, which puts the device's record back on the
        // server. Without it the comparison below could still read the foreign text.
        Game().Wait(1);
        EXPECT_EQ(Rubies(), 5) << source;
        EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency")) << source;
    }
}

TEST_F(CloudSaveTest, EveryRecordOfTheServerDamagedOrHostileLeavesTheGameRunningAndAnUnreadableOneCostsNothing) {
    Boot();
    SetRubies(5);
    ASSERT_TRUE(Push());
    // An empty key list asks for all the user's records, so the loop also covers records that this
    // test does not name.
    const Json records = Await(Get<PlayFabSession>().GetUserDataAsync({}, {}, {})).Data["Data"];
    ASSERT_FALSE(records.empty());
    for (const auto& [key, record] : records.items()) {
        const std::string good = record["Value"];
        // Two ways to be unreadable: a text cut in half, which does not parse, and a bare number,
        // which parses but is no object.
        const std::string unreadable[] = {good.substr(0, good.size() / 2), "7"};
        for (const std::string& text : unreadable) {
            WriteElsewhere(key, text);
            Relaunch();
            Game().Wait(1);
            // The device's own text must have survived, neither replaced by the damaged one nor
            // broken itself.
            const std::string kept = Preferences::GetString(key);
            EXPECT_NE(kept, text) << key;
            EXPECT_NO_THROW(ParseJson(kept)) << key << ": " << kept.substr(0, 40);
        }
        // Readable, but every value of another kind, or at the ends of the numbers' range.
        for (const Json& leaf : {Json("x"), Json(-1e18)}) {
            // A std::function, because the lambda has to call itself. It keeps keys and nesting
            // and replaces the leaves: {"Balances":{"Rubies":5}} becomes
            // {"Balances":{"Rubies":"x"}}. The game only has to get through the launch; what it
            // makes of such values is not checked here.
            std::function<void(Json&)> turn = [&](Json& value) {
                if (value.is_structured())
                    for (Json& item : value)
                        turn(item);
                else
                    value = leaf;
            };
            Json hostile = ParseJson(good);
            turn(hostile);
            WriteElsewhere(key, DumpJson(hostile));
            Relaunch();
            Game().Wait(1);
        }
        // Puts the record right before the next one is damaged, so that a failure points at one
        // key and the last launch finds sound data again.
        WriteElsewhere(key, good);
    }
    Relaunch();
    EXPECT_EQ(Rubies(), 5);
    GameLog().Count("");
}

TEST_F(CloudSaveTest, NoFailureOfTheServerLosesProgress) {
    Boot();
    double rubies = 0;
    for (Fault fault : std::vector<Fault>{{.kind = Fault::Kind::Down, .status = 401},
                                          {.kind = Fault::Kind::Down, .status = 429},
                                          {.kind = Fault::Kind::Down, .status = 500},
                                          {.kind = Fault::Kind::Garbage},
                                          {.kind = Fault::Kind::CutOff}}) {
        // The prefix takes in logins, reads and writes alike, so no client call is answered
        // normally during the fault.
        fault.pathPrefix = "/Client/";
        Game().EmbeddedServer().SetFault(fault);
        // A new amount in each round, 1 to 5, so that a value left from the round before cannot
        // pass for the right one.
        SetRubies(++rubies);
        EXPECT_FALSE(Push());
        Relaunch();
        // A server that fails outright ends the sync step with "error", where a slow one ends it
        // with "timeout". Pushes are blocked after either.
        EXPECT_EQ(Cloud().LastBoot().Result, "error");
        EXPECT_FALSE(Cloud().PushAllowed());
        EXPECT_EQ(Rubies(), rubies);

        Game().Wait(0.5);
        Game().EmbeddedServer().SetFault({});
        // The reconcile has to succeed first, since it opens the pushes again after a failed boot.
        // The push then brings the two copies together, text for text.
        ASSERT_TRUE(Await(Cloud().ReconcileNowAsync()));
        ASSERT_TRUE(Push());
        EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency"));
    }
}

TEST_F(CloudSaveTest, AServerWithAFullDiskIsToldAndTheProgressStaysOnTheDevice) {
    Boot();
    SetRubies(5);
    // Only the write path is down, so the reads go on as usual and the 507 can come from a push
    // alone.
    Game().EmbeddedServer().SetFault(
        {.kind = Fault::Kind::Down, .pathPrefix = "/Client/UpdateUserData", .status = 507});
    EXPECT_FALSE(Push());
    Game().Wait(0.5);
    EXPECT_TRUE(Game().IsVisible("\"" + std::string(ServerFullNotice::Message) + "\""));
    EXPECT_TRUE(Get<ServerFullNotice>().WasShown());
    EXPECT_EQ(Rubies(), 5);

    Game().EmbeddedServer().SetFault({});
    // The failed push must have left the record dirty, or this one would have nothing to send and
    // the server would keep its older text.
    ASSERT_TRUE(Push());
    EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency"));
}

TEST_F(CloudSaveTest, AWriteWhoseAnswerWasLostIsNotTakenForSomeoneElses) {
    Boot();
    SetRubies(1);
    ASSERT_TRUE(Push());
    SetRubies(2);
    // The cut-off leaves the device without an answer, so it cannot know whether the 2 was stored.
    // Writing the same text past the cloud save makes certain that it is on the server.
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::CutOff, .pathPrefix = "/Client/UpdateUserData"});
    ASSERT_FALSE(Push());
    Game().EmbeddedServer().SetFault({});
    WriteElsewhere("Currency", Preferences::GetString("Currency"));

    // Now the device has 3, the server 2, and the last confirmed value is 1. Where both copies
    // changed, the server would win; the remembered hash of the unconfirmed 2 marks that copy as
    // the device's own, so 3 stays.
    SetRubies(3);
    Relaunch();
    EXPECT_EQ(Rubies(), 3);
}

TEST_F(CloudSaveTest, APushThatHangsGivesUpAndTheWriteThatLandsLaterIsKnownAsItsOwn) {
    Boot();
    SetRubies(1);
    ASSERT_TRUE(Push());
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Slow, .pathPrefix = "/Client/UpdateUserData"});
    Network::Conditions().patience = std::chrono::milliseconds(10);
    SetRubies(2);
    EXPECT_FALSE(Push());
    EXPECT_EQ(Rubies(), 2);

    Game().EmbeddedServer().SetFault({}); // the held write goes through now
    RestorePatience();
    // By now the server may hold the 2 of a write that the device counts as failed. Its hash was
    // noted as sent, so the copy is not mistaken for another device's and no key is frozen.
    EXPECT_TRUE(Push());
    EXPECT_EQ(Cloud().FrozenKeys(), std::set<std::string>{});
    EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency"));
}

TEST_F(CloudSaveTest, ASlowServerHoldsTheBootOnlyForItsBudget) {
    Launch();
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Slow, .pathPrefix = "/Client/"});
    Network::Conditions().patience = std::chrono::milliseconds(200);
    Game().WaitUntil([this] { return Time::RealtimeSinceStartup() > 1 && Cloud().LastBoot().Result != "deferred"; },
                     "the sync step");
    EXPECT_EQ(Cloud().LastBoot().Result, "timeout");
    // The step gives up at its budget of about 4 s, reported in milliseconds. The 200 ms of
    // patience set above is another measure and does not shorten it.
    EXPECT_NEAR(Cloud().LastBoot().Ms, 4000, 100);
    EXPECT_FALSE(Cloud().PushAllowed()) << "nothing goes up before the server has been seen";
    // A boot that timed out still owes the comparison with the server, and this flag says so.
    EXPECT_TRUE(Cloud().NeedsLateReconcile());
    // The two literals form one pattern for the first two lines of the text. The measured time
    // varies and is matched as digits, and the dash stands for a push that has not happened yet.
    EXPECT_TRUE(
        std::regex_search(Cloud().DevDescribe(),
                          std::regex(R"(^Cloud save: PlayFab, boot timeout \(\d+ ms, server won 0, local won 0\)\n)"
                                     R"(pushes blocked, last push -\n)")))
        << Cloud().DevDescribe();
}

TEST_F(CloudSaveTest, OneRefusedRecordDoesNotHoldUpTheOthersAndAnExpiredTicketIsRenewed) {
    Boot();
    // Moves the clock on by 25 hours, after which the old ticket no longer serves and the push has
    // to get a new login by itself.
    Game().SkipTime(25 * 3600);
    Game().Wait(1);
    // Valid JSON, but with 400,000 characters of padding the server refuses it. The refused key is
    // set aside and must not fail the others, so the push still returns true and the currency
    // record arrives.
    Preferences::SetString("PiggyBank", R"({"padding":")" + std::string(400'000, 'x') + "\"}");
    SetRubies(9);
    EXPECT_TRUE(Push());
    EXPECT_EQ(Cloud().RejectedKeys(), std::set<std::string>{"PiggyBank"});
    EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency"));
}

TEST_F(CloudSaveTest, PushesComeByTheIntervalAndSoonAfterAPurchase) {
    options.remoteConfig["cloud_save"]["PushIntervalSec"] = 20;
    Boot();
    Game().Wait(1);
    // The change is made about 1 s after the boot. At 18 s it is still unsent, and at 22 s, past
    // the interval of 20 s, one push by the timer has been counted.
    SetRubies(1);
    Game().Wait(17);
    EXPECT_FALSE(Cloud().DirtyKeys().empty());
    Game().Wait(4);
    EXPECT_EQ(Cloud().CurrentStats()->PushesTimer, 1);

    SetRubies(2);
    // The requests come at about 0, 2 and 4 s. By 6 s none has led to a push and by 10 s exactly
    // one has, so a burst of purchases costs a single push. All this ends some 10 s after the
    // timer's push, before the next interval is up.
    for (int request = 0; request < 3; ++request) {
        Cloud().RequestPurchasePush();
        Game().Wait(2);
    }
    EXPECT_EQ(Cloud().CurrentStats()->PushesPurchase, 0);
    Game().Wait(4);
    EXPECT_EQ(Cloud().CurrentStats()->PushesPurchase, 1);
    const std::optional<DateTime> lastPush = Cloud().LastPushUtc();
    ASSERT_TRUE(lastPush);
    // Noted before a push with nothing dirty, which must return true without sending a request or
    // moving the time of the last push.
    const int64_t requests = Cloud().CurrentStats()->Requests;
    Game().Wait(1);
    EXPECT_TRUE(Await(Cloud().PushNowAsync())) << "nothing to push";
    EXPECT_EQ(Cloud().LastPushUtc(), lastPush);
    EXPECT_EQ(Cloud().CurrentStats()->Requests, requests);
    // The panel's account of it: when the last push ended, the server's version, and this launch's counters.
    const std::string described = Cloud().DevDescribe();
    EXPECT_TRUE(std::regex_search(described, std::regex(R"(\npushes allowed, last push \d\d:\d\d:\d\d UTC\n)")))
        << described;
    // A version of 1 or more shows that the server's answer to a push was taken in; an unknown
    // version would read -1.
    EXPECT_TRUE(std::regex_search(described, std::regex(R"(\ndirty 0, data version [1-9]\d*\n)"))) << described;
    // The push that found nothing to send appears in none of the counters. Requests and units
    // depend on the traffic and are matched as digits only.
    EXPECT_TRUE(std::regex_search(
        described,
        std::regex(R"(\nstats: boot 1, timer 1, pause 0 \(skipped 0\), purchase 1, requests \d+, units \d+\n)")))
        << described;

    Relaunch();
    // A launch's counters are reported by the launch after it, so the single purchase push turns
    // up in this one's journal.
    Game().Wait(0.1);
    EXPECT_EQ(JournalEvents("cloud_save_stats").at(0)["params"]["pushes_purchase"], 1);
}

// Failed passes wait twice as long each time, and a pause pushes only when a push is due by the interval.
TEST_F(CloudSaveTest, TheBackgroundLoopBacksOffAfterFailuresAndAPauseThatIsNotDueOnlyCountsItself) {
    options.remoteConfig["cloud_save"]["PushIntervalSec"] = 5;
    Boot();
    Game().Wait(1);
    // The launch's own push starts the interval, so the next one is due 5 s after it.
    ASSERT_EQ(Cloud().CurrentStats()->PushesBoot, 1);
    SetRubies(1);
    Cloud().StartBackground(true);
    Game().Wait(0.5);
    EXPECT_EQ(Cloud().CurrentStats()->PushesTimer, 0) << "the running loop is kept, and its pass is not yet due";

    // This comes well within 5 s of the last push, so the pause sends nothing although a record is
    // dirty, and is counted as skipped.
    Application::Current().SetPaused(true);
    Application::Current().SetPaused(false);
    EXPECT_EQ(Cloud().CurrentStats()->PausesSkipped, 1);
    EXPECT_EQ(Cloud().CurrentStats()->PushesPause, 0);

    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Down, .pathPrefix = "/Client/UpdateUserData"});
    // The waits are 5 s, then 10 s after the first failure and 20 s after the second. Failures 2
    // and 3 are therefore 20 s apart, where a loop without the back-off would show 5 s.
    Game().WaitUntil([&] { return Cloud().CurrentStats()->Failures == 2; }, "two failed passes", 30);
    const double second = Time::RealtimeSinceStartup();
    Game().WaitUntil([&] { return Cloud().CurrentStats()->Failures == 3; }, "a third failed pass", 30);
    EXPECT_NEAR(Time::RealtimeSinceStartup() - second, 20, 0.5) << "5 s doubled twice";
    EXPECT_EQ(JournalEvents("cloud_save_error").at(0)["params"]["stage"], "push");

    Game().EmbeddedServer().SetFault({});
    Game().Wait(5); // the loop waits 40 s now, but a push is due by the interval
    // The pause goes by the interval and not by the loop's back-off, so the change leaves now
    // instead of waiting for the next pass.
    Application::Current().SetPaused(true);
    Application::Current().SetPaused(false);
    Game().WaitUntil([&] { return Cloud().DirtyKeys().empty(); }, "the pause's push");
    EXPECT_EQ(Cloud().CurrentStats()->PushesPause, 1);
}

TEST_F(CloudSaveTest, ABackendRestoredFromAnOlderBackupReplacesNothingAndGetsTheNewerRecords) {
    // Declared before the server, so the folders are deleted only after it has been destroyed.
    const Files::TemporaryFolder serverData, backup;
    // Each call starts a server on the same data folder and on the port noted last. The one before
    // has to be destroyed first, or the port would still be taken.
    const auto serve = [&] {
        return std::make_unique<Server::Backend>(Server::BackendOptions{
            .contentDir = Build::SourceDir() / "content", .dataDir = serverData.Path(), .port = port});
    };
    auto server = serve();
    // Takes the digits after the last colon: a URL that ends in :8080 gives 8080. The game keeps
    // the URL it was given, so the restarted servers must use this port.
    port = std::stoi(server->Url().substr(server->Url().rfind(':') + 1));
    options.serverUrl = server->Url();
    Boot();
    SetRubies(3);
    ASSERT_TRUE(Push());
    server.reset(); // the operator's backup, of a server at rest
    std::filesystem::copy(serverData.Path(), backup.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    server = serve();
    // Everything from here to the push is newer than the backup: coins, an unlocked level and
    // rubies. The restore takes it off the server, and only the device can bring it back.
    Get<CurrencyService>().SetBalance(Currency::Coins, 4408);
    Progress().GetLevelProgress(1).isUnlocked = true;
    Get<SaveController>().SaveGame();
    SetRubies(40);
    ASSERT_TRUE(Push());

    server.reset(); // and its restore
    // Emptied first, because copying over the folder would leave behind files that the backup does
    // not have.
    std::filesystem::remove_all(serverData.Path());
    std::filesystem::copy(backup.Path(), serverData.Path(), std::filesystem::copy_options::recursive);
    server = serve();
    // The device's 40 equals its last synced value while the server shows 3, a case that the
    // decision table answers with TakeServer. The data version gives the backup away: it is lower
    // than the one the device remembers.
    Relaunch();
    EXPECT_TRUE(GameLog().Has("is older than"));
    EXPECT_EQ(Rubies(), 40);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), 4408);
    EXPECT_TRUE(Progress().GetLevelProgress(1).isUnlocked);
    ASSERT_TRUE(Push());
    EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency")) << "the newer records were pushed";

    Relaunch(); // and the versions agree again
    EXPECT_EQ(Rubies(), 40);
}

TEST_F(CloudSaveTest, ClosingTheGamePushesWhatChangedSinceTheLastPush) {
    Boot();
    ASSERT_TRUE(Push());
    SetRubies(9);
    // Restart closes the game in the ordinary way, unlike Relaunch, so the closing push gets its
    // turn. Had it not run, the next boot would find a change of the device's own and count it in
    // LocalWon.
    Game().Restart();
    Game().WaitForBoot();
    EXPECT_EQ(Cloud().LastBoot().LocalWon, 0) << "the next launch found the session's change still to push";
    EXPECT_EQ(Rubies(), 9);
}

TEST_F(CloudSaveTest, AWipedServerIsSentEveryRecordAgain) {
    Boot();
    SetRubies(11);
    ASSERT_TRUE(Push());
    // Nothing is dirty before the wipe, so the dirty keys found after it are the wipe's doing.
    ASSERT_EQ(Cloud().DirtyKeys(), std::vector<std::string>{});
    ASSERT_NE(OnServer("Currency"), "");

    // The wipe has to forget the synced hashes as well as empty the server. If they stayed, each
    // record would equal its last synced hash, count as unchanged and not be sent again.
    ASSERT_TRUE(Await(Cloud().DevWipeServerAsync()));
    EXPECT_EQ(OnServer("Currency"), "");
    EXPECT_EQ(OnServer(CloudSaveKeys::Progress), "");
    EXPECT_THAT(Cloud().DirtyKeys(), testing::Contains("Currency")) << "the device's records count as unsent";
    // -1 is the mark for no known version, the same that a meta record gets when it cannot be
    // read.
    EXPECT_THAT(Preferences::GetString("CloudSave"), testing::HasSubstr(R"("DataVersion":-1)"));

    ASSERT_TRUE(Await(Cloud().PushNowAsync()));
    EXPECT_EQ(OnServer("Currency"), Preferences::GetString("Currency"));
    EXPECT_NE(OnServer(CloudSaveKeys::Progress), "");
    Relaunch();
    EXPECT_EQ(Rubies(), 11);
}

TEST_F(CloudSaveTest, AWipeThatTheServerRefusesSaysSoAndKeepsWhatIsKnown) {
    Boot();
    ASSERT_TRUE(Push());
    const std::string meta = Preferences::GetString("CloudSave");
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Down, .pathPrefix = "/Client/UpdateUserData"});
    EXPECT_FALSE(Await(Cloud().DevWipeServerAsync()));
    // Compared as whole text: hashes and version must be untouched, for the server still holds the
    // records they describe.
    EXPECT_EQ(Preferences::GetString("CloudSave"), meta);
    EXPECT_EQ(Cloud().DirtyKeys(), std::vector<std::string>{});
}

TEST_F(CloudSaveTest, OnlyRecordsTheirOwnersCanLoadAreSyncedAndTheMetaKeepsWhatWasSent) {
    Boot();
    // The currency record only has to be a JSON object, and an empty one will do.
    for (const char* text : {"[]", R"("text")", "7", "null", "", " "})
        EXPECT_FALSE(CloudSaveKeys::IsValid("Currency", text)) << text;
    EXPECT_TRUE(CloudSaveKeys::IsValid("Currency", "{}"));
    const std::string progress = ToJsonText(Progress(), JsonForm::FieldBased);
    EXPECT_TRUE(CloudSaveKeys::IsValid(CloudSaveKeys::Progress, progress));
    // The progress record is held to more than being an object: a level index that is no whole
    // number or a missing field bars it from the sync.
    Json fractional = ParseJson(progress);
    fractional["economyLevelIndex"] = 3.5;
    Json missing = ParseJson(progress);
    missing.erase("currentLevel");
    for (const Json& bad : {fractional, missing})
        EXPECT_FALSE(CloudSaveKeys::IsValid(CloudSaveKeys::Progress, DumpJson(bad))) << DumpJson(bad);

    // A null, a cut text and an empty one each lead to a fresh meta record instead of an
    // exception.
    for (const char* broken : {"null", "{\"SyncedHashes\":", ""}) {
        Preferences::SetString("CloudSave", broken);
        EXPECT_EQ(CloudSaveMetaStore().Meta().DataVersion, -1) << broken;
    }
    // Fields that the stored text lacks take their defaults, so a record with nothing but synced
    // hashes still loads.
    Preferences::SetString("CloudSave", R"({"SyncedHashes": {"Currency": "c"}})");
    CloudSaveMetaStore meta;
    EXPECT_EQ(meta.Meta().DataVersion, -1);
    EXPECT_TRUE(meta.Meta().SentHashes.empty());
    // Three sent hashes are kept for a key. After 1, 2 and 3 the repeated 1 changes nothing, and 4
    // pushes it out; had the repeat moved 1 to the end, 2 would have gone instead.
    for (const char* text : {"1", "2", "3", "1", "4"})
        meta.MarkSent("Currency", text);
    EXPECT_FALSE(meta.WasSent("Currency", CloudSaveReconciler::HashOf("1")))
        << "a value sent again keeps its place, and the oldest of four goes";
    for (const char* text : {"2", "3", "4"})
        EXPECT_TRUE(meta.WasSent("Currency", CloudSaveReconciler::HashOf(text))) << text;
    // Clears what was confirmed but keeps what was sent, because a write without an answer may
    // still turn up on the server and has to be recognised.
    meta.ClearHashes();
    meta.Save(12);
    const Json stored = ParseJson(Preferences::GetString("CloudSave"));
    EXPECT_EQ(stored["SyncedHashes"], Json::object());
    EXPECT_EQ(stored["SentHashes"]["Currency"].size(), 3u);
    EXPECT_EQ(stored["DataVersion"], 12);
    meta.MarkSynced("Currency", "4");
    EXPECT_FALSE(meta.WasSent("Currency", CloudSaveReconciler::HashOf("4"))) << "a confirmed value is no longer sent";
    EXPECT_EQ(meta.HashOf("Currency"), CloudSaveReconciler::HashOf("4"));
}

using CloudSaveStatsTest = EngineTest;

// A launch's counters are read once by the next launch, which reports them only when a push or a pause was counted.
TEST_F(CloudSaveStatsTest, ThePreviousLaunchsRecordIsTakenOnceWhetherOrNotItCanBeRead) {
    // Each 1024 bytes begun make a unit: 1025 bytes cost 2 and 2049 cost 3, while an empty or
    // absent text still costs 1.
    for (const auto& [bytes, units] : std::vector<std::pair<int, int64_t>>{{0, 1}, {1024, 1}, {1025, 2}, {2049, 3}})
        EXPECT_EQ(CloudSaveStats::WriteUnitsOf(std::string(static_cast<size_t>(bytes), 'x')), units) << bytes;
    EXPECT_EQ(CloudSaveStats::WriteUnitsOf(std::nullopt), 1);

    CloudSaveStatsStore store;
    EXPECT_FALSE(store.TakePrevious()) << "none stored";
    // Nothing has called Current yet, so Save has no record to write. The assignment at the end of
    // the test goes through Current and gives it one.
    store.Save();
    EXPECT_FALSE(Preferences::HasKey(CloudSaveStatsStore::PrefsKey)) << "no record of this launch yet";

    Preferences::SetString(CloudSaveStatsStore::PrefsKey, R"({"Requests":)");
    EXPECT_FALSE(store.TakePrevious());
    // The fallback text tells an emptied key from a missing one: the key is still there and holds
    // an empty text.
    EXPECT_EQ(Preferences::GetString(CloudSaveStatsStore::PrefsKey, "gone"), "") << "an unreadable record is dropped";

    Preferences::SetString(CloudSaveStatsStore::PrefsKey, R"({"Requests":3,"Failures":1,"Mode":"local"})");
    const std::optional<CloudSaveStats> previous = store.TakePrevious();
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous->Requests, 3);
    EXPECT_TRUE(previous->IsEmpty()) << "no push and no skipped pause";
    EXPECT_FALSE(store.TakePrevious()) << "taken once";

    store.Current() = CloudSaveStats{.PausesSkipped = 2, .Mode = "playfab"};
    store.Save();
    EXPECT_EQ(ParseJson(Preferences::GetString(CloudSaveStatsStore::PrefsKey))["PausesSkipped"], 2);
}

using CloudSavePrewarmTest = EngineTest;

TEST_F(CloudSavePrewarmTest, TheLoginIsWarmedOnlyWhenTheLastLaunchsSettingsAskForTheServersCopy) {
    // Rebuilds the nesting in which the remote config's answer is cached. The value is taken as
    // Json, so a document can go in as an object or as a text that itself holds JSON.
    const auto cacheWith = [](Json value) {
        Json cache;
        cache["settings"]["body"]["configs"]["settings"]["cloud_save"] = std::move(value);
        return DumpJson(cache);
    };
    // Without a cache the login is warmed. With one, the rows that warm it have both Enabled and
    // the playfab source, and a document that is empty or cut off prevents it.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        {std::nullopt, true}, // the built-in document, which takes the server's copy
        {cacheWith(ParseJson(R"({"Enabled":true,"Source":"playfab"})")), true},
        {cacheWith(R"({"Enabled":true,"Source":"playfab"})"), true}, // a hosted backend keeps each document as text
        {cacheWith(ParseJson(R"({"Enabled":false,"Source":"playfab"})")), false},
        {cacheWith(R"({"Source":"local"})"), false},
        {cacheWith(""), false},
        {cacheWith(R"({"Source":)"), false},
    };
    for (const auto& [cache, willRun] : cases) {
        const std::filesystem::path file = Files::DataPath(Sdk::IRemoteConfigClient::CacheFileName);
        if (cache)
            Files::Write(file, *cache);
        else
            std::filesystem::remove(file);
        EXPECT_EQ(CloudSavePrewarm::WillRun(), willRun) << cache.value_or("no cache");
    }
}

TEST(CloudSaveReconciler, TheServerWinsEveryDifferenceButTheDevicesOwnChange) {
    using enum CloudSaveDecision;
    // Two different contents and no record at all; `last` in the table is the hash noted at the
    // last sync.
    const CloudSaveHash a = CloudSaveReconciler::HashOf("A"), b = CloudSaveReconciler::HashOf("B"), none;
    // The exact hash is pinned because hashes are stored from launch to launch. With another
    // function the stored ones would no longer match, and unchanged records would look changed.
    EXPECT_EQ(a, "7fc56270e7a70fa81a5935b72eacbe29");
    struct Case {
        CloudSaveMode mode;
        CloudSaveHash local, server, last;
        CloudSaveDecision decision;
    };
    // With A on the device and B on the server, the last synced hash tells who moved. If it is B,
    // only the device changed, and it pushes; if it is A, the server changed and wins; with no
    // hash the server wins too. In local mode those last two cases push instead, and a record that
    // only the server has is left alone.
    for (const Case& c : std::initializer_list<Case>{{CloudSaveMode::PlayFab, none, none, none, Nothing},
                                                     {CloudSaveMode::PlayFab, a, none, b, PushLocal},
                                                     {CloudSaveMode::PlayFab, none, b, none, TakeServer},
                                                     {CloudSaveMode::Local, none, b, none, Nothing},
                                                     {CloudSaveMode::Local, a, a, b, InSync},
                                                     {CloudSaveMode::PlayFab, a, b, b, PushLocal},
                                                     {CloudSaveMode::PlayFab, a, b, a, TakeServer},
                                                     {CloudSaveMode::PlayFab, a, b, none, TakeServer},
                                                     {CloudSaveMode::Local, a, b, a, PushLocal},
                                                     {CloudSaveMode::Local, a, b, none, PushLocal}})
        EXPECT_EQ(CloudSaveReconciler::Decide(c.mode, c.local, c.server, c.last), c.decision)
            << EnumName(c.mode) << " " << c.local.value_or("-") << " " << c.server.value_or("-") << " "
            << c.last.value_or("-");
    // A mismatch means that the device still has what it last synced while the server shows
    // something else. If the device changed too, or no synced hash is known, the difference proves
    // nothing.
    EXPECT_TRUE(CloudSaveReconciler::IsMirrorMismatch(a, b, a));
    EXPECT_FALSE(CloudSaveReconciler::IsMirrorMismatch(a, b, b));
    EXPECT_FALSE(CloudSaveReconciler::IsMirrorMismatch(a, b, none));
    // A record is dirty when the device has it and its hash differs from the last synced one. A
    // record that the device lacks is not, even if it was synced before.
    EXPECT_TRUE(CloudSaveReconciler::IsDirty(a, none));
    EXPECT_TRUE(CloudSaveReconciler::IsDirty(a, b));
    EXPECT_FALSE(CloudSaveReconciler::IsDirty(a, a));
    EXPECT_FALSE(CloudSaveReconciler::IsDirty(none, b));
}

} // namespace
} // namespace Vostrelin
