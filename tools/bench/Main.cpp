#include "game/levels/database/LevelsDatabase.h"
#include "tools/bench/Allocations.h"
#include "tools/bench/Benchmark.h"
#include "tools/driver/Saves.h"

#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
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

/// Prints one line of figures for the city.
Prepared Measure(Tools::Benchmark::Options options, int city, int cardLevel, bool budgets) {
    const Engine::Files::TemporaryFolder data;
    options.driver.tutorials = false;
    options.driver.dataDir = data.Path();
    if (options.race) Tools::Benchmark::PrepareRace(options.driver);
    const Prepared prepared = PrepareSave(options.driver, city, cardLevel, options.race);
    if (prepared != Prepared::Ready) return prepared;
    options.processStart = Tools::Benchmark::WallClock::now();
    Engine::Json figures = budgets ? Tools::Benchmark::DevToolBudgets(options) : Tools::Benchmark::Run(options);
    if (!options.race) figures["city_index"] = city;
    fmt::print("{}\n", Engine::DumpJson(figures));
    std::fflush(stdout);
    return Prepared::Ready;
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

/// "540x960" as its width and height.
Engine::Vector2Int ParseSize(const std::string& text) {
    Engine::Vector2Int size;
    const char* const end = text.data() + text.size();
    const auto [widthEnd, widthError] = std::from_chars(text.data(), end, size.x);
    const bool separated = widthError == std::errc{} && widthEnd != end && (*widthEnd == 'x' || *widthEnd == 'X');
    const auto [heightEnd, heightError] = separated ? std::from_chars(widthEnd + 1, end, size.y)
                                                    : std::from_chars_result{end, std::errc::invalid_argument};
    constexpr int Smallest = 64, Largest = 8192;
    if (heightError != std::errc{} || heightEnd != end || size.x < Smallest || size.y < Smallest || size.x > Largest ||
        size.y > Largest)
        throw std::invalid_argument(
            fmt::format("--size takes WIDTHxHEIGHT, each from {} to {} pixels, such as 540x960, not \"{}\".", Smallest,
                        Largest, text));
    return size;
}

} // namespace

int main(int argc, char** argv) {
    std::string city = "8"; // LABORATORY, the slowest city when each was measured
    int cardLevel = 24;
    Tools::Benchmark::Options options;

    CLI::App app("Flies through a city, drawing every frame, and prints the figures as one JSON line.");
    app.add_option("--city", city,
                   "Its place in the play order, or \"all\" for a line for each city; the default is the slowest")
        ->capture_default_str();
    app.add_option("--cards", cardLevel, "The level of every upgrade card")->capture_default_str();
    app.add_option("--content", options.driver.contentDir, "Another content folder, such as an older build's");
    app.add_option("--flights", options.extraFlights, "More flights afterwards, undrawn, to watch the memory");
    app.add_option("--frames", options.framesFile,
                   "A file for a line of figures on each frame of the flight, and of the lobby's once the city is "
                   "ready: its length, the drawing's, the processor time of the main thread, of its simulation and of "
                   "the whole process, the pages faulted in, the meshes and textures copied to the rasteriser, and the "
                   "shader programs made, by name and defines");
    app.add_option("--bots", options.bots, "Race bots that fly beside the pig, thinking as a race's host has them");
    app.add_option("--meshes", options.meshes,
                   "Also list this many meshes that submitted the most triangles a frame, shadows included");
    app.add_flag("--passes", options.passes,
                 "Also the other threads' processor time in each part of the frame, finishing each before the next, "
                 "which slows the frames");
    app.add_flag("--load-only", options.loadOnly, "Stop once the city is ready: the start's and the load's figures");
    app.add_flag("--dev", options.driver.development, "With developer features on, the developer panel closed");
    app.add_flag("--race", options.race, "A quick race's flight beside three other racers, in the prison");
    std::string size;
    app.add_option("--size", size, "The window's size in pixels, as WIDTHxHEIGHT; the default is 540x960");
    int threads = 0;
    app.add_option("--threads", threads,
                   "The software rasteriser's shading threads; the default is the rasteriser's own choice")
        ->check(CLI::Range(1, 64));
    bool budgets = false;
    app.add_flag("--dev-budgets", budgets,
                 "The developer tools' budgets instead: allocations of the flight profiler's tick and of the ghosts' "
                 "replay, and the recorder's sampling");
    CLI11_PARSE(app, argc, argv);

    try {
        if (!size.empty()) options.driver.screenSize = ParseSize(size);
        // Read by the rasteriser when the window's context is made, in this process and in each city's.
        if (threads > 0) setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
        if (city == "all") {
            if (options.race || budgets) throw std::invalid_argument("--city all measures plain flights only.");
            if (!options.framesFile.empty()) throw std::invalid_argument("--frames takes one city.");
            return MeasureEveryCity(options, cardLevel);
        }
        int index = 0;
        const auto [end, error] = std::from_chars(city.data(), city.data() + city.size(), index);
        if (error != std::errc{} || end != city.data() + city.size())
            throw std::invalid_argument(fmt::format("--city takes a number or \"all\", not \"{}\".", city));
        const Prepared prepared = Measure(options, index, cardLevel, budgets);
        if (prepared == Prepared::NoSuchCity) fmt::print(stderr, "bench: there is no city {}.\n", index);
        return prepared == Prepared::Ready ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench: {}\n", error.what());
        return 1;
    }
}
