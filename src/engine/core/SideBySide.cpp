/*
 * Spreads indices over the calling thread and a number of async tasks that take from one atomic
 * counter. The process-wide priority decides how many tasks may help; the caller works too, then
 * waits for them all.
 */
#include "engine/core/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace Engine {

namespace {

std::atomic<LoadingPriority> priority = LoadingPriority::Normal;

} // namespace

LoadingPriority GetLoadingPriority() {
    return priority;
}

void SetLoadingPriority(LoadingPriority value) {
    priority = value;
}

std::size_t SideBySideHelpers() {
    static const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 2);
    // With 16 cores this is 7, so `BelowNormal` gives 3 helpers and `High` gives 15.
    static const std::size_t normal = std::min<std::size_t>(cores, 8) - 1;
    switch (priority.load()) {
    case LoadingPriority::Low: return 0;
    case LoadingPriority::BelowNormal: return std::max<std::size_t>(normal / 2, 1);
    case LoadingPriority::Normal: return normal;
    case LoadingPriority::High: return cores - 1;
    }
    return normal;
}

void SideBySide(std::size_t count, const std::function<void(std::size_t index, std::size_t thread)>& work) {
    // Each thread takes the next index left, so that a few long pieces of work do not hold up the rest.
    std::atomic<std::size_t> next = 0;
    const auto share = [&](std::size_t thread) {
        for (std::size_t index = next++; index < count; index = next++)
            work(index, thread);
    };
    std::vector<std::future<void>> running;
    // The caller counts as one worker, so `count` - 1 helpers are enough. The inner `min` keeps a
    // count of 0 from wrapping round.
    for (std::size_t helper = 1; helper <= std::min(SideBySideHelpers(), count - std::min<std::size_t>(count, 1));
         ++helper)
        running.push_back(std::async(std::launch::async, share, helper));
    std::exception_ptr failure;
    try {
        share(0);
    } catch (...) {
        failure = std::current_exception();
        // Leaves no index to take, so helpers stop after their present piece. A helper's exception
        // ends only its own loop.
        next = count;
    }
    // Waits even after a failure, because the tasks refer to `next` and `work`. The caller's
    // exception takes precedence, then that of the lowest-numbered helper.
    for (std::future<void>& done : running) {
        try {
            done.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace Engine
