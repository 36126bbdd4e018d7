/*
 * Binds the monkey's command line to its plan, with the range checks that turn away bad numbers
 * during parsing. CLI11 keeps references to the plan's fields and writes them only when the app
 * parses, so the plan must outlive that parse.
 */
#include "tools/monkey/MonkeyPlan.h"

#include "tools/driver/DrivePlan.h"

#include <limits>

namespace Tools {

void DescribeMonkeyOptions(CLI::App& app, MonkeyPlan& plan) {
    DriverOptions& options = plan.options;
    // The default is captured here for the help text, so the plan must already hold it.
    app.add_option("--steps", plan.steps, "How many moves to make")
        ->capture_default_str()
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    AddSeedOption(app, options.seed, "Of the game and of the moves");
    // Zero, the default, asks for no particular city; a jump is made once either this or the card
    // level is above zero.
    app.add_option("--city", plan.city, "Start from a save in this city rather than from a fresh one")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--cards", plan.cardLevel, "The level of every upgrade card in that save")
        ->check(CLI::Range(0, 1000));
    app.add_option("--out", options.outDir, "Where the picture of a failure goes")->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "Where progress is kept; without it, a temporary folder");
    app.add_option("--server", options.serverUrl, "A backend's URL, in place of the embedded one");
    app.add_flag("--dev", options.development, "Turn developer features on, such as the developer panel");
    app.add_flag("--verbose", plan.verbose, "Print the whole log");
}

} // namespace Tools
