/*
 * Plays the animation models that templates name, and checks how long each takes, where it ends,
 * and what stop, skip, cancelling and failure do. Make wraps a model's JSON in a view with a Star
 * child; creating the view initialises the model on it, and the test then calls it and steps the
 * runtime. The shared JSON models have round numbers, so an expected value can be worked out from
 * the seconds run. RecordedStep and FailingStep take the place of real steps where the order of
 * calls or an error is what counts.
 */
#include "engine/animation/Animator.h"
#include "engine/platform/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Slider.h"
#include "game/ui/animations/AnimationContainer.h"
#include "game/ui/animations/composite/EmptyAnimation.h"
#include "game/ui/animations/rect/AnchorPositionMoveCurved.h"
#include "game/ui/animations/transform/PositionMoveCurve.h"
#include "game/ui/animations/value/SliderAnimation.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

// Brings an animation into a scene through JSON. It is initialised with the node when the
// component is created, so a model that snaps to its start or looks for a component has done so
// before Make returns.
struct AnimatedView : Component {
    std::shared_ptr<IAnimation> animation;

    void Describe(Fields& f) override { f("animation", animation); }
    void OnCreate() override { animation->Initialize(GetNode()); }
};
REGISTER_COMPONENT(AnimatedView);

// Starts at y 1000, the side times the start value, and falls to 0 in a second, so after 0.3 s it
// stands at 700.
const std::string Slide =
    R"({"type": "SlideAnimation", "_duration": 1, "_slideSide": [0, 1], "_startValue": 1000, "_snapOnInitialize": true})";
// From 1 to 3 in two seconds, one unit of scale a second: 1.2 after 0.2 s, 2 after 1 s.
const std::string Grow = R"({"type": "ScaleAnimation", "_duration": 2, "_forwardScale": 3})";
// Inverted, so playing forward hides the star and playing backward shows it.
const std::string HideStar = R"({"type": "ActivateOtherObject", "_target": "Star", "_inverted": true})";
// Rest has no clip, and Open scales the star from 1 to 4 in a second. Open names both the state
// and its trigger, so the same controller serves the wrapper that plays a state and the one that
// sets a trigger.
const std::string Controller =
    R"({"fade": 0, "states": {"Rest": {}, "Open": {"trigger": "Open", "clip": {"tracks": {"Star": {"scale": [[0, 1], [1, 4]]}}}}}})";

/// Writes each call it takes into the journal: its name, then > forward, < backward, . stop, or the skipped end.
struct RecordedStep : IAnimation {
    // Where the steps write. The test points it at its own string before any play and clears it at
    // the end, since the string dies with the test. Note does not check it for null.
    static inline std::string* journal = nullptr;
    std::string _name;

    void Initialize(Node&) override {}
    Task<> Forward(CancellationToken) override { return Note(">"); }
    Task<> Stop() override { return Note("."); }
    Task<> Backward(CancellationToken) override { return Note("<"); }
    // Writes B for any state but Forward, Stop included.
    void Skip(AnimationState state) override { Note(state == AnimationState::Forward ? "F" : "B").Forget(); }
    void Describe(Fields& f) override { f("_name", _name); }

    // Returns a finished task, so a composite of these steps runs through within a single call and
    // the journal can be read without running a frame.
    Task<> Note(std::string_view call) const {
        *journal += _name + std::string(call) + " ";
        return {};
    }
};
REGISTER_TYPE(IAnimation, RecordedStep);

/// Fails its plays after `_after` seconds.
struct FailingStep : EmptyAnimation {
    float _after = 0;

    Task<> Forward(CancellationToken token) override { return Fail(_after, token); }
    void Describe(Fields& f) override { f("_after", _after); }

    // Static and given its arguments by value, so the coroutine keeps copies and needs no step
    // while it waits.
    static Task<> Fail(float after, CancellationToken token) {
        co_await Delay(after, token);
        throw std::runtime_error("the step broke");
    }
};
REGISTER_TYPE(IAnimation, FailingStep);

} // namespace

struct ViewAnimationTest : EngineTest {
    Ref<Node> view;
    CancellationSource source;

    // Spawns a fresh view and points view at it; the last one is not destroyed here. The result
    // belongs to the new view's component, so it must not be used after that view has gone. The
    // star's place at 30, 40 and its 2 s of particles are numbers that the tests rely on.
    IAnimation& Make(std::string_view animation) {
        view = Spawn(fmt::format(
            R"({{"name": "View", "UiRect": {{"size": 200}}, "CanvasGroup": {{}}, "Animator": {{}}, "ClipPlayer": {{}},
            "AnimatedView": {{"animation": {}}}, "children": [{{"name": "Star", "UiRect": {{"size": 10, "pos": [30, 40]}}, "Image": {{}}, "ParticleSystem": {{"duration": 2}}}}]}})",
            animation));
        return *view->Require<AnimatedView>().animation;
    }
    static std::string Group(std::string_view type, const std::string& members) {
        return fmt::format(R"({{"type": "{}", "_animations": [{}]}})", type, members);
    }
    Vector2 Position() const { return view->Require<UiRect>().AnchoredPosition(); }
    Node& Star() const { return *view->Find("Star"); }
    // Seconds of game time that pass while awaiting. The task was started by the caller, so what
    // it did before its first wait takes none, and one already done gives 0.
    float SecondsOf(const Task<>& task) {
        const float start = Time::Now();
        Await(task);
        return Time::Now() - start;
    }
};

TEST_F(ViewAnimationTest, EachModelReachesItsForwardEndInItsTime) {
    struct Case {
        std::string animation;
        float seconds;
        std::function<float()> value;
        float end;
    };
    // Each of these reads view when it is called, so a case built before the loop measures the
    // view that Make has just spawned.
    const auto scale = [&] { return view->LocalScale().x; };
    const auto starScale = [&] { return Star().LocalScale().x; };
    const auto y = [&] { return Position().y; };
    const auto width = [&] { return view->Require<UiRect>().Width(); };
    // Waits add up: the fade takes 1 + 0.5 s, the particles 0.5 s and their own 2 s, and the
    // animator 0.5 + 0.25 s and 1 s of clip. A sequence of Slide and Grow takes 1 + 2 = 3 s, and
    // the parallel group the longer of them, 2 s. The forgetting wrapper returns after 0.2 s, when
    // Grow has come to 1.2. The offsets of -5 and 20 make a width of 25.
    const Case cases[] = {
        {Slide, 1, y, 0},
        {R"({"type": "MoveToAttractor", "_duration": 0.5, "_attractor": "Star"})", 0.5f, y, 40},
        {R"({"type": "AnchorPositionMoveCurved", "_duration": 0.5, "_forwardPosition": [0, 7], "_jumpPowerForward": 90})",
         0.5f, y, 7},
        {R"({"type": "RectOffsetAnimation", "_duration": 0.5, "_forwardOffsetMin": -5, "_forwardOffsetMax": 20})", 0.5f,
         width, 25},
        {R"({"type": "PositionAnimation", "_positions": [{"_transform": "Star", "_duration": 0.5}]})", 0.5f, y, 40},
        {R"({"type": "RotateAnimation", "_duration": 0.5, "_loopCount": 2, "_forwardRotate": [0, 0, 30]})", 1,
         [&] { return view->EulerAngles().z; }, 30},
        {R"({"type": "FadeAnimationWrapper", "_duration": 0.5, "_delay": 1, "_endValue": 0.5})", 1.5f,
         [&] { return view->Require<CanvasGroup>().Alpha(); }, 0.5f},
        {R"({"type": "ScaleOtherAnimation", "_transform": "Star", "_forwardScale": 2})", 0, starScale, 2},
        {R"({"type": "ParticleSystemOtherAnimation", "_particleSystem": "Star", "_duration": 0.5})", 2.5f, scale, 1},
        {R"({"type": "AnimationWrapper", "_forwardClip": {"tracks": {"Star": {"scale": [[0, 1], [1, 4]]}}}})", 1,
         starScale, 4},
        {R"({"type": "AnimatorWrapper", "_delay": 0.5, "_duration": 0.25, "_forwardState": "Open", "_animatorController": )" +
             Controller + "}",
         1.75f, starScale, 4},
        {R"({"type": "AnimatorByStateNameTriggerWrapper", "_forward": "Open", "_animatorController": )" + Controller +
             "}",
         1, starScale, 4},
        {Group("ComplexAnimation", Slide + "," + Grow), 3, scale, 3},
        {Group("ComplexParallelAnimation", Slide + "," + Grow), 2, scale, 3},
        {R"({"type": "LoopComplexAnimation", "_loopCount": 2, "_animations": [)" + Slide + "]}", 2, y, 0},
        {R"({"type": "TimedForgetWrapper", "_waitDelay": 0.2, "_animation": )" + Grow + "}", 0.2f, scale, 1.2f}};
    for (const auto& [animation, seconds, value, end] : cases) {
        EXPECT_NEAR(SecondsOf(Make(animation).Forward({})), seconds, 0.07f) << animation;
        EXPECT_NEAR(value(), end, 0.04f) << animation;
    }
}

// Which child each composite and wrapper calls, in which order, and what a skip reaches.
TEST_F(ViewAnimationTest, CompositesCallTheirStepsInTheirOrder) {
    std::string journal;
    RecordedStep::journal = &journal;
    const std::string steps = R"([{"type": "RecordedStep", "_name": "A"}, {"type": "RecordedStep", "_name": "B"}])";
    const std::string loop = R"({"type": "LoopComplexAnimation", "_loopCount": 3, "_animations": )" + steps + "}";
    const std::string frames = R"({"type": "FrameWaiter", "_waitFrames": 2, "_animation": {"type": "RecordedStep",
        "_name": "A"}})";
    const std::string delayed = R"({"type": "DelayWrapper", "_forwardDelay": 1, "_stopDelay": 0, "_backwardDelay": 1,
        "_animation": {"type": "RecordedStep", "_name": "A"}})";
    // Backward runs the steps in reverse order in each round, while a stop reaches each step once,
    // not once a round. FrameWaiter hands on a backward skip as a forward one, whereas
    // DelayWrapper passes the state unchanged. The last case stays empty because its step waits a
    // second and no frame has run.
    const std::tuple<std::string, std::function<void(IAnimation&)>, std::string> cases[] = {
        {loop, [](IAnimation& a) { a.Forward({}).Forget(); }, "A> B> A> B> A> B> "},
        {loop, [](IAnimation& a) { a.Backward({}).Forget(); }, "B< A< B< A< B< A< "},
        {loop, [](IAnimation& a) { a.Stop().Forget(); }, "A. B. "},
        {R"({"type": "LoopComplexAnimation", "_loopCount": 0, "_animations": )" + steps + "}",
         [](IAnimation& a) { a.Forward({}).Forget(); }, ""},
        {frames, [](IAnimation& a) { a.Skip(AnimationState::Backward); }, "AF "},
        {delayed, [](IAnimation& a) { a.Skip(AnimationState::Backward); }, "AB "},
        {delayed, [](IAnimation& a) { a.Forward({}).Forget(); }, ""}};
    for (const auto& [animation, call, expected] : cases) {
        IAnimation& model = Make(animation);
        journal.clear();
        call(model);
        EXPECT_EQ(journal, expected) << animation;
    }
    EXPECT_NEAR(SecondsOf(Make(frames).Forward({})), 2 / 60.0f, 0.01f);

    IAnimation& hide = Make(HideStar);
    Await(hide.Forward({}));
    EXPECT_FALSE(Star().IsActiveSelf());
    hide.Skip(AnimationState::Backward);
    EXPECT_FALSE(Star().IsActiveSelf()) << "a skip changes nothing";
    Await(hide.Backward({}));
    EXPECT_TRUE(Star().IsActiveSelf());
    RecordedStep::journal = nullptr;
}

TEST_F(ViewAnimationTest, GoingBackEndsTheForwardPlayAndTurnsWhereItIs) {
    IAnimation& slide = Make(Slide);
    EXPECT_EQ(Position().y, 1000);
    const Task<> forward = slide.Forward({});
    runtime.RunFor(0.5);
    // Turning back at y 500 completes the forward task at once, without a frame. The return then
    // takes its whole second for the 500 left, so halfway it stands at 750.
    const Task<> backward = slide.Backward({});
    EXPECT_EQ(forward.Status(), TaskStatus::Succeeded);
    runtime.RunFor(0.5);
    EXPECT_NEAR(Position().y, 750, 20);
    slide.Skip(AnimationState::Forward); // Completes the running play, whatever its direction.
    EXPECT_EQ(Position().y, 1000);
    EXPECT_TRUE(backward.IsDone());
    // With nothing running now, the same call jumps to the end it names, 0.
    slide.Skip(AnimationState::Forward);
    EXPECT_EQ(Position().y, 0);
}

// An animator skip starts the state, lets one frame pass and then shows whatever state the animator is in at its end.
TEST_F(ViewAnimationTest, AnAnimatorSkipShowsTheReachedStateAtItsEndAFrameLater) {
    IAnimation& states =
        Make(R"({"type": "AnimatorWrapper", "_forwardState": "Open", "_animatorController": )" + Controller + "}");
    Animator& animator = view->Require<Animator>();
    // The controller is still unset after this, so it is put on the animator by the forward skip
    // below and not at initialisation.
    states.Skip(AnimationState::Stop);
    EXPECT_FALSE(animator.Controller()) << "a skip to the stopped end does nothing";
    states.Skip(AnimationState::Forward);
    EXPECT_TRUE(animator.IsInState("Open"));
    EXPECT_LT(animator.CurrentState().normalizedTime, 1);
    runtime.RunFrame();
    EXPECT_GE(animator.CurrentState().normalizedTime, 1);
    EXPECT_NEAR(Star().LocalScale().x, 4, 1e-3);

    IAnimation& trigger =
        Make(R"({"type": "AnimatorByStateNameTriggerWrapper", "_forward": "Open", "_animatorController": )" +
             Controller + "}");
    Animator& triggered = view->Require<Animator>();
    Await(trigger.Forward({}));
    triggered.Rebind();
    // As a button would, in a frame: the animator takes the trigger in that frame's animation phase.
    const auto skipInAFrame = [&]() -> Task<> {
        // Resumes inside the next frame, before the animators are updated, so Rest can still be
        // checked after the trigger is set. That frame enters Open and the one after shows its
        // end.
        co_await Yield();
        trigger.Skip(AnimationState::Backward);
        EXPECT_TRUE(triggered.GetBool("Open")) << "whatever the direction, the forward trigger is set";
        EXPECT_TRUE(triggered.IsInState("Rest"));
    };
    skipInAFrame().Forget();
    runtime.RunFrame();
    EXPECT_TRUE(triggered.IsInState("Open"));
    EXPECT_LT(triggered.CurrentState().normalizedTime, 1);
    runtime.RunFrame();
    EXPECT_GE(triggered.CurrentState().normalizedTime, 1);
}

TEST_F(ViewAnimationTest, ACancelledSequenceStillTakesTheStepsThatIgnoreTheToken) {
    // The slide is cut at y 500 but ends as if it had finished, so the sequence goes on. Hiding
    // the star takes no notice of the token and happens, while Grow gets a token already
    // cancelled, does not move and makes the whole play Cancelled.
    const Task<> play = Make(Group("ComplexAnimation", Slide + "," + HideStar + "," + Grow)).Forward(source.Token());
    runtime.RunFor(0.5);
    source.Cancel();
    runtime.RunFor(1);
    EXPECT_NEAR(Position().y, 500, 20);
    EXPECT_FALSE(Star().IsActiveSelf());
    EXPECT_EQ(view->LocalScale(), VectorOne);
    EXPECT_EQ(play.Status(), TaskStatus::Cancelled);
}

// A popup that closes cancels the plays of its views: each ends then, and cancelling is no fault to log.
TEST_F(ViewAnimationTest, APlayCancelledHalfwayEndsAndLogsNothing) {
    const std::string animations[] = {
        R"({"type": "AnimationWrapper", "_forwardClip": {"tracks": {"Star": {"scale": [[0, 1], [1, 4]]}}}})",
        R"({"type": "AnimatorWrapper", "_delay": 0.5, "_duration": 0.25, "_forwardState": "Open", "_animatorController": )" +
            Controller + "}",
        R"({"type": "FadeAnimationWrapper", "_duration": 0.5, "_delay": 1, "_endValue": 0.5})",
        Group("ComplexParallelAnimation", Slide + "," + Grow)};
    for (const std::string& animation : animations) {
        CancellationSource cancel;
        const int logged = log.Count("Cancelled");
        const Task<> play = Make(animation).Forward(cancel.Token());
        // At 0.3 s the clip, the slide and the growth are under way, while the animator and the
        // fade are still in their delays of 0.5 and 1 s, so cancelling is tried in both phases.
        runtime.RunFor(0.3);
        cancel.Cancel();
        runtime.RunFor(0.2);
        EXPECT_TRUE(play.IsDone()) << animation;
        EXPECT_EQ(log.Count("Cancelled"), logged) << animation;
        view->Destroy();
        runtime.RunFor(0.1);
    }
}

TEST_F(ViewAnimationTest, ATweenCancelledMidwayEndsNormallyWhereItIsAndOneCancelledBeforeDoesNotMove) {
    IAnimation& grow = Make(Grow);
    const Task<> play = grow.Forward(source.Token());
    runtime.RunFor(1);
    source.Cancel();
    runtime.RunFor(0.1);
    EXPECT_EQ(play.Status(), TaskStatus::Succeeded);
    const float reached = view->LocalScale().x;
    EXPECT_NEAR(reached, 2, 0.1f);
    // A token cancelled in advance keeps the tween from starting, so this ends as Cancelled,
    // unlike the one cut short above.
    const Task<> late = grow.Backward(source.Token());
    EXPECT_EQ(late.Status(), TaskStatus::Cancelled);
    runtime.RunFor(1);
    EXPECT_EQ(view->LocalScale().x, reached);
}

// A failure reaches whoever awaits the play: at once through a parallel group, never through a wrapper that forgets.
TEST_F(ViewAnimationTest, AFailingStepEndsWhatAwaitsIt) {
    const std::string breaks = R"({"type": "FailingStep", "_after": 1})";
    // At 1.1 s the group is over, with Grow at about 2.1 of 3. The error stays in the task until
    // it is awaited; Grow was not cancelled and reaches 3 at 2 s.
    const Task<> together = Make(Group("ComplexParallelAnimation", breaks + "," + Grow)).Forward({});
    runtime.RunFor(1.1);
    EXPECT_TRUE(together.IsDone()) << "the first failure ends the group";
    EXPECT_THROW(Await(together), std::runtime_error);
    EXPECT_LT(view->LocalScale().x, 2.5f);
    runtime.RunFor(1);
    EXPECT_NEAR(view->LocalScale().x, 3, 1e-3) << "the other steps play on";

    const Task<> forgotten = Make(R"({"type": "ForgetWrapper", "_animation": )" + breaks + "}").Forward({});
    EXPECT_EQ(forgotten.Status(), TaskStatus::Succeeded);
    runtime.RunFor(1.1);
    EXPECT_TRUE(log.Has("the step broke")) << "the failure is logged instead";
}

// The warning at the start is the one report: without its component a model does nothing, and ends at once.
TEST_F(ViewAnimationTest, AModelWithoutItsComponentWarnsOnceAndThenDoesNothing) {
    for (const std::string_view animation :
         {R"({"type": "AnimationWrapper", "_forwardClip": {"tracks": {"Star": {"scale": [[0, 1], [1, 4]]}}}})",
          R"({"type": "ParticleSystemAnimation", "_duration": 0.5})"}) {
        SCOPED_TRACE(animation);
        const int warned = log.Count("Initialize: Component of type");
        // No clip player, particle system or rect, so the models find nothing to work on.
        const Ref<Node> bare =
            Spawn(fmt::format(R"({{"name": "Bare", "AnimatedView": {{"animation": {}}}}})", animation));
        EXPECT_EQ(log.Count("Initialize: Component of type"), warned + 1);
        IAnimation& model = *bare->Require<AnimatedView>().animation;
        model.Skip(AnimationState::Forward);
        model.Skip(AnimationState::Backward);
        EXPECT_TRUE(model.Forward({}).IsDone());
        EXPECT_TRUE(model.Backward({}).IsDone());
        bare->Destroy();
    }
}

TEST_F(ViewAnimationTest, APlayOutlivesItsViewQuietly) {
    // The view goes during the first slide, and its destruction cancels the token. HideStar
    // ignores tokens, so it can have its turn when the star no longer exists.
    IAnimation& animation = Make(Group("ComplexAnimation", Slide + "," + HideStar + "," + Grow + "," + Slide));
    const Task<> play = animation.Forward(view->DestroyToken());
    runtime.RunFor(0.5);
    view->Destroy();
    runtime.RunFor(0.1);
    EXPECT_EQ(play.Status(), TaskStatus::Cancelled);
}

TEST_F(ViewAnimationTest, HidesBehindTheScreenAtAnyWindowSize) {
    Screen::SetSize(1080, 1920);
    const char* behind = R"({"type": "ShowFromBehindScreen", "_slideSide": [1, 0], "_snapOnInitialize": true})";
    Make(behind);
    // The 1080 width plus the view's own 200.
    EXPECT_EQ(Position().x, 1280);
    Screen::SetSize(270, 480);
    // The window is now a quarter as wide but the canvas still measures 1080 units, so the
    // distance must stay 1280 and not shrink to 270 + 200 = 470.
    view->SetParent(Spawn(R"({"name": "Canvas", "UiRect": {"size": [1080, 1920]}})"), Keep::LocalPose);
    Await(view->Require<AnimatedView>().animation->Backward({}));
    EXPECT_EQ(Position().x, 1280);
}

TEST_F(ViewAnimationTest, HandlersDecideWhatIsWaitedFor) {
    // The handlers differ in which plays they wait for: forward alone takes 1 s, both ways 1 + 1
    // s, and both ways with the delay 1 + 1 + 1 s. The timed one lets go after 0.3 s, with the
    // slide at 700 on its way.
    const std::tuple<const char*, float, float> cases[] = {{R"({"type": "OnlyForward"})", 1, 0},
                                                           {R"({"type": "BothWays"})", 2, 1000},
                                                           {R"({"type": "DelayBothWays", "_delay": 1})", 3, 1000},
                                                           {R"({"type": "TimedBothWays"})", 0.3f, 700}};
    for (const auto& [json, seconds, y] : cases) {
        Make(Slide);
        const auto handler = FromJsonText<std::unique_ptr<AnimationHandler>>(json);
        EXPECT_TRUE(handler->Handle(nullptr, {}).IsDone());
        EXPECT_NEAR(SecondsOf(handler->Handle(view->Require<AnimatedView>().animation, {})), seconds, 0.07f) << json;
        EXPECT_NEAR(Position().y, y, 20) << json;
    }

    Make(Slide);
    auto container =
        FromJsonText<AnimationContainer>(R"({"_handler": {"type": "OnlyBackward"}, "_animation": )" + Slide + "}");
    container.Initialize(*view);
    container.Skip();
    EXPECT_EQ(Position().y, 0) << "a skip goes to the forward end, whatever the handler plays";
}

// Code may give a model its ends after the template: each play then goes to the end set last.
TEST_F(ViewAnimationTest, EndsSetFromCodeAreWhereThePlaysGo) {
    const Ref<Node> post = Spawn(R"({"name": "Post"})");
    post->SetPosition({5, 6, 0});
    const std::tuple<std::string, std::function<void(IAnimation&)>, bool, Vector3> cases[] = {
        {R"({"type": "AnchorPositionMoveCurved", "_duration": 0.5, "_jumpPowerForward": 90})",
         [](IAnimation& a) { dynamic_cast<AnchorPositionMoveCurved&>(a).SetForwardPosition({0, 12}); },
         true,
         {0, 12, 0}},
        {R"({"type": "PositionMoveCurve", "_duration": 0.5})",
         [&](IAnimation& a) { dynamic_cast<PositionMoveCurve&>(a).SetForwardTarget(post); },
         true,
         {5, 6, 0}},
        {R"({"type": "PositionMoveCurve", "_duration": 0.5, "_jumpPowerBackward": 3})",
         [&](IAnimation& a) { dynamic_cast<PositionMoveCurve&>(a).SetBackwardTarget(post); },
         false,
         {5, 6, 0}}};
    for (const auto& [animation, set, forward, end] : cases) {
        // Make has initialised the model by now, so the end is set afterwards and still counts.
        // The third case plays backward, because it is the backward target that was set.
        IAnimation& model = Make(animation);
        set(model);
        Await(forward ? model.Forward({}) : model.Backward({}));
        const Vector3 reached =
            animation.starts_with(R"({"type": "Anchor)") ? Vector3(Position(), 0) : view->Position();
        EXPECT_NEAR(Distance(reached, end), 0, 0.01f) << animation;
    }
}

TEST_F(ViewAnimationTest, ASliderFillsOnlyWhenRunForwardAndSkipsOnceToItsValue) {
    Slider& bar = Spawn(R"({"name": "Bar", "UiRect": {}, "Slider": {"max": 10}})")->Require<Slider>();
    auto& fill = dynamic_cast<SliderAnimation&>(Make(R"({"type": "SliderAnimation"})"));
    fill.Setup(bar);
    // A run that is not forward finishes at once without moving the bar, yet keeps 5 as the value
    // for the next skip.
    EXPECT_TRUE(fill.RunAnimation(false, 5, {}).IsDone());
    EXPECT_EQ(bar.Value(), 0);
    fill.Skip(AnimationState::Backward); // The state is ignored: a skip always fills.
    EXPECT_EQ(bar.Value(), 5);
    EXPECT_TRUE(fill.RunAnimation(false, 8, {}).IsDone());
    fill.Skip(AnimationState::Forward); // Only finishes the fill it kept, so the new value waits for a play.
    EXPECT_EQ(bar.Value(), 5);
    EXPECT_NEAR(SecondsOf(fill.RunAnimation(true, 8, {})), 0.5f, 0.07f);
    EXPECT_EQ(bar.Value(), 8);
}

// Stopping and skipping follow each model's own rule; a template chooses the model for these differences.
TEST_F(ViewAnimationTest, TransformModelsStopAndSkipEachByItsRule) {
    // The final angles of 45 are also the start of a play: halfway to 90 is 67.5. Starting from
    // the 10 set by hand would give 50.
    IAnimation& spin = Make(R"({"type": "RotateAnimation", "_duration": 1, "_useFinalRotate": true,
        "_finalRotate": [0, 0, 45], "_forwardRotate": [0, 0, 90]})");
    Await(spin.Stop());
    EXPECT_NEAR(view->EulerAngles().z, 45, 1e-3) << "a stop with nothing running still sets the final angles";
    view->SetEulerAngles({0, 0, 10});
    const Task<> turning = spin.Forward({});
    runtime.RunFor(0.5);
    EXPECT_NEAR(view->EulerAngles().z, 67.5f, 1.5f) << "a play starts from the final angles";
    Await(turning);

    IAnimation& turn = Make(R"({"type": "RotateAnimation", "_duration": 1, "_forwardRotate": [0, 0, 30]})");
    view->SetLocalScale(Vector3(2));
    turn.Skip(AnimationState::Forward);
    EXPECT_NEAR(view->EulerAngles().z, 30, 1e-3);
    EXPECT_EQ(view->LocalScale(), Vector3(2));

    // This model ignores a stop: 0.5 + 0.6 s is past its one second, so it has arrived at 100.
    IAnimation& move = Make(R"({"type": "LocalPositionAnimation", "_duration": 1, "_forwardOffset": [100, 0, 0]})");
    const Task<> moving = move.Forward({});
    runtime.RunFor(0.5);
    Await(move.Stop());
    runtime.RunFor(0.6);
    EXPECT_TRUE(moving.IsDone());
    EXPECT_NEAR(view->LocalPosition().x, 100, 1e-3) << "a stop leaves the move running";
    Tweens::Scale(*view, 3, 1); // Another model's tween of the same node: a skip finishes it too.
    // Completes the node's running tweens, not just its own, and then goes to its own end: scale 3
    // is reached and the offset returns to 0.
    move.Skip(AnimationState::Backward);
    EXPECT_EQ(view->LocalScale().x, 3);
    EXPECT_EQ(view->LocalPosition().x, 0);

    IAnimation& path = Make(R"({"type": "PositionAnimation", "_snapToFirst": true,
        "_positions": [{"_transform": "Star", "_duration": 5}]})");
    const Task<> snapped = path.Forward({});
    EXPECT_NEAR(Position().y, 40, 1e-3) << "the first waypoint is reached at once";
    EXPECT_LT(SecondsOf(snapped), 0.1f) << "and no leg is left to play";
}

TEST_F(ViewAnimationTest, ColourAndFadeModelsKeepTheirOwnStartsAndEnds) {
    const std::string colours = R"("_duration": 0.2, "_forwardColor": "#ff0000", "_backwardColor": "#0000ff")";
    // Built by hand because this model needs a SpriteRenderer, which the view from Make lacks.
    const Ref<Node> lamp = Spawn(R"({"name": "Lamp", "SpriteRenderer": {}, "AnimatedView": {"animation":
        {"type": "SpriteMaterialColorAnimation", )" +
                                 colours + "}}}");
    IAnimation& glow = *lamp->Require<AnimatedView>().animation;
    Await(glow.Forward({}));
    glow.Skip(AnimationState::Backward);
    EXPECT_EQ(lamp->Require<SpriteRenderer>().material.color, Color::Red) << "it only finishes its last tint";

    IAnimation& paint = Make(R"({"type": "ColorOtherAnimation", "_graphic": "Star", )" + colours + "}");
    Await(paint.Forward({}));
    // With the same colours this model does go to the end it is given, blue, where the sprite
    // model above stayed red.
    paint.Skip(AnimationState::Backward);
    EXPECT_EQ(Star().Require<Image>().GetColor(), Color::Blue);

    IAnimation& fade = Make(R"({"type": "FadeAnimationWrapper", "_duration": 0.5, "_startValue": 0.2,
        "_initializeAtStartValue": true})");
    CanvasGroup& group = view->Require<CanvasGroup>();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.2f);
    group.SetAlpha(0.7f);
    const Task<> first = fade.Forward({});
    EXPECT_FLOAT_EQ(group.Alpha(), 0.2f) << "the first play starts from the start value";
    Await(first);
    group.SetAlpha(0.5f);
    fade.Forward({}).Forget();
    EXPECT_FLOAT_EQ(group.Alpha(), 0.5f) << "a later one from where the group is";

    IAnimation& unbound = Make(R"({"type": "FadeOtherAnimationWrapper", "_duration": 0.5})");
    EXPECT_EQ(unbound.Forward({}).Status(), TaskStatus::Succeeded);
    EXPECT_TRUE(log.Has("reference on this animation is null"));
}

TEST_F(ViewAnimationTest, MistakesInATemplateAreReported) {
    // View has no graphic of its own, and the Image on its Star child does not count. A missing
    // component is logged, while an unknown state, a wrapper with nothing inside or a container
    // without a handler throws as the JSON is read.
    Make(R"({"type": "ColorAnimation"})");
    EXPECT_TRUE(log.Has("[ColorAnimation] Initialize: Component of type Graphic not found"));
    EXPECT_THROW(Make(R"({"type": "AnimatorByStateNameTriggerWrapper", "_forward": "Typo", "_animatorController": )" +
                      Controller + "}"),
                 JsonError);
    EXPECT_THROW(Make(R"({"type": "DelayWrapper"})"), JsonError);
    EXPECT_THROW(FromJsonText<AnimationContainer>(R"({"_animation": )" + Grow + "}"), JsonError);
}

} // namespace Vostrelin
