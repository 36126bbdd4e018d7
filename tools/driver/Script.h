#pragma once

#include "tools/driver/Driver.h"

#include <filesystem>

namespace Tools {

/// A play script: one step to a line, `#` for comments. `docs/content.md` lists the verbs.
class Script {
public:
    /// Throws a `DriverError` that names file and line when the file cannot be read, or holds a line that no step could
    /// play: a verb that there is not, or arguments that are missing, too many or not numbers where numbers go.
    explicit Script(std::filesystem::path file);

    /// Applies the script's `config` and `tutorials` lines, which take effect before the game starts.
    DriverOptions Configure(DriverOptions options) const;

    /// Throws a `DriverError` that names file and line at the first step that fails, or after which the log holds an
    /// error that no `expect-log` claims.
    void Play(Driver& driver) const { Play(driver, {}); }
    /// Calls `afterStep` after each step, with whether it was a `checkpoint`; when it answers false, the play ends
    /// there. Calls `beforeStep`, when given, before each step, with whether it is the script's scaffolding rather
    /// than play: a `jump-to-city`, which makes a save as no player could, restarting the game on the way.
    void Play(Driver& driver, const std::function<bool(bool checkpoint)>& afterStep,
              const std::function<void(bool setup)>& beforeStep = {}) const;

private:
    struct Line {
        std::string place;
        std::string verb;
        std::string rest;
    };

    void Load(const std::filesystem::path& file, int depth);

    std::vector<Line> _lines;
};

} // namespace Tools
