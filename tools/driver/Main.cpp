/*
 * Command line entry: parses the options, loads the script, then plays it in a fresh driver.
 * Failures end up on stderr with exit code 1.
 */
#include "tools/driver/DrivePlan.h"
#include "tools/driver/Script.h"

#include <CLI/CLI.hpp>

namespace {

void Play(const Tools::Script& script, const Tools::DriverOptions& options) {
    // Stands outside the try because a screenshot needs a driver that was built.
    Tools::Driver driver(script.Configure(options));
    try {
        script.Play(driver);
    } catch (const Tools::DriverError& error) {
        // The shot is taken here, while the driver still lives; unwinding out of this function
        // destroys it.
        throw Tools::DriverError(fmt::format("{}\nSee {}", error.what(), driver.Shot("failure").string()));
    }
}

} // namespace

int main(int argc, char** argv) {
    Tools::DrivePlan plan;
    CLI::App app("Plays a script in the real game, without a window and on a virtual clock.");
    Tools::DescribeDriveOptions(app, plan);
    CLI11_PARSE(app, argc, argv);

    const Tools::DriverOptions options = Tools::DriveOptions(plan);
    if (!options.serverUrl.empty())
        fmt::print(stderr,
                   "The script's remote settings, such as its tutorials and its config lines, reach only the "
                   "embedded server: against {} a save made without --server plays best.\n",
                   options.serverUrl);
    try {
        // The script is read and checked first, so a bad line fails before a game starts.
        Play(Tools::Script(plan.script), options);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
