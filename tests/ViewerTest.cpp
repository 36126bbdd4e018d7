#include "tools/viewer/Viewer.h"

#include "engine/content/Content.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <limits>

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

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
            // A second on, what pops in has grown to its size and its texts are measured as they stay.
            const Bitmap picture = Tools::DrawContent({.path = path, .size = Vector2Int(90, 160), .seconds = 1});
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
    // Every text that a player reads is large enough on a phone; the viewer warns of each that is not.
    EXPECT_THAT(log.LinesWith("that a phone can read"), IsEmpty());
    // The item reveal shows the item on a stage of the game, over a backdrop that has no text of its own.
    EXPECT_EQ(refused, (std::vector<std::string>{"ui/popups/SwagItemRevealPopup", "ui/screens/FinishScreen",
                                                 "ui/screens/LaunchScreen"}));
}

// A time that would never end, or run backwards, is refused before anything runs, rather than hanging the viewer.
TEST_F(Viewer, RefusesATimeThatIsNegativeEndlessOrNotANumber) {
    for (const float seconds :
         {-5.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30f}) {
        SCOPED_TRACE(seconds);
        try {
            Tools::DrawContent({.path = "landscape", .size = Vector2Int(32, 32), .seconds = seconds});
            ADD_FAILURE() << "drawn after " << seconds << " seconds";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr("--time takes seconds from 0 to 3600, not "));
        }
    }
    EXPECT_EQ(Tools::DrawContent({.path = "landscape", .size = Vector2Int(32, 32), .seconds = 0}).width, 32);
}

// A caption is too small where it is given too small a size, where it may shrink too far to fit, where a hidden panel
// that holds it is drawn smaller, and where it is shrunk on screen to fit its box; never where it is in the world.
TEST_F(Viewer, WarnsOfEachTextTooSmallToReadOnAPhone) {
    Content::Provide("ui/small_texts", Json::parse(R"({ "UiRect": { "size": [1000, 1000] }, "children": [
        { "name": "Readable", "UiRect": { "pos": [0, 400], "size": [900, 80] }, "Text": { "text": "Fly far", "size": 44 } },
        { "name": "Tiny", "UiRect": { "pos": [0, 300], "size": [900, 80] }, "Text": { "text": "Fly far", "size": 20 } },
        { "name": "FarShrinking", "UiRect": { "pos": [0, 200], "size": [900, 80] },
          "Text": { "text": "Fly far", "size": 44, "minSize": 16 } },
        { "name": "Squeezed", "UiRect": { "pos": [0, 100], "size": [100, 80] }, "Text": { "text": "Fly farther than ever", "size": 44 } },
        { "name": "Hidden", "active": false, "scale": 0.5, "UiRect": { "size": [900, 80] }, "children": [
          { "name": "Caption", "Text": { "text": "", "size": 36 } } ] },
        { "name": "Sign", "scale": 0.02, "WorldCanvas": {}, "Text": { "text": "500 m" } } ] })"));
    Tools::DrawContent({.path = "ui/small_texts", .size = Vector2Int(90, 160), .seconds = 1});
    std::vector<std::string> small;
    for (const std::string& line : log.LinesWith("that a phone can read"))
        small.push_back(line.substr(0, line.find(" is ")));
    EXPECT_THAT(small, ElementsAre(R"("ui/small_texts"/Tiny "Fly far")", R"("ui/small_texts"/FarShrinking "Fly far")",
                                   R"("ui/small_texts"/Hidden/Caption "")",
                                   R"("ui/small_texts"/Squeezed "Fly farther than ever")"));
}

// The canvas keeps its 1080 by 1920 within the screen, so a unit is as large on a tall phone or a wide screen as on the
// phone's shape along the side that fits: the floor is the same number of units on each, and only a caption under it is
// warned of.
TEST_F(Viewer, HoldsTheSameFloorForTextsOnScreensOfEveryShape) {
    Content::Provide("ui/floor_texts", Json::parse(R"({ "UiRect": { "size": [1000, 600] }, "children": [
        { "name": "AtTheFloor", "UiRect": { "pos": [0, 100], "size": [900, 80] }, "Text": { "text": "Fly far", "size": 22 } },
        { "name": "Under", "UiRect": { "pos": [0, -100], "size": [900, 80] }, "Text": { "text": "Fly far", "size": 20 } } ] })"));
    for (const Vector2Int& size :
         {Vector2Int(90, 160), Vector2Int(90, 195), Vector2Int(160, 90), Vector2Int(120, 160)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        const size_t before = log.LinesWith("that a phone can read").size();
        Tools::DrawContent({.path = "ui/floor_texts", .size = size, .seconds = 1});
        const std::vector<std::string> lines = log.LinesWith("that a phone can read");
        std::vector<std::string> small;
        for (size_t i = before; i < lines.size(); ++i)
            small.push_back(lines[i].substr(0, lines[i].find(" is ")));
        EXPECT_THAT(small, ElementsAre(R"("ui/floor_texts"/Under "Fly far")"));
    }
}

} // namespace
} // namespace Engine
