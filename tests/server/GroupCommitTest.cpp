#include "server/players/GroupCommit.h"

#include "engine/platform/Files.h"
#include "tests/support/TestStores.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace Server {
namespace {

using namespace Engine;

class GroupCommitTest : public StoreTest {
protected:
    GroupCommitTest() {
        database.Run("CREATE TABLE notes (writer BIGINT, number BIGINT, PRIMARY KEY (writer, number))");
    }

    int64_t Count() { return std::stoll(database.Another()->Run("SELECT count(*) FROM notes").at(0).at(0)); }
};

// Each writer's writes keep their order and each is seen by another connection once it returns; a write that throws
// loses only its own rows, among the others' in its transaction.
TEST_P(GroupCommitTest, WritesOfManyCallersShareTransactionsInOrderAndAFailingOneLosesOnlyItsOwn) {
    constexpr int Writers = 40;
    constexpr int WritesEach = 30;
    std::atomic<int> seenLate = 0;
    std::atomic<int> outOfOrder = 0;
    {
        GroupCommit writes(database);
        std::latch start(Writers);
        std::vector<std::jthread> threads;
        for (int writer = 0; writer < Writers; ++writer)
            threads.emplace_back([&, writer] {
                const std::unique_ptr<Database> reader = database.Another();
                start.arrive_and_wait();
                for (int number = 0; number < WritesEach; ++number) {
                    const bool failing = number % 7 == 3;
                    try {
                        writes.Write([&] {
                            // The one before, unless that one failed.
                            const int64_t before = number - 1 - (number % 7 == 4 ? 1 : 0);
                            const auto last = database.Run(
                                "SELECT COALESCE(MAX(number), -1) FROM notes WHERE writer = ?", {int64_t{writer}});
                            if (std::stoll(last.at(0).at(0)) != before) ++outOfOrder;
                            database.Run("INSERT INTO notes VALUES (?, ?)", {int64_t{writer}, int64_t{number}});
                            if (failing) throw std::runtime_error("refused");
                        });
                        EXPECT_FALSE(failing);
                    } catch (const std::runtime_error& error) {
                        EXPECT_TRUE(failing) << error.what();
                    }
                    const auto kept = reader->Run("SELECT 1 FROM notes WHERE writer = ? AND number = ?",
                                                  {int64_t{writer}, int64_t{number}});
                    if (kept.empty() != failing) ++seenLate;
                }
            });
    }
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(seenLate, 0) << "a write answered before its commit, or a failed one kept";
    int failingEach = 0;
    for (int number = 0; number < WritesEach; ++number)
        failingEach += number % 7 == 3;
    EXPECT_EQ(Count(), Writers * (WritesEach - failingEach));
}

// A failure that ends the whole transaction, as a damaged page or a full disk may, fails only the write that met it:
// the others that shared its transaction are written again, each alone.
TEST_P(GroupCommitTest, AWriteThatEndsItsWholeTransactionFailsAloneAndTheOthersAreKept) {
    constexpr int Others = 10;
    GroupCommit writes(database);
    std::vector<std::jthread> threads;
    // The first write holds the committer while the others queue up behind it, so that they share the next commit.
    threads.emplace_back([&] {
        writes.Write([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            database.Run("INSERT INTO notes VALUES (0, 0)");
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::atomic<int> failed = 0;
    for (int writer = 1; writer <= Others; ++writer)
        threads.emplace_back([&, writer] {
            try {
                writes.Write([&] {
                    database.Run("INSERT INTO notes VALUES (?, 0)", {int64_t{writer}});
                    if (writer == Others / 2) {
                        database.Run("ROLLBACK");
                        throw std::runtime_error("the transaction is gone");
                    }
                });
            } catch (const std::runtime_error&) {
                ++failed;
            }
        });
    threads.clear();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Count(), Others);
    EXPECT_TRUE(database.Another()->Run("SELECT 1 FROM notes WHERE writer = ?", {int64_t{Others / 2}}).empty());
}

INSTANTIATE_TEST_SUITE_P(Stores, GroupCommitTest, AllStores, StoreName);

} // namespace
} // namespace Server
