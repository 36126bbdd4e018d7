/*
 * Builds the widget from inline JSON on the screen layer, with no leagues set up by the test, and
 * checks that its label text survives two frames.
 */
#include "game/leagues/ui/WeeklyLeaguesFragment.h"

#include "engine/ui/Text.h"
#include "tests/game/ui/UiFixture.h"

namespace Vostrelin {
namespace {

class WeeklyLeaguesWidget : public UiFixture {};

TEST_F(WeeklyLeaguesWidget, WithoutTheLeaguesItStandsIdleAndKeepsItsAuthoredLabel) {
    services.Start();
    // The underscore fields name nodes by path below the widget, as "Place/Text" does, so a
    // renamed child needs its link changed too.
    const Ref<Node> widget =
        services.Instantiate(Template::FromJson(ParseJson(R"({"name": "Weekly", "UiRect": {}, "WeeklyLeaguesFragment": {
            "_button": "Button", "_placeText": "Place/Text", "_placeRoot": "Place", "_placeUp": "Up",
            "_placeDown": "Down", "_weeklyLabel": "Label"}, "children": [
            {"name": "Button", "UiRect": {}, "Image": {}, "Button": {}},
            {"name": "Place", "UiRect": {}, "children": [{"name": "Text", "UiRect": {}, "Text": {"text": "-"}}]},
            {"name": "Up", "UiRect": {}}, {"name": "Down", "UiRect": {}},
            {"name": "Label", "UiRect": {}, "Text": {"text": "Weekly"}}]})")),
                             services.Resolve<UILayerProvider>().GetLayer(UILayerType::Screen));
    // Checking only after frames have run also catches a label that is overwritten during an
    // update.
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_EQ(widget->FindDescendant("Label")->Require<Text>().GetText(), "Weekly");
}

} // namespace
} // namespace Vostrelin
