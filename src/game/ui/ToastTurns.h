#pragma once

#include <cstdint>
#include <set>

namespace Vostrelin {

/// The one turn queue of every feature's toasts, so that no two play over each other: a toast takes a ticket when it
/// is requested, plays when its ticket is the oldest, and releases it when done or dropped.
class ToastTurns {
public:
    int64_t Take() {
        _waiting.insert(++_last);
        return _last;
    }
    bool IsTurn(int64_t ticket) const { return !_waiting.empty() && *_waiting.begin() == ticket; }
    void Release(int64_t ticket) { _waiting.erase(ticket); }

private:
    std::set<int64_t> _waiting;
    int64_t _last = 0;
};

} // namespace Vostrelin
