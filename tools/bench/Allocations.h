#pragma once

#include <atomic>
#include <cstdint>

namespace Tools {

/// The allocations of the benchmark's own program, counted by its operator new; zero in any other program.
class Allocations {
public:
    static std::int64_t Count() { return _count.load(std::memory_order_relaxed); }
    static void Add() { _count.fetch_add(1, std::memory_order_relaxed); }

    /// How many allocations the work made.
    template <class F>
    static std::int64_t During(F&& work) {
        const std::int64_t before = Count();
        work();
        return Count() - before;
    }

private:
    static inline std::atomic<std::int64_t> _count = 0;
};

} // namespace Tools
