#include "engine/core/Build.h"
#include "tools/kill/KillRun.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

// The short form of `./run kill`, which kills at every write of a longer session: here once in each action of the short
// one that writes more than once, just after its first write, where a pair of saves breaks.
TEST(Kills, NoKillInTheSessionLosesOrPaysTwice) {
    const Tools::KillReport report = Tools::KillAtEveryWrite(
        {.script = Engine::Build::SourceDir() / "tests/kills/short_session.txt", .onceAnAction = true});
    EXPECT_GE(report.kills, 3);
    for (const std::string& fault : report.faults)
        ADD_FAILURE() << fault;
}

} // namespace
} // namespace Vostrelin
