/*
 * Turns the benchmark's command line into a BenchPlan in two steps. DescribeBenchOptions ties each
 * option to a field of the plan, so that the parse fills it and refuses a value that is wrong by
 * itself. CheckBenchOptions must come after the parse: it reads those fields, asks the app which
 * options were given, settles the race, the size and the city, and refuses options that do not go
 * together. Trying the frames' file comes last, so its draft is written only when the rules before
 * it have passed.
 */
#include "tools/bench/BenchPlan.h"

#include "engine/platform/Files.h"
#include "tools/driver/DrivePlan.h"

#include <charconv>
#include <limits>

namespace Tools {

namespace {

// MaxRacers counts the pig too, which is why `--bots` stops at one less, 15. RaceCity is a place
// in the play order, as `--city` takes.
constexpr int MaxRacers = 16, RaceCity = 2; // the prison, the heaviest of the race cities

/// "540x960" as its width and height.
Engine::Vector2Int ParseSize(const std::string& text) {
    Engine::Vector2Int size;
    const char* const end = text.data() + text.size();
    // `from_chars` stops at the first character that is not part of the number: for "540x960" it
    // leaves `widthEnd` at the "x", and the height is read from the character after it.
    const auto [widthEnd, widthError] = std::from_chars(text.data(), end, size.x);
    // The end has to be ruled out before `widthEnd` is read through: for "540" there is no
    // character left there.
    const bool separated = widthError == std::errc{} && widthEnd != end && (*widthEnd == 'x' || *widthEnd == 'X');
    // Without a separator this stands for a failed parse, so the one condition below refuses a
    // missing height as it does a bad one.
    const auto [heightEnd, heightError] = separated ? std::from_chars(widthEnd + 1, end, size.y)
                                                    : std::from_chars_result{end, std::errc::invalid_argument};
    constexpr int Smallest = 64, Largest = 8192;
    // The errors are tested first, as a failed parse leaves its number unset. `heightEnd` short of
    // the end refuses "540x960px", and a number too large for an int counts as an error too. Both
    // limits are themselves allowed.
    if (heightError != std::errc{} || heightEnd != end || size.x < Smallest || size.y < Smallest || size.x > Largest ||
        size.y > Largest)
        throw std::invalid_argument(
            fmt::format("--size takes WIDTHxHEIGHT, each from {} to {} pixels, such as 540x960, not \"{}\".", Smallest,
                        Largest, text));
    return size;
}

/// Tries the file's folder with a draft beside it, as its writing after the flight makes one, so that a path that
/// cannot be written is told before minutes of flight rather than after.
void CheckWritable(const std::filesystem::path& file) {
    // With an error code, a path that does not exist yet is simply no folder rather than an
    // exception.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        throw std::invalid_argument(fmt::format("--frames {} is a folder; give it a file.", file.string()));
    // A name beside the file, "frames.txt.new" for "frames.txt", so that the figures of an earlier
    // run are not emptied by the trial.
    const std::filesystem::path trial = file.string() + ".new";
    try {
        Engine::Files::Write(trial, "");
    } catch (const std::system_error& failure) {
        // Turned into the exception that the other refusals use. The code's message is the
        // system's bare reason, such as "Not a directory", without the rest of the exception's
        // text.
        throw std::invalid_argument(
            fmt::format("--frames {} cannot be written: {}.", file.string(), failure.code().message()));
    }
    // Removes the draft but not a folder that was made for it. A failure to remove goes into
    // `error` and does not refuse the line.
    std::filesystem::remove(trial, error);
}

} // namespace

// The app keeps references to the plan's fields, so `plan` must outlive the parse. The ranges
// given here see one value each; what depends on two options is left to CheckBenchOptions.
void DescribeBenchOptions(CLI::App& app, BenchPlan& plan) {
    Benchmark::Options& options = plan.options;
    // Kept as text because it may be "all"; CheckBenchOptions makes the number of it.
    app.add_option("--city", plan.cityText,
                   "Its place in the play order, or \"all\" for a line for each city; the default is the slowest")
        ->capture_default_str();
    app.add_option("--cards", plan.cardLevel, "The level of every upgrade card")
        ->capture_default_str()
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    AddContentOption(app, options.driver.contentDir, "Another content folder, such as an older build's");
    app.add_option("--flights", options.extraFlights, "More flights afterwards, undrawn, to watch the memory")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_option("--frames", options.framesFile,
                   "A file for a line of figures on each frame of the flight, of the lobby's once the city is ready, "
                   "and of the others, the boot's, the loads' and the screens' after the flight, by state: its length, "
                   "the drawing's, the processor time of the main thread, of its simulation and of the whole process, "
                   "the pages faulted in, the meshes and textures copied to the rasteriser, the process's memory at "
                   "its end, its peak so far and the part of it mapped from files, and the shader programs made, by "
                   "name and defines");
    app.add_option("--bots", options.bots,
                   fmt::format("Race bots that fly beside the pig, thinking as a race's host has them; at most {}, "
                               "as a race seats",
                               MaxRacers - 1))
        ->check(CLI::Range(0, MaxRacers - 1));
    app.add_option("--meshes", options.meshes,
                   "Also list this many meshes that submitted the most triangles a frame, shadows included")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_flag("--passes", options.passes,
                 "Also the other threads' processor time in each part of the frame, finishing each before the next, "
                 "which slows the frames: over the flight, and over the lobby before it");
    app.add_flag("--load-only", options.loadOnly, "Stop once the city is ready: the start's and the load's figures");
    app.add_flag("--dev", options.driver.development, "With developer features on, the developer panel closed");
    // The number may be left out: a bare `--race` then reads as 0, the same as no `--race`, and
    // only the app's count of the option tells the two apart.
    app.add_option(
           "--race", plan.racers,
           "Alone, a quick race's flight beside three other racers, in the prison, from the race menu through "
           "the race's server; with a number, a race of that many racers, the pig and the others as bots that "
           "a race's host flies, beside the same flight alone, before and after it, each in a process of its own")
        ->expected(0, 1)
        ->default_str("0");
    app.add_option("--size", plan.sizeText, "The window's size in pixels, as WIDTHxHEIGHT; the default is 540x960");
    app.add_option("--threads", plan.threads,
                   "The software rasteriser's shading threads; the default is the rasteriser's own choice")
        ->check(CLI::Range(1, 64));
    app.add_flag("--dev-budgets", plan.budgets,
                 "The developer tools' budgets instead: allocations of the flight profiler's tick and of the ghosts' "
                 "replay, and the recorder's sampling");
}

// The order matters: the race is settled first, since it may choose the city's text, then that
// text is read, and the frames' file is tried last.
void CheckBenchOptions(const CLI::App& app, BenchPlan& plan) {
    Benchmark::Options& options = plan.options;
    const int racers = plan.racers;
    if (app.count("--race") > 0 && racers == 0) options.race = true;
    // From here on `racers` is either 0 or from 2 to 16, so the tests below need only ask whether
    // it is above 0.
    if (racers != 0 && (racers < 2 || racers > MaxRacers))
        throw std::invalid_argument(fmt::format("--race takes from 2 to {} racers, not {}.", MaxRacers, racers));
    if (racers > 0 && (options.bots > 0 || plan.budgets))
        throw std::invalid_argument("--race with a number seats its own bots, and measures a flight.");
    // Only when no city was named: `--race 4` flies city 2 rather than the default 8, while
    // `--race 4 --city 5` keeps 5.
    if (racers > 0 && app.count("--city") == 0) plan.cityText = std::to_string(RaceCity);
    // An empty text means that no size was asked for, and leaves the driver's own screen size as
    // it is.
    if (!plan.sizeText.empty()) options.driver.screenSize = ParseSize(plan.sizeText);
    if (plan.cityText == "all") {
        // Needs `options.race` as set above: a bare `--race` leaves `racers` at 0 and would not be
        // noticed by the number alone.
        if (options.race || racers > 0 || plan.budgets)
            throw std::invalid_argument("--city all measures plain flights only.");
        if (!options.framesFile.empty()) throw std::invalid_argument("--frames takes one city.");
        plan.city.reset();
    } else {
        int index = 0;
        const char* const end = plan.cityText.data() + plan.cityText.size();
        const auto [last, error] = std::from_chars(plan.cityText.data(), end, index);
        // The whole text has to be the number: "farm" fails at once, "3x" stops before its end,
        // and "-1" parses well, so its sign is refused separately.
        if (error != std::errc{} || last != end || index < 0)
            throw std::invalid_argument(fmt::format("--city takes a number or \"all\", not \"{}\".", plan.cityText));
        plan.city = index;
    }
    if (!options.framesFile.empty()) {
        // Only a plain flight or a quick race's writes them: a race with a number flies three, each its own.
        if (options.loadOnly || plan.budgets || racers > 0)
            throw std::invalid_argument("--frames takes a single flight: not --load-only, --dev-budgets or --race N.");
        CheckWritable(options.framesFile);
    }
}

} // namespace Tools
