#include "server/players/GroupCommit.h"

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
            for (Pending* write : writes)
                write->committed.release();
        }
    });
}

void GroupCommit::Write(const std::function<void()>& work) {
    Pending write{.work = &work};
    {
        const std::scoped_lock lock(_mutex);
        _pending.push_back(&write);
    }
    _arrived.notify_one();
    write.committed.acquire();
    if (write.failure) std::rethrow_exception(write.failure);
}

void GroupCommit::Commit(const std::vector<Pending*>& writes) {
    try {
        _database.Transact([&] {
            // The whole may run again, when a writer beside it collided with it.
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

} // namespace Server
