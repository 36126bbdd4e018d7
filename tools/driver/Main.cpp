#include "tools/driver/Script.h"

#include <CLI/CLI.hpp>

namespace {

void Play(const Tools::Script& script, const Tools::DriverOptions& options) {
    Tools::Driver driver(script.Configure(options));
    try {
        script.Play(driver);
    } catch (const Tools::DriverError& error) {
        throw Tools::DriverError(fmt::format("{}\nSee {}", error.what(), driver.Shot("failure").string()));
    }
}

} // namespace

int main(int argc, char** argv) {
    Tools::DriverOptions options;
    std::string file;
    std::vector<int> size{options.screenSize.x, options.screenSize.y};
    bool verbose = false;

    CLI::App app("Plays a script in the real game, without a window and on a virtual clock.");
    app.add_option("script", file, "The script to play")->required();
    app.add_option("--seed", options.seed, "Of all that is random");
    app.add_option("--data-dir", options.dataDir, "Where progress is kept; without it, the game starts fresh");
    app.add_option("--out", options.outDir, "Where screenshots go")->capture_default_str();
    app.add_option("--content", options.contentDir, "Another content folder");
    app.add_option("--server", options.serverUrl, "A backend's URL, in place of the embedded one");
    app.add_option("--size", size,
                   "Of the window in pixels, as 540x960: each side from 16 to 4096; beyond 9:21 or 3:4 the game keeps "
                   "a centred frame")
        ->type_name("WIDTHxHEIGHT")
        ->delimiter('x')
        ->expected(2)
        ->check(CLI::Range(16, 4096).description(""));
    app.add_flag("--verbose", verbose, "Print the whole log");
    app.add_flag("--dev", options.development, "Turn developer features on, such as the developer panel");
    CLI11_PARSE(app, argc, argv);

    options.screenSize = {size[0], size[1]};
    if (!options.serverUrl.empty())
        fmt::print(stderr,
                   "The script's remote settings, such as its tutorials and its config lines, reach only the "
                   "embedded server: against {} a save made without --server plays best.\n",
                   options.serverUrl);
    if (verbose) options.printLevel = Engine::LogLevel::Info;
    try {
        Play(Tools::Script(file), options);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
