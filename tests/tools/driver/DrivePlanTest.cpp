#include "tools/driver/DrivePlan.h"

#include "engine/platform/Files.h"
#include "tools/driver/Script.h"

#include <gtest/gtest.h>

namespace Tools {
namespace {

/// What the drive would say in refusing `line`, or nothing; `plan` holds what it took.
std::string Refusal(const std::string& line, DrivePlan& plan) {
    CLI::App app;
    DescribeDriveOptions(app, plan);
    try {
        app.parse(line, false);
    } catch (const CLI::ParseError& error) {
        return error.what();
    }
    return "";
}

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
        DrivePlan plan;
        EXPECT_EQ(Refusal(line, plan), refusal) << line;
    }
}

TEST(DrivePlan, TakesTheScriptAndItsOptions) {
    DrivePlan plan;
    ASSERT_EQ(Refusal("\"my plays/a script.txt\" --seed 18446744073709551615 --size 720x1280 --verbose", plan), "");
    const DriverOptions options = DriveOptions(plan);
    EXPECT_EQ(plan.script, "my plays/a script.txt");
    EXPECT_EQ(options.seed, 18446744073709551615u);
    EXPECT_EQ(options.screenSize, Engine::Vector2Int(720, 1280));
    EXPECT_EQ(options.printLevel, Engine::LogLevel::Info);
}

// A script is read whole before the game starts: a line that no step could play is told at once, by its line.
TEST(DrivePlan, AScriptsBadLineIsToldByItsFileAndNumber) {
    const Engine::Files::TemporaryFolder folder;
    const std::filesystem::path script = folder.Path() / "a play.txt", steps = folder.Path() / "steps.txt";
    Engine::Files::Write(steps, "wait 1\n\n# a comment\nfly-away 3\n");
    Engine::Files::Write(script, "wait 1\ninclude steps.txt\n");
    try {
        const Script read(script);
        ADD_FAILURE() << "the bad line was taken";
    } catch (const DriverError& error) {
        EXPECT_EQ(std::string(error.what()), steps.string() + ":4: fly-away 3\nThere is no such verb.");
    }
    EXPECT_THROW(Script(folder.Path() / "none.txt"), DriverError);
    EXPECT_THROW(Script(folder.Path()), std::exception) << "a folder for a script";
}

} // namespace
} // namespace Tools
