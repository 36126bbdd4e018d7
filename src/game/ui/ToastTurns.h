#pragma once

#include "engine/core/Runtime.h"

#include <set>

namespace Vostrelin {

/// Lets the toasts of different features show one after another, in the order in which they were queued.
class ToastTurns final : public Engine::System {
public:
    int64_t Take() { return *_waiting.insert(++_next).first; }
    bool IsTurn(int64_t ticket) const { return !_waiting.empty() && *_waiting.begin() == ticket; }
    void Release(int64_t ticket) { _waiting.erase(ticket); }

private:
    std::set<int64_t> _waiting;
    int64_t _next = 0;
};

} // namespace Vostrelin
