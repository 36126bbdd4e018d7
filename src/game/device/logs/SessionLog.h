#pragma once

#include "game/common/Game.h"

#include <filesystem>

namespace Vostrelin {

/// Keeps this launch's log in "session_log.txt", within a size limit. A failure to write only loses lines.
class SessionLog final : public ITickable, public IDisposable {
public:
    static constexpr size_t Mebibyte = 1024 * 1024;

    /// Empties the previous launch's file and begins to capture.
    SessionLog();

    /// Beyond this, the file is cut to its newest half.
    void SetMaxBytes(size_t bytes) { _maxBytes = bytes; }
    /// The newest entries that fit, newest first.
    std::string ReadNewestFirst(size_t maxBytes);
    /// An entry begins with "[" and keeps every line up to the next, blank ones too; lines before the first are
    /// dropped. The entries are joined by line feeds.
    static std::string ReverseLogEntries(std::string_view text);

    void Tick() override;
    /// Ends the capture; the file stays.
    void Dispose() override;

private:
    void Capture(const LogEntry& entry);
    void DrainPendingLogs();

    std::filesystem::path _path;
    std::string _pending;
    size_t _fileBytes = 0;
    size_t _maxBytes = 5 * Mebibyte;
    double _lastFlushTime = 0;
};

} // namespace Vostrelin
