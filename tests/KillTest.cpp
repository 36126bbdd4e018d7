#include "engine/core/Build.h"
#include "tools/kill/KillRun.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

// The short form of `./run kill`, which kills at every write of a longer session: here at every 13th of the short one.
TEST(Kills, NoKillInTheSessionLosesOrPaysTwice) {
    const Tools::KillReport report = Tools::KillAtEveryWrite(
        {.script = Engine::Build::SourceDir() / "tests/kills/short_session.txt", .stride = 13, .first = 6});
    EXPECT_GT(report.kills, 5);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
}

} // namespace
} // namespace Vostrelin
