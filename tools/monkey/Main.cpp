#include "game/levels/LevelController.h"
#include "tools/driver/Saves.h"
#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyPlan.h"

#include <CLI/CLI.hpp>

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
    Tools::MonkeyPlan plan;
    CLI::App app("Presses everything at random. Fails on a crash, an error in the log, or a screen with no way on.");
    Tools::DescribeMonkeyOptions(app, plan);
    CLI11_PARSE(app, argc, argv);

    Tools::DriverOptions& options = plan.options;
    const int steps = plan.steps, city = plan.city, cardLevel = plan.cardLevel;
    options.printLevel = plan.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Error;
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
