/*
 * Checks the monkey's command line: the message for each value that it refuses, and the plan that
 * an accepted line fills. Each line is parsed into a MonkeyPlan of its own through Refusal, which
 * gives an empty text when nothing was refused.
 */
#include "tools/monkey/MonkeyPlan.h"

#include "tests/support/OptionRefusal.h"

#include <gtest/gtest.h>

namespace Tools {
namespace {

// Parses `line` into `plan`; the limits are part of the options' description, so no second step is
// needed.
std::string Refusal(const std::string& line, MonkeyPlan& plan) {
    return OptionRefusal(line, [&](CLI::App& app) { DescribeMonkeyOptions(app, plan); });
}

TEST(MonkeyPlan, RefusesWhatItCouldNotPlay) {
    const struct {
        std::string line, refusal;
    } cases[] = {
        {"--seed -1", "--seed: a seed is a whole number from 0 to 18446744073709551615, not \"-1\""},
        {"--steps -5", "--steps: Value -5 not in range 0 to 2147483647"},
        {"--steps many", "--steps: Value many not in range 0 to 2147483647"},
        {"--city -1", "--city: Value -1 not in range 0 to 2147483647"},
        {"--cards 1001", "--cards: Value 1001 not in range 0 to 1000"},
        {"--bananas", "The following argument was not expected: --bananas"},
    };
    for (const auto& [line, refusal] : cases) {
        MonkeyPlan plan;
        EXPECT_EQ(Refusal(line, plan), refusal) << line;
    }
    MonkeyPlan plan;
    // 0 steps and card level 1000 are the ends of their ranges and must both be taken; the quotes
    // keep the folder's space within one argument.
    ASSERT_EQ(Refusal("--seed 7 --steps 0 --city 3 --cards 1000 --out \"a folder/b\"", plan), "");
    EXPECT_EQ(plan.options.seed, 7u);
    EXPECT_EQ(plan.steps, 0);
    EXPECT_EQ(plan.city, 3);
    EXPECT_EQ(plan.cardLevel, 1000);
    EXPECT_EQ(plan.options.outDir, "a folder/b");
}

} // namespace
} // namespace Tools
