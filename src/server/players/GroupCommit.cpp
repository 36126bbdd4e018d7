#include "server/players/GroupCommit.h"

#include "server/players/PlayerStore.h"

#include <algorithm>

namespace Server {

GroupCommit::GroupCommit(Database& database, std::function<void()> ended)
    : _database(database), _ended(std::move(ended)) {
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
            Commit(writes);
            if (_ended) _ended();
            for (Pending* write : writes) {
                // Woken under the lock, since the writer's `Pending` goes as soon as it sees the end.
                const std::scoped_lock ended(write->mutex);
                write->ended = true;
                write->endedWake.notify_one();
            }
        }
    });
}

void GroupCommit::Write(const std::function<void()>& work, std::string_view player, std::string_view newAccount) {
    Pending write{.work = &work, .player = player, .newAccount = newAccount};
    {
        const std::scoped_lock lock(_mutex);
        _pending.push_back(&write);
    }
    _arrived.notify_one();
    {
        std::unique_lock ended(write.mutex);
        write.endedWake.wait(ended, [&] { return write.ended; });
    }
    if (write.failure) std::rethrow_exception(write.failure);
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
