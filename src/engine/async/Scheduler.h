#pragma once

#include "engine/async/Task.h"
#include "engine/core/Runtime.h"

#include <coroutine>
#include <functional>
#include <list>
#include <map>
#include <vector>

namespace Engine {

/// Ends the waits of `Waits.h` when they are due, and knows every suspended flow so that shutdown can drain them.
class Scheduler final : public System {
public:
    /// A wait that ends in the first run of `phase` in which `isDue` holds.
    Task<> Add(Phase phase, std::function<bool()> isDue, CancellationToken ct);

    /// Resumes `flow` when `awaited` ends.
    void Suspend(std::coroutine_handle<> flow, const std::shared_ptr<Detail::TaskState>& awaited);

    /// Cancels what every flow waits for, innermost first, until none is left.
    void Drain();
    bool HasFlows() const { return !_suspended.empty(); }

    void Run(Phase phase) override;

private:
    struct Wait {
        std::shared_ptr<Detail::TaskState> state;
        std::function<bool()> isDue;
        CancellationToken ct;

        void Poll() const;
    };

    std::map<Phase, std::vector<Wait>> _waits;
    std::vector<Wait> _polling;
    /// What each suspended flow waits for.
    std::list<std::shared_ptr<Detail::TaskState>> _suspended;
};

} // namespace Engine
