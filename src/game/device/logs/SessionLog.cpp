#include "game/device/logs/SessionLog.h"

#include "engine/core/DateTime.h"
#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

namespace Vostrelin {
namespace {

constexpr double FlushIntervalSeconds = 1;

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

/// The whole lines at the end of the text that fit.
std::string_view Tail(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    const size_t lineFeed = text.find('\n', text.size() - maxBytes);
    return lineFeed == std::string_view::npos ? std::string_view() : text.substr(lineFeed + 1);
}

/// What a file that has grown too long keeps: its last `maxBytes`, from the start of a line when one starts soon after
/// the cut, so that a very long line costs no more than itself.
std::string_view KeptTail(std::string_view text, size_t maxBytes) {
    constexpr size_t LineSearchBytes = 256;
    if (text.size() <= maxBytes) return text;
    size_t cut = text.size() - maxBytes;
    const size_t windowEnd = std::min(text.size(), cut + LineSearchBytes);
    while (cut < windowEnd && IsContinuationByte(text[cut]))
        ++cut;
    const size_t lineFeed = text.substr(0, windowEnd).find('\n', cut);
    cut = lineFeed == std::string_view::npos ? windowEnd : lineFeed + 1;
    // Never in the middle of a character.
    while (cut < text.size() && IsContinuationByte(text[cut]))
        ++cut;
    return text.substr(cut);
}

} // namespace

SessionLog::SessionLog() : _path(Files::DataPath("session_log.txt")) {
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
    Runtime::Current().OnLog.Subscribe(this, &SessionLog::Capture);
    Application::Current().OnPause.Subscribe(this, [this] { DrainPendingLogs(); });
}

void SessionLog::Capture(const LogEntry& entry) {
    const std::string level = entry.level == LogLevel::Info ? "" : fmt::format("[{}] ", EnumName(entry.level));
    _pending += fmt::format("[{}] {}{}\n", DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss"), level, entry.message);
}

void SessionLog::Tick() {
    if (Time::RealtimeSinceStartup() - _lastFlushTime >= FlushIntervalSeconds) DrainPendingLogs();
}

void SessionLog::Dispose() {
    Runtime::Current().OnLog.Unsubscribe(this);
    DrainPendingLogs();
}

void SessionLog::DrainPendingLogs() {
    if (_pending.empty()) return;
    _lastFlushTime = Time::RealtimeSinceStartup();
    const std::string entries = std::exchange(_pending, {});
    try {
        Files::Append(_path, entries);
        _fileBytes += entries.size();
        if (_fileBytes < _maxBytes) return;
        // The running count only says when to look: the file itself says whether it is over the limit.
        const std::string text = Files::Read(_path).value_or("");
        if (text.size() <= _maxBytes) {
            _fileBytes = text.size();
            return;
        }
        const std::string_view kept = KeptTail(text, _maxBytes / 2);
        Files::Write(_path, kept);
        _fileBytes = kept.size();
    } catch (const std::system_error&) {
        // Logging this would only feed the file that has just failed.
        return;
    }
}

std::string SessionLog::ReverseLogEntries(std::string_view text) {
    std::vector<std::string> entries;
    for (std::string& line : Strings::Split(text, '\n'))
        if (line.starts_with('['))
            entries.push_back(std::move(line));
        else if (!entries.empty())
            entries.back() += '\n' + line;
    std::ranges::reverse(entries);
    return Strings::Join(entries, "\n");
}

std::string SessionLog::ReadNewestFirst(size_t maxBytes) {
    DrainPendingLogs();
    try {
        const auto text = Files::Read(_path);
        return text ? ReverseLogEntries(Tail(*text, maxBytes)) : "[Log file not available]";
    } catch (const std::system_error& error) {
        return fmt::format("[Failed to read log file: {}]", error.what());
    }
}

} // namespace Vostrelin
