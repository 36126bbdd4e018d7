#include "engine/async/Scheduler.h"

#include <algorithm>

namespace Engine {

Task<> Scheduler::Add(Phase phase, std::function<bool()> isDue, CancellationToken ct) {
    auto state = Detail::TaskState::Make();
    if (ct.IsCancelled())
        state->Cancel();
    else
        _waits[phase].push_back({state, std::move(isDue), std::move(ct)});
    return Task<>(Detail::TaskBase(std::move(state)));
}

void Scheduler::Suspend(std::coroutine_handle<> flow, const std::shared_ptr<Detail::TaskState>& awaited) {
    const auto entry = _suspended.insert(_suspended.end(), awaited);
    awaited->WhenDone([this, entry, flow] {
        _suspended.erase(entry);
        flow.resume();
    });
}

void Scheduler::Drain() {
    while (!_suspended.empty()) {
        // Only flows that wait for each other in a ring have no innermost wait.
        const auto innermost = std::ranges::find_if(_suspended, [](const auto& state) { return !state->isCoroutine; });
        const auto awaited = innermost != _suspended.end() ? *innermost : _suspended.front();
        awaited->Cancel();
    }
    _waits.clear();
}

void Scheduler::Wait::Poll() const {
    try {
        if (ct.IsCancelled())
            state->Cancel();
        else if (isDue())
            state->Succeed(nullptr);
    } catch (...) {
        state->Fail(std::current_exception());
    }
}

void Scheduler::Run(Phase phase) {
    const auto found = _waits.find(phase);
    if (found == _waits.end()) return;

    // Waits that begin during this run are first looked at in the next, and stand behind the older ones.
    std::vector<Wait>& waits = found->second;
    _polling.swap(waits);
    for (const Wait& wait : _polling)
        wait.Poll();
    std::erase_if(_polling, [](const Wait& wait) { return wait.state->Status() != TaskStatus::Pending; });
    std::ranges::move(waits, std::back_inserter(_polling));
    waits.clear();
    _polling.swap(waits);
}

} // namespace Engine
