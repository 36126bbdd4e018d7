/*
 * Checks how a locator hands models to the widgets beneath it, how far its search for widgets
 * goes, and how a widget's show and hide delays are timed. The first two tests spawn the same card
 * of nested widgets under different locator settings, then read the outcome back from the nodes,
 * the locator and the log. The delay test needs no locator: it steps the runtime's clock to either
 * side of the moment a change is due.
 */
#include "game/ui/locator/WidgetLocator.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/locator/Widgets.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

class WidgetLocatorTest : public EngineTest {
protected:
    // The JSON passes through fmt, so its own braces are doubled and the one single pair takes the
    // locator's settings; "LV {{0}}" thus reaches the widget as "LV {0}". Inner sits inside
    // another widget, Place inside another locator and Frame under a node with neither, which
    // gives the search one case of each.
    Ref<Node> Card(std::string_view locator) {
        return Spawn(fmt::format(R"({{"Canvas":{{}},"children":[{{"name":"Card","UiRect":{{}},"WidgetLocator":{},
            "children":[
              {{"name":"Name","UiRect":{{}},"Text":{{}},"NicknameWidget":{{"_contentText":"."}}}},
              {{"name":"Level","UiRect":{{}},"Text":{{}},"LevelWidget":{{"_contentText":".","_useFormat":true,"_format":"LV {{0}}"}}}},
              {{"name":"Face","UiRect":{{}},"Image":{{}},"AvatarWidget":{{"_image":"."}}}},
              {{"name":"Title","UiRect":{{}},"Text":{{}},"TitleWidget":{{"_contentText":"."}}}},
              {{"name":"Crown","UiRect":{{}},"PlayerLabelWidget":{{}}}},
              {{"name":"Box","UiRect":{{}},"ContainerWidget":{{}},"children":[
                {{"name":"Inner","UiRect":{{}},"Text":{{}},"ReputationWidget":{{"_contentText":"."}}}}]}},
              {{"name":"Nested","UiRect":{{}},"WidgetLocator":{{}},"children":[
                {{"name":"Place","UiRect":{{}},"Text":{{}},"PlacementTextWidget":{{"_contentText":"."}}}}]}},
              {{"name":"Plain","UiRect":{{}},"children":[
                {{"name":"Frame","UiRect":{{}},"Image":{{}},"FrameWidget":{{"_image":"."}}}}]}}]}}]}})",
                                 locator))
            ->Find("Card");
    }
    static std::string TextOf(const Ref<Node>& card, const char* path) {
        return card->Find(path)->Require<Text>().GetText();
    }
    static bool Shown(const Ref<Node>& card, const char* path) { return card->Find(path)->IsActiveSelf(); }
};

TEST_F(WidgetLocatorTest, ModelsReachTheWidgetsOfTheirClassAndTheRestHide) {
    const Ref<Node> card = Card(R"({"_cachedWidgets":["Name","Level","Face","Title","Crown"]})");
    WidgetsModelsContainer models;
    models.AddSimple<NicknameWidget>(std::string("Oinker"));
    models.AddSimple<NicknameWidget>(std::string("Snouty")); // the last of a kind wins
    models.AddSimple<LevelWidget>(std::vector<std::string>{"7"});
    models.AddSimple<AvatarWidget>(true); // not a kind an image takes
    models.AddSimple<TitleWidget>(TitleWidget::Style{._material = {.outline = 0.1f}, ._color = Color::Red});
    models.AddSimple<PlayerLabelWidget>(false);
    // Hidden beforehand, so that a style model which also showed its node would be noticed below.
    card->Find("Title")->SetActive(false);
    card->Require<WidgetLocator>().SetWidgetsModels(models);

    EXPECT_EQ(TextOf(card, "Name"), "Snouty");
    EXPECT_EQ(TextOf(card, "Level"), "LV 7") << "through its format";
    EXPECT_TRUE(Shown(card, "Name") && Shown(card, "Level"));
    EXPECT_FALSE(Shown(card, "Face")) << "a model it does not take hides it";
    EXPECT_FALSE(Shown(card, "Crown"));
    const Text& title = card->Find("Title")->Require<Text>();
    EXPECT_EQ(title.GetColor(), Color::Red);
    EXPECT_EQ(title.Outline(), 0.1f);
    EXPECT_FALSE(Shown(card, "Title")) << "a style changes the look, not whether it shows";

    // A sprite is a model the image does take, so it must bring back the node that the boolean
    // hid.
    card->Require<WidgetLocator>().SetWidgetModel<AvatarWidget>(
        std::make_shared<SimpleWidgetModel<Sprite>>(Sprite("🐷")));
    EXPECT_TRUE(Shown(card, "Face"));
    EXPECT_EQ(card->Find("Face")->Require<Image>().GetSprite(), Sprite("🐷"));
    card->Require<WidgetLocator>().SetWidgetModel<NicknameWidget>(std::make_shared<EmptyModel>());
    EXPECT_FALSE(Shown(card, "Name"));
}

TEST_F(WidgetLocatorTest, ASearchStopsAtOtherWidgetsAndLocatorsAndTheFirstOfAClassIsKept) {
    // Listing Name twice offers a second widget of a class already mapped, which is what the log
    // reports.
    const Ref<Node> cached = Card(R"({"_cachedWidgets":["Name","Level","Name"]})");
    EXPECT_TRUE(log.Has("[WidgetLocator] MappingWidgets: Unexpected widget(Name)"));
    EXPECT_EQ(cached->Require<WidgetLocator>().TryGetWidget<FrameWidget>(), nullptr) << "only the cached ones";

    const Ref<Node> searched = Card(R"({"_onlyCached":false,"_debug":true})");
    WidgetLocator& locator = searched->Require<WidgetLocator>();
    EXPECT_EQ(&locator.TryGetWidget<FrameWidget>()->GetNode(), searched->Find("Plain/Frame").Get());
    EXPECT_EQ(locator.TryGetWidget<ReputationWidget>(), nullptr) << "inside another widget";
    EXPECT_EQ(locator.TryGetWidget<PlacementTextWidget>(), nullptr) << "inside another locator";
    EXPECT_TRUE(log.Has("[WidgetLocator] TryGetWidget: not found widget of PlacementTextWidget type"));
    std::vector<Widget*> found;
    WidgetLocatorUtility::FindWidgetsRecursive(locator, found);
    // The card holds nine widgets; without Inner and Place that leaves Name, Level, Face, Title,
    // Crown, Box and Frame. Box itself counts, since the search stops below a widget, not before
    // it.
    EXPECT_EQ(found.size(), 7u) << "all but the two nested ones";
}

TEST_F(WidgetLocatorTest, DelaysCountInWholeSecondsAndTheLastRequestWins) {
    const Ref<Node> delayed = Spawn(R"({"UiRect":{},"Text":{},"NicknameWidget":{"_contentText":".",
        "_visibilityHandler":{"type":"ActivationVisibilityHandler","_preShowDelay":0.5,"_preHideDelay":1.7}}})");
    Widget& widget = delayed->Require<NicknameWidget>();
    widget.Hide();
    runtime.RunFor(0.9);
    EXPECT_TRUE(delayed->IsActiveSelf()) << "1.7 s waits one whole second";
    // Now 1.1 s after the request: past one second but short of 1.7, so only a delay cut to whole
    // seconds has hidden the node.
    runtime.RunFor(0.2);
    EXPECT_FALSE(delayed->IsActiveSelf());

    widget.Show();
    EXPECT_TRUE(delayed->IsActiveSelf()) << "0.5 s waits not at all";
    widget.Hide();
    runtime.RunFor(0.5);
    widget.Show();
    // This ends 1.5 s after the second hide, beyond the one second it waits, so a hide still
    // pending would have taken effect by now.
    runtime.RunFor(1);
    EXPECT_TRUE(delayed->IsActiveSelf()) << "the show cancelled the pending hide";
}

} // namespace
} // namespace Vostrelin
