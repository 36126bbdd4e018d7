/*
 * Checks which command lines the benchmark refuses, to the exact message, and what plan an
 * accepted line leaves behind. Both tests go through Refusal, which passes OptionRefusal two
 * steps: describing the options for the parse, then checking them against each other. A message
 * such as "--bots: Value 16 not in range" comes from the parse, which sees one value at a time,
 * while one such as "--race takes from 2 to 16 racers" comes from the check. An empty answer means
 * that neither step refused.
 */
#include "tools/bench/BenchPlan.h"

#include "engine/platform/Files.h"
#include "tests/support/OptionRefusal.h"

#include <gtest/gtest.h>

namespace Tools {
namespace {

/// Parses `line` as the benchmark's command line, and checks it: what the benchmark would say in refusing it, or
/// nothing.
std::string Refusal(const std::string& line, BenchPlan& plan) {
    // The check needs the same `plan` that the parse filled, and the same `app`, which it asks for
    // the options that were given.
    return OptionRefusal(
        line, [&](CLI::App& app) { DescribeBenchOptions(app, plan); },
        [&](CLI::App& app) { CheckBenchOptions(app, plan); });
}

// For lines whose plan is of no further interest; each call starts from a new one, so no value
// carries over from the case before.
std::string Refusal(const std::string& line) {
    BenchPlan plan;
    return Refusal(line, plan);
}

TEST(BenchPlan, RefusesWhatItCouldNotMeasureBeforeAnythingIsFlown) {
    const Engine::Files::TemporaryFolder folder;
    const std::string file = (folder.Path() / "frames.txt").string();
    // An ordinary file, used below as if it were a folder: "plain/frames.txt" can then not be
    // made, and the system's reason is "Not a directory".
    Engine::Files::Write(folder.Path() / "plain", "");
    const struct {
        std::string line, refusal;
    } cases[] = {
        {"--bots 16", "--bots: Value 16 not in range 0 to 15"},
        {"--bots -1", "--bots: Value -1 not in range 0 to 15"},
        {"--city -1", "--city takes a number or \"all\", not \"-1\"."},
        {"--city farm", "--city takes a number or \"all\", not \"farm\"."},
        {"--city 3x", "--city takes a number or \"all\", not \"3x\"."},
        {"--cards -1", "--cards: Value -1 not in range 0 to 2147483647"},
        {"--cards many", "--cards: Value many not in range 0 to 2147483647"},
        {"--threads 0", "--threads: Value 0 not in range 1 to 64"},
        {"--size 10x10", "--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels, such as 540x960, not \"10x10\"."},
        {"--size 540", "--size takes WIDTHxHEIGHT, each from 64 to 8192 pixels, such as 540x960, not \"540\"."},
        {"--content /no/such/content", "--content: Directory does not exist: /no/such/content"},
        {"--race 1", "--race takes from 2 to 16 racers, not 1."},
        {"--race 17", "--race takes from 2 to 16 racers, not 17."},
        {"--race 4 --bots 2", "--race with a number seats its own bots, and measures a flight."},
        {"--city all --race", "--city all measures plain flights only."},
        {"--city all --frames " + file, "--frames takes one city."},
        {"--frames " + file + " --load-only",
         "--frames takes a single flight: not --load-only, --dev-budgets or --race N."},
        {"--frames " + file + " --dev-budgets",
         "--frames takes a single flight: not --load-only, --dev-budgets or --race N."},
        {"--frames " + file + " --race 4",
         "--frames takes a single flight: not --load-only, --dev-budgets or --race N."},
        {"--frames " + folder.Path().string(), "--frames " + folder.Path().string() + " is a folder; give it a file."},
        {"--frames " + (folder.Path() / "plain/frames.txt").string(),
         "--frames " + (folder.Path() / "plain/frames.txt").string() + " cannot be written: Not a directory."},
    };
    // Compares the whole message, so a changed limit or wording in the options has to be changed
    // here too.
    for (const auto& [line, refusal] : cases)
        EXPECT_EQ(Refusal(line), refusal) << line;
}

TEST(BenchPlan, TakesWhatItCanMeasure) {
    BenchPlan plain;
    EXPECT_EQ(Refusal("", plain), "");
    // The check reads this from the default `cityText`, "8"; the parse alone would leave `city`
    // without a value.
    EXPECT_EQ(plain.city, 8) << "the slowest city";
    EXPECT_FALSE(plain.options.race);

    BenchPlan race;
    EXPECT_EQ(Refusal("--race 16 --size 720X1280", race), "");
    // No `--city` was given, so a race with a number takes the race city in place of the default
    // 8.
    EXPECT_EQ(race.city, 2) << "the heaviest race city";
    EXPECT_EQ(race.racers, 16);
    // A capital X separates the two numbers as well as a small one.
    EXPECT_EQ(race.options.driver.screenSize, Engine::Vector2Int(720, 1280));

    BenchPlan quickRace;
    // Without a number `racers` stays 0 and the quick race is asked for instead, which is why
    // `--bots` may stand beside it. 15 is the most bots, and 0 the lowest city.
    EXPECT_EQ(Refusal("--race --bots 15 --city 0", quickRace), "");
    EXPECT_TRUE(quickRace.options.race);
    EXPECT_EQ(quickRace.city, 0);

    BenchPlan every;
    EXPECT_EQ(Refusal("--city all", every), "");
    EXPECT_FALSE(every.city.has_value());

    // A file in a new folder with a space in its name: the folder is made at once, and nothing else is left there.
    const Engine::Files::TemporaryFolder folder;
    // The quotes in the line below keep the path one argument in spite of its space.
    const std::filesystem::path frames = folder.Path() / "new folder" / "frames.txt";
    BenchPlan written;
    EXPECT_EQ(Refusal("--frames \"" + frames.string() + "\"", written), "");
    EXPECT_EQ(written.options.framesFile, frames);
    // The check tries the folder with "frames.txt.new" and removes it again, so only the new
    // folder itself remains.
    EXPECT_TRUE(std::filesystem::is_empty(frames.parent_path()));
}

} // namespace
} // namespace Tools
