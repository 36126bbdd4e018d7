/*
 * Puts the race rules through sequences of requests and checks the ticket count, the timer, the
 * prizes and the refusals. Each test sends its requests through one Store, which hands the saved
 * state to Rules::Handle and keeps what comes back for the next call, so the order of calls is
 * part of what is checked. Time is an argument, given as an offset from T, and a test replaces the
 * state outright where it needs a certain balance or anchor.
 */
#include "game/rules/RaceRules.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

using Engine::Json;
namespace Rules = RaceRules;

constexpr int64_t T = 1'767'000'000'000; // an afternoon, UTC
constexpr const char* Key = "room1234:1";

/// A store that keeps what the rules say must be kept, as their owners do.
struct Store {
    std::string json;
    Rules::Limits limits;

    // Writes the same cap of 3 tickets and period of 900 s into every request; the full count of 3
    // and the 900'000 ms in the tests follow from these. An empty store takes the returned state
    // even if the rules report no change, while lastChanged holds the rules' own word, so a first
    // call can write and still leave it false.
    Json Call(Json args, int64_t now) {
        args["cap"] = 3;
        args["regenSeconds"] = 900;
        Rules::Outcome outcome = Rules::Handle(json, args, now, limits);
        if (outcome.Changed || json.empty()) json = outcome.Json;
        lastChanged = outcome.Changed;
        return outcome.Response;
    }
    bool lastChanged = false;
};

TEST(RaceRules, AnEmptyStoreStartsFullAndTicketsComeBackOneAPeriod) {
    Store store;
    const Json first = store.Call({{"op", "profile"}}, T);
    EXPECT_EQ(first, Json::parse(R"({"ok":true,"profile":{"boughtToday":0,"buyLimit":30,"tickets":3,"cap":3,
        "regenSeconds":900,"nextTicketInMs":0,"trophies":0,"dollars":0,"serverTimeMs":1767000000000}})"));
    EXPECT_FALSE(store.lastChanged);

    // Two tickets of three and no anchor: the period has nothing to count from, so even a plain
    // profile read sets the anchor to T and has to be saved, or each read would start the wait
    // afresh. From T, 899'999 ms leaves 1 ms, and 900'000 ms brings the third ticket and stops the
    // timer.
    store.json = Rules::StateJson(2, std::nullopt, 0);
    store.Call({{"op", "profile"}}, T);
    EXPECT_TRUE(store.lastChanged) << "a new anchor is kept";
    EXPECT_EQ(Json::parse(store.json)["v"], Rules::StateVersion) << "a written state carries its version";
    EXPECT_EQ(store.Call({{"op", "profile"}}, T + 899'999)["profile"]["nextTicketInMs"], 1);
    const Json full = store.Call({{"op", "profile"}}, T + 900'000)["profile"];
    EXPECT_EQ(full["tickets"], 3);
    EXPECT_EQ(full["nextTicketInMs"], 0);

    // An anchor 60 s ahead of now is moved to now, so the wait is one period of 900'000 ms and not
    // 960'000.
    store.json = Rules::StateJson(1, T + 60'000, 0); // the clock went back
    store.Call({{"op", "profile"}}, T);
    EXPECT_TRUE(store.lastChanged);
    EXPECT_EQ(store.Call({{"op", "profile"}}, T)["profile"]["nextTicketInMs"], 900'000);
}

TEST(RaceRules, AStartSpendsOneTicketOnceAndAClaimPaysOnceWithinTheLimits) {
    Store store;
    EXPECT_EQ(store.Call({{"op", "start"}, {"raceKey", Key}}, T)["spent"], true);
    // The same race key spends nothing again and leaves the timer alone: 2 of 3 tickets remain,
    // and the period that began at T has 899'995 ms to go.
    const Json again = store.Call({{"op", "start"}, {"raceKey", Key}}, T + 5);
    EXPECT_EQ(again["spent"], false);
    EXPECT_EQ(again["profile"]["tickets"], 2);
    EXPECT_EQ(again["profile"]["nextTicketInMs"], 900'000 - 5);

    EXPECT_EQ(
        store.Call(
            {{"op", "claim"}, {"raceKey", "room1234:2"}, {"place", 1}, {"racers", 2}, {"trophies", 1}, {"dollars", 1}},
            T)["error"],
        "no_ticket");
    const Json claim = {{"op", "claim"}, {"raceKey", Key}, {"place", 1},
                        {"racers", 4},   {"trophies", 50}, {"dollars", 3.0}};
    // The 50 trophies asked for are cut to 10, while 3.0 dollars pass as the whole number 3. The
    // repeat answers with the same grant, and the totals stay at 10 and 3 instead of doubling.
    const Json granted = store.Call(claim, T + 10);
    EXPECT_EQ(granted["grant"], Json({{"trophies", 10}, {"dollars", 3}}));
    EXPECT_EQ(granted["repeated"], false);
    const Json repeated = store.Call(claim, T + 20);
    EXPECT_EQ(repeated["repeated"], true);
    EXPECT_EQ(repeated["grant"], granted["grant"]);
    EXPECT_EQ(repeated["profile"]["trophies"], 10);
    EXPECT_EQ(repeated["profile"]["dollars"], 3);

    // Whole numbers of any size are numbers, bounded like the rest.
    store.Call({{"op", "start"}, {"raceKey", "room1234:5"}}, T + 30);
    Json huge = claim;
    huge["raceKey"] = "room1234:5";
    huge["trophies"] = 1e18;
    // UINT64_MAX does not fit a signed 64-bit integer and would become -1 if it were converted
    // before being bounded.
    huge["dollars"] = UINT64_MAX;
    EXPECT_EQ(store.Call(huge, T + 40)["grant"], Json({{"trophies", 10}, {"dollars", 10}}));

    // The error no_tickets means that the balance is empty, whereas no_ticket above means that the
    // race never took one.
    store.json = Rules::StateJson(0, T, 0);
    const Json empty = store.Call({{"op", "start"}, {"raceKey", "room1234:9"}}, T + 1);
    EXPECT_EQ(empty["error"], "no_tickets");
    EXPECT_EQ(empty["profile"]["tickets"], 0);
}

// A race that never got a result gives its ticket back once, and then pays no prize; a claimed one keeps it spent.
TEST(RaceRules, ARefundGivesAnUnclaimedRacesTicketBackOnceAndItsClaimIsRefused) {
    Store store;
    EXPECT_EQ(store.Call({{"op", "refund"}, {"raceKey", Key}}, T)["error"], "no_ticket") << "no ticket was spent";
    store.Call({{"op", "start"}, {"raceKey", Key}}, T);
    const Json refunded = store.Call({{"op", "refund"}, {"raceKey", Key}}, T + 1000);
    EXPECT_EQ(refunded["refunded"], true);
    EXPECT_EQ(refunded["profile"]["tickets"], 3);
    EXPECT_EQ(refunded["profile"]["nextTicketInMs"], 0) << "full again, so no ticket is on its way";
    EXPECT_TRUE(store.lastChanged);

    // The refunded race stays in the state, which is what stops the same key from being refunded,
    // claimed or charged again.
    const Json again = store.Call({{"op", "refund"}, {"raceKey", Key}}, T + 2000);
    EXPECT_EQ(again["ok"], true);
    EXPECT_EQ(again["refunded"], false);
    EXPECT_EQ(again["profile"]["tickets"], 3);
    const Json claim = {{"op", "claim"}, {"raceKey", Key}, {"place", 1},
                        {"racers", 2},   {"trophies", 3},  {"dollars", 3}};
    EXPECT_EQ(store.Call(claim, T + 3000)["error"], "no_ticket");
    EXPECT_EQ(store.Call({{"op", "start"}, {"raceKey", Key}}, T + 4000)["spent"], false) << "the race is kept";

    const std::string other = "room1234:2";
    store.Call({{"op", "start"}, {"raceKey", other}}, T + 5000);
    Json paid = claim;
    paid["raceKey"] = other;
    store.Call(paid, T + 6000);
    const Json late = store.Call({{"op", "refund"}, {"raceKey", other}}, T + 7000);
    EXPECT_EQ(late["refunded"], false);
    EXPECT_EQ(late["profile"]["tickets"], 2);
    EXPECT_EQ(late["profile"]["trophies"], 3);
}

TEST(RaceRules, MalformedRequestsAreRefusedAsBadRequests) {
    const Json claim = {{"op", "claim"}, {"raceKey", Key}, {"place", 1},
                        {"racers", 4},   {"trophies", 1},  {"dollars", 1}};
    auto with = [&](const char* key, Json value) {
        Json request = claim;
        request[key] = std::move(value);
        return request;
    };
    for (const Json& request :
         {Json{{"op", "start"}, {"raceKey", "room123:1"}}, Json{{"op", "start"}, {"raceKey", "room1234:1234567"}},
          Json{{"op", "start"}, {"raceKey", "room 1234:1"}}, Json{{"op", "refund"}, {"raceKey", "room1234"}},
          with("racers", 9), with("place", 0), with("place", 5), with("trophies", "3"), with("trophies", 3.5),
          Json{{"op", "buyTicket"}, {"source", "coins"}, {"purchaseId", "abcdefgh"}},
          Json{{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "abcdefgh"}, {"amount", 0}},
          Json{{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "abc"}}, Json{{"op", "import"}},
          Json{{"op", "devWin"}}, Json::object()}) {
        // A fresh store for each request, with the race already started, so a claim that slipped
        // through the format checks would be paid and not stopped by no_ticket. The 2 tickets left
        // also show that a refusal neither spends nor returns one.
        Store store;
        store.Call({{"op", "start"}, {"raceKey", Key}}, T);
        const Json answer = store.Call(request, T);
        EXPECT_EQ(answer["error"], "bad_request") << request.dump();
        EXPECT_EQ(answer["profile"]["tickets"], 2) << "a refusal carries the profile";
    }
}

TEST(RaceRules, PurchasesCountOncePerIdWithinADailyLimitThatEndsAtMidnightUtc) {
    Store store;
    store.json = Rules::StateJson(0, T, 0);
    const Json buy = {{"op", "buyTicket"}, {"source", "rubies"}, {"purchaseId", "aaaaaaaa1"}};
    const Json bought = store.Call(buy, T);
    EXPECT_EQ(bought["bought"], true);
    EXPECT_EQ(bought["amount"], 1);
    EXPECT_EQ(store.Call(buy, T)["bought"], false);
    EXPECT_EQ(store.Call(buy, T)["profile"]["tickets"], 1);

    // Bought tickets may pass the cap of 3, so 5 on top of 1 makes 6; the second call repeats the
    // id and adds nothing.
    Json big = {{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "bbbbbbbb1"}, {"amount", 5}};
    EXPECT_EQ(store.Call(big, T)["profile"]["nextTicketInMs"], 0) << "above the cap no timer runs";
    EXPECT_EQ(store.Call(big, T)["profile"]["tickets"], 6);

    // Six were bought today, 1 and 5. Two more would make 8, above 7, and are refused as a whole;
    // one more makes exactly 7 and is allowed.
    store.limits.MaxBoughtPerDay = 7;
    const Json two = {{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "cccccccc1"}, {"amount", 2}};
    EXPECT_EQ(store.Call(two, T)["error"], "daily_limit");
    EXPECT_EQ(store.Call({{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "dddddddd1"}}, T)["bought"], true);
    // T lies 20'451 whole days and a part after the epoch, so this is the start of the next day,
    // 1'767'052'800'000.
    const int64_t midnight = (T / 86'400'000 + 1) * 86'400'000;
    EXPECT_EQ(store.Call({{"op", "profile"}}, midnight - 1)["profile"]["boughtToday"], 7);
    EXPECT_EQ(store.Call({{"op", "profile"}}, midnight)["profile"]["boughtToday"], 0);
    // The refusal did not use up the id, so the same purchase goes through once the day's count is
    // back at 0.
    EXPECT_EQ(store.Call(two, midnight)["bought"], true);
}

TEST(RaceRules, DeveloperChangesNeedTheirToolsAndKeepTheTimerTrue) {
    Store store;
    EXPECT_EQ(store.Call({{"op", "devSet"}, {"tickets", 1}}, T)["error"], "dev_tools_off");
    store.limits.DevTools = true;
    EXPECT_EQ(store.Call({{"op", "devSet"}, {"tickets", -1}}, T)["error"], "bad_request");
    // A change by delta stops at 0 (3 less 10), whereas the absolute -1 above is refused. Dropping
    // below the cap starts the timer at once, hence a full period.
    const Json drained = store.Call({{"op", "devSet"}, {"ticketsDelta", -10}}, T)["profile"];
    EXPECT_EQ(drained["tickets"], 0);
    EXPECT_EQ(drained["nextTicketInMs"], 900'000);
    store.Call({{"op", "devSet"}, {"trophies", 40}}, T);
    const Json reset = store.Call({{"op", "devSet"}, {"reset", true}}, T)["profile"];
    EXPECT_EQ(reset["tickets"], 3);
    EXPECT_EQ(reset["trophies"], 0);

    store.json = Rules::StateJson(2, std::nullopt, 5); // its new anchor is kept, whatever the request
    // A valid tickets field comes with an invalid trophies field, and neither is applied: the
    // request has to be judged whole before any of it takes effect.
    const Json refused = store.Call({{"op", "devSet"}, {"tickets", 0}, {"trophies", -1}}, T);
    EXPECT_EQ(refused["error"], "bad_request");
    EXPECT_EQ(refused["profile"]["tickets"], 2) << "a refused change changes nothing";
    EXPECT_EQ(store.Call({{"op", "profile"}}, T)["profile"]["tickets"], 2);
}

TEST(RaceRules, OnlyTheThirtyNewestRacesAreKeptAndADamagedStateRestartsFull) {
    Store store;
    store.limits.DevTools = true;
    // Tickets are set anew each round so that 31 starts can be paid for. The 31st race pushes out
    // the first, whose claim then finds no ticket, while the newest is still paid.
    for (int round = 1; round <= 31; ++round) {
        store.Call({{"op", "devSet"}, {"tickets", 5}}, T + round);
        ASSERT_EQ(store.Call({{"op", "start"}, {"raceKey", "room1234:" + std::to_string(round)}}, T + round)["spent"],
                  true);
    }
    const Json claim = {{"op", "claim"}, {"place", 1}, {"racers", 2}, {"trophies", 1}, {"dollars", 1}};
    Json oldest = claim, newest = claim;
    oldest["raceKey"] = "room1234:1";
    newest["raceKey"] = "room1234:31";
    EXPECT_EQ(store.Call(oldest, T + 40)["error"], "no_ticket");
    EXPECT_EQ(store.Call(newest, T + 40)["ok"], true);

    for (const char* damaged : {"not json", "[1]", R"({"tickets":"2"})"}) {
        store.json = damaged;
        EXPECT_EQ(store.Call({{"op", "profile"}}, T)["profile"]["tickets"], 3) << damaged;
    }
    // Stored counts are whole numbers: one with a fraction reads as none, a whole float as its value.
    store.json = R"({"tickets":2.0,"trophies":7.5,"dollars":4.0,"anchor":null})";
    const Json read = store.Call({{"op", "profile"}}, T)["profile"];
    EXPECT_EQ(read["tickets"], 2);
    EXPECT_EQ(read["trophies"], 0);
    EXPECT_EQ(read["dollars"], 4);
}

} // namespace
} // namespace Vostrelin
