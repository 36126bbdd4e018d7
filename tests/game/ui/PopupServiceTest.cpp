/*
 * Exercises the popup service from request to removal, through both of its routes: modals that
 * open at once and stack, and scheduled popups that wait in a queue. The fixture provides
 * templates, registers two game states and a blocker, starts the services and enters Home before a
 * test body runs. Tests then open popups, step the runtime so animations and queue passes can
 * happen, and close them by tap, back key, state change or code. Results are read from the
 * returned handles, the nodes in the scene, the busy line, the log and the sound history. Waiting
 * times matter: a popup checked too early is still opening and holds the interface lock.
 */
#include "engine/audio/Audio.h"
#include "engine/platform/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/debug/DebugMenu.h"
#include "game/ui/popups/ItemPreviewPopupController.h"
#include "game/ui/popups/SharedPopupDimmer.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "tests/game/ui/UiFixture.h"

namespace Vostrelin {
namespace {

// These need no behaviour of their own; being distinct types is enough for the service to tell
// them apart. QuietPopupController gets its template in the one test that uses it, not in the
// fixture.
struct NewsPopupController : PopupController {};
struct QuietPopupController : PopupController {};
struct QuizPopupController : ResultPopupController<int> {};
struct SulkyPopupController : PopupController {
    // Without a co_await or co_return this is an ordinary function, so the exception leaves the
    // call itself and not the task it would have returned.
    Task<> OnPreHide(CancellationToken) override { throw std::runtime_error("will not go"); }
};
/// Gives up filling itself half a second in, before it is ever seen.
struct FlakyPopupController : PopupController {
    // A coroutine, so its exception arrives through the task. The half second leaves room to ask
    // for a close while the popup is still filling itself.
    Task<> OnShow(CancellationToken ct) override {
        co_await Delay(0.5, ct);
        throw std::runtime_error("no news today");
    }
};
/// Writes down each hook as it runs, and how visible its root is then.
struct DiaryPopupController : PopupController {
    // Static so that the notes outlive the popup, which is gone by the time they are read. A test
    // has to clear them before it starts.
    static inline std::vector<std::string> steps;
    void Note(std::string step) {
        steps.push_back(fmt::format("{} {}", step, GetNode().Require<CanvasGroup>().Alpha()));
    }
    // The comma runs Note first and then returns an empty task, so the hook has nothing to wait
    // for and the alpha noted is the one at the moment of the call.
    Task<> OnShow(CancellationToken) override { return Note("show"), Task<>{}; }
    Task<> OnPostShow(CancellationToken) override { return Note("post-show"), Task<>{}; }
    Task<> OnPreHide(CancellationToken) override { return Note("pre-hide"), Task<>{}; }
    Task<> OnHide(CancellationToken) override { return Note("hide"), Task<>{}; }
};
// The templates name their controllers by these class names as JSON keys, so the classes are
// registered as components under them.
REGISTER_COMPONENT(DiaryPopupController);
REGISTER_COMPONENT(FlakyPopupController);
REGISTER_COMPONENT(NewsPopupController);
REGISTER_COMPONENT(QuietPopupController);
REGISTER_COMPONENT(QuizPopupController);
REGISTER_COMPONENT(SulkyPopupController);

struct Idle : IGameState {
    Task<> EnterAsync(CancellationToken) override { return {}; }
    Task<> ExitAsync(CancellationToken) override { return {}; }
};
// Home and Away differ only in type, which is what a popup's allowed states are matched by.
struct Home : Idle {};
struct Toast : IPopupBlocker {
    // Ignores which popup is asked about: while playing is set, every popup type is held back.
    bool BlocksPopup(Type) const override { return playing; }
    bool playing = false;
};
struct Away : Idle {};

class Popups : public UiFixture {
protected:
    // Templates and registrations go in before the services start, and the state change comes
    // last. Tests thus begin in Home, where requests that allow only Home are accepted.
    Popups() {
        for (const std::string name : {"NewsPopup", "QuizPopup", "SulkyPopup", "DiaryPopup", "FlakyPopup"}) {
            Json popup = ParseJson(R"({"use":"ui/popup_base",
                "PopupView":{"_closeButton":"CloseButton","_showAnimation":"animations/popup"}})");
            // The key is built from the template's name, so "NewsPopup" gets an empty
            // "NewsPopupController" entry next to the shared view settings.
            popup[name + "Controller"] = Json::object();
            Content::Provide("ui/popups/" + name, popup);
        }
        services.Singleton<Home>().As<IGameState>();
        services.Singleton<Away>().As<IGameState>();
        services.Singleton<Toast>().As<IPopupBlocker>();
        services.Start();
        Await(Machine().ChangeStateAsync<Home>());
    }

    // Looks up any node by name, so tests also use it for the dimmer and for parts inside a popup.
    // The result is empty when there is no such node.
    static Ref<Node> Shown(std::string_view name) { return Scene::Current().Find(name); }

    // Taps the screen at the button's centre instead of pressing the button itself, so whatever
    // lies in front receives the tap. The popup must be in the scene, as the lookup is
    // dereferenced unchecked. The second afterwards lets the hide animation finish and the next
    // queued popup open.
    void TapClose(std::string_view popup, std::string_view button = "CloseButton") {
        const Vector2 point = UiRect::Of(*Shown(popup)->FindDescendant(button)).ScreenCenter();
        Input::SendPointerDown(0, point);
        Input::SendPointerUp(0, point);
        runtime.RunFor(1);
    }

    void PressBack() {
        Input::SendKey(Key::Escape, true);
        // A frame passes between key down and key up, so the press is seen by a frame's update
        // before it is taken back.
        runtime.RunFrame();
        Input::SendKey(Key::Escape, false);
        runtime.RunFor(1);
    }
};

// A canvas whose provider names no layer says so once; every layer asked of it is an error.
TEST_F(Popups, AProviderWithoutLayersWarnsOnceAndFindsNone) {
    const Ref<Node> canvas = Spawn(R"({"name": "BareCanvas", "UiRect": {}, "UILayerProvider": {"_layers": []}})");
    const UILayerProvider& layers = *canvas->Get<UILayerProvider>();
    EXPECT_FALSE(layers.GetLayer(UILayerType::Popup));
    EXPECT_FALSE(layers.GetLayer(UILayerType::Modal));
    EXPECT_EQ(log.Count("[UILayerProvider] No layers configured on BareCanvas."), 1);
    EXPECT_EQ(log.Count("[UILayerProvider] Layer 'Popup' not found."), 1);
    EXPECT_EQ(log.Count("[UILayerProvider] Layer 'Modal' not found."), 1);
}

// Entries that name no layer, or a layer already named, are reported once as the provider starts; the first wins.
TEST_F(Popups, AProviderPassesOverEntriesThatNameNoNewLayer) {
    // Four entries, three of them passed over: a null, a Modal without a Transform, and the second
    // Popup. Only the Popup entry pointing at Front is left.
    const Ref<Node> canvas = Spawn(R"({"name": "Canvas", "UiRect": {}, "UILayerProvider": {"_layers": [null,
        {"LayerType": "Modal"}, {"LayerType": "Popup", "Transform": "Front"}, {"LayerType": "Popup", "Transform": "Back"}]},
        "children": [{"name": "Front", "UiRect": {}}, {"name": "Back", "UiRect": {}}]})");
    runtime.RunFrame();
    EXPECT_EQ(log.Count("[UILayerProvider] Null entry in layers list — skipped."), 1);
    EXPECT_EQ(log.Count("[UILayerProvider] Layer 'Modal' has no Transform assigned — skipped."), 1);
    EXPECT_EQ(log.Count("[UILayerProvider] Duplicate layer type 'Popup' — skipped."), 1);
    const UILayerProvider& layers = *canvas->Get<UILayerProvider>();
    EXPECT_EQ(layers.GetLayer(UILayerType::Popup), canvas->Find("Front"));
    // HasLayer asks quietly, whereas GetLayer logs an error for a missing layer; the two log
    // counts around this tell them apart.
    EXPECT_FALSE(layers.HasLayer(UILayerType::Modal));
    EXPECT_EQ(log.Count("[UILayerProvider] Layer 'Modal' not found."), 0) << "asking whether it is there is no error";
    EXPECT_FALSE(layers.GetLayer(UILayerType::Modal));
    EXPECT_EQ(log.Count("[UILayerProvider] Layer 'Modal' not found."), 1);
    EXPECT_EQ(log.Count("— skipped."), 3) << "the entries are looked at once";
}

TEST_F(Popups, ScheduledOnesComeOneAtATimeAndLeaveWithTheirState) {
    const auto atHome = PopupShowData().AddAllowedState<Home>();
    const PopupHandle first = Service().ShowScheduled<NewsPopupController>(atHome);
    const auto second = Service().ShowScheduled<QuizPopupController>(atHome);
    const PopupHandle third = Service().ShowScheduled<NewsPopupController>(atHome);
    runtime.RunFor(1);
    // After a second the first popup has finished opening, so the interface lock is free again
    // while the other two wait in the order they were requested.
    EXPECT_EQ(Service().DescribeBusy(),
              "modals=[] current=NewsPopupController queue=[QuizPopupController,NewsPopupController] uiLock=False");

    TapClose("NewsPopup");
    // TapClose runs for a second after the tap, which is long enough for the first popup to go and
    // the second to take its turn.
    EXPECT_TRUE(first.IsClosed() && Shown("QuizPopup"));

    Await(Machine().ChangeStateAsync<Away>());
    // A result popup closed without Complete still delivers a result, here the int default of 0,
    // so a caller cannot tell it from a real 0 by the value alone.
    EXPECT_EQ(second.Result().Result(), 0);
    EXPECT_TRUE(third.IsClosed() && !Service().IsBusy());
    // In Away the request is refused on the spot: the handle comes back already closed and nothing
    // is queued.
    EXPECT_TRUE(Service().ShowScheduled<NewsPopupController>(atHome).IsClosed());
}

// A request that is no longer wanted is refused, or dropped at the next transition, shown or waiting, in any state.
TEST_F(Popups, OneNoLongerWantedIsRefusedOrGoesAtTheNextTransition) {
    bool wanted = false;
    // The condition captures the flag by reference, so later changes to it are seen whenever the
    // service asks again.
    const auto whileWanted = PopupShowData().OnlyWhile([&] { return wanted; });
    EXPECT_TRUE(Service().ShowScheduled<NewsPopupController>(whileWanted).IsClosed());

    wanted = true;
    const PopupHandle shown = Service().ShowScheduled<NewsPopupController>(whileWanted);
    const auto waiting = Service().ShowScheduled<QuizPopupController>(whileWanted);
    // Has no condition and no allowed states, so it outlives the transition below and moves up
    // once the two ahead of it are dropped.
    const PopupHandle kept = Service().ShowScheduled<NewsPopupController>();
    runtime.RunFor(1);
    ASSERT_TRUE(Shown("NewsPopup") && !waiting.IsClosed());

    wanted = false;
    Await(Machine().ChangeStateAsync<Away>());
    EXPECT_TRUE(shown.IsClosed() && waiting.IsClosed());
    runtime.RunFor(1);
    EXPECT_FALSE(kept.IsClosed());
    EXPECT_EQ(Service().DescribeBusy(), "modals=[] current=NewsPopupController queue=[] uiLock=False");
}

// Its turn comes only once nothing holds the queue back, and only then is it asked whether it is still wanted.
TEST_F(Popups, OneHeldBackIsAskedWhetherItIsWantedOnlyAtItsTurn) {
    auto& toast = services.Resolve<Toast>();
    toast.playing = true;
    bool wanted = true;
    const PopupHandle held =
        Service().ShowScheduled<NewsPopupController>(PopupShowData().OnlyWhile([&] { return wanted; }));
    // Turns unwanted while the toast still blocks the queue. The handle staying open a second
    // later shows that the condition is not asked during the wait.
    wanted = false;
    runtime.RunFor(1);
    EXPECT_FALSE(held.IsClosed());

    wanted = true;
    toast.playing = false;
    runtime.RunFor(1);
    EXPECT_TRUE(Shown("NewsPopup"));
    TapClose("NewsPopup");

    toast.playing = true;
    const PopupHandle dropped =
        Service().ShowScheduled<NewsPopupController>(PopupShowData().OnlyWhile([&] { return wanted; }));
    const PopupHandle next = Service().ShowScheduled<QuizPopupController>();
    wanted = false;
    toast.playing = false;
    // Two frames are enough to drop the unwanted popup and begin the next, but not to finish its
    // animation, so the busy line still shows the lock as held.
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_TRUE(dropped.IsClosed());
    EXPECT_EQ(Service().DescribeBusy(), "modals=[] current=QuizPopupController queue=[] uiLock=True")
        << "the next one starts opening in the same pass";
}

TEST_F(Popups, ATutorialPullsItsPopupPastTheQueue) {
    auto& gate = services.Resolve<TutorialGate>();
    // The gate names the quiz as the one popup let through, so it overtakes the news popup
    // requested before it.
    gate = {true, Type::Of<QuizPopupController>()};
    Service().ShowScheduled<NewsPopupController>();
    const auto quiz = Service().ShowScheduled<QuizPopupController>();
    runtime.RunFor(1);
    // Complete closes the popup and hands 42 to the handle, unlike a plain close, which leaves the
    // default.
    Shown("QuizPopup")->Require<QuizPopupController>().Complete(42);
    runtime.RunFor(1);
    EXPECT_EQ(quiz.Result().Result(), 42);
    // The quiz is gone but the gate still stands, so the news popup keeps waiting until the gate
    // is cleared below.
    EXPECT_FALSE(Shown("NewsPopup"));

    gate = {};
    runtime.RunFor(1);
    EXPECT_TRUE(Shown("NewsPopup"));
}

TEST_F(Popups, ModalsStackOverOneDimmerAndOnlyTheTopTakesTaps) {
    const PopupHandle below = Await(Service().ShowModalAsync<NewsPopupController>());
    const PopupHandle above = Await(Service().ShowModalAsync<QuizPopupController>());
    runtime.RunFrame();
    const Ref<Node> dimmer = Shown("SharedPopupDimmer");
    // The dimmer is a sibling placed directly beneath the front popup, so it covers the popup
    // below as well as the scene.
    EXPECT_EQ(dimmer->SiblingIndex(), Shown("QuizPopup")->SiblingIndex() - 1);
    EXPECT_NEAR(dimmer->Require<Image>().Alpha(), 0.69f, 0.01f);

    // Aims at the lower popup's close button. Both popups come from the same base with their
    // buttons in the same place, so the upper one catches the tap and closes.
    TapClose("NewsPopup");
    EXPECT_TRUE(above.IsClosed() && !below.IsClosed());
    EXPECT_EQ(dimmer->SiblingIndex(), Shown("NewsPopup")->SiblingIndex() - 1);
}

// Two half-black backdrops of one popup dim as one three-quarters black layer; a popup faded out dims nothing, and
// the next one to dim is told again.
TEST_F(Popups, APopupsBackdropsAreLaidOverEachOtherAndAFadedOneDimsNothing) {
    Await(Service().ShowModalAsync<NewsPopupController>());
    const Ref<Node> popup = Shown("NewsPopup");
    popup->FindDescendant("Backdrop")->Require<Image>().SetColor(Color(0, 0, 0, 0.5f));
    // Alpha 0x80 is 128 / 255, about 0.502. Over the first backdrop's 0.5 that gives 1 - 0.5 *
    // 0.498 = 0.751, within the tolerance around 0.75 checked below.
    Spawn(R"({"name": "Second", "use": "ui/backdrop", "Image": {"color": "#00000080"}})", popup)->SetSiblingIndex(1);
    runtime.RunFrame();
    const Image& dimmer = Shown("SharedPopupDimmer")->Require<Image>();
    EXPECT_TRUE(dimmer.IsEnabled());
    EXPECT_NEAR(dimmer.GetColor().a, 0.75f, 0.005f);
    EXPECT_NEAR(dimmer.GetColor().r, 0, 1e-4f);
    EXPECT_EQ(log.Count("[SharedPopupDimmer] Under 'NewsPopup'"), 1);

    CanvasGroup& group = popup->Require<CanvasGroup>();
    // Fades the popup's root, not its backdrops, so the dimmer has to take the group's alpha into
    // account as well as the backdrop colours.
    group.SetAlpha(0);
    runtime.RunFrame();
    EXPECT_FALSE(dimmer.IsEnabled());
    group.SetAlpha(1);
    runtime.RunFrame();
    EXPECT_TRUE(dimmer.IsEnabled());
    EXPECT_EQ(log.Count("[SharedPopupDimmer] Under 'NewsPopup'"), 2);
}

// Each root canvas dims on its own, and the line that tells where counts the backdrops of every canvas.
TEST_F(Popups, EachRootCanvasHasADimmerOfItsOwn) {
    const Ref<Node> other = Spawn(R"({"name": "Other", "Canvas": {}, "children": [
        {"name": "Sheet", "UiRect": {}, "children": [{"use": "ui/backdrop"}]}]})");
    Await(Service().ShowModalAsync<NewsPopupController>());
    runtime.RunFrame();
    const auto dimmers = Scene::Current().FindAll<SharedPopupDimmer>(Search::IncludeInactive);
    ASSERT_EQ(dimmers.size(), 2u);
    // Comparing the two answers for inequality proves that exactly one of the dimmers lies under
    // Other, whichever order the search returns them in.
    EXPECT_NE(dimmers[0]->GetNode().IsChildOf(*other), dimmers[1]->GetNode().IsChildOf(*other));
    EXPECT_TRUE(log.Has("[SharedPopupDimmer] Under 'NewsPopup' in '"));
    // One background belongs to the popup being dimmed; the second one registered is the backdrop
    // under Sheet on the other canvas.
    EXPECT_TRUE(log.Has("' (1 background(s), 2 registered)."));
}

// The back key closes the popup in front as its close button would, and nothing while that button could not be
// pressed, a lesson runs or the interface is locked.
TEST_F(Popups, BackClosesThePopupInFrontWhenItsCloseButtonCould) {
    // With nothing open the key press must neither open anything nor leave the service busy.
    PressBack();
    EXPECT_FALSE(Service().IsBusy());

    const PopupHandle below = Await(Service().ShowModalAsync<NewsPopupController>());
    const PopupHandle above = Await(Service().ShowModalAsync<QuizPopupController>());
    PressBack();
    EXPECT_TRUE(above.IsClosed() && !below.IsClosed());

    PopupView& view = Shown("NewsPopup")->Require<PopupView>();
    // Each obstacle is put up alone and taken down before the next: close button disabled, not
    // interactable, lesson running, interface locked. The single check after the four presses
    // covers them all, since a closed popup would stay closed.
    view.SetCloseEnabled(false);
    PressBack();
    view.SetCloseEnabled(true);
    view.SetCloseInteractable(false);
    PressBack();
    view.SetCloseInteractable(true);
    auto& gate = services.Resolve<TutorialGate>();
    gate = {true, std::nullopt};
    PressBack();
    gate = {};
    // The lock is held for as long as the lease is; disposing of it is what lets the last press
    // through.
    UiInteractionLock::Lease lease = services.Resolve<UiInteractionLock>().Acquire();
    PressBack();
    EXPECT_FALSE(below.IsClosed());
    lease.Dispose();
    PressBack();
    EXPECT_TRUE(below.IsClosed());

    const PopupHandle scheduled = Service().ShowScheduled<NewsPopupController>();
    runtime.RunFor(1);
    // A scheduled popup counts as the front one too, so the back key treats it like a modal.
    ASSERT_EQ(Service().TopPopup(), Shown("NewsPopup")->Get<PopupController>());
    PressBack();
    EXPECT_TRUE(scheduled.IsClosed() && !Service().TopPopup());
}

// The developer panel is drawn over every popup, so the back key closes it first.
TEST_F(Popups, BackClosesTheDeveloperPanelBeforeThePopupUnderIt) {
    const PopupHandle popup = Await(Service().ShowModalAsync<NewsPopupController>());
    DebugMenu& panel = GetSystem<DebugMenu>();
    panel.AddSection("Popups");
    panel.Show();
    runtime.RunFrame();
    PressBack();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(popup.IsClosed());
    PressBack();
    EXPECT_TRUE(popup.IsClosed());
}

// Modals close newest first by class; one made ready but not yet opened is unseen, unlocked and not counted; one
// destroyed from outside reads as such in the busy line.
TEST_F(Popups, ModalsCloseNewestFirstAndOnlyOpenOnesCount) {
    // ShowModal returns while the popup is still opening, so the lock can be seen held; the
    // awaited ShowModalAsync below returns once it has opened and the lock is free.
    const auto older = Service().ShowModal<NewsPopupController>();
    EXPECT_TRUE(IsLocked() && !older.IsClosed()) << "the lock is held while it opens";
    runtime.RunFor(1);
    const PopupHandle newer = Await(Service().ShowModalAsync<NewsPopupController>());
    EXPECT_FALSE(IsLocked());
    // Two popups of this class are open, so the class alone does not decide which one goes; the
    // newer one does.
    EXPECT_TRUE(Await(Service().TryCloseModal<NewsPopupController>()));
    EXPECT_TRUE(newer.IsClosed() && !older.IsClosed());
    EXPECT_TRUE(Await(Service().TryCloseModal<PopupController>())) << "a base class closes a derived one";
    EXPECT_TRUE(older.IsClosed());
    // Nothing of the class is left, which is reported as false and not as an error.
    EXPECT_FALSE(Await(Service().TryCloseModal<NewsPopupController>()));
    runtime.RunFrame();
    EXPECT_FALSE(Service().IsBusy());

    // Preparing creates the popup without showing it, which leaves the caller time to fill it
    // before OpenPreparedModal. Until then its alpha is 0 and the service does not count it.
    auto [handle, prepared] = Service().PrepareModal<QuizPopupController>();
    runtime.RunFrame();
    EXPECT_EQ(prepared->GetNode().Require<CanvasGroup>().Alpha(), 0);
    EXPECT_FALSE(Service().IsBusy() || IsLocked());
    Await(Service().OpenPreparedModal(prepared));
    EXPECT_TRUE(Service().IsBusy());
    prepared->GetNode().Destroy();
    runtime.RunFrame();
    // Told as it stands; a count forgets it.
    EXPECT_EQ(Service().DescribeBusy(), "modals=[<destroyed>] current=- queue=[] uiLock=False");
    // IsBusy drops destroyed entries as it counts, while DescribeBusy only prints the list. The
    // order of these calls matters: the same busy line reads differently before and after it.
    EXPECT_FALSE(Service().IsBusy());
    EXPECT_EQ(Service().DescribeBusy(), "modals=[] current=- queue=[] uiLock=False");
}

// A close asked for while the popup still plays its show animation waits for it, says so once, then hides in order.
TEST_F(Popups, ACloseDuringTheShowWaitsForItThenHidesInOrder) {
    DiaryPopupController::steps.clear();
    const PopupHandle handle = Service().ShowModal<DiaryPopupController>();
    // After two frames the popup is in the scene but its show animation is still playing, which is
    // the window this test needs.
    runtime.RunFrame();
    runtime.RunFrame();
    Ref<DiaryPopupController> popup = Shown("DiaryPopup")->Require<DiaryPopupController>();
    ASSERT_FALSE(popup->IsClosing());
    popup->Close();
    // The second request must neither log again nor run the hide hooks twice; the counts below
    // check both.
    popup->Close();
    EXPECT_TRUE(popup->IsClosing());
    runtime.RunFor(2);
    EXPECT_TRUE(handle.IsClosed());
    EXPECT_EQ(log.Count("[PopupController] 'DiaryPopupController' close requested while it is still opening — waits "
                        "for the open animation."),
              1);
    EXPECT_EQ(DiaryPopupController::steps, (std::vector<std::string>{"show 0", "post-show 1", "pre-hide 1", "hide 0"}))
        << "transparent while it fills, visible from the end of that frame, faded out by the view before its last hook";
}

TEST_F(Popups, OneThatFailsToCloseGoesAllTheSame) {
    const PopupHandle handle = Service().ShowScheduled<SulkyPopupController>(PopupShowData().AddAllowedState<Home>());
    runtime.RunFor(1);
    // Leaving Home forces the close, and OnPreHide throws. The popup must still leave the scene
    // and its handle must close, or the queue would stay stuck behind it.
    Await(Machine().ChangeStateAsync<Away>());
    runtime.RunFrame();
    EXPECT_TRUE(handle.IsClosed() && log.Has("will not go"));
    EXPECT_FALSE(Shown("SulkyPopup") || Service().IsBusy());
}

TEST_F(Popups, AMissingTemplateClosesTheHandleAndFreesTheLock) {
    // Declared locally and given no template, so the lookup by class name fails.
    struct UnknownPopupController : PopupController {};
    // The handle is already closed when the call returns, so a caller waiting on it is not left
    // hanging.
    EXPECT_TRUE(Service().ShowModal<UnknownPopupController>().IsClosed());
    EXPECT_FALSE(IsLocked());
    EXPECT_TRUE(log.Has("[PopupRegistry] No prefab for 'UnknownPopupController'. Available: ") &&
                log.Has("LoadingPopupController, ") && log.Has("No popup registered for 'UnknownPopupController'"));
    // The error lists controller names only; the content paths of the templates stay out of the
    // log.
    EXPECT_FALSE(log.Has("ui/popups/"));
}

// The preview fills itself as it opens; a template may leave out the icon, the name or the show animation.
TEST_F(Popups, AnItemPreviewShowsWhatItIsGivenAndWhatItsTemplateHas) {
    const auto open = [&](Sprite icon) {
        const auto [handle, preview] = Service().PrepareModal<ItemPreviewPopupController>();
        // Setup has to come between preparing and opening, because the preview fills itself from
        // this data as it opens.
        preview->Setup(std::move(icon), "Top Hat");
        Await(Service().OpenPreparedModal(preview));
        return handle;
    };
    const PopupHandle plain = open({});
    // An empty sprite disables the image and leaves the name to stand alone.
    EXPECT_FALSE(Shown("Item")->Get<Image>()->IsEnabled());
    EXPECT_EQ(Shown("ItemName")->Get<Text>()->GetText(), "Top Hat");
    Await(Service().TryCloseModal<ItemPreviewPopupController>());
    EXPECT_TRUE(plain.IsClosed());

    // Works on a copy of the template and replaces the whole view entry, so just the close button
    // remains named: no icon, label or show animation. Providing it again under the same path
    // affects the next popup made from it.
    Json bare = *Content::Document("ui/popups/ItemPreviewPopup");
    bare["ItemPreviewPopupView"] = ParseJson(R"({"_closeButton": "OkButton"})");
    Content::Provide("ui/popups/ItemPreviewPopup", bare);
    const float start = Time::Now();
    const PopupHandle bareHandle = open(Sprite("🎩"));
    // With no label named, the given "Top Hat" has nowhere to go and the template's own text
    // stays.
    EXPECT_EQ(Shown("ItemName")->Get<Text>()->GetText(), "Gift") << "no label named in the template";
    EXPECT_TRUE(Await(Service().TryCloseModal<ItemPreviewPopupController>()));
    EXPECT_TRUE(bareHandle.IsClosed());
    // The measured span covers both opening and closing, so an animation in either direction would
    // exceed it.
    EXPECT_LT(Time::Now() - start, 0.1f) << "nothing to animate";
}

// A popup sounds as it comes into view, and as it hides after its close button's "Back", whether it was opened at once
// or took its turn in the queue; its template may name other sounds, or none. A claim button keeps quiet: what it
// claims sounds.
TEST_F(Popups, APopupSoundsAsItOpensAndAsItClosesModalOrScheduled) {
    Content::Provide("ui/popups/QuietPopup", ParseJson(R"({"use": "ui/popup_base",
        "QuietPopupController": {"_openSound": "", "_closeSound": "Pop"},
        "PopupView": {"_closeButton": "Done", "_showAnimation": "animations/popup"}, "children": [
            {"name": "Done", "use": "ui/kit/button", "UiRect": {"pos": [0, -300]}},
            {"name": "Claim", "use": "ui/kit/button", "UiRect": {"pos": [0, 300]}, "Button": null, "ExtendedButton": {}}]})"));
    // Sounds made before this point are skipped by position, so the history need not be empty at
    // the start.
    const size_t before = Audio::History().size();
    // Rebuilds the list from the history on each call. The skipped count leaves out the sounds of
    // earlier popups in this test: three per news popup, hence 3 and then 6.
    const auto heard = [&](size_t skipped = 0) {
        return std::vector<std::string>(Audio::History().begin() + before + skipped, Audio::History().end());
    };
    const std::vector<std::string> openAndClose = {"PopupOpen", "Back", "PopupClose"};

    Service().ShowModal<NewsPopupController>();
    runtime.RunFor(1);
    EXPECT_EQ(heard(), std::vector<std::string>{"PopupOpen"});
    TapClose("NewsPopup");
    EXPECT_EQ(heard(), openAndClose);

    const PopupHandle scheduled = Service().ShowScheduled<NewsPopupController>();
    runtime.RunFor(1);
    TapClose("NewsPopup");
    EXPECT_TRUE(scheduled.IsClosed());
    EXPECT_EQ(heard(3), openAndClose);

    Service().ShowModal<QuietPopupController>();
    runtime.RunFor(1);
    int claims = 0;
    Shown("Claim")->Require<ExtendedButton>().clicked.Subscribe(this, [&] { ++claims; });
    // Tapping Claim does not close the popup, since the next tap still has to find its Done
    // button.
    TapClose("QuietPopup", "Claim");
    TapClose("QuietPopup", "Done");
    EXPECT_EQ(claims, 1);
    // Neither an opening sound nor one for the claim is in the list: "Back" comes from Done, and
    // the template's "Pop" takes the place of "PopupClose".
    EXPECT_EQ(heard(6), (std::vector<std::string>{"Back", "Pop"}));
}

// A popup that fails while it fills itself was never seen: it neither opens nor closes with a sound, also when it was
// asked to close while it was still opening, and whether it was opened at once or took its turn.
TEST_F(Popups, OneThatFailsBeforeItIsSeenMakesNoSound) {
    const size_t before = Audio::History().size();
    const auto open = [&](bool scheduled) {
        const PopupHandle handle =
            scheduled ? Service().ShowScheduled<FlakyPopupController>() : Service().ShowModal<FlakyPopupController>();
        // At 0.1 seconds the popup is still inside its half-second wait, so the close is requested
        // before it fails. The next second runs past the failure, which then removes it.
        runtime.RunFor(0.1);
        Shown("FlakyPopup")->Require<FlakyPopupController>().Close();
        runtime.RunFor(1);
        EXPECT_TRUE(handle.IsClosed());
        EXPECT_FALSE(Shown("FlakyPopup"));
    };
    open(false);
    open(true);
    // One line for each route, modal and scheduled, so both end in the same cleanup.
    EXPECT_EQ(log.Count("[PopupService] 'FlakyPopupController' did not finish opening (runtime_error) — removed."), 2);
    EXPECT_TRUE(log.Has("no news today"));
    EXPECT_EQ(Audio::History().size(), before);
    EXPECT_FALSE(Service().IsBusy());
}

} // namespace
} // namespace Vostrelin
