#pragma once

#include "server/players/Database.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

namespace Server {

/// Runs the writes of many callers on one connection, one thread, several of them in each transaction: a commit costs
/// as much for one write as for many. A write is run in the order it came, as a part of its transaction that is
/// undone alone when it throws, and `Write` returns only once its transaction has been committed.
class GroupCommit {
public:
    /// So many writes at most share a transaction, so that none waits long behind the others.
    static constexpr size_t MaxWritesPerCommit = 256;

    /// `ended` runs on the committing thread after each transaction, committed or not, before its writers return.
    explicit GroupCommit(Database& database, std::function<void()> ended = {});

    /// Runs `work` on the committing thread, and rethrows what it threw, having undone what it did. When the
    /// transaction fails as a whole, each of its writes is run again in one of its own, so that only a failing write
    /// fails. `player` names the account whose row the work locks first, where it knows it: on a store that several
    /// servers write, a transaction that holds writes of several players locks all of their rows, in the order of their
    /// ids, before the first write, so that two batches that hold the same players, in whatever order their writes
    /// came, wait for each other in one order, and neither holds a row that the other waits for. `newAccount` is the
    /// key (`PlayerStore::NewAccountKey`) of an account that the work makes, which such a transaction locks before
    /// the rows, in the order of the keys.
    void Write(const std::function<void()>& work, std::string_view player = {}, std::string_view newAccount = {});

private:
    struct Pending {
        const std::function<void()>* work;
        std::string_view player;
        std::string_view newAccount;
        std::exception_ptr failure;
        /// Set, under the mutex, once the write's transaction has ended. Its writer sleeps until then: a semaphore of
        /// the standard library spins first, and yields the processor a dozen times, which a server with hundreds of
        /// writers waiting for each commit paid in calls to the system.
        bool ended = false;
        std::mutex mutex;
        std::condition_variable endedWake;
    };

    void Commit(const std::vector<Pending*>& writes);
    /// The same, each write a part of the transaction that is undone alone when it throws.
    void CommitInParts(const std::vector<Pending*>& writes);
    /// Locks the accounts that the writes make, in the order of their keys, and then the rows of the writes' players in
    /// the order of their ids, where they are more than one together.
    void LockPlayers(const std::vector<Pending*>& writes);

    Database& _database;
    std::function<void()> _ended;
    std::mutex _mutex;
    std::condition_variable_any _arrived;
    std::deque<Pending*> _pending;
    std::jthread _committer; // last, so that it has ended before what it uses goes
};

} // namespace Server
