/*
 * Turns the command line into the options of a kill run, shares its kills among forked processes
 * and sums up the outcome as an exit status. The parent plays as job 0 and each child under its
 * own number. Each process counts the session's writes for itself and prints its own report, so
 * only exit statuses come back to the parent.
 */
#include "engine/core/Build.h"
#include "tools/kill/KillRun.h"

#include <CLI/CLI.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>

namespace {

int Report(const Tools::KillReport& report) {
    for (const std::string& fault : report.faults)
        fmt::print("{}\n", fault);
    fmt::print("{} kills of {} writes and {} checkpoints: {} faults.\n", report.kills, report.writes,
               report.checkpoints, report.faults.size());
    return report.faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Tools::KillOptions options{.script = Engine::Build::SourceDir() / "tests/kills/session.txt"};
    CLI::App app("Kills the game at every write of a play script, starts it again, and checks that nothing was lost "
                 "or paid twice.");
    app.add_option("--script", options.script, "The session, with checkpoints between its actions")
        ->capture_default_str();
    app.add_option("--stride", options.stride, "Kill at every so many writes")
        ->check(CLI::Range(1, std::numeric_limits<int>::max()));
    app.add_option("--first", options.first, "The first write to kill at")
        ->check(CLI::Range(0, std::numeric_limits<int>::max()));
    app.add_flag("--once-an-action", options.onceAnAction,
                 "Kill only once in each action that writes more than once, after its first write");
    app.add_option("--tear", options.tornBytes,
                   "Cut the killed write after so many bytes, all but its last at most, rather than drop it");
    app.add_option("--jobs", options.jobs, "Processes that share the kills")->check(CLI::Range(1, 64));
    app.add_flag("--verbose", options.verbose, "Print what each restart finds, and the game's warnings");
    CLI11_PARSE(app, argc, argv);

    // Split before any game runs: each process plays its share of the kills.
    std::vector<pid_t> children;
    // With 4 jobs the parent forks jobs 1 to 3, and the kill at index 5 falls to job 1, as 5 % 4
    // is 1. A child leaves the loop at once, or it would fork children of its own.
    for (int job = 1; job < options.jobs; ++job) {
        const pid_t child = fork();
        if (child == 0) {
            options.job = job;
            children.clear();
            break;
        }
        children.push_back(child);
    }
    int status = 0;
    try {
        status = Report(Tools::KillAtEveryWrite(options));
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        status = 1;
    }
    // `_Exit` does not flush stdio, so a child's report would be lost without this.
    std::fflush(stdout);
    if (options.job > 0) std::_Exit(status);
    for (const pid_t child : children) {
        int childStatus = 0;
        waitpid(child, &childStatus, 0);
        // A child ended by a signal has no exit status to read, and counts as failed too.
        if (!WIFEXITED(childStatus) || WEXITSTATUS(childStatus) != 0) status = 1;
    }
    return status;
}
