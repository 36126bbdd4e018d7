/*
 * Exercises the scene graph and the service container through a running engine. The component
 * tests build nodes from JSON, step `runtime` by frames and read back a trace that the probe
 * component writes from its hooks. The template and transform tests compare references, error
 * texts and poses. The container tests register small services, call Start(), and read the outcome
 * from the services themselves, from Application or from the log. Hooks such as start and update
 * need a frame, so RunFrame() comes before the checks that depend on them.
 */
#include "engine/scene/Scene.h"

#include "engine/content/Content.h"
#include "engine/platform/Application.h"
#include "engine/scene/Container.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <type_traits>
#include <utility>

namespace Engine {
namespace {

using Scenes = EngineTest;

struct Feeder {
    int meals = 0;
};

// Writes down its hooks in the order they run. OnEnable adds a "+" when `feeder` is already
// filled, which shows on which side of the injection it ran.
struct Probe : Component {
    void Describe(Fields& f) override {
        f("size", size);
        f("target", target);
    }
    void OnCreate() override { trace += "create "; }
    void OnEnable() override { trace += feeder ? "enable+ " : "enable "; }
    void Construct() override { trace += "construct "; }
    void Start() override { trace += "start "; }
    void Update() override { trace += "update "; }
    void OnDisable() override { trace += "disable "; }

    int size = 1;
    // A template must set this reference or it is refused, while `size` may be left out and stays
    // 1. Adding the component in code with Add<Probe>() makes no such demand.
    Ref<Node> target;
    Injected<Feeder> feeder{*this};
    std::string trace;
};
REGISTER_COMPONENT(Probe);

// An active component gets create and enable as it is instantiated, so injection comes after them.
// One under an inactive node is injected first, and its create and enable wait for the activation,
// which is why only the hidden trace has "enable+".
TEST_F(Scenes, HooksRunAtFirstActivationAndBeforeInjection) {
    Container services;
    services.Singleton<Feeder>();
    const Template probe = Template::FromJson(ParseJson(R"({"Probe":{"target":"."}})"));
    const Ref<Node> shelf = Spawn(R"({"active":false})");
    const Ref<Probe> shown = services.Instantiate<Probe>(probe), hidden = services.Instantiate<Probe>(probe, shelf);
    runtime.RunFrame();
    shown->SetEnabled(false);
    // `hidden` wakes here and starts in the next frame. `shown` is disabled by then, so that
    // second frame adds nothing to its trace.
    shelf->SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(shown->trace, "create enable construct start update disable ");
    EXPECT_EQ(hidden->trace, "construct create enable+ start update ");
}

TEST_F(Scenes, AComponentDestroyedAtOnceHasRunItsHooksAndLeavesItsNode) {
    const Ref<Node> node = Spawn("{}");
    const Ref<Probe> probe = node->Add<Probe>();
    runtime.RunFrame();
    // The shared pointer keeps the object's memory alive, so its trace can still be read once it
    // is destroyed. The Ref turns false all the same: it follows destruction, not the lifetime of
    // the memory.
    const auto kept = std::static_pointer_cast<Probe>(probe->shared_from_this());
    probe->DestroyImmediate();
    EXPECT_FALSE(probe);
    EXPECT_EQ(node->Get<Probe>(), nullptr);
    EXPECT_TRUE(node);
    EXPECT_THAT(kept->trace, testing::EndsWith("disable "));
    // Destroying it again must not run OnDisable a second time; the trace would then end in
    // "disable disable " instead of "update disable ".
    kept->DestroyImmediate();
    EXPECT_THAT(kept->trace, testing::EndsWith("update disable ")) << "once only";
    node->Add<Probe>().Destroy();
    EXPECT_NE(node->Get<Probe>(), nullptr) << "a plain destruction waits for the end of the frame";
}

TEST_F(Scenes, UsedTemplatesKeepTheirReferencesAndClonesRemapThem) {
    Content::Provide("kit/sign", ParseJson(R"({"Probe":{"size":2,"target":"Label"},"children":[{"name":"Label"}]})"));
    // B changes what it uses in three ways: `size` goes from 2 to 5 while `target` keeps the
    // template's value, `set` reaches into the existing Label, and `children` adds Outward beside
    // it.
    const Ref<Node> root = Spawn(R"({"children":[
        {"name":"A","use":"kit/sign"},
        {"name":"B","use":"kit/sign","Probe":{"size":5},"set":{"Label":{"position":[0,3,0]}},
         "children":[{"name":"Outward","Probe":{"target":"A/Label"}}]}]})");
    EXPECT_EQ(root->Find("A")->Get<Probe>()->size, 2);

    // References within the copied tree move to their counterparts in the copy, so `target` is the
    // copy's own Label. Outward points at A, outside the tree, and goes on pointing at the
    // original.
    const Ref<Node> copy = Clone(*root->Find("B"));
    EXPECT_EQ(copy->Get<Probe>()->size, 5);
    EXPECT_EQ(copy->Get<Probe>()->target, copy->Find("Label"));
    EXPECT_EQ(copy->Find("Label")->Position(), Vector3(0, 3, 0));
    EXPECT_EQ(copy->Find("Outward")->Get<Probe>()->target, root->Find("A/Label"));
}

TEST_F(Scenes, AMalformedTemplateNamesFileAndPathAndLeavesNothing) {
    // The expected text leads from the content name to the faulty place: named nodes are joined as
    // in "R/C", and unnamed ones are told by position, as in "children[0]". The last case uses its
    // own name and must end in an error rather than in endless nesting.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"name":"R","children":[{"name":"C","Prob":{}}]})", "bad: R/C: Prob: unknown component"},
        {R"({"name":"R","Probe":{"target":".","sise":1}})", "bad: R: Probe: unknown field \"sise\""},
        {R"({"name":"R","Probe":{}})", "bad: R: Probe: \"target\" must be set"},
        {R"({"name":"R","Probe":{"target":"Gone"}})", "bad: R: Probe: target: no Node found at \"Gone\""},
        {R"({"name":"R","position":[1,2]})", "bad: R: position: expected 3 numbers"},
        {R"({"children":[{"use":"../secret"}]})", "bad: children[0].use: there is no template"},
        {R"({"set":{"X":{}}})", "bad: set.X: there is no such node"},
        {R"({"children":[7]})", "bad: children[0]: expected an object"},
        {R"({"children":[{"use":"bad"}]})", "bad: contains itself"},
    };
    for (const auto& [text, message] : cases) {
        // Providing the same name again replaces the former text, so every case is read under
        // "bad" and its message begins with that name.
        Content::Provide("bad", ParseJson(text));
        EXPECT_THAT([] { Instantiate(Template("bad")); },
                    testing::ThrowsMessage<JsonError>(testing::HasSubstr(message)));
    }
    // Some cases fail on a child or a late field, when part of the tree may have been made; no
    // root may remain from them.
    EXPECT_TRUE(Scene::Current().Roots().empty());
}

// The hand stands 4 along x from the arm. The arm's turn of 90 degrees maps its local z onto world
// x and its scale halves the length, which gives the local position (0, 0, 2). With the arm moved
// to (0, 1, 0) the hand follows to (4, 1, 0).
TEST_F(Scenes, ReparentingKeepsTheWorldPose) {
    const Ref<Node> arm = Spawn(R"({"position":[10,0,0],"rotation":[0,90,0],"scale":2})");
    const Ref<Node> hand = Spawn(R"({"position":[14,0,0]})");
    hand->SetParent(arm);
    EXPECT_LT(Distance(hand->LocalPosition(), Vector3(0, 0, 2)), 1e-4f);
    EXPECT_LT(Distance(hand->Forward(), Axis::Forward), 1e-4f);
    arm->SetLocalPosition({0, 1, 0});
    EXPECT_LT(Distance(hand->Position(), Vector3(4, 1, 0)), 1e-4f);
    // The hand is already below the arm, so this would close a loop in the hierarchy.
    EXPECT_THROW(arm->SetParent(hand), std::logic_error);
}

TEST_F(Scenes, ARotationThatNormalisesToTheOneHeldLeavesThePosesBelowAsTheyWere) {
    const Ref<Node> body = Spawn(R"({"rotation":[0,30,0]})");
    const Ref<Node> wing = Spawn(R"({"position":[2,0,0]})");
    // Keeping the local pose leaves the wing at (2, 0, 0) in the body's space, which the last
    // check relies on.
    wing->SetParent(body, Keep::LocalPose);
    const uint32_t before = wing->TransformVersion();
    const Quaternion held = body->LocalRotation();
    // The same turn a little off its unit length, as a simulated body gives it back.
    Quaternion off = held;
    // Looks for a scale just above 1 that changes the stored floats and yet normalises back to
    // exactly `held`. Rounding decides which step does so, hence up to 19 tries, and the
    // assertions below stop the test if none did.
    for (int step = 1; step < 20 && (off == held || Normalized(off) != held); ++step)
        off = held * (1 + static_cast<float>(step) * 1e-7f);
    ASSERT_NE(off, held);
    ASSERT_EQ(Normalized(off), held);
    body->SetLocalRotation(off);
    EXPECT_EQ(body->LocalRotation(), held);
    EXPECT_EQ(wing->TransformVersion(), before) << "nothing below was re-posed";

    body->SetLocalRotation(Euler({0, 31, 0}));
    EXPECT_NE(wing->TransformVersion(), before) << "a real turn still re-poses it";
    EXPECT_LT(Distance(wing->Position(), body->TransformPoint({2, 0, 0})), 1e-5f);
}

struct Marked {
    virtual ~Marked() = default;
    int mark = 0;
};
/// Forty classes, every third also `Marked`, which then lies at an offset within the object.
template <int N>
struct Numbered : Component {};
template <int N>
struct MarkedNumbered : Component, Marked {};

// Adds the classes in index order through a comma fold. Of the indices 0 to 39, the multiples of
// three (0, 3, up to 39) are 14, the count the test expects for `Marked`.
template <int... N>
void AddNumbered(Node& node, std::integer_sequence<int, N...>) {
    (node.Add<std::conditional_t<N % 3 == 0, MarkedNumbered<N>, Numbered<N>>>(), ...);
}

TEST_F(Scenes, ComponentsAreFoundByAnyBaseAmongManyClasses) {
    const Ref<Node> node = Node::Create("many");
    AddNumbered(*node, std::make_integer_sequence<int, 40>());
    // Twice: once cast, once remembered, past the first table's size.
    for (int pass = 0; pass < 2; ++pass) {
        // Holds addresses of the `Marked` part, not of the whole component. Compared as void*, a
        // lookup that forgot to adjust the pointer would differ here, as would one that changed
        // the order.
        std::vector<void*> expected;
        for (const auto& component : node->Components())
            if (auto* marked = dynamic_cast<Marked*>(component.get())) expected.push_back(marked);
        const std::vector<Marked*> found = node->GetAll<Marked>();
        EXPECT_EQ(std::vector<void*>(found.begin(), found.end()), expected);
        EXPECT_EQ(found.size(), 14u);
        EXPECT_EQ(node->GetAll<Component>().size(), 40u);
        EXPECT_EQ(node->Get<Probe>(), nullptr);
    }
}

struct Hen;
struct IAnimal {
    virtual ~IAnimal() = default;
};
// Shows three kinds of dependency: a reference must be registered, a pointer is null when its type
// is not, and Lazy puts off the lookup. Lazy is what lets Egg and Hen refer to each other, since
// Hen needs a finished Egg in its constructor.
struct Egg : IAnimal {
    Egg(Feeder& feeder, Lazy<Hen> hen, Probe* absent) : feeder(feeder), hen(hen), absent(absent) {}
    Feeder& feeder;
    Lazy<Hen> hen;
    Probe* absent;
};
struct Hen : IAnimal, ITickable {
    explicit Hen(Egg& egg) : egg(egg) {}
    void Tick() override { ++egg.feeder.meals; }
    Egg& egg;
};
// Receives every service registered as IAnimal, in the order of registration.
struct Barn {
    explicit Barn(std::vector<IAnimal*> animals) : animals(std::move(animals)) {}
    std::vector<IAnimal*> animals;
};

TEST_F(Scenes, TheContainerWiresConstructorsInRegistrationOrder) {
    Container services;
    services.Singleton<Barn>();
    services.Singleton<Hen>().As<IAnimal>();
    services.Singleton<Egg>().As<IAnimal>();
    // Barn asks for its animals, Hen comes first and needs Egg, and Egg needs the Feeder that is
    // not there yet. The message tells this chain, and the failed attempt must leave the container
    // able to resolve once Feeder is registered.
    EXPECT_THAT([&] { services.Resolve<Barn>(); }, testing::ThrowsMessage<std::logic_error>(testing::HasSubstr(
                                                       "No Feeder is registered for Barn -> Hen -> Egg")));

    services.Singleton<Feeder>();
    services.Start();
    runtime.RunFrame();
    Egg& egg = services.Resolve<Egg>();
    // Hen stands before Egg because it was registered first, although Egg has to be constructed
    // before it.
    EXPECT_EQ(services.Resolve<Barn>().animals, (std::vector<IAnimal*>{egg.hen.Get(), &egg}));
    EXPECT_EQ(egg.absent, nullptr);
    EXPECT_EQ(egg.feeder.meals, 1);
}

struct Opener : IAsyncStartable {
    explicit Opener(std::vector<std::string>& started) : started(started) {}
    Task<> StartAsync(CancellationToken) override {
        started.push_back("opener");
        return {};
    }
    std::vector<std::string>& started;
};

/// Saves before its first wait, on a disk that refuses it.
struct EagerSaver : IAsyncStartable {
    // This is a plain function without co_await or co_return, so the exception leaves the call
    // itself and is not stored in the returned Task.
    Task<> StartAsync(CancellationToken) override {
        throw std::system_error(ENOSPC, std::generic_category(), "Cannot write preferences.journal");
    }
};

struct Unmakeable : IAsyncStartable {
    Unmakeable() { throw std::runtime_error("config/stove: no gas"); }
    Task<> StartAsync(CancellationToken) override { return {}; }
};

// An entry point that fails before its first wait is logged and keeps none of the others from starting, as one that
// fails later keeps none.
TEST_F(Scenes, AnEntryPointThatFailsAtOnceLeavesTheOthersStarting) {
    // Declared before the container, so it outlives the Opener that holds a reference to it.
    std::vector<std::string> started;
    Container services;
    services.Singleton<EagerSaver>().As<IAsyncStartable>();
    // The vector is a local of the test and not a service, so a factory has to hand it to the
    // constructor.
    services.Singleton<Opener>([&](Container&) { return std::make_shared<Opener>(started); }).As<IAsyncStartable>();
    services.Start();
    runtime.RunFrame();
    EXPECT_EQ(started, std::vector<std::string>{"opener"});
    EXPECT_EQ(log.Count("Cannot write preferences.journal"), 1);
    EXPECT_TRUE(Application::Current().Failure().empty());
}

// An entry point that cannot be made leaves nothing to start the game: rather than stand still for ever, it ends with
// the cause.
TEST_F(Scenes, AnEntryPointThatCannotBeMadeEndsTheGameWithItsCause) {
    std::vector<std::string> started;
    Container services;
    services.Singleton<Opener>([&](Container&) { return std::make_shared<Opener>(started); }).As<IAsyncStartable>();
    services.Singleton<Unmakeable>().As<IAsyncStartable>();
    // Start() does not throw to its caller; the cause is read from Application after the frame.
    services.Start();
    runtime.RunFrame();
    EXPECT_EQ(Application::Current().Failure(), "config/stove: no gas");
    EXPECT_TRUE(Application::Current().IsQuitRequested());
    EXPECT_TRUE(log.Has("no gas"));
}

// A fault thrown for a full disk is told as the folder's, with what to do; any other as it stands.
TEST_F(Scenes, AFullDiskEndsTheGameWithAPlainMessage) {
    const struct {
        int code;
        bool full;
    } cases[] = {{ENOSPC, true}, {EDQUOT, true}, {EFBIG, true}, {EISDIR, false}, {EACCES, false}};
    for (const auto& c : cases) {
        Runtime game({.dataDir = "/home/player/snoutly"});
        game.MakeCurrent();
        // what() joins this text with the system's own words for the code, so the plain cases
        // compare with error.what() and not with a literal.
        const std::system_error error(c.code, std::generic_category(), "Cannot write /home/player/snoutly/x.journal");
        Application::Current().Fail(error);
        EXPECT_EQ(Application::Current().Failure(),
                  c.full ? "The disk is full: the game cannot write its data in /home/player/snoutly. Nothing was "
                           "lost, and your progress is as it was. Free some space, and start the game again."
                         : error.what())
            << c.code;
    }
    // Each `game` of the loop is gone by now, so the fixture's own runtime has to be the current
    // one again.
    runtime.MakeCurrent();
}

} // namespace
} // namespace Engine
