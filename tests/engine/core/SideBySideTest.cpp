/*
 * Checks that SideBySide calls the work once per index, passes thread numbers within range and
 * reports a failure only after the work has stopped. Atomic counters record the calls, since
 * several threads may write them at once.
 */
#include "engine/core/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace Engine {
namespace {

TEST(SideBySide, RunsEachIndexOnceAndEachThreadWithItsOwnNumber) {
    for (const std::size_t count : {0u, 1u, 40u}) {
        std::vector<std::atomic<int>> runs(count);
        // One more than the helpers, for the calling thread. A thread number out of range makes
        // at() throw and so fails the test.
        std::vector<std::atomic<int>> byThread(SideBySideHelpers() + 1);
        SideBySide(count, [&](std::size_t index, std::size_t thread) {
            ++runs.at(index);
            ++byThread.at(thread);
        });
        for (const std::atomic<int>& run : runs)
            EXPECT_EQ(run, 1) << "of " << count;
    }
}

TEST(SideBySide, ThrowsTheFailureOnceEveryThreadHasStopped) {
    std::atomic<int> running = 0;
    std::atomic<int> done = 0;
    const auto work = [&](std::size_t index, std::size_t) {
        ++running;
        if (index == 3) throw std::runtime_error("broken");
        ++done;
        --running;
    };
    EXPECT_THROW(SideBySide(20, work), std::runtime_error);
    // The failing call raises the count and never lowers it. A higher number would mean that
    // SideBySide returned while another call was still inside work, using these locals.
    EXPECT_EQ(running, 1) << "only the failed one is left unfinished";
    // Indexes not yet started when the failure comes may be skipped, so fewer than 19 is allowed.
    EXPECT_LE(done, 19);
}

} // namespace
} // namespace Engine
