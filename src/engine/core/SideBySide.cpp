#include "engine/core/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine {

namespace {

std::atomic<LoadingPriority> priority = LoadingPriority::Normal;

/// Threads parked between calls, so that work that runs in every frame does not start threads each time: starting
/// and ending one costs more of the processor than some of that work.
class Helpers {
public:
    ~Helpers() {
        {
            const std::scoped_lock lock(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads)
            thread.join();
    }

    /// Starts `share` on helpers 1 to `count`, each with its number. False, without starting it, while another call
    /// has them.
    bool Start(std::size_t count, const std::function<void(std::size_t)>& share) {
        if (!_busy.try_lock()) return false;
        {
            const std::scoped_lock lock(_mutex);
            while (_threads.size() < count)
                _threads.emplace_back([this, number = _threads.size() + 1] { Serve(number); });
            _share = &share;
            _asked = count;
            _running = count;
            _failure = nullptr;
            ++_round;
        }
        _wake.notify_all();
        return true;
    }

    /// Once all that `Start` started are done: the failure of the first that threw, if any.
    std::exception_ptr Finish() {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [&] { return _running == 0; });
        const std::exception_ptr failure = _failure;
        lock.unlock();
        _busy.unlock();
        return failure;
    }

private:
    void Serve(std::size_t number) {
        std::uint64_t seen = 0;
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [&] { return _stopping || _round != seen; });
            if (_stopping) return;
            seen = _round;
            if (number > _asked) continue;
            const std::function<void(std::size_t)>& share = *_share;
            lock.unlock();
            std::exception_ptr failure;
            try {
                share(number);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !_failure) _failure = failure;
            if (--_running == 0) _done.notify_one();
        }
    }

    std::mutex _busy; ///< held from `Start` to `Finish`
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::vector<std::thread> _threads;
    const std::function<void(std::size_t)>* _share = nullptr;
    std::size_t _asked = 0, _running = 0;
    std::uint64_t _round = 0;
    std::exception_ptr _failure;
    bool _stopping = false;
};

} // namespace

LoadingPriority GetLoadingPriority() {
    return priority;
}

void SetLoadingPriority(LoadingPriority value) {
    priority = value;
}

std::size_t SideBySideHelpers() {
    static const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 2);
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
    const std::size_t helpers = std::min(SideBySideHelpers(), count - std::min<std::size_t>(count, 1));
    static Helpers parked;
    const std::function<void(std::size_t)> helping = share;
    const bool parkedHelp = helpers > 0 && parked.Start(helpers, helping);
    // Threads of their own where the parked ones serve another call, such as the one that this work is part of.
    std::vector<std::future<void>> running;
    for (std::size_t helper = 1; helper <= helpers && !parkedHelp; ++helper)
        running.push_back(std::async(std::launch::async, share, helper));
    std::exception_ptr failure;
    try {
        share(0);
    } catch (...) {
        failure = std::current_exception();
        next = count;
    }
    if (parkedHelp)
        if (const std::exception_ptr theirs = parked.Finish(); theirs && !failure) failure = theirs;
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
