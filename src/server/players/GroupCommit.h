#pragma once

#include "server/players/Database.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace Server {

/// Runs the writes of many callers on one connection, one thread, several of them in each transaction: a commit costs
/// as much for one write as for many. A write is run in the order it came, as a part of its transaction that is
/// undone alone when it throws, and `Write` returns only once its transaction has been committed.
///
/// Where the store lets its commits be synced apart from them (an SQLite file), a batch's commit returns once its log
/// is written, and a thread of its own syncs the log beside the next batch's work; a batch's writers return only once
/// the sync that covers their commit is done. The store shows a commit to its readers before that sync, so a read that
/// may have seen one answers only after it (`AwaitSynced`).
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

    /// What `WriteCommitted` came to: the batch that held the write, and what the write threw, having been undone.
    struct Committed {
        uint64_t batch = 0;
        std::exception_ptr failure;
    };
    /// The same as `Write`, but it returns once the write's transaction has ended, before its sync, and does not throw
    /// what the write threw: the caller answers for it only once the batch is synced (`WhenSynced`, `AwaitSynced`),
    /// and meanwhile its thread is free for other work.
    Committed WriteCommitted(const std::function<void()>& work, std::string_view player = {},
                             std::string_view newAccount = {});

    /// The batches are counted from 1, in the order that they run: the last that began, committed or not.
    uint64_t LastBatch() const { return _begun.load(); }
    /// The last batch that held a write of `player` (named to `Write`) or a write that named neither a player nor an
    /// account that it makes, which may have written anyone's rows; a read of the player's own rows may have seen no
    /// batch after it. (A login that names the account that it makes writes only that account's rows, or, where it
    /// finds the account, its sessions, which are not the player's rows that such a read reads.)
    uint64_t LastBatchOf(std::string_view player) const;
    /// Returns once the batches up to `batch` are synced to the disk: at once where each commit is synced before it
    /// returns. Throws where their sync failed, since what they committed may not outlive a power cut.
    void AwaitSynced(uint64_t batch);
    /// Whether the batches up to `batch` are synced to the disk.
    bool Synced(uint64_t batch) const { return !_syncsApart.load() || _synced.load() >= batch; }
    /// Runs `then` once the batches up to `batch` are synced, with the sync's failure where it failed: at once, on
    /// the caller's thread, where they are already; else on the thread that syncs, right after its sync, so `then`
    /// must not wait for anything.
    void WhenSynced(uint64_t batch, std::function<void(std::exception_ptr)> then);

private:
    struct Pending {
        const std::function<void()>* work;
        std::string_view player;
        std::string_view newAccount;
        std::exception_ptr failure;
        /// Its writer is woken once the transaction has ended, not once it is synced, and told its batch.
        bool beforeSync = false;
        uint64_t batch = 0;
        /// Set, under the mutex, once the write's transaction has ended. Its writer sleeps until then: a semaphore of
        /// the standard library spins first, and yields the processor a dozen times, which a server with hundreds of
        /// writers waiting for each commit paid in calls to the system.
        bool ended = false;
        std::mutex mutex;
        std::condition_variable endedWake;
    };

    /// Queues the write for the committer, and waits until it wakes its writer.
    void Await(Pending& write);
    void Commit(const std::vector<Pending*>& writes);
    /// The same, each write a part of the transaction that is undone alone when it throws.
    void CommitInParts(const std::vector<Pending*>& writes);
    /// Locks the accounts that the writes make, in the order of their keys, and then the rows of the writes' players in
    /// the order of their ids, where they are more than one together.
    void LockPlayers(const std::vector<Pending*>& writes);
    /// Marks the players of the writes as written by the batch, before it commits.
    void MarkWritten(const std::vector<Pending*>& writes, uint64_t batch);
    /// Wakes the writers, their transaction ended (and, where it is synced apart, synced).
    static void Wake(const std::vector<Pending*>& writes);
    /// Syncs the batches that have been committed, and wakes their writers, until the committer has ended.
    void SyncCommitted(const std::stop_token& stop);

    Database& _database;
    std::function<void()> _ended;
    std::mutex _mutex;
    std::condition_variable_any _arrived;
    std::deque<Pending*> _pending;
    /// Syncs what the store's commits wrote; empty where each commit is synced before it returns. Set by the committer
    /// before its first batch, so that what the store's connection commits before it is synced as ever.
    std::function<void()> _sync;
    bool _syncChosen = false;
    /// Set before the first batch that is synced apart is counted.
    std::atomic<bool> _syncsApart = false;
    std::atomic<uint64_t> _begun = 0;
    std::atomic<uint64_t> _synced = 0;
    /// The last batch whose sync failed; the batches up to it are not known to be on the disk.
    std::atomic<uint64_t> _syncFailed = 0;
    std::atomic<uint64_t> _unnamed = 0;
    /// The last batch that wrote a player, by a digest of the player's id: players who share a slot only make each
    /// other's reads wait for a sync that they did not need. Only on a store whose commits may be synced apart.
    static constexpr size_t PlayerSlots = 1 << 16;
    std::unique_ptr<std::atomic<uint64_t>[]> _lastOfPlayer;
    /// Committed batches waiting for their sync, and the reads waiting for one.
    std::mutex _syncMutex;
    std::condition_variable_any _committed;
    std::condition_variable _syncedWake;
    std::deque<std::pair<uint64_t, std::vector<Pending*>>> _unsynced;
    /// What runs once a batch is synced, by the batch; and the failure of the last sync that failed.
    std::vector<std::pair<uint64_t, std::function<void(std::exception_ptr)>>> _whenSynced;
    std::exception_ptr _lastSyncFailure;
    std::jthread _syncer;    // ended after the committer, so that it syncs the committer's last batches
    std::jthread _committer; // last, so that it has ended before what it uses goes
};

} // namespace Server
