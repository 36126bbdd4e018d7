#pragma once

#include "engine/core/Runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tools {

/// Keeps a game's log, so that a test or a script can ask what was written. It must outlive the runtimes it hears.
class LogRecorder {
public:
    void Listen(Engine::Runtime& runtime);

    /// How many lines hold that text. Errors among them count as expected from then on.
    int Count(std::string_view text);
    bool Has(std::string_view text) { return Count(text) > 0; }
    /// The lines that hold that text, in the order written; errors among them count as expected, as with `Count`.
    std::vector<std::string> LinesWith(std::string_view text);

    /// The errors and exceptions that nobody asked about.
    std::vector<std::string> UnclaimedErrors() const;

private:
    struct Line {
        Engine::LogEntry entry;
        bool claimed = false;
    };
    std::vector<Line> _lines;
};

} // namespace Tools
