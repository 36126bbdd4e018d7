#pragma once

#include <cstddef>
#include <functional>

namespace Engine {

/// How much of the machine large work may take. `Normal` spreads it over up to eight threads, `High` over every core,
/// `BelowNormal` over half as many as `Normal`, and `Low` keeps it on the calling thread. Shared by the whole process.
enum class LoadingPriority { Low, BelowNormal, Normal, High };
LoadingPriority GetLoadingPriority();
void SetLoadingPriority(LoadingPriority priority);

/// Threads that `SideBySide` runs beside the calling one, at most, at the present priority.
std::size_t SideBySideHelpers();

/// Runs `work` once for each index below `count`, on other threads as well as this one, and returns when all are
/// done. It is also told which of the threads runs it, from 0 (this one) to `SideBySideHelpers()`, so that each can
/// use things of its own. The first exception thrown is thrown again here, once every thread has stopped.
void SideBySide(std::size_t count, const std::function<void(std::size_t index, std::size_t thread)>& work);

} // namespace Engine
