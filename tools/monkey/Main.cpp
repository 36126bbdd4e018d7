#include "game/levels/LevelController.h"
#include "tools/driver/Saves.h"
#include "tools/monkey/Monkey.h"

#include <CLI/CLI.hpp>

#include <limits>
#include <optional>

namespace {

/// The furthest city that the save reached, counted from 1.
int FrontierCity(Tools::Driver& driver) {
    try {
        return driver.Get<Vostrelin::LevelController>().ProgressLevelIndex() + 1;
    } catch (const std::exception&) {
        return 0; // The game is not up.
    }
}

} // namespace

int main(int argc, char** argv) {
    Tools::DriverOptions options;
    int steps = 5000;
    int city = 0;
    int cardLevel = 0;
    bool verbose = false;

    CLI::App app("Presses everything at random. Fails on a crash, an error in the log, or a screen with no way on.");
    app.add_option("--steps", steps, "How many moves to make")
        ->capture_default_str()
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--seed", options.seed, "Of the game and of the moves");
    app.add_option("--city", city, "Start from a save in this city rather than from a fresh one")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--cards", cardLevel, "The level of every upgrade card in that save")->check(CLI::Range(0, 1000));
    app.add_option("--out", options.outDir, "Where the picture of a failure goes")->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "Where progress is kept; without it, a temporary folder");
    app.add_option("--server", options.serverUrl, "A backend's URL, in place of the embedded one");
    app.add_flag("--dev", options.development, "Turn developer features on, such as the developer panel");
    app.add_flag("--verbose", verbose, "Print the whole log");
    CLI11_PARSE(app, argc, argv);

    options.printLevel = verbose ? Engine::LogLevel::Info : Engine::LogLevel::Error;
    // A folder or a server that the game cannot use is told as the game's own start tells it.
    std::optional<Tools::Driver> started;
    try {
        started.emplace(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
    Tools::Driver& driver = *started;
    try {
        if (city > 0 || cardLevel > 0) Tools::JumpToCity(driver, city, cardLevel);
        Tools::Monkey(driver, options.seed).Run(steps);
        fmt::print("Seed {}: {} steps without a fault, up to city {}.\n", options.seed, steps, FrontierCity(driver));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\nUp to city {}. See {}\n", error.what(), FrontierCity(driver),
                   driver.Shot(fmt::format("monkey-{}", options.seed)).string());
        return 1;
    }
}
