/*
 * Runs the autopilot through successive cities from the command line. The parsed options build the
 * driver, then Play calls PlayCity once a city, printing its JSON to stdout and complaints to
 * stderr. After a run, the exit code is 0 only when each city played was finished in range.
 */
#include "game/levels/LevelController.h"
#include "tools/career/Career.h"
#include "tools/driver/DrivePlan.h"
#include "tools/driver/Saves.h"

#include <CLI/CLI.hpp>

#include <limits>

namespace {

struct Plan {
    int cities = 10;
    int from = 0;
    bool verbose = false;
    /// Every card at this level and none bought, as a race's pig flies.
    std::optional<int> cards;
};

// Goes to stderr, so that stdout holds nothing but the JSON lines.
void PrintFlight(const Tools::CityCareer& career, const Tools::Autopilot::Flight& flight) {
    fmt::print(stderr, "flight {}: card level {}, {} m, {:.1f} game minutes so far\n", career.flights, career.cardLevel,
               flight.metres, career.gameMinutes);
}

/// Whether every city was finished in range.
bool Play(Tools::Driver& driver, const Plan& plan) {
    // A given card level of 0 still jumps, since the optional then holds a value. A start city
    // alone jumps with cards at level 0.
    if (plan.from > 0 || plan.cards) Tools::JumpToCity(driver, plan.from, plan.cards.value_or(0));
    bool inRange = true;
    for (int played = 0; played < plan.cities; ++played) {
        const Tools::CityCareer career =
            Tools::PlayCity(driver, plan.verbose ? PrintFlight : nullptr, !plan.cards.has_value());
        fmt::print("{}\n", Engine::DumpJson(career.ToJson()));
        // Piped output is usually buffered, and a city takes long to play, so each line is pushed
        // out at once.
        std::fflush(stdout);
        if (!career.InRange()) {
            // The lower bound rounds up to agree with InRange: 7 attempts allow 4 to 14 flights.
            fmt::print(stderr, "{} {} in {} flights, outside {} to {}\n", career.city,
                       career.finished ? "finished" : "was not finished", career.flights, (career.attempts + 1) / 2,
                       career.attempts * 2);
            inRange = false;
        }
        // An unfinished city ends the run, whereas one finished out of range only marks the run as
        // failed and the next is still played.
        if (!career.finished) return false;
        if (driver.Get<Vostrelin::LevelController>().AllCitiesPassed()) break;
    }
    return inRange;
}

} // namespace

int main(int argc, char** argv) {
    Tools::DriverOptions options = Tools::CareerOptions();
    Plan plan;

    CLI::App app("Lets an autopilot play a fresh save through the real screens, and prints one JSON line a city. "
                 "Fails, naming the city, when one is not finished within half to twice its economy's attempts.");
    app.add_option("--cities", plan.cities, "How many to play")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()))
        ->capture_default_str();
    app.add_option("--from", plan.from, "The city to start in, from 0")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    Tools::AddSeedOption(app, options.seed, "Of all that is random");
    Tools::AddContentOption(app, options.contentDir, "Another content folder");
    app.add_flag("--verbose", plan.verbose, "Print every flight");
    app.add_option("--cards", plan.cards, "Every card at this level, and none bought: a race's pig")
        ->check(CLI::Range(0, 1000));
    // Returns from main on a parse error or a request for help, before any driver is built.
    CLI11_PARSE(app, argc, argv);

    try {
        Tools::Driver driver(options);
        return Play(driver, plan) ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
