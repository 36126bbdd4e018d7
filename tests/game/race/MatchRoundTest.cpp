#include "engine/core/Build.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/race/MultiplayerService.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/protocol/MultiplayerMessages.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/RacePlayScreen.h"
#include "game/ui/states/GameStateMachine.h"
#include "server/Backend.h"
#include "tests/support/Journal.h"
#include "tools/driver/Autopilot.h"
#include "tools/driver/Driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace Vostrelin {
namespace {

using namespace Engine;

/// Whole games in one friends room on the first one's embedded server and relay, stepped in turns.
class MatchRoundTest : public testing::Test {
protected:
    struct Racer {
        std::unique_ptr<Tools::Driver> game;
        std::vector<std::vector<Standing>> results;
        std::vector<MatchPhase> phases;
        int aborts = 0;

        template <class T>
        T& Get() {
            game->GetRuntime().MakeCurrent();
            return game->Get<T>();
        }
        MultiplayerMatchService& Match() { return Get<MultiplayerMatchService>(); }
        MultiplayerRoomService& Rooms() { return Get<MultiplayerRoomService>(); }
        std::string Id() { return Get<IMultiplayerNetwork>().LocalId().value_or(""); }
    };

    void Start(Racer& racer, std::string serverUrl, int raceSeconds) {
        Json remote = Json::object();
        remote["multiplayer"] = multiplayer;
        remote["multiplayer"]["race_max_seconds"] = raceSeconds;
        racer.game = std::make_unique<Tools::Driver>(Tools::DriverOptions{
            .seed = 1, .serverUrl = std::move(serverUrl), .remoteConfig = remote, .tutorials = tutorials});
        racer.game->WaitForBoot();
        racer.game->WaitForState("LaunchState"); // a new player's first flight
        racer.Get<IMultiplayerNetwork>().SetSignInWithPlayFab(false);
        MultiplayerMatchService& match = racer.Match();
        match.OnRaceResults.Subscribe(
            &racer, [&racer](const std::vector<Standing>& standings) { racer.results.push_back(standings); });
        match.OnRaceAborted.Subscribe(&racer, [&racer] { ++racer.aborts; });
        match.OnRaceChanged.Subscribe(&racer, [&racer] {
            if (!racer.game) return; // shutting down
            const MatchPhase phase = racer.game->Get<MultiplayerMatchService>().Phase();
            if (racer.phases.empty() || racer.phases.back() != phase) racer.phases.push_back(phase);
        });
    }

    /// The developer panel's jump to another city, which leaves the player in its lobby.
    static void JumpByPanel(Racer& racer, int city) {
        racer.game->GetRuntime().MakeCurrent();
        const Task<> jump = racer.Get<LevelController>().JumpToCityCheatAsync(city, &racer.Get<GameStateMachine>(), {});
        racer.game->WaitUntil([&] { return jump.IsDone(); }, "the panel's jump");
        racer.game->WaitUntil([&] { return racer.Get<LevelController>().IsLevelReady(); }, "the city");
    }

    /// A friends room of the two, and a round started by the host. A city given first is jumped to by the panel.
    void RaceTogether(int raceSeconds, std::optional<int> hostCity = {}, std::optional<int> guestCity = {}) {
        GoTogether(raceSeconds, hostCity, guestCity);
        Until([&] { return Both(MatchPhase::Playing); }, "the race to run on both");
    }

    /// A friends room of the two, and the host's start of a round.
    void GoTogether(int raceSeconds, std::optional<int> hostCity = {}, std::optional<int> guestCity = {}) {
        Start(host, {}, raceSeconds);
        Start(guest, host.game->EmbeddedServer().Url(), raceSeconds);
        if (hostCity) JumpByPanel(host, *hostCity);
        if (guestCity) JumpByPanel(guest, *guestCity);
        const Task<std::string> code = host.Rooms().CreateFriendsRoomAsync({});
        Until([&] { return code.IsDone(); }, "the room");
        const Task<> joined = guest.Rooms().JoinFriendsRoomAsync(code.Result(), {});
        Until([&] { return joined.IsDone() && host.Rooms().Members().size() == 2; }, "both seats");
        guest.Rooms().SetReady(true);
        Until([&] { return host.Rooms().CanGo(); }, "a room ready to go");
        host.Rooms().Go();
    }

    void TearDown() override {
        // The games go first: their shutdown still raises the events that the records follow.
        guest.game.reset();
        host.game.reset();
    }

    /// The player leaves the podium by its exit button.
    void ExitResults(Racer& racer) {
        Until([&] { return racer.game->State() == "RaceResultState" && racer.game->CanTap("ExitButton"); },
              "the podium's exit");
        racer.game->Tap("ExitButton");
    }

    /// Steps the games a frame at a time, for at most `frames` or until `done` holds, keeping their clocks from
    /// running ahead of the machine's: what the relay carries crosses its own thread in real time, and a wait on the
    /// games' clocks, unpaced, may last a fraction of a second of a loaded machine's.
    static void StepPaced(const std::vector<Racer*>& racers, int frames, const std::function<bool()>& done = {}) {
        const auto began = std::chrono::steady_clock::now();
        for (int frame = 1; frame <= frames && !(done && done()); ++frame) {
            for (Racer* racer : racers)
                racer->game->Wait(1.0 / 30);
            std::this_thread::sleep_until(began + frame * std::chrono::microseconds(1'000'000 / 30));
        }
    }

    bool Both(MatchPhase phase) { return host.Match().Phase() == phase && guest.Match().Phase() == phase; }

    /// How many of the guest's messages that `counted` picks out the host has heard. The host's match subscribed to
    /// its network at boot, before this, so it has taken in each message counted here.
    std::shared_ptr<int> HeardByHost(std::function<bool(const MultiplayerMessage&)> counted) {
        auto heard = std::make_shared<int>(0);
        const std::string from = guest.Id();
        host.Get<IMultiplayerNetwork>().OnMessage.Subscribe(
            heard.get(), [heard, from, counted](const std::string& id, const Bytes& payload) {
                MultiplayerMessage message;
                if (id == from && MultiplayerMessages::TryRead(payload, message) && counted(message)) ++*heard;
            });
        return heard;
    }

    void Until(const std::function<bool()>& condition, std::string_view what, int frames = 9000) {
        for (int frame = 0; frame < frames; ++frame) {
            for (Racer* racer : {&host, &guest})
                if (racer->game) racer->game->Wait(1.0 / 30);
            host.game->GetRuntime().MakeCurrent();
            if (condition()) return;
        }
        FAIL() << "Timed out waiting for " << what;
    }

    Racer host, guest;
    /// Whether the games begin as new players do, with their first flight waiting.
    bool tutorials = false;
    /// The race settings of both games, beside the race's length.
    Json multiplayer = {{"silence_timeout_seconds", 60}};
};

TEST_F(MatchRoundTest, TwoRacersCountDownRaceToTimeOverAndSeeTheHostsResultsOnce) {
    RaceTogether(12);
    EXPECT_EQ(host.Get<UpgradeController>().GetCardLevel(UpgradeCategory::Slingshot),
              host.Get<MultiplayerMode>().CardsLevel())
        << "the race's pig flies the race's cards";
    for (Racer* racer : {&host, &guest}) {
        const std::vector<MatchPhase> start{MatchPhase::Loading, MatchPhase::WaitingForPlayers, MatchPhase::Countdown,
                                            MatchPhase::Playing};
        EXPECT_EQ(racer->phases, start);
        EXPECT_TRUE(racer->Get<MultiplayerMode>().IsActive());
        EXPECT_TRUE(racer->Get<MultiplayerMode>().IsLaunchAllowed()) << "the slingshot opens at Go";
        EXPECT_TRUE(racer->Get<LevelController>().IsMultiplayerLevel());
        EXPECT_EQ(racer->game->State(), "LaunchState");
    }
    EXPECT_NEAR(host.Match().SecondsLeft(), guest.Match().SecondsLeft(), 0.2) << "one clock for both";
    EXPECT_TRUE(host.Match().Status().starts_with("Race 1: Playing 00:"));

    Until([&] { return !host.results.empty() && !guest.results.empty(); }, "the results");
    EXPECT_TRUE(host.game->Log().Has("[MpMatch] The race is over"));
    EXPECT_FALSE(guest.game->Log().Has("No results from the host")) << "the guest took the host's results";
    for (Racer* racer : {&host, &guest}) {
        ASSERT_EQ(racer->results.size(), 1u);
        ASSERT_EQ(racer->results[0].size(), 2u);
        EXPECT_EQ(racer->results[0][0].Place, 1) << "two racers who never flew share the first place";
        EXPECT_EQ(racer->results[0][1].Place, 1);
    }
    ExitResults(host);
    ExitResults(guest);
    Until([&] { return Both(MatchPhase::Idle); }, "the way back");
    for (Racer* racer : {&host, &guest}) {
        EXPECT_EQ(racer->results.size(), 1u) << "the results are applied once";
        EXPECT_FALSE(racer->Get<MultiplayerMode>().IsActive());
        EXPECT_EQ(racer->game->State(), "RaceMenuState");
        EXPECT_FALSE(racer->Get<LevelController>().IsMultiplayerLevel()) << "the player's own city is back";
        EXPECT_EQ(racer->Get<UpgradeController>().GetCardLevel(UpgradeCategory::Slingshot), 0)
            << "and the player's own cards";
        EXPECT_EQ(racer->Match().Status(), "Race: none");
        EXPECT_TRUE(racer->Match().LiveStandings().empty());
        EXPECT_EQ(JournalEvents("mp_started").size(), 1u) << "once, though the countdown and Go both change the race";
        const std::vector<Json> finished = JournalEvents("mp_finished");
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_EQ(finished[0]["params"]["place"], 1);
        EXPECT_EQ(finished[0]["params"]["racers"], 2);
    }
}

// At the slingshot of a race the pull's bar ("Perfect Shot!") comes down out of the race bar's way; the standings
// under the race bar begin below it and below "DRAG TO LAUNCH", which shows again at each new try, however many
// racers they list, so that none covers another. The drag hint,
// shown from the round's loading to Go, stays clear of the status that waits for the others and of the countdown.
TEST_F(MatchRoundTest, AtTheSlingshotTheStandingsBeginBelowThePullsBarAndTheDragHintClearsTheStatus) {
    RaceTogether(600);
    host.game->GetRuntime().MakeCurrent();
    ASSERT_EQ(host.game->State(), "LaunchState");
    std::vector<RacePlayScreen::LeaderboardRow> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(RacePlayScreen::LeaderboardRow::Flyer("Racer", 1311.0f - static_cast<float>(i), i == 3));
    host.game->Find("RacePlayScreen").at(0)->Require<RacePlayScreen>().SetLeaderboard(rows);
    host.game->Wait(0.1);
    const auto corners = [&](std::string_view path) {
        return UiRect::Of(*host.game->Find(path).at(0)).WorldCorners(); // y grows upwards
    };
    const auto quality = corners("LaunchBar/Quality"), bar = corners("LaunchBar"), raceBar = corners("RaceBar");
    EXPECT_LT(corners("RaceBar/Leaderboard")[1].y, bar[0].y) << "the standings' top under the pull's bar";
    EXPECT_LT(quality[1].y, raceBar[0].y) << "the pull's quality under the race bar";

    // Both are hidden once the race runs, but stay where they showed.
    const auto hint = corners("DragText");
    EXPECT_LT(corners("RaceBar/Leaderboard")[1].y, hint[0].y) << "the standings' top under the drag hint";
    Node& hud = *host.game->Find("MultiplayerHud").at(0);
    for (const char* name : {"Status", "Countdown"}) {
        // Where it rests: the countdown pops in from larger, and when it began is the relay's to say.
        Node& shown = *hud.Find(name);
        shown.SetLocalScale(Vector3(1));
        const auto text = UiRect::Of(shown).WorldCorners();
        EXPECT_TRUE(hint[1].y < text[0].y || text[1].y < hint[0].y) << "the drag hint on the " << name;
    }
}

// A machine that stops every game on it for longer than the racers wait for each other (a benchmark that pauses the
// others, a laptop's lid) drops nobody: each game hears the others again, and the race goes on. A game that stood
// still alone, and then hears nothing from the room, was dropped by it and says so.
TEST_F(MatchRoundTest, RacersWhoStoodStillTogetherRaceOnAndOneLeftAloneAfterItLeaves) {
    RaceTogether(600);
    for (Racer* racer : {&host, &guest})
        racer->game->GetRuntime().Clock().Advance(75);
    StepPaced({&host, &guest}, 5 * 30); // the room's word after a standstill is awaited for seconds
    EXPECT_TRUE(Both(MatchPhase::Playing));
    for (Racer* racer : {&host, &guest}) {
        EXPECT_TRUE(racer->game->Log().Has("This device stood still for"));
        EXPECT_FALSE(racer->game->Log().Has("have dropped this player"));
        EXPECT_FALSE(racer->game->Log().Has("is out of the race"));
        EXPECT_EQ(racer->aborts, 0);
    }

    guest.game->GetRuntime().Clock().Advance(75);
    for (int frame = 0; frame < 5 * 30; ++frame) // the room that dropped it says nothing more: the host stays still
        guest.game->Wait(1.0 / 30);
    EXPECT_TRUE(guest.game->Log().Has("Nothing from the room since, the others have dropped this player"));
    guest.game->WaitUntil([&] { return guest.Match().Phase() == MatchPhase::Idle; }, "the way back");
    EXPECT_EQ(guest.aborts, 1);
    guest.game->WaitFor("\"Connection lost\"");
}

TEST_F(MatchRoundTest, ALeaverIsMarkedOutAndTheOneLeftEndsTheRaceAlone) {
    RaceTogether(600);
    const std::string guestId = guest.Id();
    const Task<> left = guest.Rooms().LeaveAsync();
    Until([&] { return !host.results.empty(); }, "the host's alone result");
    EXPECT_TRUE(host.game->Log().Has("[MpMatch] Everyone else left the race"));
    ASSERT_EQ(host.results[0].size(), 2u);
    EXPECT_EQ(host.results[0][0].Id, host.Id());
    EXPECT_EQ(host.results[0][0].Place, 1);
    EXPECT_EQ(host.results[0][1].Id, guestId);
    EXPECT_TRUE(host.results[0][1].Left);
    EXPECT_EQ(host.results[0][1].Place, 0);
    ExitResults(host);
    Until([&] { return Both(MatchPhase::Idle); }, "both back");
    EXPECT_TRUE(guest.results.empty()) << "an abort applies no standings";
    EXPECT_EQ(guest.aborts, 1);
    EXPECT_EQ(host.aborts, 0) << "the host's round got its result";
    guest.game->GetRuntime().MakeCurrent();
    const std::vector<Json> departures = JournalEvents("mp_left");
    ASSERT_EQ(departures.size(), 1u);
    EXPECT_EQ(departures[0]["params"]["stage"], "racing");
    EXPECT_EQ(departures[0]["params"]["attempts"], 0);
    EXPECT_EQ(guest.game->State(), "RaceMenuState");
}

// A game killed mid-race sends nothing more, not even its leaving. With the race settings that the game ships, the
// other racer sees it gone within seconds, well before the race's end, and it ranks as one who left.
TEST_F(MatchRoundTest, ARacerWhoseGameWasKilledIsGoneWithinSecondsAndRanksAsOneWhoLeft) {
    std::ifstream shipped(Build::SourceDir() / "content/config/remote/multiplayer.json");
    multiplayer = ParseJson(std::string(std::istreambuf_iterator<char>(shipped), {}));
    RaceTogether(600);
    const std::string guestId = guest.Id();
    // The guest's game runs no more. What it sent last may still be on its way through the relay, which a host whose
    // clock ran ahead of the machine's would take for a word from it seconds later.
    StepPaced({&host}, 10 * 30, [&] { return !host.results.empty(); });
    host.game->GetRuntime().MakeCurrent();
    EXPECT_TRUE(host.game->Log().Has("treating them as gone"));
    ASSERT_EQ(host.results.size(), 1u) << "the host, alone, has its result within ten seconds";
    ASSERT_EQ(host.results[0].size(), 2u);
    EXPECT_EQ(host.results[0][0].Id, host.Id());
    EXPECT_EQ(host.results[0][0].Place, 1);
    EXPECT_EQ(host.results[0][1].Id, guestId);
    EXPECT_TRUE(host.results[0][1].Left);
    EXPECT_EQ(host.results[0][1].Place, 0);
    guest.game.reset();
}

// The race screen's leave button, and Escape, ask first; staying (or Escape again) changes nothing, leaving takes the
// player home and the other racer sees them leave.
TEST_F(MatchRoundTest, TheLeaveButtonAndEscapeAskAndLeaveTheRaceWhileTheOtherRacesOn) {
    RaceTogether(600);
    const auto pressEscape = [&] {
        guest.game->GetRuntime().MakeCurrent();
        Input::SendKey(Key::Escape, true);
        guest.game->Wait(1.0 / 30);
        guest.game->GetRuntime().MakeCurrent();
        Input::SendKey(Key::Escape, false);
    };
    Until([&] { return guest.game->CanTap("LeaveButton"); }, "the leave button");
    guest.game->Tap("LeaveButton");
    Until([&] { return guest.game->CanTap("\"STAY\""); }, "the question");
    guest.game->Tap("\"STAY\"");
    Until([&] { return !guest.game->IsVisible("\"STAY\""); }, "the question to close");
    EXPECT_TRUE(Both(MatchPhase::Playing));

    const std::string guestId = guest.Id();
    pressEscape();
    Until([&] { return guest.game->CanTap("\"LEAVE\""); }, "the question again");
    // A second Escape closes the question as its close button would: the player stays, and is not asked anew.
    guest.game->Wait(0.5);
    pressEscape();
    Until([&] { return !guest.game->IsVisible("\"STAY\""); }, "the question to close on Escape");
    guest.game->Wait(0.5);
    EXPECT_FALSE(guest.game->IsVisible("\"STAY\""));
    EXPECT_TRUE(Both(MatchPhase::Playing));
    pressEscape();
    Until([&] { return guest.game->CanTap("\"LEAVE\""); }, "the question a third time");
    guest.game->Tap("\"LEAVE\"");
    Until([&] { return !host.results.empty() && guest.Match().Phase() == MatchPhase::Idle; }, "the leave");
    EXPECT_EQ(guest.aborts, 1);
    EXPECT_TRUE(guest.results.empty());
    EXPECT_EQ(guest.game->State(), "RaceMenuState");
    ASSERT_EQ(host.results[0].size(), 2u);
    EXPECT_EQ(host.results[0][1].Id, guestId);
    EXPECT_TRUE(host.results[0][1].Left);
}

// A room lost while the podium is up ends nothing there: the player leaves the podium as ever, and the reason is
// shown once back in the race menu.
TEST_F(MatchRoundTest, ARoomLostOnThePodiumIsToldAfterTheWayBack) {
    RaceTogether(12);
    Until([&] { return guest.game->State() == "RaceResultState"; }, "the guest's podium");
    guest.game->GetRuntime().MakeCurrent();
    const Task<> lost = guest.Rooms().LeaveAsync(std::string("Connection lost"));
    Until([&] { return lost.IsDone(); }, "the room to be lost");
    EXPECT_EQ(guest.Match().Phase(), MatchPhase::Results);
    EXPECT_EQ(guest.aborts, 0);
    EXPECT_FALSE(guest.game->IsVisible("\"Connection lost\""));
    ExitResults(guest);
    guest.game->WaitUntil([&] { return guest.Match().Phase() == MatchPhase::Idle; }, "the way back");
    guest.game->WaitFor("\"Connection lost\"");
    EXPECT_EQ(guest.game->State(), "RaceMenuState");
    EXPECT_EQ(guest.aborts, 0);
}

TEST_F(MatchRoundTest, ANewHostTakesOverTheRoundAndCutsItShort) {
    RaceTogether(600);
    host.Get<IMultiplayerNetwork>().HandOverMaster(guest.Id());
    Until([&] { return guest.Rooms().IsHost() && !host.Rooms().IsHost(); }, "the hand-over");
    host.Match().EndRaceNow(); // no longer the host: nothing
    EXPECT_EQ(host.Match().Phase(), MatchPhase::Playing);
    guest.Match().EndRaceNow();
    Until([&] { return !host.results.empty() && !guest.results.empty(); }, "the results");
    EXPECT_TRUE(guest.game->Log().Has("cut short by the host"));
    EXPECT_FALSE(host.game->Log().Has("No results from the host")) << "the new host sent them";
    EXPECT_EQ(host.results[0].size(), 2u);
}

// A host whose game goes to the background hands the race to a connected racer first; back, it races on as a guest.
TEST_F(MatchRoundTest, AHostGoingToTheBackgroundHandsTheRaceOver) {
    RaceTogether(600);
    const std::vector<Standing> live = host.Match().LiveStandings();
    const auto seen = std::ranges::find(live, guest.Id(), &Standing::Id);
    ASSERT_NE(seen, live.end());
    const std::string guestName = seen->Nickname;
    host.game->GetRuntime().MakeCurrent();
    Application::Current().SetPaused(true);
    EXPECT_TRUE(host.game->Log().Has("[MpMatch] Going to the background: handing the race over to " + guestName));
    Application::Current().SetPaused(false);
    Until([&] { return guest.Rooms().IsHost() && !host.Rooms().IsHost(); }, "the hand-over");
    EXPECT_TRUE(Both(MatchPhase::Playing));
    guest.Match().EndRaceNow();
    Until([&] { return !host.results.empty() && !guest.results.empty(); }, "the new host's results");
    EXPECT_FALSE(host.game->Log().Has("No results from the host"));
}

TEST_F(MatchRoundTest, OthersProgressAndFinishesCountByTheirBestAndADroppedRacerSitsTheRoundOut) {
    RaceTogether(600);
    const int round = host.Match().RoundId();
    IMultiplayerNetwork& guestNetwork = guest.Get<IMultiplayerNetwork>();
    // The checks wait for the last of the messages that they weigh, not for the first one that shows.
    const std::shared_ptr<int> lowerProgress = HeardByHost([](const MultiplayerMessage& message) {
        return message.Type == MultiplayerMessageType::Progress && message.Attempt == 2;
    });
    const std::shared_ptr<int> slowerFinish = HeardByHost([](const MultiplayerMessage& message) {
        return message.Type == MultiplayerMessageType::Finished && message.BestFlightMs == 45'000;
    });
    guestNetwork.Send(MultiplayerMessages::Progress(round, 1, 0.42f), true);
    guestNetwork.Send(MultiplayerMessages::Progress(round, 2, 0.38f), true);
    guestNetwork.Send(MultiplayerMessages::Finished(round, 0), true);       // no time: nothing
    guestNetwork.Send(MultiplayerMessages::Finished(round + 1, 900), true); // another round's: nothing
    guestNetwork.Send(MultiplayerMessages::Go(round, 0), true);             // only the host says Go
    Until([&] { return *lowerProgress > 0; }, "the guest's lower progress");
    EXPECT_NE(host.Match().Status().find("=42%"), std::string::npos) << host.Match().Status();
    EXPECT_FLOAT_EQ(host.Match().LiveStandings()[0].Progress, 0.42f) << "the best counts, not the last";
    guestNetwork.Send(MultiplayerMessages::Finished(round, 41'300), true);
    guestNetwork.Send(MultiplayerMessages::Finished(round, 45'000), true);
    Until([&] { return *slowerFinish > 0; }, "the guest's slower finish");
    host.Get<IMultiplayerNetwork>().OnMessage.Unsubscribe(lowerProgress.get());
    host.Get<IMultiplayerNetwork>().OnMessage.Unsubscribe(slowerFinish.get());
    ASSERT_TRUE(host.Match().LiveStandings()[0].Finished);
    const std::vector<Standing> live = host.Match().LiveStandings();
    EXPECT_EQ(live[0].Id, guest.Id());
    EXPECT_FLOAT_EQ(live[0].FinishSeconds, 41.3f) << "a slower finish keeps the best";
    EXPECT_EQ(live[0].Place, 1);
    EXPECT_EQ(live[1].Place, 2);
    EXPECT_TRUE(host.game->Log().Has("best flight 41.30 s"));

    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Dropped(round, {guest.Id()}), true);
    Until([&] { return guest.Match().Phase() == MatchPhase::Idle; }, "the guest to sit out");
    EXPECT_TRUE(guest.game->Log().Has("went on without us"));
    EXPECT_TRUE(guest.results.empty());
    EXPECT_EQ(guest.aborts, 1) << "a round sat out got no result";
    EXPECT_EQ(guest.game->State(), "RaceMenuState");
    EXPECT_EQ(host.Match().Phase(), MatchPhase::Playing) << "the host races on";
}

TEST_F(MatchRoundTest, AHostWhoSitsTheRoundOutHandsTheRoomBackToARacer) {
    RaceTogether(600);
    const std::string hostId = host.Id();
    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Dropped(host.Match().RoundId(), {guest.Id()}), true);
    Until([&] { return guest.Rooms().IsSittingOut(); }, "the guest to sit out");
    host.Get<IMultiplayerNetwork>().HandOverMaster(guest.Id());
    Until([&] { return guest.game->Log().Has("Handing the room over to " + hostId + ", who is in the race"); },
          "the guest to hand the room on");
    Until([&] { return host.Rooms().IsHost() && guest.Rooms().HostId() == hostId; }, "the racer to host again");
    guest.game->Wait(MultiplayerRoomService::HandOverWaitSeconds + 0.5);
    EXPECT_FALSE(guest.game->Log().Has("Hosting the room now")) << "the one who sits out never hosts";
    EXPECT_FALSE(guest.Rooms().IsHost());
    EXPECT_EQ(host.Match().Phase(), MatchPhase::Playing);
}

// The host may end the round before a guest's clock runs out: its results end the guest's race at once, and the
// guest shows the host's numbers rather than its own view of the race. Results of another round, from anyone but the
// host, a second time, or ranking anyone but the round's racers each once, change nothing.
TEST_F(MatchRoundTest, TheHostsResultsEndAGuestsRaceAtOnceAndAreShownAsSent) {
    RaceTogether(600);
    const int round = host.Match().RoundId();
    const std::string hostId = host.Id(), guestId = guest.Id();
    const std::vector<ResultEntry> sent{{guestId, "", true, 33.3f, 1, false}, {hostId, "", false, 0, 0.5f, false}};
    // What must change nothing is followed by a progress from the same sender, and looked at once that has come.
    const auto progressOf = [](Racer& racer, const std::string& id) {
        for (const Standing& s : racer.Match().LiveStandings())
            if (s.Id == id) return s.Progress;
        return -1.0f;
    };
    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Results(round + 1, sent), true);
    guest.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Results(round, sent), true);
    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Progress(round, 1, 0.1f), true);
    guest.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Progress(round, 1, 0.1f), true);
    Until([&] { return progressOf(guest, hostId) >= 0.1f && progressOf(host, guestId) >= 0.1f; },
          "both to hear the other's progress");
    EXPECT_TRUE(Both(MatchPhase::Playing));

    // Lists that no host of this round makes are refused, with the reason in the log.
    const struct {
        std::vector<ResultEntry> results;
        const char* logged;
    } impossible[] = {
        {{sent[0], sent[1], {"stranger\n", "", true, 1, 1, false}}, R"("stranger\n" is not in the race)"},
        {{sent[0], sent[1], sent[0]}, "is ranked twice"},
        {{sent[1]}, "this racer is left out"},
    };
    for (const auto& c : impossible) {
        host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Results(round, c.results), true);
        Until([&] { return guest.game->Log().Has(c.logged); }, c.logged);
        EXPECT_TRUE(Both(MatchPhase::Playing)) << c.logged;
    }
    EXPECT_TRUE(guest.results.empty());

    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Results(round, sent), true);
    Until([&] { return !guest.results.empty(); }, "the guest's results");
    EXPECT_TRUE(guest.game->Log().Has("[MpMatch] The race is over"));
    EXPECT_FALSE(guest.game->Log().Has("No results from the host"));
    ASSERT_EQ(guest.results[0].size(), 2u);
    EXPECT_EQ(guest.results[0][0].Id, guestId);
    EXPECT_TRUE(guest.results[0][0].Finished);
    EXPECT_FLOAT_EQ(guest.results[0][0].FinishSeconds, 33.3f);
    EXPECT_EQ(guest.results[0][0].Place, 1);
    EXPECT_EQ(guest.results[0][1].Id, hostId);
    EXPECT_FLOAT_EQ(guest.results[0][1].Progress, 0.5f);
    EXPECT_EQ(guest.results[0][1].Place, 2);
    EXPECT_EQ(host.Match().Phase(), MatchPhase::Playing) << "the host's own clock still runs";

    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Results(round, sent), true);
    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Progress(round, 1, 0.2f), true);
    Until([&] { return progressOf(guest, hostId) >= 0.2f; }, "the guest to hear the host's progress after the results");
    EXPECT_EQ(guest.results.size(), 1u) << "the standings of a round are applied once";
}

// A host whose link dropped for a while stops hearing a guest and counts it gone, while the guest races on to the
// end. The guest then stands on its own final in its results, with the place on which a quick race's prize stands,
// not greyed out on none; the others keep the host's numbers.
TEST_F(MatchRoundTest, AGuestThatTheHostsResultsCountGoneStandsOnItsOwnFinal) {
    RaceTogether(600);
    const int round = host.Match().RoundId();
    const std::string hostId = host.Id(), guestId = guest.Id();
    guest.game->GetRuntime().MakeCurrent();
    guest.Get<LevelController>().CurrentPig()->OnLaunch.Raise();
    guest.Get<MultiplayerMode>().ReportLocalFlightFinished(0.42f * guest.Match().TargetDistance());
    ASSERT_FLOAT_EQ(guest.Match().LocalProgress(), 0.42f);

    const std::vector<ResultEntry> sent{{hostId, "", false, 0, 0.3f, false}, {guestId, "", false, 0, 0.1f, true}};
    host.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Results(round, sent), true);
    Until([&] { return !guest.results.empty(); }, "the guest's results");
    ASSERT_EQ(guest.results[0].size(), 2u);
    EXPECT_EQ(guest.results[0][0].Id, guestId);
    EXPECT_FALSE(guest.results[0][0].Left);
    EXPECT_FLOAT_EQ(guest.results[0][0].Progress, 0.42f);
    EXPECT_EQ(guest.results[0][0].Place, 1);
    EXPECT_EQ(guest.results[0][1].Id, hostId);
    EXPECT_FLOAT_EQ(guest.results[0][1].Progress, 0.3f);
    EXPECT_EQ(guest.results[0][1].Place, 2);
    EXPECT_TRUE(guest.game->Log().Has("The host's results count this racer gone"));
}

// A racer's messages that break the format or its bounds change nothing, and the other game says so once in its log,
// however many come; the race runs on for both.
TEST_F(MatchRoundTest, ARacersUnusableMessagesAreRefusedWithOneLineInTheLogAndTheRaceRunsOn) {
    RaceTogether(600);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Bytes> unusable{
        MultiplayerMessages::Pose({.Position = {nan, 0, 0}, .Flying = true}),
        MultiplayerMessages::Progress(host.Match().RoundId(), 1, 7.5f),
        Bytes{200, 1, 2},
        Bytes{},
    };
    for (int repeat = 0; repeat < 3; ++repeat)
        for (const Bytes& message : unusable)
            guest.Get<IMultiplayerNetwork>().Send(message, true);
    // A usable progress comes last: once the host shows it, every message before it has come too.
    guest.Get<IMultiplayerNetwork>().Send(MultiplayerMessages::Progress(host.Match().RoundId(), 1, 0.1f), true);
    Until([&] { return host.Match().Status().find("=10%") != std::string::npos; }, "the guest's last progress");
    EXPECT_EQ(host.game->Log().Count("breaks the race's format or bounds"), 1);
    EXPECT_TRUE(host.game->Log().Has(fmt::format("{:?}", guest.Id())));
    EXPECT_TRUE(Both(MatchPhase::Playing));
    EXPECT_EQ(host.Match().Phase(), MatchPhase::Playing);
}

// A racer whose game never loads the race is not waited for beyond a friends room's thirty seconds: the host drops it,
// and, with nobody else left, sends no Go but ends the round alone. The dropped racer sits the round out.
TEST_F(MatchRoundTest, ARacerWhoNeverLoadsIsDroppedAfterTheWaitAndTheHostEndsTheRoundAlone) {
    GoTogether(600);
    for (int frame = 0; frame < 29 * 30; ++frame) // the guest's game runs no more
        host.game->Wait(1.0 / 30);
    EXPECT_EQ(host.Match().Phase(), MatchPhase::WaitingForPlayers) << "within the wait, the host still waits";
    for (int frame = 0; frame < 10 * 30 && host.results.empty(); ++frame)
        host.game->Wait(1.0 / 30);
    host.game->GetRuntime().MakeCurrent();
    EXPECT_TRUE(host.game->Log().Has("did not load in time, the race goes on without them"));
    EXPECT_TRUE(host.game->Log().Has("[MpMatch] Everyone else left the race"));
    ASSERT_EQ(host.results.size(), 1u);
    EXPECT_EQ(std::ranges::find(host.phases, MatchPhase::Countdown), host.phases.end()) << "no Go was given";
    ASSERT_EQ(host.results[0].size(), 2u);
    EXPECT_EQ(host.results[0][0].Id, host.Id());
    EXPECT_TRUE(host.results[0][1].Left);

    guest.game->WaitUntil([&] { return guest.game->Log().Has("went on without us"); }, "the guest's sit-out");
    guest.game->WaitUntil([&] { return guest.Match().Phase() == MatchPhase::Idle; }, "the guest's way back");
    EXPECT_TRUE(guest.results.empty());
}

// An end time that the host sends while a guest still loads waits for Go there, and then brings the round's end
// forward; of two such times the earlier wins.
TEST_F(MatchRoundTest, AnEndHeardBeforeGoEndsTheRoundAtTheEarlierTimeOnceGoArrives) {
    GoTogether(600);
    Until([&] { return guest.Match().Phase() == MatchPhase::Loading; }, "the guest's loading");
    host.game->GetRuntime().MakeCurrent();
    IMultiplayerNetwork& hostNetwork = host.Get<IMultiplayerNetwork>();
    const int64_t end = hostNetwork.ServerNowMs() + 40'000;
    hostNetwork.Send(MultiplayerMessages::EndAt(host.Match().RoundId(), end), true);
    hostNetwork.Send(MultiplayerMessages::EndAt(host.Match().RoundId(), end + 5'000), true);
    Until([&] { return Both(MatchPhase::Playing); }, "the race to run on both");
    EXPECT_EQ(guest.Match().Clock().EndServerMs, end);
    EXPECT_EQ(host.Match().Clock().EndServerMs, host.Match().Clock().GoServerMs + 600'000)
        << "the host does not hear itself";
}

TEST_F(MatchRoundTest, TheLocalRacersFlightsSendTheBestOfTheRoundAndAFinishItsBestTime) {
    RaceTogether(600);
    const float track = host.Match().TargetDistance();
    ASSERT_GT(track, 100);
    std::vector<std::tuple<bool, float, bool>> flights;
    host.Match().OnLocalFlightEnded.Subscribe(&host, [&](bool finished, float metres, int64_t, bool struck) {
        flights.emplace_back(finished, metres, struck);
    });
    MultiplayerMode& mode = host.Get<MultiplayerMode>();
    const auto launch = [&] {
        host.game->GetRuntime().MakeCurrent();
        host.Get<LevelController>().CurrentPig()->OnLaunch.Raise(); // as the slingshot lets go
    };
    launch();
    mode.ReportLocalFlightFinished(0.42f * track);
    launch();
    mode.ReportLocalFlightFinished(0.38f * track);
    EXPECT_EQ(host.Match().LocalAttempts(), 2);
    EXPECT_FLOAT_EQ(host.Match().LocalProgress(), 0.42f) << "the best of the round, not the last";
    const std::string hostId = host.Id();
    const auto guestSees = [&] {
        for (const Standing& s : guest.Match().LiveStandings())
            if (s.Id == hostId) return s;
        return Standing{};
    };
    Until([&] { return guestSees().Progress >= 0.42f; }, "the guest to hear the best");
    EXPECT_FLOAT_EQ(guestSees().Progress, 0.42f);

    mode.ReportLocalFinishLineCrossed(); // not in a flight: counts for nothing
    EXPECT_FALSE(host.Match().LocalFinished());
    launch();
    host.game->Wait(2);
    mode.ReportLocalFinishLineCrossed();
    EXPECT_TRUE(host.Match().LocalFinished());
    EXPECT_EQ(host.Match().LocalAttempts(), 2) << "a finish is no attempt";
    Until([&] { return guestSees().Finished; }, "the guest to hear the finish");
    EXPECT_NEAR(guestSees().FinishSeconds, 2, 0.1);
    ASSERT_EQ(flights.size(), 3u);
    EXPECT_EQ(flights[2], std::make_tuple(true, track, false));
}

// A fall is a record only when it beats the round's best by a whole metre, and the round's first never is. A
// projectile's hit marks that one flight alone as struck.
TEST_F(MatchRoundTest, AFallIsARecordOnlyWhenItBeatsTheBestByAWholeMetre) {
    RaceTogether(600);
    ASSERT_GT(host.Match().TargetDistance(), 100);
    std::vector<bool> struck;
    host.Match().OnLocalFlightEnded.Subscribe(&host, [&](bool, float, int64_t, bool hit) { struck.push_back(hit); });
    const auto shown = [&] {
        for (Node* node : host.game->Find("Label"))
            if (const Text* text = node->Get<Text>(); text && text->GetText().find("YOUR ") != std::string::npos)
                return text->GetText().find("YOUR NEW RECORD") != std::string::npos ? "record" : "result";
        return "nothing";
    };
    const std::vector<std::pair<float, std::string>> falls{
        {40.2f, "result"}, // the round's first
        {30, "result"},    {40.9f, "result"}, {41.25f, "record"}, {41.75f, "result"}, {90, "record"},
    };
    for (size_t index = 0; index < falls.size(); ++index) {
        const auto& [metres, expected] = falls[index];
        SCOPED_TRACE(metres);
        host.game->GetRuntime().MakeCurrent();
        PigController& pig = *host.Get<LevelController>().CurrentPig();
        pig.OnLaunch.Raise(); // as the slingshot lets go
        if (index == 1) pig.OnHitByProjectile.Raise();
        host.Get<MultiplayerMode>().ReportLocalFlightFinished(metres);
        EXPECT_EQ(shown(), expected);
    }
    EXPECT_EQ(struck, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(host.Match().LocalAttempts(), 6);
}

// Each racer times their own flight; a finish heard late, on the other game, still shows that racer's own time, the
// same on the race's board in flight and on the podium, in each game.
TEST_F(MatchRoundTest, AFinishHeardLateShowsTheSameTimeOnTheBoardAndThePodiumOfBothGames) {
    RaceTogether(16);
    const auto launch = [](Racer& racer) {
        racer.game->GetRuntime().MakeCurrent();
        racer.Get<LevelController>().CurrentPig()->OnLaunch.Raise(); // as the slingshot lets go
    };
    const auto cross = [](Racer& racer) {
        racer.game->GetRuntime().MakeCurrent();
        racer.Get<MultiplayerMode>().ReportLocalFinishLineCrossed();
    };
    launch(host);
    launch(guest);
    for (int frame = 0; frame < 60; ++frame)
        for (Racer* racer : {&host, &guest})
            racer->game->Wait(1.0 / 30);
    cross(host);
    // The guest flies on alone for a while, and crosses while the host's game hears nothing of it.
    for (int frame = 0; frame < 20; ++frame)
        guest.game->Wait(1.0 / 30);
    cross(guest);
    for (int frame = 0; frame < 30; ++frame)
        guest.game->Wait(1.0 / 30);
    const auto board = [](Racer& racer) {
        racer.game->GetRuntime().MakeCurrent();
        return racer.game->Find("RaceBar/Leaderboard").front()->Require<Text>().GetText();
    };
    // Each game hears the other's finish from the relay on a frame of its own: the boards are read once both have.
    const auto heardBoth = [](Racer& racer) {
        const std::vector<Standing> live = racer.Match().LiveStandings();
        return live.size() == 2 && live[0].Finished && live[1].Finished;
    };
    Until([&] { return heardBoth(host) && heardBoth(guest); }, "both games to hear both finishes");
    std::map<std::string, std::string> boards{{"host", board(host)}, {"guest", board(guest)}};
    Until([&] { return host.game->State() == "RaceResultState" && guest.game->State() == "RaceResultState"; },
          "both podiums");
    for (Racer* racer : {&host, &guest})
        racer->game->Wait(4); // the podium's count-up
    for (auto [name, racer] : {std::pair{"host", &host}, std::pair{"guest", &guest}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(racer->results.size(), 1u);
        for (const Standing& s : racer->results[0]) {
            ASSERT_TRUE(s.Finished);
            const std::string shown = MultiplayerStandings::FormatRaceTime(s.FinishSeconds);
            racer->game->GetRuntime().MakeCurrent();
            EXPECT_TRUE(racer->game->IsVisible("\"" + shown + "\"")) << shown << " on the podium";
            const std::string seconds = shown.substr(shown.find(':') + 1);
            EXPECT_NE(boards[name].find(" " + (seconds.starts_with('0') ? seconds.substr(1) : seconds) + " sec"),
                      std::string::npos)
                << seconds << " on the board: " << boards[name];
        }
    }
    EXPECT_EQ(host.results[0][0].FinishSeconds, guest.results[0][0].FinishSeconds);
    EXPECT_EQ(host.results[0][1].FinishSeconds, guest.results[0][1].FinishSeconds);
}

// New players whose first flight still waits on the first city's slingshot are jumped by the developer panel to
// other cities before they race. The pig, shared by every city, must leave the first flight's rail behind: the host's
// flies down the race's course, and its flight ends and counts.
//
// Where the flight ends is not the test's to choose: the race starts when the relay says so, and a pig launched a few
// frames later flies a path that parts from the other by a little, then by a crash or a boost. The same steering
// then falls short of the finish, or crosses it. A fall is an attempt; a finish is no attempt but the round's best,
// and either is counted once.
TEST_F(MatchRoundTest, APlayerJumpedAwayFromTheFirstFlightFliesTheRaceAndItsFlightCounts) {
    tutorials = true;
    RaceTogether(600, 7, 3);
    host.game->GetRuntime().MakeCurrent();
    const PigController& pig = *host.Get<LevelController>().CurrentPig();
    EXPECT_FALSE(pig.IsScripted());
    const float startZ = pig.GetNode().Position().z;
    std::vector<bool> flightsEnded; // whether each crossed the finish
    host.Match().OnLocalFlightEnded.Subscribe(
        &host, [&](bool finished, float, int64_t, bool) { flightsEnded.push_back(finished); });
    Tools::Autopilot pilot(*host.game);
    pilot.Launch();
    float furthest = startZ;
    std::string track;
    for (int step = 0; step < 80 && host.game->State() == "PlayState"; ++step) {
        pilot.Glide(0.5);
        host.game->GetRuntime().MakeCurrent();
        const Vector3 at = pig.GetNode().Position();
        furthest = std::max(furthest, at.z);
        track += fmt::format(" ({:.0f}, {:.0f}, {:.0f}) at {:.0f}", at.x, at.y, at.z, pig.Velocity());
    }
    SCOPED_TRACE("the pig's path:" + track);
    EXPECT_GT(furthest, startZ + 400) << "the pig flies down the course";
    EXPECT_NE(host.game->State(), "PlayState") << "and its flight ends";
    ASSERT_EQ(flightsEnded.size(), 1u) << "the race heard the flight's end once";
    if (flightsEnded[0]) {
        EXPECT_TRUE(host.Match().LocalFinished());
        EXPECT_EQ(host.Match().LocalAttempts(), 0) << "a finish is no attempt";
        EXPECT_FLOAT_EQ(host.Match().LocalProgress(), 1);
    } else {
        EXPECT_FALSE(host.Match().LocalFinished());
        EXPECT_EQ(host.Match().LocalAttempts(), 1);
        EXPECT_GT(host.Match().LocalProgress(), 0);
    }
}

// Three games meet in a quick race on the first one's embedded server, and finish first, second and third. Each is
// paid its place's prize by the server as the podium shows it, and the menus show the new trophies at once. The host
// starts the race once all three are in: the joins' messages travel in real time while the games' clocks are virtual,
// so on a loaded machine they may take longer than any wait for more racers, which would then seat a bot.
TEST(QuickRaceOfThreeTest, EveryRacerIsPaidItsPlacesTrophiesAndSeesThemAtOnce) {
    std::vector<std::unique_ptr<Tools::Driver>> games;
    const Json remote = {{"multiplayer",
                          {{"race_max_seconds", 20},
                           {"silence_timeout_seconds", 60},
                           {"quick_race_wait_seconds", 600},
                           {"quick_race_bot_join_chance", 0}}}};
    const auto get = [&]<class T>(size_t racer) -> T& {
        games[racer]->GetRuntime().MakeCurrent();
        return games[racer]->Get<T>();
    };
    const auto until = [&](const std::function<bool()>& condition, std::string_view what) {
        for (int frame = 0; frame < 9000; ++frame) {
            for (const auto& game : games)
                game->Wait(1.0 / 30);
            if (condition()) return;
        }
        FAIL() << "Timed out waiting for " << what;
    };
    for (uint64_t seed = 1; seed <= 3; ++seed) {
        games.push_back(std::make_unique<Tools::Driver>(
            Tools::DriverOptions{.seed = seed,
                                 .serverUrl = games.empty() ? std::string() : games[0]->EmbeddedServer().Url(),
                                 .remoteConfig = remote,
                                 .tutorials = false}));
        games.back()->WaitForBoot();
        games.back()->WaitForState("LaunchState");
    }
    std::vector<std::vector<std::vector<Standing>>> results(3);
    std::vector<Task<>> matched;
    for (size_t racer = 0; racer < 3; ++racer) {
        get.operator()<MultiplayerMatchService>(racer).OnRaceResults.Subscribe(
            &results[racer],
            [&results, racer](const std::vector<Standing>& standings) { results[racer].push_back(standings); });
        matched.push_back(get.operator()<MultiplayerRoomService>(racer).QuickMatchAsync({}));
        until([&] { return matched.back().IsDone(); }, "the quick match");
    }
    const auto hostRooms = [&]() -> MultiplayerRoomService& { return get.operator()<MultiplayerRoomService>(0); };
    until([&] { return hostRooms().Members().size() == 3 && hostRooms().CanGo(); }, "all three in the room");
    hostRooms().Go();
    const auto playing = [&](size_t racer) {
        return get.operator()<MultiplayerMatchService>(racer).Phase() == MatchPhase::Playing;
    };
    until([&] { return playing(0) && playing(1) && playing(2); }, "the race to run on all three");
    std::vector<std::string> keys;
    for (size_t racer = 0; racer < 3; ++racer) {
        keys.push_back(RaceKeys::For(get.operator()<IMultiplayerNetwork>(racer).RoomId(),
                                     get.operator()<MultiplayerRoomService>(racer).RoundId)
                           .value_or(""));
        EXPECT_TRUE(get.operator()<MultiplayerRoomService>(racer).IsQuickRace());
        EXPECT_EQ(get.operator()<RaceProfileService>(racer).Trophies(), 0);
        get.operator()<LevelController>(racer).CurrentPig()->OnLaunch.Raise(); // as the slingshot lets go
    }
    const float track = get.operator()<MultiplayerMatchService>(0).TargetDistance();
    for (const auto& game : games)
        game->Wait(2);
    get.operator()<MultiplayerMode>(0).ReportLocalFinishLineCrossed();
    get.operator()<MultiplayerMode>(1).ReportLocalFlightFinished(0.5f * track);
    get.operator()<MultiplayerMode>(2).ReportLocalFlightFinished(0.2f * track);
    until([&] { return !results[0].empty() && !results[1].empty() && !results[2].empty(); }, "every racer's results");

    const std::vector<int> trophies{2, 1, 0};
    for (size_t racer = 0; racer < 3; ++racer) {
        SCOPED_TRACE(fmt::format("racer {}", racer + 1));
        const std::string id = get.operator()<IMultiplayerNetwork>(racer).LocalId().value_or("");
        const std::vector<Standing>& standings = results[racer].back();
        ASSERT_EQ(standings.size(), 3u);
        const auto mine = std::ranges::find(standings, id, &Standing::Id);
        ASSERT_NE(mine, standings.end());
        EXPECT_EQ(mine->Place, static_cast<int>(racer) + 1);
        EXPECT_EQ(keys[racer], keys[0]) << "one race";
        const auto granted = [&] {
            const auto prize = get.operator()<RaceProfileService>(racer).TryGetPrize(keys[racer]);
            return prize && prize->State == RacePrizeState::Granted;
        };
        until(granted, "the prize to be granted");
        EXPECT_EQ(get.operator()<RaceProfileService>(racer).TryGetPrize(keys[racer])->Prize.Trophies, trophies[racer]);
        EXPECT_EQ(get.operator()<RaceProfileService>(racer).Trophies(), trophies[racer]);
        EXPECT_EQ(get.operator()<MultiplayerService>(racer).Trophies(), trophies[racer]) << "as the menus show them";
    }
    for (size_t racer = 0; racer < 3; ++racer)
        get.operator()<MultiplayerMatchService>(racer).OnRaceResults.Unsubscribe(&results[racer]);
    while (!games.empty())
        games.pop_back();
}

// A screen that fails on a prize's news keeps the quick race's results from none of the match's other listeners, and
// the claim stays queued until a flush sends it.
TEST(QuickRaceTest, AScreenFailingOnThePrizeLeavesTheResultsToTheOthersAndTheClaimQueued) {
    Tools::Driver game(Tools::DriverOptions{.remoteConfig = {{"multiplayer",
                                                              {{"race_max_seconds", 20},
                                                               {"quick_race_wait_seconds", 2},
                                                               {"quick_race_bot_join_chance", 0}}}},
                                            .tutorials = false});
    game.WaitForBoot();
    game.WaitForState("LaunchState");
    game.GetRuntime().MakeCurrent();
    auto& profile = game.Get<RaceProfileService>();
    auto& match = game.Get<MultiplayerMatchService>();
    int failures = 0, results = 0;
    profile.OnPrizeChanged.Subscribe(&failures, [&failures](const std::string&) {
        ++failures;
        throw std::runtime_error("the prize's badge has no picture");
    });
    match.OnRaceResults.Subscribe(&results, [&results](const std::vector<Standing>&) { ++results; });
    const Task<> matched = game.Get<MultiplayerRoomService>().QuickMatchAsync({});
    game.WaitUntil([&] { return matched.IsDone() && match.Phase() == MatchPhase::Playing; }, "the race with bots");
    const std::string key =
        RaceKeys::For(game.Get<IMultiplayerNetwork>().RoomId(), game.Get<MultiplayerRoomService>().RoundId)
            .value_or("");
    game.Get<LevelController>().CurrentPig()->OnLaunch.Raise();
    game.Wait(2);
    game.Get<MultiplayerMode>().ReportLocalFinishLineCrossed();
    game.WaitUntil([&] { return results > 0; }, "the race's results");
    EXPECT_EQ(profile.PendingClaims(), 1) << "the claim is kept for the next flush";
    const Task<> flush = profile.FlushPendingAsync();
    game.WaitUntil(
        [&] {
            const auto prize = profile.TryGetPrize(key);
            return prize && prize->State == RacePrizeState::Granted;
        },
        "the prize to be granted");
    EXPECT_TRUE(flush.IsDone());
    EXPECT_EQ(results, 1);
    EXPECT_EQ(failures, 2) << "told of the claim and of the grant";
    profile.OnPrizeChanged.Unsubscribe(&failures);
    match.OnRaceResults.Unsubscribe(&results);
}

TEST(QuickRaceWithBotsTest, TheHostFliesItsBotsAndTheirFinishesAndFinalsCountAsEveryonesDo) {
    Tools::Driver game(Tools::DriverOptions{.seed = 2,
                                            .remoteConfig = {{"multiplayer",
                                                              {{"race_max_seconds", 30},
                                                               {"silence_timeout_seconds", 60},
                                                               {"quick_race_wait_seconds", 4},
                                                               {"quick_race_bot_join_chance", 1}}}},
                                            .tutorials = false});
    game.WaitForBoot();
    game.WaitForState("LaunchState");
    MultiplayerMatchService& match = game.Get<MultiplayerMatchService>();
    std::vector<std::vector<Standing>> results;
    match.OnRaceResults.Subscribe(&results,
                                  [&](const std::vector<Standing>& standings) { results.push_back(standings); });
    const Task<> matched = game.Get<MultiplayerRoomService>().QuickMatchAsync({});
    game.WaitUntil([&] { return matched.IsDone(); }, "the quick match");
    game.WaitUntil([&] { return match.Phase() == MatchPhase::Playing; }, "the race", 120);
    const std::string me = game.Get<IMultiplayerNetwork>().LocalId().value_or("");

    // While the race runs, what the host sends for its bots comes back to its own records as their progress.
    game.WaitUntil(
        [&] {
            const std::vector<Standing> live = match.LiveStandings();
            return std::ranges::any_of(live, [&](const Standing& s) { return s.Id != me && s.Progress > 0; });
        },
        "a bot's progress", 40);
    game.WaitUntil([&] { return !results.empty(); }, "the results", 60);
    const std::vector<Standing>& standings = results.back();
    ASSERT_GE(standings.size(), 2u) << "the player and at least one bot";
    for (const Standing& standing : standings) {
        if (standing.Id == me) continue;
        SCOPED_TRACE(standing.Nickname);
        EXPECT_FALSE(standing.Left) << "every bot reported its final";
        EXPECT_TRUE(standing.Finished || standing.Progress > 0) << "and flew";
        if (standing.Finished) EXPECT_GT(standing.FinishSeconds, 0) << "timed from its launch";
    }
    match.OnRaceResults.Unsubscribe(&results);
}

TEST(MatchStandingsTest, RanksFinishersByShownTimeThenFlyersByShownPercentAndLeaversLast) {
    using MultiplayerStandings::Rank;
    const std::vector<StandingInput> inputs{
        {.Id = "slow", .Finished = true, .FinishSeconds = 31.5f},
        {.Id = "left", .Finished = true, .FinishSeconds = 10, .Left = true},
        {.Id = "a", .Finished = true, .FinishSeconds = 30.004f},
        {.Id = "flyer", .Progress = 0.579f},
        {.Id = "b", .Finished = true, .FinishSeconds = 30.001f},
        {.Id = "behind", .Progress = 0.571f},
        {.Id = "level", .Progress = 0.579f},
        {.Id = "over", .Progress = 1.7f},
    };
    const std::vector<Standing> ranked = Rank(inputs);
    std::vector<std::pair<std::string, int>> places;
    for (const Standing& s : ranked)
        places.emplace_back(s.Id, s.Place);
    // 57.9 % and 57.1 % both show as 57 %: they share a place, in the order they came.
    const std::vector<std::pair<std::string, int>> expected{{"a", 1},     {"b", 1},      {"slow", 3},  {"over", 4},
                                                            {"flyer", 5}, {"behind", 5}, {"level", 5}, {"left", 0}};
    EXPECT_EQ(places, expected);
    const std::vector<StandingInput> shownAlike{{.Id = "x", .Progress = 0.525f}, {.Id = "y", .Progress = 0.53f}};
    const std::vector<Standing> alike = Rank(shownAlike);
    ASSERT_EQ(alike.size(), 2u);
    EXPECT_EQ(std::make_pair(alike[0].Id, alike[0].Place), std::make_pair(std::string("x"), 1));
    EXPECT_EQ(std::make_pair(alike[1].Id, alike[1].Place), std::make_pair(std::string("y"), 1));
    EXPECT_EQ(ranked[3].Progress, 1.0f) << "progress is clamped";
    EXPECT_FALSE(ranked[3].Finished);
    EXPECT_EQ(ranked[4].FinishSeconds, 0.0f);
    EXPECT_TRUE(MultiplayerStandings::IsWinner(ranked, "b"));
    EXPECT_FALSE(MultiplayerStandings::IsWinner(ranked, "left"));
    EXPECT_TRUE(Rank({}).empty());

    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c :
         {Case{65.125f, "1:05.12"}, {65.375f, "1:05.38"}, {-3, "0:00.00"}, {59.999f, "1:00.00"}, {6000, "100:00.00"}})
        EXPECT_EQ(MultiplayerStandings::FormatRaceTime(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(MultiplayerStandings::ShownPercent(std::nanf("")), 0);
    EXPECT_EQ(MultiplayerStandings::ShownResult(ranked[4]), "57%");
}

TEST(MatchStandingsTest, TheRoundClockOnlyEverEndsEarlier) {
    const RoundClock clock(10'000, 70'000);
    EXPECT_EQ(clock.EndingBy(80'000).EndServerMs, 70'000);
    EXPECT_EQ(clock.EndingBy(40'000).EndServerMs, 40'000);
    EXPECT_FLOAT_EQ(clock.SecondsSinceGo(6'500), -3.5f);
    EXPECT_FLOAT_EQ(clock.SecondsLeft(90'000), 0);
    EXPECT_FALSE(clock.IsOver(69'999));
    EXPECT_TRUE(clock.IsOver(70'000));
    for (const auto& [left, shown] :
         std::vector<std::pair<float, const char*>>{{-5, "00:00"}, {0.2f, "00:01"}, {59.01f, "01:00"}, {61, "01:01"}})
        EXPECT_EQ(RoundClock::Format(left), shown) << left;
}

} // namespace
} // namespace Vostrelin
