#include "tools/driver/LogRecorder.h"

namespace Tools {

void LogRecorder::Listen(Engine::Runtime& runtime) {
    runtime.OnLog.Subscribe(this, [this](const Engine::LogEntry& entry) { _lines.push_back({entry}); });
}

int LogRecorder::Count(std::string_view text) {
    int count = 0;
    for (Line& line : _lines) {
        if (line.entry.message.find(text) == std::string::npos) continue;
        line.claimed = true;
        ++count;
    }
    return count;
}

std::vector<std::string> LogRecorder::UnclaimedErrors() const {
    std::vector<std::string> errors;
    for (const Line& line : _lines)
        if (line.entry.level >= Engine::LogLevel::Error && !line.claimed) errors.push_back(line.entry.message);
    return errors;
}

} // namespace Tools
