#include "engine/core/Build.h"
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

INSTANTIATE_TEST_SUITE_P(All, Scenario, testing::ValuesIn(ScenarioNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace Vostrelin
