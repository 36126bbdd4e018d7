/*
 * Turns the command line into load options, runs the measurement and prints its figures as JSON on
 * standard output. Parsing comes first, then the server URLs are split into hosts and ports, and
 * only then does the measurement begin, so a malformed URL ends the run before a player starts.
 */
#include "engine/platform/Allocator.h"
#include "tools/load/Load.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

int main(int argc, char** argv) {
    Engine::Allocator::KeepFreedPages();
    Tools::LoadOptions options;
    std::vector<std::string> urls;
    CLI::App app(
        "Measures a backend of its own on loopback, with players who all save without a pause. The cores are "
        "those that the players and the server used together, then those of the players alone and of the "
        "server alone, with the server's processor time a request; with --server, the players' alone. A login's "
        "latency includes the opening of its connection, which is given apart as well. A latency ends when the answer "
        "reached the player's socket; the players' own waits for a core after that are given apart.");
    // Set before the options are added, because CLI11 hands these defaults only to options added
    // afterwards; the help then shows 200, 20 and 0 as the defaults.
    app.option_defaults()->always_capture_default();
    app.add_option("--players", options.players, "Playing at once")->check(CLI::Range(1, 2000));
    app.add_option("--saves", options.saves, "Of each player; more would be throttled")->check(CLI::Range(1, 50));
    app.add_option("--ramp", options.rampMs,
                   "Milliseconds over which the players begin, one after another at even steps; with 0 they all "
                   "begin at once, and their logins come as one burst")
        ->check(CLI::Range(0, 60000));
    app.add_option("--server", urls,
                   "URL of a running server to measure in place of one of its own, http://HOST:PORT; given several "
                   "times, the players are dealt over them in turn, as a load balancer would");
    CLI11_PARSE(app, argc, argv);

    try {
        for (const std::string& url : urls)
            options.servers.push_back(Tools::HostAndPort(url));
    } catch (const std::invalid_argument& error) {
        // A malformed URL exits with 2, which keeps it apart from the 1 of a finished measurement
        // that counted errors.
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    }
    const Engine::Json figures = Tools::MeasureLoad(options);
    fmt::print("{}\n", Engine::DumpJson(figures));
    // The figures are printed even when there were errors, so a script can read them and still
    // tell failure by the exit code.
    return figures["errors"] == 0 ? 0 : 1;
}
