#include "game/common/MathExtensions.h"
#include "game/levels/database/LevelsDatabase.h"
#include "tools/bench/Allocations.h"
#include "tools/bench/BenchPlan.h"
#include "tools/bench/Benchmark.h"
#include "tools/driver/Saves.h"

#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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

enum class Prepared { Ready, NoSuchCity, Failed };

/// In a process of its own, so that neither its memory nor its warm caches count in the measurement.
Prepared PrepareSave(const Tools::DriverOptions& options, int city, int cardLevel, bool race) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            Tools::Driver driver(options);
            driver.WaitForState("LaunchState");
            if (!driver.Get<Vostrelin::LevelsDatabase>().HasLevel(city)) _exit(2);
            Tools::JumpToCity(driver, city, cardLevel);
            if (race) Tools::Benchmark::PrepareRaceSave(driver);
        } catch (const std::exception& error) {
            fmt::print(stderr, "bench: {}\n", error.what());
            _exit(1);
        }
        _exit(0);
    }
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return Prepared::Failed;
    if (WEXITSTATUS(status) == 2) return Prepared::NoSuchCity;
    return WEXITSTATUS(status) == 0 ? Prepared::Ready : Prepared::Failed;
}

/// The figures of the city, when it was ready.
Prepared Take(Tools::Benchmark::Options options, int city, int cardLevel, bool budgets, Engine::Json& figures) {
    const Engine::Files::TemporaryFolder data;
    options.driver.tutorials = false;
    options.driver.dataDir = data.Path();
    if (options.race) Tools::Benchmark::PrepareRace(options.driver);
    const Prepared prepared = PrepareSave(options.driver, city, cardLevel, options.race);
    if (prepared != Prepared::Ready) return prepared;
    options.processStart = Tools::Benchmark::WallClock::now();
    figures = budgets ? Tools::Benchmark::DevToolBudgets(options) : Tools::Benchmark::Run(options);
    if (!options.race) figures["city_index"] = city;
    return Prepared::Ready;
}

/// Prints one line of figures for the city.
Prepared Measure(const Tools::Benchmark::Options& options, int city, int cardLevel, bool budgets) {
    Engine::Json figures;
    const Prepared prepared = Take(options, city, cardLevel, budgets, figures);
    if (prepared != Prepared::Ready) return prepared;
    fmt::print("{}\n", Engine::DumpJson(figures));
    std::fflush(stdout);
    return Prepared::Ready;
}

/// The figures of a flight in a process of its own, so that neither flight warms the other's caches or memory.
std::optional<Engine::Json> TakeApart(const Tools::Benchmark::Options& options, int city, int cardLevel) {
    int ends[2];
    if (pipe(ends) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        int status = 1;
        try {
            Engine::Json figures;
            if (Take(options, city, cardLevel, false, figures) == Prepared::Ready) {
                const std::string text = Engine::DumpJson(figures);
                status = write(ends[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 1;
            }
        } catch (const std::exception& error) {
            fmt::print(stderr, "bench: {}\n", error.what());
        }
        _exit(status);
    }
    close(ends[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(ends[0]);
    int status = 0;
    if (child <= 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return Engine::ParseJson(text, "a flight's figures");
}

/// A race of `racers`, the player's pig and the others as bots that a race's host flies, drawn as a race draws the
/// ghosts of the others; beside it, as `solo_` figures, the same pig's same flight alone, flown once before the race
/// and once after it, so that a host whose load drifts over the minutes weighs on both sides alike. Prints one line.
int MeasureRace(Tools::Benchmark::Options options, int city, int cardLevel, int racers) {
    const Tools::Benchmark::Options alone = options;
    const std::optional<Engine::Json> before = TakeApart(alone, city, cardLevel);
    options.bots = racers - 1;
    options.botsShown = true;
    std::optional<Engine::Json> race = before ? TakeApart(options, city, cardLevel) : std::nullopt;
    const std::optional<Engine::Json> after = race ? TakeApart(alone, city, cardLevel) : std::nullopt;
    if (!after) return 1;
    Engine::Json& figures = *race;
    figures["racers"] = racers;
    figures["solo_frames"] = (*before)["frames"];
    // Each other solo figure is the mean of the flights before and after the race.
    for (const char* figure : {"fps_mean", "frame_ms_p99", "sim_ms_mean", "sim_cpu_ms", "cpu_ms_frame", "main_cpu_ms"})
        figures[fmt::format("solo_{}", figure)] = Vostrelin::MathExtensions::RoundToDecimals(
            (static_cast<double>((*before)[figure]) + static_cast<double>((*after)[figure])) / 2, 2);
    figures["solo_fps_before_after"] = Engine::Json::array({(*before)["fps_mean"], (*after)["fps_mean"]});
    const double soloFps = figures["solo_fps_mean"];
    figures["fps_of_solo"] =
        Vostrelin::MathExtensions::RoundToDecimals(static_cast<double>(figures["fps_mean"]) / soloFps, 2);
    // The bots must leave the player's flight as it was, or the flights would not compare.
    figures["same_flight"] = figures["frames"] == (*before)["frames"] && figures["frames"] == (*after)["frames"];
    fmt::print("{}\n", Engine::DumpJson(figures));
    std::fflush(stdout);
    return 0;
}

/// Each city in a process of its own, one after another, until there are no more.
int MeasureEveryCity(const Tools::Benchmark::Options& options, int cardLevel) {
    int failures = 0;
    for (int city = 0;; ++city) {
        const pid_t child = fork();
        if (child == 0) {
            Prepared prepared = Prepared::Failed;
            try {
                if (city == 0) fmt::print(stderr, "bench: the cities in their play order, one line each\n");
                prepared = Measure(options, city, cardLevel, false);
            } catch (const std::exception& error) {
                fmt::print(stderr, "bench: city {}: {}\n", city, error.what());
            }
            std::fflush(stdout);
            _exit(prepared == Prepared::Ready ? 0 : prepared == Prepared::NoSuchCity ? 2 : 1);
        }
        int status = 0;
        if (child <= 0 || waitpid(child, &status, 0) != child) return 1;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return city > 0 && failures == 0 ? 0 : 1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
}

} // namespace

int main(int argc, char** argv) {
    Tools::BenchPlan plan;
    CLI::App app("Flies through a city, drawing every frame, and prints the figures as one JSON line.");
    Tools::DescribeBenchOptions(app, plan);
    CLI11_PARSE(app, argc, argv);

    try {
        Tools::CheckBenchOptions(app, plan);
        const Tools::Benchmark::Options& options = plan.options;
        // Read by the rasteriser when the window's context is made, in this process and in each city's.
        if (plan.threads > 0) setenv("LP_NUM_THREADS", std::to_string(plan.threads).c_str(), 1);
        if (!plan.city) return MeasureEveryCity(options, plan.cardLevel);
        if (plan.racers > 0) return MeasureRace(options, *plan.city, plan.cardLevel, plan.racers);
        const Prepared prepared = Measure(options, *plan.city, plan.cardLevel, plan.budgets);
        if (prepared == Prepared::NoSuchCity) fmt::print(stderr, "bench: there is no city {}.\n", *plan.city);
        return prepared == Prepared::Ready ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench: {}\n", error.what());
        return 1;
    }
}
