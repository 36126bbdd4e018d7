/*
 * Carries a cancellation from a source to its tokens, their callbacks and linked sources. A source
 * and its tokens share one CancellationState, whose flag turns true once and never back. The state
 * holds callbacks weakly, so a callback can run only while its registration is kept. Restart swaps
 * in a new state and leaves the old one cancelled.
 */
#include "engine/async/Cancellation.h"

#include "engine/async/Waits.h"
#include "engine/core/ScopeExit.h"

#include <vector>

namespace Engine {

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

struct Detail::CancellationState {
    bool cancelled = false;
    std::vector<std::weak_ptr<std::function<void()>>> callbacks;
    /// The links to parent tokens, which last as long as anyone can see this state.
    std::vector<CancellationRegistration> links;
    // A parent keeps its own links in its state: with A above B above C, C still hears A after the
    // B source is dropped.
    std::vector<CancellationToken> parents;

    void Cancel() {
        if (std::exchange(cancelled, true)) return;
        // The list is emptied first and `cancelled` is set, so a callback registered from inside
        // this loop runs at once and does not disturb it.
        for (const auto& registered : std::exchange(callbacks, {})) {
            try {
                if (const auto callback = registered.lock()) (*callback)();
            } catch (...) {
                LogCurrentException();
            }
        }
    }
};

namespace {

std::function<void()> Canceller(std::weak_ptr<Detail::CancellationState> state) {
    // Weak, because a source's links hold this callback, and a strong capture would make the state
    // own itself.
    return [state = std::move(state)] {
        if (const auto held = state.lock()) held->Cancel();
    };
}

} // namespace

bool CancellationToken::IsCancelled() const {
    return _state && _state->cancelled;
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw Cancelled{};
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!_state) return {};
    if (_state->cancelled) {
        callback();
        return {};
    }
    auto held = std::make_shared<std::function<void()>>(std::move(callback));
    auto& callbacks = _state->callbacks;
    // Expired entries go only when the list is full: 4 of 4 with 3 expired shrinks to 1, and the
    // push needs no new memory.
    if (callbacks.size() == callbacks.capacity())
        std::erase_if(callbacks, [](const auto& registered) { return registered.expired(); });
    callbacks.push_back(held);
    return CancellationRegistration(std::move(held));
}

CancellationSource::CancellationSource() : _state(std::make_shared<Detail::CancellationState>()) {}

CancellationSource CancellationSource::Linked(std::initializer_list<CancellationToken> parents) {
    CancellationSource source;
    source._state->parents = parents;
    for (const CancellationToken& parent : parents)
        source._state->links.push_back(parent.Register(Canceller(source._state)));
    return source;
}

void CancellationSource::Cancel() {
    const auto state = _state; // A callback may replace or free this source.
    state->Cancel();
}

void CancellationSource::CancelAfter(double seconds) {
    DelayRealtime(seconds, Token()).State()->WhenDone(Canceller(_state));
}

CancellationToken CancellationSource::Restart(const CancellationToken& parent) {
    CancellationSource previous = std::exchange(*this, Linked({parent}));
    // Taken before Cancel, whose callbacks may replace or free this source.
    CancellationToken token = Token();
    previous.Cancel();
    return token;
}

} // namespace Engine
