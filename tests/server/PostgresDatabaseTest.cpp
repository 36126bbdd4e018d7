#include "server/players/PostgresDatabase.h"

#include "engine/core/ScopeExit.h"
#include "server/players/CloudFunction.h"
#include "server/players/GroupCommit.h"
#include "server/players/PlayerStore.h"
#include "server/players/Schema.h"
#include "server/players/Sessions.h"
#include "tests/support/TestStores.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <future>
#include <semaphore>
#include <thread>

namespace Server {
namespace {

class PostgresDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        if (!store.Missing().empty()) GTEST_SKIP() << store.Missing();
        CreateSchema(*store.Open());
    }

    /// Ten accounts' saves in one transaction, each a part of its own, as a committer runs them; the fourth part fails
    /// in the database, and only it is undone. The round trips that it took.
    int64_t TenSaves(Database::Writes writes) {
        const std::unique_ptr<Database> opened = store.Open()->Another(writes);
        auto& database = dynamic_cast<PostgresDatabase&>(*opened);
        PlayerStore players(database);
        std::vector<std::string> ids;
        database.Transact([&] {
            for (int i = 0; i < 10; ++i)
                ids.push_back(players.FindPlayer(fmt::format("{}-{}", static_cast<int>(writes), i), true));
        });
        const int64_t before = database.RoundTrips();
        database.Transact([&] {
            for (int i = 0; i < 10; ++i)
                try {
                    database.Transact([&] {
                        players.Write(ids[static_cast<size_t>(i)], {{"Progress", std::string(4096, 'x')}}, {});
                        if (i == 3)
                            database.Run("INSERT INTO players (id, custom_id) VALUES ('twice', 'twice'), "
                                         "('twice', 'twice')");
                    });
                } catch (const std::runtime_error& error) {
                    EXPECT_EQ(i, 3) << error.what();
                }
        });
        const int64_t trips = database.RoundTrips() - before;
        const auto reader = store.Open();
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(reader->Run("SELECT version FROM players WHERE id = ?", {ids[static_cast<size_t>(i)]}).at(0)[0],
                      i == 3 ? "0" : "1")
                << i;
        EXPECT_TRUE(reader->Run("SELECT 1 FROM players WHERE id = 'twice'").empty());
        return trips;
    }

    /// Until another connection of the test's database waits for a lock that one holds.
    void WaitForALockWait() const {
        const auto watcher = store.Open();
        for (int i = 0; i < 1000; ++i) {
            if (watcher->Run("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                             "wait_event_type = 'Lock'")[0][0] != "0")
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "No connection came to wait for a lock";
    }

    TestStore store{Store::Postgres};
};

/// Two servers, each committing batches on a connection of its own to the test's database.
class TwoServers {
public:
    explicit TwoServers(const TestStore& store)
        : _connections{store.Open()->Another(Database::Writes::OwnRows),
                       store.Open()->Another(Database::Writes::OwnRows)},
          _watcher(store.Open()) {
        for (size_t server = 0; server < 2; ++server)
            _servers[server] = std::make_unique<GroupCommit>(*_connections[server]);
    }

    Database& Connection(size_t server) { return *_connections[server]; }
    GroupCommit& Server(size_t server) { return *_servers[server]; }

    /// Keeps each committer busy with a write of its own, on a thread of `writers`, until `Release`, so that the next
    /// two writes at each server come in one batch.
    void Hold(std::vector<std::jthread>& writers) {
        for (size_t server = 0; server < 2; ++server)
            writers.emplace_back([&, server] {
                _servers[server]->Write([&] {
                    _held.release();
                    _gate.acquire();
                });
            });
        _held.acquire();
        _held.acquire();
    }

    /// Lets the committers go, once the writes have had long enough to come: a batch of one would not show the fault.
    void Release() {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        _gate.release(2);
    }

    /// In the first write of a batch at `server`: waits until the other server has done its first too, or until a
    /// connection waits for a lock.
    void AwaitTheOther(size_t server) {
        _holdsFirst[server] = true;
        for (int i = 0; i < 500 && !_holdsFirst[1 - server]; ++i) {
            if (_watcher->Run("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                              "wait_event_type = 'Lock'")[0][0] != "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    /// How many times each server's writes ran.
    std::array<std::atomic<int>, 2> runs{};

private:
    std::array<std::unique_ptr<Database>, 2> _connections;
    std::array<std::unique_ptr<GroupCommit>, 2> _servers;
    std::array<std::atomic<bool>, 2> _holdsFirst{};
    std::counting_semaphore<> _held{0};
    std::counting_semaphore<> _gate{0};
    std::unique_ptr<Database> _watcher;
};

// A save is one round trip: its statements (its version, its value, the player's totals) go together, and so do the
// beginnings and ends of the transaction and of its parts, and the writers' turn, also where a part fails and is
// undone.
TEST_F(PostgresDatabaseTest, ASaveCostsOneRoundTripAndATransactionOneMoreForItsCommit) {
    for (const auto writes : {Database::Writes::Shared, Database::Writes::OwnRows}) {
        // The failing part takes its save and the statement that failed; its undoing goes with the next part.
        EXPECT_EQ(TenSaves(writes), 9 + 2 + 1) << static_cast<int>(writes);
    }
}

// Two servers write for one player at once, each a login and a save in one batch, in the other order. Each write of a
// player locks the player's row first, so the second waits for the first and never the other way round. Were a login
// to lock only its session, it would hold that while the other held the row for its save, each would wait for the
// other until the database broke the tie, a second later, and one of them would run again.
TEST_F(PostgresDatabaseTest, TwoServersWritingForOnePlayerAtOnceWaitInOneOrderAndNeverDeadlock) {
    const std::string id = PlayerStore(*store.Open()).FindPlayer("pig", true);
    const auto first = store.Open()->Another(Database::Writes::OwnRows);
    const auto second = store.Open()->Another(Database::Writes::OwnRows);
    Sessions sessions;
    const Engine::DateTime now = Engine::DateTime::SystemUtcNow();
    std::atomic<int> firstRuns = 0;
    std::atomic<int> secondRuns = 0;
    std::counting_semaphore<> issued{0};
    std::jthread login([&] {
        first->Transact([&] {
            ++firstRuns;
            sessions.Issue(*first, id, Sessions::Kind::Ticket, now);
            issued.release();
            WaitForALockWait();
            PlayerStore(*first).Write(id, {{"Progress", "first"}}, {});
        });
    });
    issued.acquire();
    second->Transact([&] {
        ++secondRuns;
        PlayerStore(*second).Write(id, {{"Progress", "second"}}, {});
        sessions.Issue(*second, id, Sessions::Kind::Ticket, now);
    });
    login.join();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(PlayerStore(*store.Open()).Read(id, {"Progress"})["Progress"]["Value"], "second");
}

// Two servers each commit a batch of saves of the same two players, in the other order. A batch locks all of its
// players' rows, in the order of their ids, before its first write, so the second batch waits for the first and never
// the other way round. Were each save to lock its row only as it came, each batch would hold the row that the other
// waits for until the database broke the tie, a second later, and one batch would run again.
TEST_F(PostgresDatabaseTest, TwoBatchesOfTheSamePlayersInTheOtherOrderAtTwoServersWaitInOneOrderAndNeverDeadlock) {
    const std::array<std::string, 2> ids = {PlayerStore(*store.Open()).FindPlayer("pig", true),
                                            PlayerStore(*store.Open()).FindPlayer("cow", true)};
    TwoServers servers(store);
    {
        std::vector<std::jthread> writers;
        servers.Hold(writers);
        for (size_t server = 0; server < 2; ++server) {
            for (size_t write = 0; write < 2; ++write)
                writers.emplace_back([&, server, write] {
                    servers.Server(server).Write(
                        [&, server] {
                            // The first write of a batch saves the player that the server begins with, and then waits
                            // until the other server has saved its first too, or waits for a lock.
                            const int run = servers.runs[server]++;
                            const size_t player = (server + static_cast<size_t>(run)) % 2;
                            PlayerStore(servers.Connection(server)).Write(ids[player], {{"Progress", "saved"}}, {});
                            if (run % 2 == 0) servers.AwaitTheOther(server);
                        },
                        ids[write]);
                });
        }
        servers.Release();
    }
    EXPECT_EQ(servers.runs[0], 2) << "each write ran once";
    EXPECT_EQ(servers.runs[1], 2);
    for (const std::string& id : ids)
        EXPECT_EQ(PlayerStore(*store.Open()).Version(id), 2);
}

// A batch locks all of its players' rows in one statement, which takes every id as it stands, also one that an
// operator wrote by hand with quotes or backslashes in it.
TEST_F(PostgresDatabaseTest, OneStatementLocksTheRowsOfEveryPlayerOfABatch) {
    const auto database = store.Open()->Another(Database::Writes::OwnRows);
    const std::vector<std::string> ids = {"0A1B", "pig \"the\" great", "back\\slash", "{comma,brace}"};
    for (const std::string& id : ids)
        database->Run("INSERT INTO players (id, custom_id) VALUES (?, ?)", {id, id});
    const std::string list = PlayerStore::PlayersList(ids);
    database->Transact([&] {
        const auto lock = PlayerStore::LockAllStatement(*database, list);
        ASSERT_TRUE(lock);
        EXPECT_EQ(database->RunEach({&*lock, 1}).at(0).size(), ids.size());
        // Another connection waits for each of them.
        const auto other = store.Open();
        for (const std::string& id : ids)
            EXPECT_TRUE(other->Run("SELECT 1 FROM players WHERE id = ? FOR NO KEY UPDATE SKIP LOCKED", {id}).empty())
                << id;
    });
}

// Two servers each commit a batch that makes one new account and saves another player, in the other order: the first
// makes the account and then saves, the second saves and then makes it. A batch locks the key of each account that it
// makes before the rows of its players, so the second waits for the first at once, holding nothing. Were a new account
// not locked ahead, the first would hold the account that it was making while it waited for the player's row, and the
// second that row while it waited to make the same account, until the database broke the tie, a second later, and one
// batch ran again.
TEST_F(PostgresDatabaseTest, TwoBatchesMakingOneNewAccountAtTwoServersInTheOtherOrderWaitInOneOrderAndNeverDeadlock) {
    const std::string cow = PlayerStore(*store.Open()).FindPlayer("cow", true);
    const std::string key = PlayerStore::NewAccountKey("piglet");
    TwoServers servers(store);
    std::array<std::string, 2> made;
    {
        std::vector<std::jthread> writers;
        servers.Hold(writers);
        for (size_t server = 0; server < 2; ++server)
            for (size_t write = 0; write < 2; ++write)
                writers.emplace_back([&, server, write] {
                    // The first server's batch makes the account first, the second's saves first.
                    const bool makes = (server + write) % 2 == 0;
                    servers.Server(server).Write(
                        [&, server, makes] {
                            const int run = servers.runs[server]++;
                            Database& database = servers.Connection(server);
                            if (makes)
                                made[server] = PlayerStore(database).FindPlayer("piglet", true);
                            else
                                PlayerStore(database).Write(cow, {{"Progress", "saved"}}, {});
                            // The first write of a batch waits until the other server has done its first too, or
                            // waits for a lock.
                            if (run % 2 == 0) servers.AwaitTheOther(server);
                        },
                        makes ? std::string_view() : std::string_view(cow), makes ? std::string_view(key) : "");
                });
        servers.Release();
    }
    EXPECT_EQ(servers.runs[0], 2) << "each write ran once";
    EXPECT_EQ(servers.runs[1], 2);
    EXPECT_EQ(made[0], made[1]) << "one account";
    EXPECT_EQ(PlayerStore(*store.Open()).Version(cow), 2);
}

/// Locks the key that its parameter names, as a function locks what it shares with other players.
Engine::Json LockKey(const FunctionCall& call) {
    call.database.Lock(call.parameter.get<std::string>());
    return "done";
}

// A cloud function's call locks its player's row and the keys of what it touches, and nothing else: while one call
// holds a player and a key, calls of other players with other keys run beside it, and only those of the same player or
// the same key wait for it.
TEST_F(PostgresDatabaseTest, ACloudFunctionWaitsOnlyForCallsOfItsPlayerOrOfAKeyThatItLocks) {
    const auto accounts = store.Open();
    const std::string piggy = PlayerStore(*accounts).FindPlayer("piggy", true);
    const std::string hamlet = PlayerStore(*accounts).FindPlayer("hamlet", true);
    const std::filesystem::path folder = store.DataDir();
    const Engine::Json overrides = Engine::Json::object();
    Sessions sessions;
    const auto call = [&](const std::string& player, const std::string& key) {
        return std::async(std::launch::async, [&, player, key] {
            const auto database = store.Open()->Another(Database::Writes::OwnRows);
            PlayerStore players(*database);
            const Engine::Json parameter = key;
            return RunCloudFunction(LockKey, {player, parameter, Engine::DateTime::SystemUtcNow(), folder, *database,
                                              players, sessions, false, folder, overrides});
        });
    };
    const auto holder = store.Open()->Another(Database::Writes::OwnRows);
    std::binary_semaphore held{0};
    std::counting_semaphore<> done{0};
    std::jthread holding([&] {
        holder->Transact([&] {
            PlayerStore(*holder).Lock(piggy);
            holder->Lock("level board 1");
            held.release();
            done.acquire();
        });
    });
    held.acquire();
    // Let go also when an expectation throws, or the holder would never end.
    const Engine::ScopeExit letGo([&] { done.release(); });
    EXPECT_EQ(call(hamlet, "level board 2").get(), "done");
    auto sameKey = call(hamlet, "level board 1");
    auto samePlayer = call(piggy, "level board 2");
    EXPECT_EQ(sameKey.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_EQ(samePlayer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    done.release();
    EXPECT_EQ(sameKey.get(), "done");
    EXPECT_EQ(samePlayer.get(), "done");
}

} // namespace
} // namespace Server
