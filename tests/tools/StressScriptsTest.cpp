/*
 * Runs the stress tools' command lines through a shell and checks that each bad option is refused
 * with its own message and exit status. RunInSourceFolder turns a command into its merged output
 * and status, and the one test takes a table of commands through it. The commands name their
 * scripts by relative paths, so each has to start in the source folder.
 */
#include "engine/core/Build.h"
#include "engine/platform/Files.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

namespace Tools {
namespace {

struct Ran {
    // Stays -1 when the pipe cannot be opened or the command is ended by a signal; no case below
    // expects that value.
    int status = -1;
    std::string output;
};

/// Runs a shell command in the source folder, its errors with its output.
Ran RunInSourceFolder(const std::string& command) {
    Ran ran;
    const std::string whole = fmt::format("cd '{}' && {} 2>&1", Engine::Build::SourceDir().string(), command);
    std::FILE* pipe = popen(whole.c_str(), "r");
    if (!pipe) return ran;
    char buffer[4096];
    // Reads to the pipe's end before closing it, so that a command with much output is not held up
    // by a full pipe.
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        ran.output.append(buffer, got);
    const int status = pclose(pipe);
    // `pclose` gives a wait status, which holds the exit code among other bits, so the code has to
    // be taken out of it.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// The scripts refuse what would measure something else, or count an earlier run's results, before they start a thing.
TEST(StressScripts, RefuseOptionsThatWouldGiveAWrongResultBeforeTheyStart) {
    const Engine::Files::TemporaryFolder folder;
    const std::filesystem::path used = folder.Path() / "an earlier run";
    // One file is enough to make the folder neither new nor empty, which `--keep` is refused for
    // below.
    Engine::Files::Write(used / "store_receipts.jsonl", "{}\n");
    const struct {
        std::string command, refusal;
        int status;
    } cases[] = {
        {"python3 tools/stress/slow_clients.py --addresses 200",
         "argument --addresses: a whole number from 1 to 199, not '200'", 2},
        {"python3 tools/stress/slow_clients.py --rounds 0",
         "argument --rounds: a whole number from 1 to 100000, not '0'", 2},
        {"python3 tools/stress/shop_kills.py --rounds 0", "--rounds takes 1 or more, not 0", 2},
        {fmt::format("python3 tools/stress/shop_kills.py --keep '{}'", used.string()),
         fmt::format("--keep takes a new or empty folder, not {}", used.string()), 2},
        {fmt::format("DRIVE=/no/such/drive bash tools/race_rooms.sh http://127.0.0.1:1 '{}'",
                     (folder.Path() / "rooms").string()),
         "race_rooms: no /no/such/drive; build it with ./run build", 1},
    };
    for (const auto& [command, refusal, status] : cases) {
        const Ran ran = RunInSourceFolder(command);
        EXPECT_EQ(ran.status, status) << command << "\n" << ran.output;
        EXPECT_NE(ran.output.find(refusal), std::string::npos) << command << "\n" << ran.output;
    }
}

} // namespace
} // namespace Tools
