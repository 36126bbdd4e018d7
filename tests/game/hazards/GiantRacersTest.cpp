#include "game/hazards/giant/Giant.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// The farmer, in a race of racers that the test moves.
class GiantRacersTest : public GameTest {
protected:
    GiantRacersTest() {
        BootToLobby();
        giant = Get<LevelController>().CurrentLevel()->GetNode().GetInChildren<Giant>();
        at = giant->GetNode().Position();
        giant->SetPuppet(true); // Its own script would engage racers too.
        giant->SetRacers([this](std::vector<GiantRacer>& list) {
            ++fills;
            list = racers;
        });
    }

    /// The racers are read afresh once a frame.
    void NextFrame() { Game().Wait(1.0 / 60); }

    Ref<Giant> giant;
    Vector3 at;
    std::vector<GiantRacer> racers;
    int fills = 0;
    const int ann = 0, bob = 0, cy = 0;
};

TEST_F(GiantRacersTest, TheGiantTakesTheNearestFlyingRacerOnceAFlight) {
    EXPECT_TRUE(giant->InRace());
    EXPECT_FALSE(giant->HasTarget());
    EXPECT_TRUE(giant->TargetGone()) << "nobody engaged";
    // Ann and Bob tie at 100 ahead, Cy is past the hit line, however near.
    racers = {{&ann, true, at + Vector3(5, 0, -100), {0, 0, 60}},
              {&bob, true, at + Vector3(-5, 0, -100), VectorZero},
              {&cy, true, at + Vector3(0, 0, 13), VectorZero}};
    EXPECT_FALSE(giant->TryEngageRacer(99, true));
    EXPECT_TRUE(giant->TryEngageRacer(100, true)) << "one exactly at the distance counts";
    EXPECT_EQ(giant->TargetPosition(), racers[0].Position) << "the earlier of a tie";
    EXPECT_EQ(fills, 1) << "one fill a frame";

    // Once engaged, Ann is passed over while she keeps flying.
    NextFrame();
    EXPECT_TRUE(giant->TryEngageRacer(500, true));
    EXPECT_EQ(giant->TargetPosition(), racers[1].Position);
    NextFrame();
    EXPECT_FALSE(giant->TryEngageRacer(500, true)) << "both are engaged; Cy is past the line";
    EXPECT_FALSE(giant->TryEngageRacer(Infinity, false)) << "past the line at any distance";

    // Bob lands: the target is gone, still where he was, and no longer moving.
    const Vector3 landed = racers[1].Position;
    racers[1] = {&bob, false, landed + Vector3(0, 0, 30), VectorZero};
    racers[0].Velocity = {0, 0, 80};
    NextFrame();
    EXPECT_TRUE(giant->TargetGone());
    EXPECT_EQ(giant->TargetPosition(), landed);
    EXPECT_EQ(giant->TargetVelocity(), VectorZero);

    // His next flight can be engaged again.
    racers[1].Flying = true;
    NextFrame();
    EXPECT_TRUE(giant->TryEngageRacer(500, true));
    EXPECT_FALSE(giant->TargetGone());

    giant->SetRacers({});
    EXPECT_FALSE(giant->InRace());
}

TEST_F(GiantRacersTest, ARacerIsLookedUpInTheRacersOfTheFrame) {
    racers = {{&ann, true, at + Vector3(0, 0, -50), {0, 0, 40}}};
    giant->RefreshRacers();
    GiantRacer found;
    ASSERT_TRUE(giant->TryFindRacer(&ann, found));
    EXPECT_EQ(found.Velocity, racers[0].Velocity);

    racers.push_back({&bob, true, at, VectorZero});
    EXPECT_FALSE(giant->TryFindRacer(&bob, found)) << "the list is read once a frame";
    EXPECT_EQ(found.Id, nullptr);
    EXPECT_FALSE(found.Flying);
    EXPECT_EQ(found.Position, VectorZero);
    NextFrame();
    EXPECT_TRUE(giant->TryFindRacer(&bob, found));
    EXPECT_EQ(fills, 2);
}

} // namespace
} // namespace Vostrelin
