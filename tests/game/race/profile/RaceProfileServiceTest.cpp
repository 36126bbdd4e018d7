/*
 * Checks the race profile: its tickets, trophies and prizes, and the queues of claims, purchases
 * and refunds that survive a restart. The first cases try the parsing and the switching rules as
 * plain functions. The rest run a whole game through a driver, with either the embedded server or
 * the device's own rules answering. Start picks the backend, requests are awaited by running the
 * game on, and the wallet, the queues and the tickets are then compared. Several cases kill the
 * game or start it again on the same save, to show that nothing is paid twice or lost.
 */
#include "game/race/profile/RaceProfileService.h"

#include "engine/core/DateTime.h"
#include "engine/net/Network.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "game/backend/PlayFabSession.h"
#include "game/economy/CurrencyService.h"
#include "game/race/RaceAnalytics.h"
#include "tests/support/Journal.h"
#include "tests/support/RelayRound.h"
#include "tools/driver/Driver.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

using Engine::Json;

TEST(RaceProfile, ExtrapolatesTicketsBetweenAnswersAndReadsAnswersStrictly) {
    // The answer arrives at second 10 with the next ticket 1000 ms away, so the second ticket
    // comes at 11 and the third 900 seconds later, at 911. At the cap of 3 the count stops and the
    // time to the next ticket is 0.
    const auto profile =
        RaceProfile::Parse(Json{{"tickets", 1}, {"cap", 3}, {"regenSeconds", 900}, {"nextTicketInMs", 1000}}, 10);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->TicketsAt(10.5), 1);
    EXPECT_DOUBLE_EQ(profile->SecondsToNextTicket(10.5), 0.5);
    EXPECT_EQ(profile->TicketsAt(11), 2);
    EXPECT_DOUBLE_EQ(profile->SecondsToNextTicket(11), 900);
    EXPECT_EQ(profile->TicketsAt(911), 3);
    EXPECT_EQ(profile->TicketsAt(5000), 3);
    EXPECT_DOUBLE_EQ(profile->SecondsToNextTicket(5000), 0);

    // Tickets given as text or a cap of zero refuse the whole profile. Numbers are bent to fit
    // instead: 2.9 is cut to 2, and a count past 32 bits becomes the largest int, even above the
    // cap.
    EXPECT_FALSE(RaceProfile::Parse(Json{{"tickets", "2"}, {"cap", 3}, {"regenSeconds", 900}}, 0));
    EXPECT_FALSE(RaceProfile::Parse(Json{{"tickets", 2}, {"cap", 0}, {"regenSeconds", 900}}, 0));
    EXPECT_EQ(RaceProfile::Parse(Json{{"tickets", 2.9}, {"cap", 3}, {"regenSeconds", 900}}, 0)->Tickets, 2);
    EXPECT_EQ(RaceProfile::Parse(Json{{"tickets", UINT64_MAX}, {"cap", 3}, {"regenSeconds", 900}}, 0)->Tickets,
              INT32_MAX);
    // The saved answer is 600 seconds old when the clock reads 2, so it counts as received at 2 -
    // 600 = -598. Time spent with the game closed thus goes towards the next ticket.
    EXPECT_DOUBLE_EQ(RaceProfile::Restore(R"({"tickets":1,"cap":3,"regenSeconds":900})", 0, 600'000, 2)->ReceivedAt,
                     -598);

    // `transient` marks failures that do not settle the matter: an error without a name, a server
    // error or an answer that is no object. A refusal by the rules, such as no_tickets, is final.
    struct Case {
        Json answer;
        bool ok, transient;
        std::string error;
    };
    // A missing "ok" counts as false, as the daily_limit answer shows, and a success carries an
    // empty error.
    for (const auto& [answer, ok, transient, error] :
         {Case{{{"ok", false}}, false, true, "unknown"},
          Case{{{"ok", false}, {"error", "server_error"}}, false, true, "server_error"},
          Case{{{"ok", false}, {"error", "no_tickets"}}, false, false, "no_tickets"},
          Case{{{"error", "daily_limit"}}, false, false, "daily_limit"}, Case{{{"ok", true}}, true, false, ""},
          Case{Json::array(), false, true, "BadFunctionResult"}}) {
        const RaceFunctionResult result = RaceFunctionResult::From({.Data = answer}, 0);
        EXPECT_EQ(result.Ok, ok) << answer.dump();
        EXPECT_EQ(result.IsTransient, transient) << answer.dump();
        EXPECT_EQ(result.Error, error) << answer.dump();
    }
    EXPECT_EQ(RaceFunctionResult::From({.Status = BackendCallStatus::NetworkError, .Error = "down"}, 0).Error,
              "NetworkError: down");

    // A prize is looked up by the number of racers and then the place: first of 4 earns 3
    // trophies, fifth of 6 nothing. A race of one pays nothing, even for first place.
    const auto table = RacePrizeTable::Default();
    EXPECT_EQ(RacePrizeTable::For(table, 4, 1).Trophies, 3);
    EXPECT_EQ(RacePrizeTable::For(table, 6, 2).Dollars, 2);
    EXPECT_TRUE(RacePrizeTable::For(table, 6, 5).IsEmpty());
    EXPECT_TRUE(RacePrizeTable::For(table, 1, 1).IsEmpty());
    // A race key needs a room and a round counted from 1; otherwise there is none, rather than a
    // key that different races would share.
    EXPECT_FALSE(RaceKeys::For("", 3));
    EXPECT_FALSE(RaceKeys::For("room1234", 0));
    EXPECT_TRUE(RaceProfileBackend::IsPlayFab(" PlayFab "));
    EXPECT_FALSE(RaceProfileBackend::IsPlayFab("local"));
    EXPECT_FALSE(RaceProfileBackend::IsPlayFab(std::nullopt));
}

// An empty text becomes "unknown" and a line break becomes a space, so the event has a value on
// one line.
TEST(RaceAnalytics, TextsAreOneLineAndCutBetweenCharacters) {
    EXPECT_EQ(RaceAnalytics::Text(""), "unknown");
    EXPECT_EQ(RaceAnalytics::Text("no\nroom"), "no room");
    // 99 letters, then a two-byte one: a cut by bytes would leave half of it, and the event would not encode.
    const std::string text = RaceAnalytics::Text(std::string(99, 'a') + "\u00e9\u00e9");
    // The limit counts characters: 99 letters and one accented letter make 100 characters but 101
    // bytes, and the second accented letter is dropped.
    EXPECT_EQ(text, std::string(99, 'a') + "\u00e9");
    // dump throws on text that is not valid UTF-8, so half a character would fail here.
    EXPECT_NO_THROW((void)Json(text).dump());
}

// The device's state goes to the backend once, until the backend answers for it; the counts sent are whole and never
// negative, whatever the settled profile holds.
TEST(RaceProfileSwitch, ImportsTheDeviceStateUntilTheBackendAnswersAndSendsWholeCounts) {
    // `import` means the device's state must go to the server; `carry` means the server's last
    // answer must go on under the device's rules.
    struct Case {
        std::optional<std::string> localState, lastBackend;
        bool import, carry;
    };
    // An import needs a device state that is not empty and a last backend other than "playfab".
    // The name is compared exactly, so "PlayFab" still asks for an import. Carrying depends on the
    // last backend alone, with or without a device state.
    for (const Case& c :
         {Case{std::nullopt, std::nullopt, false, false}, Case{"", "local", false, false},
          Case{"{}", std::nullopt, true, false}, Case{"{}", "local", true, false}, Case{"{}", "PlayFab", true, false},
          Case{"{}", "playfab", false, true}, Case{std::nullopt, "playfab", false, true}}) {
        SCOPED_TRACE(c.localState.value_or("none") + " after " + c.lastBackend.value_or("none"));
        RaceProfileData data;
        data.LocalState = c.localState;
        data.LastBackend = c.lastBackend;
        EXPECT_EQ(RaceProfileSwitch::NeedsImport(data), c.import);
        EXPECT_EQ(RaceProfileSwitch::NeedsCarryFromServer(data), c.carry);
    }

    // Counts that are missing or not numbers become 0, a fraction is cut and a negative is raised
    // to 0: 2.9 tickets go out as 2 and -4 ms as 0.
    const Json profile = {{"tickets", 2.9}, {"trophies", 15}, {"nextTicketInMs", -4}, {"dollars", "7"}};
    EXPECT_EQ(RaceProfileSwitch::Count(profile, "dollars"), 0);
    EXPECT_EQ(RaceProfileSwitch::Count(profile, "missing"), 0);
    EXPECT_EQ(RaceProfileSwitch::Count(Json(), "tickets"), 0);
    // The cap and the regeneration time come from the call being made, but its "op" is replaced by
    // "import".
    EXPECT_EQ(RaceProfileSwitch::ImportArgs(profile, {{"op", "start"}, {"cap", 3}, {"regenSeconds", 900}}, 1).dump(),
              Json({{"op", "import"},
                    {"tickets", 2},
                    {"trophies", 15},
                    {"nextTicketInMs", 0},
                    {"importLimit", 1},
                    {"cap", 3},
                    {"regenSeconds", 900}})
                  .dump());
    EXPECT_EQ(RaceProfileSwitch::ImportArgs(profile, {}, -2)["importLimit"], 0);
}

/// A whole game whose race profile the embedded server keeps, or the device's own rules.
class RaceProfileServiceTest : public testing::Test {
protected:
    /// `dataDir`: a folder kept across games, so that the next one starts from this one's save.
    void Start(const char* backend, std::filesystem::path dataDir = {}) {
        // The old game goes first. Assigning over it would build the new one while the old was
        // still alive, with both using the same save folder.
        game.reset();
        game = std::make_unique<Tools::Driver>(
            Tools::DriverOptions{.dataDir = std::move(dataDir),
                                 .remoteConfig = {{"multiplayer", {{"profile_backend", backend}}}},
                                 .tutorials = false,
                                 .servicesOnly = true});
        game->WaitForBoot();
    }
    // Fetched anew on each call, since Start replaces the game and a kept reference would point
    // into the old one.
    RaceProfileService& Profile() {
        game->GetRuntime().MakeCurrent();
        return game->Get<RaceProfileService>();
    }
    CurrencyService& Wallet() {
        game->GetRuntime().MakeCurrent();
        return game->Get<CurrencyService>();
    }
    /// The key of a round that the relay beside the embedded server ran with this game's player in it.
    std::string RelayRound() {
        game->GetRuntime().MakeCurrent();
        const PlayFabSession& session = game->Get<PlayFabSession>();
        // The suffix makes the returned room into the key of its first round, in the room:round
        // form used for races.
        return Server::RunRelayRound(game->EmbeddedServer(), session.PlayFabId(), session.SessionTicket()) + ":1";
    }
    template <class T>
    T Await(const Task<T>& task) {
        // The task makes progress only while the game runs, so waiting means running the game
        // until it is done.
        game->WaitUntil([&] { return task.IsDone(); }, "a race request");
        return task.Result();
    }

    std::unique_ptr<Tools::Driver> game;
};

// The profile follows the player between the device's rules and the server: the server's tickets and timer go on on
// the device, and the device's go over to the server once, before the first request there.
TEST_F(RaceProfileServiceTest, TicketsTrophiesAndTheTimerFollowTheProfileBetweenTheServerAndTheDevice) {
    Engine::Files::TemporaryFolder save;
    Start("playfab", save.Path());
    // Starting a race spends one of the three tickets, which also sets the timer going for the
    // next.
    ASSERT_TRUE(Await(Profile().CallAsync({{"op", "start"}, {"raceKey", "room1234:1"}}, {})).Spent);
    ASSERT_EQ(Profile().TicketsNow(), 2);

    Start("local", save.Path());
    const RaceFunctionResult local = Await(Profile().RefreshAsync({}));
    ASSERT_TRUE(local.Ok) << local.Error;
    EXPECT_EQ(local.Profile->Tickets, 2) << "carried from the server's last answer";
    EXPECT_LE(local.Profile->NextTicketInMs, 900'000) << "the server's timer goes on";
    // The timer began at 900 000 ms when the ticket was spent. The 20 seconds of slack cover what
    // passed since, while a reset or an empty timer is still noticed on the other side.
    EXPECT_GT(local.Profile->NextTicketInMs, 880'000);
    EXPECT_EQ(Profile().Data().LastBackend, RaceProfileBackend::Local);
    // Spent under the device's rules, so the device now holds 1 ticket where the server last knew
    // of 2. That difference shows below whose count won.
    ASSERT_TRUE(Await(Profile().CallAsync({{"op", "start"}, {"raceKey", "room1234:2"}}, {})).Spent);

    int imports = 0;
    Start("playfab", save.Path());
    // Subscribed before the refresh, as the import goes ahead of that first request.
    Profile().OnImported.Subscribe(this, [&imports](const RaceFunctionResult&) { ++imports; });
    const RaceFunctionResult server = Await(Profile().RefreshAsync({}));
    ASSERT_TRUE(server.Ok) << server.Error;
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(Profile().Data().LastBackend, RaceProfileBackend::PlayFab);
    EXPECT_EQ(server.Profile->Tickets, 1) << "the device's state went over";
    Await(Profile().RefreshAsync({}));
    EXPECT_EQ(imports, 1) << "handed over once";
    Profile().OnImported.Unsubscribe(this);
    // The game belongs to the fixture and would outlive the local folder, so it is ended here
    // before the folder is removed.
    game.reset();
}

TEST_F(RaceProfileServiceTest, ARefusedPurchaseRefundsItsRubiesOnceWhileAFlushRunsBesideIt) {
    Start("playfab");
    // Uses up the day's purchases, so that the one for rubies below is certain to be refused.
    for (int purchase = 0; purchase < 6; ++purchase) // the server's daily limit: 6 purchases of 5
        ASSERT_TRUE(Await(Profile().BuyTicketAsync(RaceProfileService::SourceRewardedVideo, 0, 5)).Ok);
    Wallet().SetBalance(Currency::Rubies, 100);
    int bought = 0, refusals = 0;
    Profile().OnTicketsBought.Subscribe(this, [&](const std::string&, int) { ++bought; });
    Profile().OnCallFailed.Subscribe(this, [&](const std::string& op, const RaceFunctionResult&) {
        if (op == "buyTicket") ++refusals;
    });

    // Not awaited yet: the price is taken and the purchase queued before the call returns, so 100
    // becomes 80 with one purchase pending. Whoever ends the purchase later knows from the queue
    // what to give back.
    const Task<std::optional<RaceFunctionResult>> purchase = Profile().BuyTicketForRubiesAsync(20, 1);
    EXPECT_EQ(Wallet().GetBalance(Currency::Rubies), 80);
    EXPECT_EQ(Profile().PendingPurchases(), 1) << "the rubies and the purchase are kept together";
    // Started while the purchase's own request is under way. If the flush sent it as well, there
    // would be two refusals and possibly two refunds.
    const Task<> flush = Profile().FlushPendingAsync();
    const std::optional<RaceFunctionResult> answer = Await(purchase);
    Await(flush);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Error, RaceFunctionResult::DailyLimit);
    EXPECT_EQ(Wallet().GetBalance(Currency::Rubies), 100);
    EXPECT_EQ(Profile().PendingPurchases(), 0);
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(refusals, 1) << "the flush left the purchase to its own request";

    // With 5 rubies for a price of 20 the result is empty, not a failed answer, and nothing enters
    // the queue.
    Wallet().SetBalance(Currency::Rubies, 5);
    EXPECT_FALSE(Await(Profile().BuyTicketForRubiesAsync(20, 1))) << "too few rubies buy nothing";
    EXPECT_EQ(Profile().PendingPurchases(), 0);
}

// A kill just as a claim or a refused purchase leaves the queue: the disk takes `writes` more writes from then on.
// Whatever it kept, the next launch pays the race dollars or refunds the rubies exactly once.
TEST_F(RaceProfileServiceTest, AKillAsAClaimOrARefusalLeavesTheQueuePaysItOnce) {
    for (const bool claim : {true, false})
        for (const int writes : {0, 1}) {
            SCOPED_TRACE(fmt::format("{} with {} writes", claim ? "a claim" : "a refused purchase", writes));
            Start("playfab");
            for (int purchase = 0; purchase < 6; ++purchase) // the server's daily limit: 6 purchases of 5
                ASSERT_TRUE(Await(Profile().BuyTicketAsync(RaceProfileService::SourceRewardedVideo, 0, 5)).Ok);
            const std::string key = RelayRound();
            ASSERT_TRUE(Await(Profile().CallAsync({{"op", "start"}, {"raceKey", key}}, {})).Spent);
            Wallet().SetBalance(Currency::Rubies, 100);
            const double dollars = Wallet().GetBalance(Currency::MpDollar);

            int written = 0;
            // Writes pass freely while something is pending. Once the queue is empty only `writes`
            // more get through, and only those are counted. With 0 the disk still holds the queued
            // entry; with 1 it holds the first state saved after it left.
            Preferences::SetWriteGate([&] { return Profile().HasPending() || written++ < writes; });
            if (claim) {
                // First place of 4, worth 3 trophies and 3 race dollars, stamped now so that it is
                // not too old to send.
                Profile().Data().PendingClaims.push_back({key, 1, 4, 3, 3, Engine::DateTime::UtcNow().ToUnixSeconds()});
                Profile().Save();
                Await(Profile().FlushPendingAsync());
                ASSERT_EQ(Profile().TryGetPrize(key)->State, RacePrizeState::Granted);
            } else {
                ASSERT_EQ(Await(Profile().BuyTicketForRubiesAsync(20, 1))->Error, RaceFunctionResult::DailyLimit);
            }
            // The gate stays in place through the kill, so that stopping cannot add writes, and is
            // lifted before the new launch has to save what it settles.
            game->KillAndRestart();
            Preferences::SetWriteGate({});
            game->WaitForBoot();
            game->WaitUntil([&] { return !Profile().HasPending(); }, "the queue to be settled again");
            // Leaves time for a second payment to show after the queue is empty.
            game->Wait(1);

            // A claim adds its 3 dollars once. For a refusal, the 20 rubies taken from 100 must be
            // back once, whichever state the disk kept.
            EXPECT_EQ(Wallet().GetBalance(Currency::MpDollar), dollars + (claim ? 3 : 0));
            EXPECT_EQ(Wallet().GetBalance(Currency::Rubies), 100);
            EXPECT_EQ(Profile().Trophies(), claim ? 3 : 0);
        }
}

TEST_F(RaceProfileServiceTest, RaceAnalyticsReportsTheTicketsAndTrophiesThatMove) {
    Start("local");
    game->GetRuntime().MakeCurrent();
    // Fetched before anything moves, so that the reporter exists when the first ticket is bought.
    game->Get<RaceAnalytics>();
    ASSERT_TRUE(Await(Profile().BuyTicketAsync(RaceProfileService::SourceRubies, 20, 2)).Ok);
    ASSERT_TRUE(Await(Profile().CallAsync({{"op", "start"}, {"raceKey", "room1234:1"}}, {})).Spent);
    Profile().Data().PendingClaims.push_back({"room1234:1", 1, 4, 3, 3, Engine::DateTime::UtcNow().ToUnixSeconds()});
    Await(Profile().FlushPendingAsync());
    game->Wait(1);

    // The claim pays race dollars too, so their events are left out. The ticket bought and the
    // trophies won remain; the ticket spent on the race adds no event here.
    std::vector<Json> moves;
    for (const Json& event : JournalEvents("add_currency"))
        if (event["params"]["currency_id"] != "mpdollar") moves.push_back(event["params"]);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0]["currency_id"], "mpticket");
    EXPECT_EQ(moves[0]["amount"], 2);
    EXPECT_EQ(moves[0]["total"], 5) << "the full three and the two bought";
    EXPECT_EQ(moves[0]["source"], "rubies");
    EXPECT_EQ(moves[1]["currency_id"], "mptrophy");
    EXPECT_EQ(moves[1]["amount"], 3);
    EXPECT_EQ(moves[1]["source"], "race_prize");
}

TEST_F(RaceProfileServiceTest, AQueuedClaimPaysItsRaceDollarsOnceAndATicketRegeneratesAcrossAnswers) {
    Start("local");
    ASSERT_EQ(Await(Profile().RefreshAsync({})).Profile->Tickets, 3);
    ASSERT_TRUE(Await(Profile().CallAsync({{"op", "start"}, {"raceKey", "room1234:1"}}, {})).Spent);
    EXPECT_EQ(Profile().TicketsNow(), 2);
    const double dollars = Wallet().GetBalance(Currency::MpDollar);

    // Three claims with different ends: the first race had a ticket spent on it, the second was
    // never started, and the third is stamped 0. Only the first pays, so 2 dollars and 2 trophies
    // arrive, but all three leave the queue.
    Profile().Data().PendingClaims.push_back({"room1234:1", 2, 4, 2, 2, Engine::DateTime::UtcNow().ToUnixSeconds()});
    Profile().Data().PendingClaims.push_back({"room1234:2", 1, 4, 3, 3, Engine::DateTime::UtcNow().ToUnixSeconds()});
    Profile().Data().PendingClaims.push_back({"room1234:3", 1, 2, 1, 1, 0}); // too old to be sent
    Profile().Save();
    Await(Profile().FlushPendingAsync());
    EXPECT_EQ(Wallet().GetBalance(Currency::MpDollar), dollars + 2);
    EXPECT_EQ(Profile().Trophies(), 2);
    EXPECT_EQ(Profile().PendingClaims(), 0);
    EXPECT_EQ(Profile().TryGetPrize("room1234:1")->State, RacePrizeState::Granted);
    EXPECT_EQ(Profile().TryGetPrize("room1234:2")->State, RacePrizeState::Refused) << "no ticket was spent on it";
    // A claim dropped for its age leaves no prize record, unlike a refused one.
    EXPECT_FALSE(Profile().TryGetPrize("room1234:3"));

    // 15 * 60 is the 900 seconds one ticket takes, which brings the 2 left back to the full 3.
    game->SkipTime(15 * 60);
    EXPECT_EQ(Profile().TicketsNow(), 3);
}

// A race that never got a result gives its ticket back, once: at once, when the server that stopped mid-race comes
// back, or at the next launch. A race that got no ticket spent owes none.
TEST_F(RaceProfileServiceTest, ARaceWithoutAResultGetsItsTicketBackOnceEvenAfterALaunchWithoutTheServer) {
    enum class Back { AtOnce, Later, AtTheNextLaunch };
    for (const Back back : {Back::AtOnce, Back::Later, Back::AtTheNextLaunch}) {
        SCOPED_TRACE(back == Back::AtOnce  ? "the server answers"
                     : back == Back::Later ? "the server comes back a minute later"
                                           : "the server answers at the next launch");
        Start("playfab");
        ASSERT_TRUE(Await(Profile().CallAsync({{"op", "start"}, {"raceKey", "room1234:1"}}, {})).Spent);
        ASSERT_EQ(Profile().TicketsNow(), 2);
        // Cut only after the start was answered, so the server knows that a ticket was spent on
        // this race.
        Engine::Network::Conditions().connected = back == Back::AtOnce;
        Profile().RefundRace("room1234:1");
        // The same race again adds nothing: two calls for it and one for the other race make two
        // pending refunds. The second race had no ticket spent, so its refund settles without
        // giving one.
        Profile().RefundRace("room1234:1");
        Profile().RefundRace("room1234:2");
        EXPECT_EQ(Profile().PendingRefunds(), 2);
        game->Wait(3);
        if (back != Back::AtOnce) EXPECT_EQ(Profile().PendingRefunds(), 2) << "kept until the server answers";
        if (back == Back::Later) {
            game->Wait(60);
            EXPECT_EQ(Profile().PendingRefunds(), 2);
            Engine::Network::Conditions().connected = true;
        } else if (back == Back::AtTheNextLaunch) {
            // The connection is still down at the kill, so the refunds reach the next launch
            // through the save alone. It is restored before the boot is awaited.
            game->KillAndRestart();
            Engine::Network::Conditions().connected = true;
            game->WaitForBoot();
        }
        game->WaitUntil([&] { return !Profile().HasPending(); }, "the refunds to be settled");
        // The 2 left and the one given back make 3, by the server's own count.
        EXPECT_EQ(Await(Profile().RefreshAsync({})).Profile->Tickets, 3);
        // A refund made before leaves the queue again without adding a ticket.
        Profile().RefundRace("room1234:1");
        game->WaitUntil([&] { return !Profile().HasPending(); }, "a refund made before");
        EXPECT_EQ(Profile().TicketsNow(), 3);
    }
}

} // namespace
} // namespace Vostrelin
