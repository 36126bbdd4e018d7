/*
 * Drives another racer's ghost with hand-made poses and a race clock under the test's control,
 * then checks where the ghost is drawn and how its material looks. The fixture spawns a small skin
 * from inline JSON; a test changes the clock, runs a frame and reads the result, since the ghost
 * moves and shows itself as frames run. The last test boots the game to its lobby instead and
 * copies the player's own pig.
 */
#include "game/race/ghosts/MultiplayerGhost.h"

#include "engine/render/MeshRenderer.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/swag/skins/SkinReferences.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

GhostPose Pose(float time, Vector3 position, bool flying) {
    return {.Time = time, .Position = position, .Rotation = Quaternion{1, 0, 0, 0}, .Flying = flying};
}

/// A ghost of a two-part pig skin, on a race clock that the test sets.
class MultiplayerGhostTest : public Engine::EngineTest {
protected:
    // The skin comes first because Create copies it; passing false leaves it null. The clock
    // callback reads _clock at each call, so a test moves time by assigning the field, and an
    // empty field means there is no race clock.
    MultiplayerGhost& Make(bool withSkin = true) {
        _skin = withSkin ? Spawn(R"({ "name": "Skin", "children": [
            { "name": "Body", "MeshRenderer": { "mesh": "slingshots/twig", "material": { "color": "#ffa9b8" } },
              "children": [{ "name": "Ear", "position": [0, 1, 0] }] } ] })")
                         : Ref<Node>();
        _level = Node::Create("Level");
        MultiplayerGhost& ghost = *MultiplayerGhost::Create(_skin, _level, "<b>Moo</b>", Color::Red);
        ghost.SetClock([this]() -> std::optional<float> { return _clock; });
        return ghost;
    }

    Vector3 Drawn(const MultiplayerGhost& ghost) const { return ghost.Visual()->Position(); }
    MeshRenderer& Body(const MultiplayerGhost& ghost) const {
        return ghost.Visual()->Find("Body")->Require<MeshRenderer>();
    }

    Ref<Node> _skin;
    Ref<Node> _level;
    std::optional<float> _clock;
};

TEST_F(MultiplayerGhostTest, AFlightIsReplayedBehindTheClockSeeThroughAndEndsWhenItsPosesDo) {
    MultiplayerGhost& ghost = Make();
    runtime.RunFrame();
    EXPECT_FALSE(ghost.IsShown()) << "created hidden";
    EXPECT_FALSE(Body(ghost).castShadows);

    ghost.AddPose(Pose(1.0f, {0, 0, 10}, true));
    ghost.AddPose(Pose(1.2f, {0, 0, 20}, true));
    runtime.RunFrame();
    EXPECT_FALSE(ghost.IsShown()) << "without the race clock no flight shows";

    // The shown time is 1.25 - 0.15 = 1.10, midway from 1.0 to 1.2, so z is 10 + 0.5 * 10 = 15.
    _clock = 1.25f;
    runtime.RunFrame();
    EXPECT_TRUE(ghost.IsShown());
    EXPECT_TRUE(ghost.IsFlying());
    EXPECT_NEAR(Drawn(ghost).z, 15, 1e-3f) << "0.15 s behind the clock: halfway between the two poses";
    EXPECT_FLOAT_EQ(Body(ghost).material.opacity, MultiplayerGhost::GhostAlpha);
    EXPECT_TRUE(Body(ghost).material.depthWrite);
    EXPECT_EQ(Body(ghost).material.color, Color::FromRgb(0xffa9b8)) << "the ghost keeps the pig's colours";

    // A resting pose ends the flight once the shown time reaches it; without a seat the ghost then goes.
    ghost.AddPose(Pose(1.3f, {0, 0, 25}, false));
    // 1.5 - 0.15 = 1.35 lies past the resting pose at 1.3, so the flight is over by this frame.
    _clock = 1.5f;
    runtime.RunFrame();
    EXPECT_FALSE(ghost.IsFlying());
    EXPECT_FALSE(ghost.IsShown());
    EXPECT_FLOAT_EQ(Body(ghost).material.opacity, 1) << "a waiting ghost is solid";

    // The next flight starts on its own poses.
    ghost.AddPose(Pose(5.0f, {0, 0, 100}, true));
    // Of the four poses added in this test only the newest is left, so nothing is blended across
    // the gap from 1.3 to 5.0.
    EXPECT_EQ(ghost.Poses().Count(), 1);
}

TEST_F(MultiplayerGhostTest, AGhostWithASeatMirrorsThePlayerUntilTheRaceStartsAndKeepsItsLabelHidden) {
    MultiplayerGhost& ghost = Make();
    ghost.SetLabelHidden(true);
    // The ear is at height 2 here and at 1 in the ghost's own skin, so finding 2 on the ghost
    // shows that the pose came from the anchor.
    const Ref<Node> anchor = Spawn(R"({ "name": "Skin", "position": [5, 0, 0], "children": [
        { "name": "Body", "children": [{ "name": "Ear", "position": [0, 2, 0] }] } ] })");
    ghost.SetRest(anchor, {12, 0, 0});
    // A negative clock is the time before the start. The seat is the anchor's position plus the
    // offset, 5 + 12 = 17.
    _clock = -2.0f;
    runtime.RunFrame();
    EXPECT_TRUE(ghost.IsShown());
    EXPECT_EQ(Drawn(ghost), Vector3(17, 0, 0)) << "at its seat beside the player";
    EXPECT_EQ(ghost.Visual()->Find("Body/Ear")->LocalPosition(), Vector3(0, 2, 0)) << "in the player's pose";
    EXPECT_FALSE(ghost.GetNode().Find("Nickname")->IsActiveSelf()) << "a hidden label stays hidden when shown";

    _clock = 0.0f;
    // Lets the ghost see the race begin before the anchor moves. If it still followed, the next
    // frame would draw it at 50 + 12 = 62 with the ear at 3.
    runtime.RunFrame();
    anchor->SetPosition({50, 0, 0});
    anchor->Find("Body/Ear")->SetLocalPosition({0, 3, 0});
    runtime.RunFrame();
    EXPECT_EQ(Drawn(ghost), Vector3(17, 0, 0)) << "once the race is on it keeps its seat";
    EXPECT_EQ(ghost.Visual()->Find("Body/Ear")->LocalPosition(), Vector3(0, 2, 0));
    ghost.SetLabelHidden(false);
    EXPECT_TRUE(ghost.GetNode().Find("Nickname")->IsActiveSelf());
}

TEST_F(MultiplayerGhostTest, ATranslucentPartTakesTheGhostsAlphaAndTurnsFullySolidAtRest) {
    _skin = Spawn(R"({ "name": "Skin", "children": [{ "name": "Body",
        "MeshRenderer": { "mesh": "slingshots/twig", "material": { "color": "#ffa9b8", "opacity": 1 } } }] })");
    // Set before Create copies the material. If the ghost kept this alpha, it would end up at 0.4
    // times GhostAlpha.
    _skin->Find("Body")->Require<MeshRenderer>().material.color.a = 0.4f;
    MultiplayerGhost& ghost = *MultiplayerGhost::Create(_skin, Node::Create("Level"), "Moo", Color::Red);
    const Material& look = Body(ghost).material;
    EXPECT_EQ(look.color, Color::FromRgb(0xffa9b8)) << "the pig's colour at full alpha";
    EXPECT_FLOAT_EQ(look.color.a * look.opacity, MultiplayerGhost::GhostAlpha);
    ghost.SetSolid(true);
    EXPECT_FLOAT_EQ(look.color.a * look.opacity, 1);
}

TEST_F(MultiplayerGhostTest, WithoutASkinTheGhostIsItsNicknameAlone) {
    MultiplayerGhost& ghost = Make(false);
    EXPECT_TRUE(log.Has("has no skin to copy"));
    ghost.AddPose(Pose(0, {0, 0, 10}, true));
    _clock = 1;
    runtime.RunFrame();
    EXPECT_TRUE(ghost.IsFlying());
    EXPECT_EQ(ghost.Visual()->ChildCount(), 0);
}

class DressedGhostTest : public GameTest {};

TEST_F(DressedGhostTest, AGhostOfThePlayersPigStandsAtItsSeatDressedAsThePig) {
    BootToLobby();
    const Ref<PigController> pig = Get<LevelController>().CurrentPig();
    ASSERT_TRUE(pig && pig->SkinRefs());
    Node& skin = pig->SkinRefs()->GetNode();
    const Ref<MultiplayerGhost> ghost =
        MultiplayerGhost::Create(skin, Ref<Node>(Get<LevelController>().CurrentLevel()->GetNode()), "Moo", Color::Red);
    // The clock stands one second before the start, so the ghost goes on mirroring the pig for the
    // whole wait.
    ghost->SetClock([] { return std::optional(-1.0f); });
    ghost->SetRest(skin, {-1.8f, 0, 0});
    Game().Wait(0.5);
    EXPECT_TRUE(ghost->IsShown());
    EXPECT_NEAR(Distance(ghost->Visual()->Position(), skin.Position() + Vector3(-1.8f, 0, 0)), 0, 1e-3f);
    // Only enabled renderers count, so a part that was copied but is switched off does not help to
    // reach two.
    int drawn = 0;
    for (Renderer* renderer : ghost->Visual()->GetAllInChildren<Renderer>())
        drawn += renderer->IsEnabled() ? 1 : 0;
    EXPECT_GE(drawn, 2) << "the copy wears what the pig wears";
}

} // namespace
} // namespace Vostrelin
