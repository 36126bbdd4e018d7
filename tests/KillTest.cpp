#include "engine/core/Build.h"
#include "tools/kill/KillRun.h"

#include <gtest/gtest.h>

#include <climits>

namespace Vostrelin {
namespace {

// The short form of `./run kill`, which kills at every write of a longer session: here once in each action of the short
// one that writes more than once, just after its first write, where a pair of saves breaks.
TEST(Kills, NoKillInTheSessionLosesOrPaysTwice) {
    const Tools::KillReport report = Tools::KillAtEveryWrite(
        {.script = Engine::Build::SourceDir() / "tests/kills/short_session.txt", .onceAnAction = true});
    EXPECT_GE(report.kills, 3);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
}

// The race season's session wins trophies on the server right after its first checkpoint. A kill at the last write
// before that checkpoint finds its actions whole and the win not yet made: the checkpoint's own figures must not
// count what the next action sent on before the game was killed.
TEST(Kills, ACheckpointHoldsNothingOfTheNextAction) {
    const std::filesystem::path script = Engine::Build::SourceDir() / "tests/kills/race_season.txt";
    const Tools::KillReport session = Tools::KillAtEveryWrite({.script = script, .first = INT_MAX});
    ASSERT_FALSE(session.checkpointWrites.empty());
    const Tools::KillReport report = Tools::KillAtEveryWrite(
        {.script = script, .stride = session.writes, .first = session.checkpointWrites.front() - 1});
    EXPECT_EQ(report.kills, 1);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
}

// The store keeps its receipts beside the game's preferences, and the game marks each purchase finished there once it
// has paid it out. A kill at the write that pays the no-ads offer must leave its receipt unfinished, as a real kill
// does, for the next start to pay: a killed game that went on finishing it would be found owning the offer, its coins
// never paid.
TEST(Kills, AKilledGameFinishesNoPurchaseInTheStore) {
    const std::filesystem::path script = Engine::Build::SourceDir() / "tests/kills/no_ads.txt";
    const Tools::KillReport session = Tools::KillAtEveryWrite({.script = script, .first = INT_MAX});
    ASSERT_GE(session.checkpointWrites.size(), 2u);
    // The last checkpoint but one comes before the purchase: a kill after its first write, the order, drops its
    // payment.
    const int beforePurchase = session.checkpointWrites[session.checkpointWrites.size() - 2];
    const Tools::KillReport report =
        Tools::KillAtEveryWrite({.script = script, .stride = session.writes, .first = beforePurchase + 1});
    EXPECT_EQ(report.kills, 1);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
}

// A script's `jump-to-city` saves the city, starts the game again and only then sets the cards: scaffolding that no
// player could do, which the tool takes as one action and does not kill inside. Every kill from the checkpoint before
// it to the end finds the fresh game or the city with its cards, and the writes of the steps that follow it, in the
// game it started, are still killed at each.
TEST(Kills, AScriptsSetupIsOneAction) {
    const std::filesystem::path script = Engine::Build::SourceDir() / "tests/kills/jump_to_city.txt";
    const Tools::KillReport session = Tools::KillAtEveryWrite({.script = script, .first = INT_MAX});
    ASSERT_EQ(session.checkpointWrites.size(), 2u);
    ASSERT_GT(session.checkpointWrites[1], session.checkpointWrites[0]);
    const Tools::KillReport report = Tools::KillAtEveryWrite({.script = script, .first = session.checkpointWrites[0]});
    EXPECT_EQ(report.kills, session.writes - session.checkpointWrites[0] + 1);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
}

} // namespace
} // namespace Vostrelin
