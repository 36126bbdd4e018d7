#include "tools/viewer/Viewer.h"

#include "engine/content/Content.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

using testing::HasSubstr;

using Viewer = EngineTest;

// Each layout opens as `./run view` opens it, without the game's services: drawn, or refused with an error that names
// it, never a crash. Only the screens that show nothing but the running game's numbers are refused.
TEST_F(Viewer, EveryLayoutDrawsOrSaysWhyNot) {
    const std::vector<std::string> layouts = Content::List("ui");
    ASSERT_GT(layouts.size(), 100u);
    std::vector<std::string> refused;
    for (const std::string& path : layouts) {
        // Pictures for texts and the shared styles are no layouts.
        if (path.starts_with("ui/icons/") || path == "ui/styles") continue;
        SCOPED_TRACE(path);
        try {
            const Bitmap picture = Tools::DrawContent({.path = path, .size = Vector2Int(90, 160), .seconds = 0});
            EXPECT_EQ(picture.width, 90);
            EXPECT_EQ(picture.height, 160);
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr('"' + path + "\" opens only in the running game"));
            refused.push_back(path);
        }
    }
    // The pieces that look a service up say so in the log, and are drawn as far as they came.
    log.Count("is not set");
    log.Count("is registered");
    // The item reveal shows the item on a stage of the game, over a backdrop that has no text of its own.
    EXPECT_EQ(refused, (std::vector<std::string>{"ui/popups/SwagItemRevealPopup", "ui/screens/FinishScreen",
                                                 "ui/screens/LaunchScreen"}));
}

} // namespace
} // namespace Engine
