#pragma once

#include "tools/driver/Driver.h"

#include <CLI/CLI.hpp>

namespace Tools {

/// What the monkey's command line asks for.
struct MonkeyPlan {
    DriverOptions options;
    int steps = 5000;
    /// A save in this city, its cards at this level, in place of a fresh one.
    int city = 0;
    int cardLevel = 0;
    bool verbose = false;
};

/// Adds the monkey's options to `app`, which fills `plan` as it parses and refuses what it cannot play.
void DescribeMonkeyOptions(CLI::App& app, MonkeyPlan& plan);

} // namespace Tools
