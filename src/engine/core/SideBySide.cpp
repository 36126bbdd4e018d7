#include "engine/core/SideBySide.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace Engine {

std::size_t SideBySideHelpers() {
    static const std::size_t helpers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8) - 1;
    return helpers;
}

void SideBySide(std::size_t count, const std::function<void(std::size_t index, std::size_t thread)>& work) {
    // Each thread takes the next index left, so that a few long pieces of work do not hold up the rest.
    std::atomic<std::size_t> next = 0;
    const auto share = [&](std::size_t thread) {
        for (std::size_t index = next++; index < count; index = next++)
            work(index, thread);
    };
    std::vector<std::future<void>> running;
    for (std::size_t helper = 1; helper <= std::min(SideBySideHelpers(), count - std::min<std::size_t>(count, 1));
         ++helper)
        running.push_back(std::async(std::launch::async, share, helper));
    std::exception_ptr failure;
    try {
        share(0);
    } catch (...) {
        failure = std::current_exception();
        next = count;
    }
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
