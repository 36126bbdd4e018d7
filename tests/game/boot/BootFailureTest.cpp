#include "engine/core/Build.h"
#include "engine/core/SideBySide.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using BootFailure = GameTest;

TEST_F(BootFailure, BrokenContentIsToldWithItsCauseAndEndsTheGame) {
    const Files::TemporaryFolder content;
    std::filesystem::copy(Build::SourceDir() / "content", content.Path(), std::filesystem::copy_options::recursive);
    Files::Write(content.Path() / "models/chests/chest.json", R"({"shapes": ["block 0,0,0 two,1,1"]})");
    options.contentDir = content.Path();
    Launch().WaitUntil([] { return !Application::Current().Failure().empty(); }, "the game's end", 30);
    const std::string failure = Application::Current().Failure();
    EXPECT_NE(failure.find("chests/chest"), std::string::npos) << failure;
    EXPECT_TRUE(Application::Current().IsQuitRequested());
    EXPECT_EQ(GameLog().Count("[BootLoader] The scene 'MainScene' could not be loaded: " + failure), 1);
    EXPECT_FALSE(GameLog().Has("scene list"));
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::Normal) << "the load's boost ends with it";
}

} // namespace
} // namespace Vostrelin
