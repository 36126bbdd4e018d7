#include "tools/bench/Allocations.h"
#include "tools/bench/Benchmark.h"
#include "tools/driver/Saves.h"

#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

// Every allocation of this program is counted, for the budgets that say that something allocates nothing.
void* operator new(std::size_t size) {
    Tools::Allocations::Add();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

/// In a process of its own, so that neither its memory nor its warm caches count in the measurement.
bool PrepareSave(const Tools::DriverOptions& options, int city, int cardLevel, bool race) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            Tools::Driver driver(options);
            Tools::JumpToCity(driver, city, cardLevel);
            if (race) Tools::Benchmark::PrepareRaceSave(driver);
        } catch (const std::exception& error) {
            fmt::print(stderr, "bench: {}\n", error.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

} // namespace

int main(int argc, char** argv) {
    int city = 2;
    int cardLevel = 24;
    Tools::Benchmark::Options options;

    CLI::App app("Flies through a city, drawing every frame, and prints the figures as one JSON line.");
    app.add_option("--city", city, "Its place in the play order; the default is the heaviest")->capture_default_str();
    app.add_option("--cards", cardLevel, "The level of every upgrade card")->capture_default_str();
    app.add_option("--flights", options.extraFlights, "More flights afterwards, undrawn, to watch the memory");
    app.add_option("--bots", options.bots, "Race bots that fly beside the pig, thinking as a race's host has them");
    app.add_flag("--dev", options.driver.development, "With developer features on, the developer panel closed");
    app.add_flag("--race", options.race, "A quick race's flight beside three other racers, in the prison");
    bool budgets = false;
    app.add_flag("--dev-budgets", budgets,
                 "The developer tools' budgets instead: allocations of the flight profiler's tick and of the ghosts' "
                 "replay, and the recorder's sampling");
    CLI11_PARSE(app, argc, argv);

    try {
        const Engine::Files::TemporaryFolder data;
        options.driver.tutorials = false;
        options.driver.dataDir = data.Path();
        if (options.race) Tools::Benchmark::PrepareRace(options.driver);
        if (!PrepareSave(options.driver, city, cardLevel, options.race)) return 1;
        options.processStart = Tools::Benchmark::WallClock::now();
        fmt::print("{}\n", Engine::DumpJson(budgets ? Tools::Benchmark::DevToolBudgets(options)
                                                    : Tools::Benchmark::Run(options)));
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench: {}\n", error.what());
        return 1;
    }
}
