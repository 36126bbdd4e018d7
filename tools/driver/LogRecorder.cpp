/*
 * Stores log entries as a runtime reports them and marks those that a query matched. Asking
 * therefore changes state: a matched error no longer appears among the unclaimed ones.
 */
#include "tools/driver/LogRecorder.h"

namespace Tools {

void LogRecorder::Listen(Engine::Runtime& runtime) {
    runtime.OnLog.Subscribe(this, [this](const Engine::LogEntry& entry) { _lines.push_back({entry}); });
}

int LogRecorder::Count(std::string_view text) {
    return static_cast<int>(LinesWith(text).size());
}

std::vector<std::string> LogRecorder::LinesWith(std::string_view text) {
    std::vector<std::string> found;
    for (Line& line : _lines) {
        if (line.entry.message.find(text) == std::string::npos) continue;
        // Only lines already recorded are claimed; the same error logged again later is unclaimed.
        line.claimed = true;
        found.push_back(line.entry.message);
    }
    return found;
}

std::vector<std::string> LogRecorder::UnclaimedErrors() const {
    std::vector<std::string> errors;
    for (const Line& line : _lines)
        if (line.entry.level >= Engine::LogLevel::Error && !line.claimed) errors.push_back(line.entry.message);
    return errors;
}

} // namespace Tools
