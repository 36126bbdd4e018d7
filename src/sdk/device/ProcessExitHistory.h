#pragma once

#include "engine/async/Task.h"
#include "engine/platform/FileDescriptor.h"

#include <optional>
#include <string>

namespace Sdk {

/// How a process of the game ended, in the terms of the phone's system.
struct ProcessExit {
    enum Code { ExitSelf = 1, Signaled = 2, CrashNative = 5 };
    enum Rank { Foreground = 100, Cached = 400 };

    int Reason = 0;
    int Pid = 0;
    int64_t TimestampMs = 0;
    int Importance = 0;
    std::string Description{};
    int64_t PssKb = 0;
    int64_t RssKb = 0;
};

/// Stands in for the system's list of process exits. A marker file always says how this process would have ended if
/// it vanished now; an orderly quit and, in an interactive game, a fatal signal correct it.
class ProcessExitHistory {
public:
    ProcessExitHistory();
    ~ProcessExitHistory();

    const std::optional<ProcessExit>& Previous() const { return _previous; }

private:
    Engine::Task<> KeepMarkerFreshAsync();
    void WriteMarker() const;

    std::optional<ProcessExit> _previous;
    Engine::FileDescriptor _marker;
    int _reason = ProcessExit::Signaled;
};

} // namespace Sdk
