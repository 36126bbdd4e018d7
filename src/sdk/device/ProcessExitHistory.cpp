/*
 * Tells how the previous run ended by means of a small file that this run keeps overwriting. The
 * constructor reads the old marker, then rewrites it every two seconds, on pause and on quitting.
 * A fatal signal adds its number to the last marker, so the next launch can report a native crash.
 */
#include "sdk/device/ProcessExitHistory.h"

#include "engine/async/Waits.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

namespace Sdk {
namespace {

using namespace Engine;

constexpr double RefreshSeconds = 2;
constexpr std::array FatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

/// The file's bytes. They are raw so that a signal handler can write its part.
struct Marker {
    int32_t signal;
    int32_t reason;
    int32_t pid;
    int32_t importance;
    int64_t timestampMs;
    int64_t rssKb;
};

/// Signals belong to the process, so this alone cannot live in a game.
std::atomic<int> markerForSignals = -1;

void NoteFatalSignal(int signal) {
    const int32_t number = signal;
    // Overwrites only the signal field, so the pid, time and memory of the last refresh survive.
    // While the descriptor is -1 the write merely fails.
    std::ignore = pwrite(markerForSignals, &number, sizeof number, offsetof(Marker, signal));
    // With the default action back, raising the signal again ends the process as it would have
    // without this handler.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::optional<ProcessExit> ReadMarker(const FileDescriptor& file) {
    Marker marker{};
    // A new, empty file reads 0 bytes and so gives no previous exit.
    if (pread(file.Get(), &marker, sizeof marker, 0) != sizeof marker) return std::nullopt;
    // A signal outranks the stored reason: a marker with SIGSEGV becomes `CrashNative`, described
    // by the signal's text.
    return ProcessExit{.Reason = marker.signal ? ProcessExit::CrashNative : marker.reason,
                       .Pid = marker.pid,
                       .TimestampMs = marker.timestampMs,
                       .Importance = marker.importance,
                       .Description = marker.signal ? strsignal(marker.signal) : "",
                       .RssKb = marker.rssKb};
}

} // namespace

ProcessExitHistory::ProcessExitHistory()
    : _marker(open(Files::DataPath("process_exit.bin").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR)) {
    if (!_marker) return;
    // Must come before the first `WriteMarker`, which overwrites the previous run's marker.
    _previous = ReadMarker(_marker);
    Application::Current().OnPause.Subscribe(this, [this] { WriteMarker(); });
    Application::Current().OnQuitting.Subscribe(this, [this] {
        _reason = ProcessExit::ExitSelf;
        WriteMarker();
    });
    KeepMarkerFreshAsync().Forget();

    if (!Runtime::Current().Options().interactive) return;
    markerForSignals = _marker.Get();
    for (const int signal : FatalSignals)
        std::signal(signal, NoteFatalSignal);
}

ProcessExitHistory::~ProcessExitHistory() {
    int own = _marker.Get();
    // Clears the descriptor only if it is still this object's, so a newer history's one stays in
    // place.
    markerForSignals.compare_exchange_strong(own, -1);
}

Task<> ProcessExitHistory::KeepMarkerFreshAsync() {
    while (true) {
        WriteMarker();
        co_await DelayRealtime(RefreshSeconds);
    }
}

void ProcessExitHistory::WriteMarker() const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Each write covers the whole marker with signal 0, so an old crash is not reported twice.
    const Marker marker{.signal = 0,
                        .reason = _reason,
                        .pid = getpid(),
                        .importance = Application::Current().IsPaused() ? ProcessExit::Cached : ProcessExit::Foreground,
                        .timestampMs = DateTime::UtcNow().ToUnixMilliseconds(),
                        .rssKb = usage.ru_maxrss};
    // A marker that cannot be written only costs a report.
    std::ignore = pwrite(_marker.Get(), &marker, sizeof marker, 0);
}

} // namespace Sdk
