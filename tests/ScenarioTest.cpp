#include "engine/core/Build.h"
#include "engine/net/Network.h"
#include "engine/platform/Preferences.h"
#include "tests/support/GameTest.h"
#include "tools/driver/Script.h"

namespace Vostrelin {
namespace {

const std::filesystem::path Folder = Build::SourceDir() / "tests/scenarios";

std::vector<std::string> ScenarioNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem());
    std::ranges::sort(names);
    return names;
}

class Scenario : public GameTest, public testing::WithParamInterface<std::string> {};

TEST_P(Scenario, Plays) {
    const Tools::Script script(Folder / (GetParam() + ".txt"));
    const Files::TemporaryFolder shots;
    options.outDir = shots.Path();
    options = script.Configure(options);
    script.Play(Launch());
}

using ContentHosts = GameTest;

// The day's probe of the content hosts is saved as its requests go out: its answers come in real time, and a save
// that waited for them fell on either side of a session's checkpoint as the frames ran fast or slow. Held back by a
// slow server, the answers would come long after the save.
TEST_F(ContentHosts, TheDaysProbeIsSavedBeforeItsAnswersCome) {
    Boot();
    Network::Conditions().latencySeconds = 3; // a few seconds for each of its requests
    // It starts half a minute after the catalog, which came before the boot ended.
    Game().WaitUntil([] { return !Preferences::GetString("ContentHost.LastProbeUtc").empty(); }, "the day's probe", 31);
}

INSTANTIATE_TEST_SUITE_P(All, Scenario, testing::ValuesIn(ScenarioNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace Vostrelin
