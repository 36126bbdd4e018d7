/*
 * Checks what can be refused before a game is started: the driver's command line, and the scripts
 * that it is to play. Refusal parses a line into a DrivePlan, from which DriveOptions makes the
 * driver's options. ReadingRefusal writes a script to a temporary folder and constructs a Script
 * from it, which reads the file and its includes and throws a DriverError at a bad line. The last
 * test reads the tree's own scripts in the same way.
 */
#include "tools/driver/DrivePlan.h"

#include "engine/core/Build.h"
#include "engine/platform/Files.h"
#include "tests/support/OptionRefusal.h"
#include "tools/driver/Script.h"

#include <gtest/gtest.h>

namespace Tools {
namespace {

/// What the drive would say in refusing `line`, or nothing; `plan` holds what it took.
std::string Refusal(const std::string& line, DrivePlan& plan) {
    // No check follows the parse here, so each refusal below is raised by the parse itself.
    return OptionRefusal(line, [&](CLI::App& app) { DescribeDriveOptions(app, plan); });
}

// The seed's upper limit is 2^64 - 1, the largest unsigned 64-bit number. A size is split at its
// "x" into two values: "10x960" is refused for the 10 alone, and "540" for giving one value where
// two are needed.
TEST(DrivePlan, RefusesANegativeSeedAMissingContentFolderAndASizeOutOfRange) {
    const struct {
        std::string line, refusal;
    } cases[] = {
        {"play.txt --seed -1", "--seed: a seed is a whole number from 0 to 18446744073709551615, not \"-1\""},
        {"play.txt --seed one", "--seed: a seed is a whole number from 0 to 18446744073709551615, not \"one\""},
        {"play.txt --content /no/such/content", "--content: Directory does not exist: /no/such/content"},
        {"play.txt --size 10x960", "--size: Value 10 not in range 16 to 4096"},
        {"play.txt --size 540", "--size: At least 2 required but received 1"},
        {"--seed 2", "script is required"},
    };
    for (const auto& [line, refusal] : cases) {
        // A new plan for each line, so that no case sees what an earlier one filled in.
        DrivePlan plan;
        EXPECT_EQ(Refusal(line, plan), refusal) << line;
    }
}

TEST(DrivePlan, TakesTheScriptAndItsOptions) {
    DrivePlan plan;
    // Asserted rather than expected, since the checks after it mean nothing if the line was
    // refused.
    ASSERT_EQ(Refusal("\"my plays/a script.txt\" --seed 18446744073709551615 --size 720x1280 --verbose", plan), "");
    const DriverOptions options = DriveOptions(plan);
    EXPECT_EQ(plan.script, "my plays/a script.txt");
    // The largest seed has to arrive exactly; a signed 64-bit number or a double could not hold
    // it.
    EXPECT_EQ(options.seed, 18446744073709551615u);
    EXPECT_EQ(options.screenSize, Engine::Vector2Int(720, 1280));
    EXPECT_EQ(options.printLevel, Engine::LogLevel::Info);
}

/// What reading the script `text`, as the file "a play.txt" beside "steps.txt", says in refusing it, or nothing.
std::string ReadingRefusal(const std::string& text, const std::string& steps = "") {
    // Each call has a folder of its own, which lasts until the function returns, so both files are
    // there while the script is read.
    const Engine::Files::TemporaryFolder folder;
    Engine::Files::Write(folder.Path() / "steps.txt", steps);
    Engine::Files::Write(folder.Path() / "a play.txt", text);
    try {
        // The constructor does the reading, so a refusal is thrown here and the object itself is
        // not needed.
        const Script read(folder.Path() / "a play.txt");
    } catch (const DriverError& error) {
        std::string refusal = error.what();
        // The temporary folder's path is taken out wherever it stands, so that the expected texts
        // need not know it: "<folder>/steps.txt:2: glide" becomes "steps.txt:2: glide". Each pass
        // removes one occurrence, so the loop ends.
        for (std::size_t at; (at = refusal.find(folder.Path().string() + "/")) != std::string::npos;)
            refusal.erase(at, folder.Path().string().size() + 1);
        return refusal;
    }
    return "";
}

// A script is read whole before the game starts: a line that no step could play is told at once, by its line.
TEST(DrivePlan, AScriptsBadLineIsToldByItsFileAndNumberBeforeTheGameStarts) {
    const struct {
        std::string text, refusal;
    } cases[] = {
        {"wait 1\n\n# a comment\nfly-away 3\n", "a play.txt:4: fly-away 3\nThere is no such verb."},
        {"wait abc\n", "a play.txt:1: wait abc\n'abc' is not a number."},
        {"wait inf\n", "a play.txt:1: wait inf\n'inf' is not a number."},
        {"wait\n", "a play.txt:1: wait\nAn argument is missing."},
        {"wait 1\nwait -5\n", "a play.txt:2: wait -5\nA length of time cannot be negative."},
        {"wait-for \"Play now\" -0.5\n",
         "a play.txt:1: wait-for \"Play now\" -0.5\nA length of time cannot be negative."},
        {"wait-state LobbyState -1\n", "a play.txt:1: wait-state LobbyState -1\nA length of time cannot be negative."},
        {"skip-time -3600\n", "a play.txt:1: skip-time -3600\nA length of time cannot be negative."},
        {"tap\n", "a play.txt:1: tap\nAn argument is missing."},
        {"drag 0.1 0.2 0.3 0.4\n", "a play.txt:1: drag 0.1 0.2 0.3 0.4\nAn argument is missing."},
        {"tap Play Now\n", "a play.txt:1: tap Play Now\nThere are too many arguments."},
        {"wait-for \"Play now\" 3 4\n", "a play.txt:1: wait-for \"Play now\" 3 4\nThere are too many arguments."},
        {"warp Gate 1 two\n", "a play.txt:1: warp Gate 1 two\n'two' is not a number."},
        {"restart now\n", "a play.txt:1: restart now\nThere are too many arguments."},
        {"wait 1\ninclude steps.txt\n", "steps.txt:2: glide\nAn argument is missing."},
        {"include none.txt\n", "none.txt: cannot be read, or includes itself."},
        {"include \"a play.txt\"\n", "a play.txt: cannot be read, or includes itself."},
    };
    for (const auto& [text, refusal] : cases)
        EXPECT_EQ(ReadingRefusal(text, "launch\nglide\n"), refusal) << text;

    // Lines that must be accepted: a comment after a step, an optional last number for `warp`,
    // which may be negative, JSON with spaces in it, several words for `type`, and a time of 0,
    // the lowest allowed.
    EXPECT_EQ(ReadingRefusal("tap-if \"Play now\" 3 # when it shows\nwarp Gate 10 4\nwarp Gate 10 4 -2\n"
                             "config tutorial {\"steps\": [1, 2]}\nwait-state LobbyState\ntype two words\n"
                             "drag 0.5 0.6 0.5 0.9 0.4\nwait 0\ntap-if Ok 0\n"),
              "");
    const Engine::Files::TemporaryFolder folder;
    // Only that it throws is fixed, not the type or the message, unlike the refusals above.
    EXPECT_THROW(Script(folder.Path()), std::exception) << "a folder for a script";
}

TEST(DrivePlan, EveryScriptInTheTreeIsRead) {
    // Counted because a walk that found no scripts would otherwise pass without having read one.
    int scripts = 0;
    for (const char* folder : {"tests/scenarios", "tests/kills"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Engine::Build::SourceDir() / folder))
            if (entry.path().extension() == ".txt") {
                // Expected rather than asserted, so one bad script does not keep the rest from
                // being read, and each failure names its file.
                EXPECT_NO_THROW(Script{entry.path()}) << entry.path();
                ++scripts;
            }
    EXPECT_GT(scripts, 10);
}

} // namespace
} // namespace Tools
