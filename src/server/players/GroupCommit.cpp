#include "server/players/GroupCommit.h"

#include "server/players/PlayerStore.h"

#include <fmt/format.h>

#include <algorithm>

namespace Server {

GroupCommit::GroupCommit(Database& database, std::function<void()> ended)
    : _database(database), _ended(std::move(ended)) {
    if (_database.Kind() == Database::Dialect::Sqlite)
        _lastOfPlayer = std::make_unique<std::atomic<uint64_t>[]>(PlayerSlots);
    _syncer = std::jthread([this](const std::stop_token& stop) { SyncCommitted(stop); });
    _committer = std::jthread([this](const std::stop_token& stop) {
        std::vector<Pending*> writes;
        while (true) {
            {
                std::unique_lock lock(_mutex);
                _arrived.wait(lock, stop, [this] { return !_pending.empty(); });
                // Writes that came before the stop are still committed.
                if (_pending.empty()) return;
                const size_t taken = std::min(_pending.size(), MaxWritesPerCommit);
                writes.assign(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(taken));
                _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(taken));
            }
            if (!_syncChosen) {
                _syncChosen = true;
                try {
                    if (_lastOfPlayer) _sync = _database.SyncCommitsApart();
                    _syncsApart.store(static_cast<bool>(_sync));
                } catch (const std::exception& error) {
                    // Each commit is synced before it returns, as before.
                    fmt::print(stderr, "[Server] The store's commits are synced one by one: {}\n", error.what());
                }
            }
            // Counted before anything of the batch may be seen, so that a reader that saw it knows of it.
            const uint64_t batch = _begun.load() + 1;
            if (_syncsApart.load()) MarkWritten(writes, batch);
            _begun.store(batch);
            Commit(writes);
            if (_ended) _ended();
            if (!_syncsApart.load()) {
                _synced.store(batch);
                Wake(writes);
                continue;
            }
            // The next batch runs while this one is synced. The writers who answer for their writes once they are
            // synced go on now, knowing their batch; the others are woken by the sync.
            std::vector<Pending*> committed;
            std::erase_if(writes, [&](Pending* write) {
                if (!write->beforeSync) return false;
                write->batch = batch;
                committed.push_back(write);
                return true;
            });
            {
                const std::scoped_lock lock(_syncMutex);
                _unsynced.emplace_back(batch, writes);
            }
            _committed.notify_one();
            Wake(committed);
        }
    });
}

void GroupCommit::Write(const std::function<void()>& work, std::string_view player, std::string_view newAccount) {
    Pending write{.work = &work, .player = player, .newAccount = newAccount};
    Await(write);
    if (write.failure) std::rethrow_exception(write.failure);
}

GroupCommit::Committed GroupCommit::WriteCommitted(const std::function<void()>& work, std::string_view player,
                                                   std::string_view newAccount) {
    Pending write{.work = &work, .player = player, .newAccount = newAccount, .beforeSync = true};
    Await(write);
    // Where each commit is synced before it returns, the write's batch is synced as it ends.
    return {.batch = write.batch, .failure = write.failure};
}

void GroupCommit::Await(Pending& write) {
    {
        const std::scoped_lock lock(_mutex);
        _pending.push_back(&write);
    }
    _arrived.notify_one();
    std::unique_lock ended(write.mutex);
    write.endedWake.wait(ended, [&] { return write.ended; });
}

void GroupCommit::WhenSynced(uint64_t batch, std::function<void(std::exception_ptr)> then) {
    std::exception_ptr failure;
    {
        const std::scoped_lock lock(_syncMutex);
        if (Synced(batch)) {
            // Run below, outside the lock.
        } else if (_syncFailed.load() >= batch) {
            failure = _lastSyncFailure;
        } else {
            _whenSynced.emplace_back(batch, std::move(then));
            return;
        }
    }
    then(failure);
}

uint64_t GroupCommit::LastBatchOf(std::string_view player) const {
    if (!_lastOfPlayer) return 0;
    return std::max(_unnamed.load(), _lastOfPlayer[std::hash<std::string_view>{}(player) % PlayerSlots].load());
}

void GroupCommit::AwaitSynced(uint64_t batch) {
    // Where each commit is synced before it returns, every batch that a read may see is.
    if (!_syncsApart.load() || _synced.load() >= batch) return;
    std::unique_lock lock(_syncMutex);
    _syncedWake.wait(lock, [&] { return _synced.load() >= batch || _syncFailed.load() >= batch; });
    if (_synced.load() < batch)
        throw std::runtime_error("What was read may not be on the disk yet: the store's log could not be synced");
}

void GroupCommit::MarkWritten(const std::vector<Pending*>& writes, uint64_t batch) {
    for (const Pending* write : writes) {
        const std::string_view name = write->player.empty() ? write->newAccount : write->player;
        if (name.empty())
            _unnamed.store(batch);
        else
            _lastOfPlayer[std::hash<std::string_view>{}(name) % PlayerSlots].store(batch);
    }
}

void GroupCommit::Wake(const std::vector<Pending*>& writes) {
    for (Pending* write : writes) {
        // Woken under the lock, since the writer's `Pending` goes as soon as it sees the end.
        const std::scoped_lock ended(write->mutex);
        write->ended = true;
        write->endedWake.notify_one();
    }
}

void GroupCommit::SyncCommitted(const std::stop_token& stop) {
    std::deque<std::pair<uint64_t, std::vector<Pending*>>> batches;
    while (true) {
        {
            std::unique_lock lock(_syncMutex);
            // The committer has ended before the stop, so nothing comes after what is left.
            _committed.wait(lock, stop, [this] { return !_unsynced.empty(); });
            if (_unsynced.empty()) return;
            batches.swap(_unsynced);
        }
        // One sync for every batch committed before it began, however many came while the one before ran.
        std::exception_ptr failure;
        try {
            _sync();
        } catch (...) {
            failure = std::current_exception();
        }
        std::vector<std::function<void(std::exception_ptr)>> thens;
        {
            const std::scoped_lock lock(_syncMutex);
            const uint64_t last = batches.back().first;
            (failure ? _syncFailed : _synced).store(last);
            if (failure) _lastSyncFailure = failure;
            // Their writers registered them in whatever order their threads ran.
            std::erase_if(_whenSynced, [&](auto& waiting) {
                if (waiting.first > last) return false;
                thens.push_back(std::move(waiting.second));
                return true;
            });
        }
        _syncedWake.notify_all();
        for (const auto& then : thens)
            then(failure);
        for (auto& [batch, writes] : batches) {
            if (failure)
                for (Pending* write : writes)
                    if (!write->failure) write->failure = failure;
            Wake(writes);
        }
        batches.clear();
    }
}

namespace {

/// A write of a batch that ran without a part of its own for each threw.
struct WriteFailed {};

} // namespace

void GroupCommit::Commit(const std::vector<Pending*>& writes) {
    // Nearly every batch runs without a failing write: its writes go without a part of their own each, which would
    // take two statements more for each of them, and only a batch in which one throws runs again, each write a part.
    try {
        _database.Transact([&] {
            // The whole may run again, when a writer beside it collided with it.
            LockPlayers(writes);
            for (Pending* write : writes) {
                write->failure = nullptr;
                try {
                    (*write->work)();
                } catch (...) {
                    // One that ended the whole transaction (a collision, which runs it again) goes on as it is.
                    if (!_database.InTransaction()) throw;
                    write->failure = std::current_exception();
                    throw WriteFailed();
                }
            }
        });
        return;
    } catch (const WriteFailed&) {
        // Undone as a whole: a batch of one write has its failure, and a larger one runs again.
        if (writes.size() == 1) return;
    } catch (...) {
        if (writes.size() == 1) {
            writes[0]->failure = std::current_exception();
            return;
        }
    }
    CommitInParts(writes);
}

void GroupCommit::CommitInParts(const std::vector<Pending*>& writes) {
    try {
        _database.Transact([&] {
            LockPlayers(writes);
            for (Pending* write : writes)
                try {
                    write->failure = nullptr;
                    _database.Transact(*write->work);
                } catch (...) {
                    // A failure that ended the whole transaction fails it; any other is the write's own.
                    if (!_database.InTransaction()) throw;
                    write->failure = std::current_exception();
                }
        });
    } catch (...) {
        if (writes.size() == 1) {
            writes[0]->failure = std::current_exception();
            return;
        }
        for (Pending* write : writes)
            try {
                write->failure = nullptr;
                _database.Transact(*write->work);
            } catch (...) {
                write->failure = std::current_exception();
            }
    }
}

void GroupCommit::LockPlayers(const std::vector<Pending*>& writes) {
    // A store with a single writer has nobody to wait for.
    if (_database.Kind() == Database::Dialect::Sqlite) return;
    std::vector<std::string_view> accounts;
    std::vector<std::string> players;
    for (const Pending* write : writes) {
        if (!write->newAccount.empty()) accounts.push_back(write->newAccount);
        if (!write->player.empty()) players.emplace_back(write->player);
    }
    std::ranges::sort(accounts);
    accounts.erase(std::ranges::unique(accounts).begin(), accounts.end());
    std::ranges::sort(players);
    players.erase(std::ranges::unique(players).begin(), players.end());
    // One player's writes lock its row first all the same, and a new account alone is nobody else's yet.
    if (accounts.size() + players.size() < 2) return;
    std::vector<Database::Statement> statements;
    for (const std::string_view account : accounts)
        if (auto lock = _database.LockStatement(account)) statements.push_back(std::move(*lock));
    // The rows in one statement: a batch of a hundred saves of a hundred players took a hundred more statements.
    const std::string list = PlayerStore::PlayersList(players);
    if (players.size() == 1) {
        if (auto lock = PlayerStore::LockStatement(_database, players[0])) statements.push_back(std::move(*lock));
    } else if (auto lock = PlayerStore::LockAllStatement(_database, list)) {
        statements.push_back(std::move(*lock));
    }
    if (!statements.empty()) _database.RunEach(statements);
}

} // namespace Server
