/*
 * Breaks a small model of three pieces apart frame by frame and checks how the pieces are thrown,
 * shrunk, switched off and put back. The fixture spawns the model from text; StartParts throws the
 * pieces at once and returns a task that lasts as long as the break, and ResetParts waits for a
 * running break before it restores anything. The last test is about another component, which puts
 * a material on the pig's meshes and shows its cloak whenever its node is switched on.
 */
#include "game/liveops/piggy/PartsDestroy.h"

#include "engine/render/MeshRenderer.h"
#include "game/liveops/piggy/TurboMaterialChanger.h"
#include "tests/support/EngineTest.h"
#include "tests/support/Near.h"

namespace Vostrelin {
namespace {

class PartsDestroyTest : public EngineTest {
protected:
    // The extra fields are pasted in right after the _parts list, so they must begin with a comma.
    // Doubled braces are fmt's escape for single ones. Belly has no position and sits at the
    // model's centre, while Ear lies along x and Tail along negative z, which gives each its own
    // direction of flight.
    SimplePartsDestroy& Make(std::string_view fields = "") {
        model = Spawn(fmt::format(R"({{"name": "Pig", "SimplePartsDestroy": {{"_parts": ["Belly", "Ear", "Tail"]{}}},
            "children": [{{"name": "Belly", "PartDestroy": {{}}}},
                         {{"name": "Ear", "position": [2, 0, 0], "rotation": [0, 30, 0], "PartDestroy": {{}}}},
                         {{"name": "Tail", "position": [0, 0, -3], "PartDestroy": {{}}}}]}})",
                                  fields));
        return model->Require<SimplePartsDestroy>();
    }
    // The piece must still exist, since Find gives null for one that was destroyed.
    Node& Piece(std::string_view name) const { return *model->Find(name); }

    Ref<Node> model;
};

TEST_F(PartsDestroyTest, EachPiecePushedOutShrinksAndGoesOffWithinItsTime) {
    SimplePartsDestroy& parts = Make();
    const Task<> broken = parts.StartParts({});
    EXPECT_FALSE(parts.IsReady());
    EXPECT_TRUE(parts.StartParts({}).IsDone()) << "a second break while one runs does nothing";

    // The velocities are set within StartParts, so they can be read before any frame runs. Belly
    // has no direction away from the centre and goes straight up: 1.7 times a push of 2 to 6, so
    // between 3.4 and 10.2.
    const Vector3 centre = Piece("Belly").Require<PartDestroy>().LinearVelocity();
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.z, 0);
    EXPECT_TRUE(centre.y >= 1.7f * 2 && centre.y <= 1.7f * 6) << "straight up along the offset, times the push";
    // The other two fly outwards from the centre, each along the axis and sign of its own
    // position.
    EXPECT_GT(Piece("Ear").Require<PartDestroy>().LinearVelocity().x, 0);
    EXPECT_LT(Piece("Tail").Require<PartDestroy>().LinearVelocity().z, 0);

    const float start = Time::Now();
    std::map<std::string, float> offAt;
    // The two-second limit keeps a break that never ends from hanging the test; the check after
    // the loop then fails.
    while (!broken.IsDone() && Time::Now() - start < 2) {
        runtime.RunFrame();
        for (const char* name : {"Belly", "Ear"})
            if (!offAt.contains(name) && !Piece(name).IsActiveSelf()) offAt[name] = Time::Now() - start;
        if (model->Find("Tail")) model->Find("Tail")->Destroy(); // A piece gone mid-break is passed over.
    }
    EXPECT_TRUE(broken.IsDone());
    EXPECT_TRUE(parts.IsReady());
    for (const auto& [name, seconds] : offAt) {
        EXPECT_TRUE(seconds >= 0.43f && seconds <= 0.95f) << name << " off after " << seconds;
        EXPECT_EQ(Piece(name).LocalScale(), VectorZero) << name;
    }
    // Without this count the loop above would also pass if no piece had been seen going off.
    EXPECT_EQ(offAt.size(), 2u);
}

// The spin's x, y and z, its multiplier and the push are drawn in that order.
TEST_F(PartsDestroyTest, APieceDrawsItsSpinComponentsInOrder) {
    SimplePartsDestroy& parts = Make(R"(, "_parts": ["Belly"])");
    // A copy of the shared generator, taken before the break: it yields the same numbers without
    // advancing the one that the break draws from.
    RandomGenerator expected = Random::Shared();
    // Separate declarators are evaluated from left to right. Drawing inside the arguments of
    // Vector3 would leave the order to the compiler.
    const float x = expected.Range(-180.0f, 180.0f), y = expected.Range(-180.0f, 180.0f),
                z = expected.Range(-180.0f, 180.0f), spin = expected.Range(2.0f, 10.0f);
    const float push = expected.Range(2.0f, 6.0f);
    const Task<> broken = parts.StartParts({});
    const PartDestroy& belly = Piece("Belly").Require<PartDestroy>();
    EXPECT_EQ(belly.AngularVelocity(), Vector3(x, y, z) * spin);
    EXPECT_EQ(belly.LinearVelocity(), Vector3(0, 1.7f, 0) * push);
    Await(broken);
}

TEST_F(PartsDestroyTest, PiecesLeftOnStayVisibleAtTheirEndScale) {
    SimplePartsDestroy& parts = Make(R"(, "_turnOffPart": false, "_endLocalScale": 0.5)");
    Await(parts.StartParts({}));
    for (const char* name : {"Belly", "Ear", "Tail"}) {
        EXPECT_TRUE(Piece(name).IsActiveSelf()) << name;
        EXPECT_EQ(Piece(name).LocalScale(), Vector3(0.5f)) << name;
    }
}

// The model comes back together where the first break found it; before any break only its scale and activity return.
TEST_F(PartsDestroyTest, AResetWaitsForTheBreakAndPutsThePiecesBack) {
    SimplePartsDestroy& parts = Make();
    // No break has run yet, so there is no recorded place to go back to; this first reset switches
    // the piece on and sets its scale.
    Piece("Ear").SetActive(false);
    Await(parts.ResetParts());
    EXPECT_TRUE(Piece("Ear").IsActiveSelf());
    EXPECT_EQ(Piece("Ear").LocalScale(), Vector3(100));
    // Moved before the first break, so the place recorded then is this one and not the position in
    // the model text.
    Piece("Ear").SetLocalPosition({5, 5, 5});

    const Task<> broken = parts.StartParts({});
    // After 0.2 seconds the pieces are still flying, and 0.1 seconds later the reset must still be
    // waiting for them.
    runtime.RunFor(0.2);
    const Task<> reset = parts.ResetParts();
    runtime.RunFor(0.1);
    EXPECT_FALSE(reset.IsDone());
    Await(reset);
    EXPECT_TRUE(broken.IsDone());
    EXPECT_EQ(Piece("Ear").LocalPosition(), Vector3(5, 5, 5));
    EXPECT_TRUE(Near(Piece("Ear").EulerAngles(), Vector3(0, 30, 0)));
    for (const char* name : {"Belly", "Ear", "Tail"}) {
        EXPECT_TRUE(Piece(name).IsActiveSelf()) << name;
        EXPECT_EQ(Piece(name).LocalScale(), Vector3(100)) << name;
    }
}

TEST_F(PartsDestroyTest, ATurboPigTakesItsMaterialAndCloakEachTimeItIsSwitchedOn) {
    // The one free slot takes further fields of the component, so both pigs below differ in
    // nothing but those.
    constexpr std::string_view Pig =
        R"({{"name": "Turbo", "TurboMaterialChanger": {{"meshRenderers": ["Body", "Ear"]{}}},
        "children": [{{"name": "Body", "MeshRenderer": {{"mesh": "quad"}}}}, {{"name": "Ear", "MeshRenderer": {{"mesh": "quad"}}}},
                     {{"name": "Cloak", "active": false}}]}})";
    const Ref<Node> turbo =
        Spawn(fmt::format(Pig, R"(, "newMaterial": {"color": [1, 0, 0, 1]}, "crachedCloak": "Cloak")"));
    MeshRenderer& body = turbo->Find("Body")->Require<MeshRenderer>();
    for (const char* name : {"Body", "Ear"})
        EXPECT_EQ(turbo->Find(name)->Require<MeshRenderer>().material.color, Color(1, 0, 0, 1)) << name;
    EXPECT_TRUE(turbo->Find("Cloak")->IsActiveSelf());

    // Both effects are undone by hand, so finding them again proves that switching the node on
    // applied them anew.
    body.material = {};
    turbo->Find("Cloak")->SetActive(false);
    turbo->SetActive(false);
    turbo->SetActive(true);
    EXPECT_EQ(body.material.color, Color(1, 0, 0, 1)) << "again when switched on again";
    EXPECT_TRUE(turbo->Find("Cloak")->IsActiveSelf());

    // A cloak is named but no material: the component then does nothing at all, and the cloak
    // stays off too.
    const Ref<Node> plain = Spawn(fmt::format(Pig, R"(, "crachedCloak": "Cloak")"));
    EXPECT_EQ(plain->Find("Body")->Require<MeshRenderer>().material.color, Color(1, 1, 1, 1))
        << "without a material the pig keeps its look";
    EXPECT_FALSE(plain->Find("Cloak")->IsActiveSelf());
}

} // namespace
} // namespace Vostrelin
