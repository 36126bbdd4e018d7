/*
 * Checks how a race start seats its players in a row and how giants are kept alike between
 * devices. Slot offsets, camera fitting and the seeded shuffle are tried first as plain functions,
 * without a game. The later cases boot one through a fixture that notes where the slingshot and
 * the launch camera stand, so that Begin is measured against those places and End against the
 * return to them. The giant cases extend that fixture: a list of decoded messages replaces the
 * network and a number replaces the clock. Game().Wait runs the game on but leaves that number
 * where it is.
 */
#include "engine/animation/cameras/CameraRig.h"
#include "engine/scene/Scene.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/LaunchCameraPoint.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/hazards/RaceStartGrid.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/giant/GiantProjectile.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/race/match/GiantSync.h"
#include "game/race/match/RaceStartLine.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Type = MultiplayerMessageType;

// An offset is the seat's distance from the middle of the row times the spacing. Seat 0 of 4 lies
// 1.5 places left of the middle, so x is -1.5 * 12 = -18, and seat 3 mirrors it at 18. An odd
// count puts a seat on the middle itself, as with seat 1 of 3.
TEST(RaceStartGrid, SlotsStandInARowCentredOnTheCitysSlingshot) {
    struct Case {
        int seat, count;
        float x;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{0, 4, -18}, Case{3, 4, 18}, Case{1, 3, 0}, Case{9, 10, 54}})
        EXPECT_EQ(RaceStartGrid::SlotOffset(c.seat, c.count, 12), Vector3(c.x, 0, 0)) << c.seat << " of " << c.count;
}

// Each pair fits the same row with a setting out of range and with the limit it should fall back
// to; equal positions show the clamp. The field of view is held to 10 to 120, the screen height to
// 0.05 to 0.95, and the zoom to at least 1.
TEST(RaceStartGrid, TheCameraClampsItsSettings) {
    const Bounds slot{VectorZero, {2, 2, 1}};
    // The second box is the first one moved 18 to the right, which gives the fit a row with some
    // width to frame.
    const std::array row{slot, RaceStartGrid::SlotBox(slot, RaceStartGrid::SlotOffset(3, 4, 12))};
    const auto fit = [&](RaceStartGrid::Settings settings) { return RaceStartGrid::FitCamera(row, settings, 0.5f); };
    const auto same = [](const RaceStartGrid::Pose& a, const RaceStartGrid::Pose& b) {
        return Distance(a.position, b.position) < 1e-3f;
    };
    EXPECT_TRUE(same(fit({.CameraFov = 5}), fit({.CameraFov = 10})));
    EXPECT_TRUE(same(fit({.CameraFov = 150}), fit({.CameraFov = 120})));
    EXPECT_TRUE(same(fit({.ScreenHeight = 0}), fit({.ScreenHeight = 0.05f})));
    EXPECT_TRUE(same(fit({.ScreenHeight = 1}), fit({.ScreenHeight = 0.95f})));
    EXPECT_TRUE(same(fit({.CameraZoom = 0.5f}), fit({.CameraZoom = 1})));
    // With nothing to frame the position stays at the origin, while the pitch from the settings
    // still goes into the rotation.
    const auto empty = RaceStartGrid::FitCamera({}, {.CameraPitch = 30}, 0.5f);
    EXPECT_EQ(empty.position, VectorZero);
    EXPECT_LT(Distance(EulerAngles(empty.rotation), {30, 0, 0}), 1e-3f);
}

// Devices agree on the seats without sending them: the order follows from the seed and the list
// alone. The result must stay a permutation, so nobody is lost or seated twice, and a list of one
// comes back unchanged.
TEST(RaceStartLine, EveryDeviceSeatsTheRacersAlike) {
    const std::vector<std::string> racers{"ann", "bob", "cy", "dee", "eve"};
    auto seats = racers;
    RaceStartLine::Shuffle(seats, 1234);
    auto again = racers;
    RaceStartLine::Shuffle(again, 1234);
    EXPECT_EQ(seats, again);
    EXPECT_TRUE(std::ranges::is_permutation(seats, racers));
    // The murmur finaliser, by its known values.
    EXPECT_EQ(RaceStartLine::Scramble(0), 0u);
    EXPECT_EQ(RaceStartLine::Scramble(1), 0x514E28B7u);
    std::vector<std::string> one{"ann"};
    RaceStartLine::Shuffle(one, 99);
    EXPECT_EQ(one, std::vector<std::string>{"ann"});
}

/// The farm, which hosts races, with its slingshot in the launch state's view.
class RaceStart : public GameTest {
protected:
    // Booting comes first, because the rig, the launch point and the slingshot are looked up in
    // the running game. The home positions are read before any Begin can move what they describe.
    RaceStart() {
        BootToLobby();
        rig = &CameraRig::Current();
        launch = Get<CameraController>().TryGetPoint<LaunchCameraPoint>();
        home = Slingshot().GetNode().Position();
        launchHome = launch->GetVirtualCamera().GetNode().Position();
        line.emplace(Get<LevelController>(), Get<CameraController>());
    }

    SlingshotController& Slingshot() { return *Get<LevelController>().CurrentSlingshot(); }
    Node& City() { return Get<LevelController>().CurrentLevel()->GetNode(); }
    int SlingshotCopies() {
        return static_cast<int>(std::ranges::count_if(City().Children(), [](const Ref<Node>& node) {
            return node->Name() == "RaceStartBand" && node->IsActiveSelf();
        }));
    }

    CameraRig* rig = nullptr;
    LaunchCameraPoint* launch = nullptr;
    Vector3 home, launchHome;
    std::optional<RaceStartLine> line; ///< Made once the game has booted.
};

// Begin moves the player's own slingshot, its frame and the launch camera by one and the same
// offset, and End must undo all of it, down to the blend override and the preview camera's node.
TEST_F(RaceStart, FourRacersStandTwelveApartAndTheLineLeavesNoTrace) {
    const Ref<Node> frame = RaceStartGrid::FindFrame(City(), nullptr);
    ASSERT_TRUE(frame) << "the race city has its slingshot frame";
    const Vector3 frameHome = frame->Position();
    const auto blendsBefore = rig->blendOverride;
    std::vector<std::string> seats{"ann", "me", "cy", "dee"};
    // The expected seats come from the same shuffle over the list without the blank name. They
    // match only if Begin drops blanks before it shuffles, since the length of the list matters to
    // the outcome.
    RaceStartLine::Shuffle(seats, 77);
    const int mine = static_cast<int>(std::ranges::find(seats, "me") - seats.begin());
    const Vector3 mySlot = RaceStartGrid::SlotOffset(mine, 4, 12);

    line->Begin({"ann", "me", "", "cy", "dee"}, "me", 77);
    EXPECT_EQ(Slingshot().GetNode().Position(), home + mySlot);
    EXPECT_EQ(frame->Position(), frameHome + mySlot);
    EXPECT_LT(Distance(launch->GetVirtualCamera().GetNode().Position(), launchHome + mySlot), 1e-4f);
    // Offsets are measured from the player's own slot, because the own slingshot has already moved
    // there. With the player in seat 0, at -18, the racer in seat 3, at 18, is 36 away; the
    // player's own offset is zero.
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(line->OffsetOf(seats[seat]), RaceStartGrid::SlotOffset(seat, 4, 12) - mySlot) << seats[seat];
    // Filled with a value other than zero first, so that the check below shows a failed lookup
    // resetting it.
    Vector3 offset{1};
    EXPECT_FALSE(line->TryGetOffset("", offset));
    EXPECT_EQ(offset, VectorZero);
    Game().Wait(0.1);
    EXPECT_EQ(SlingshotCopies(), 3);
    EXPECT_TRUE(line->HasPreview());
    EXPECT_NE(rig->blendOverride, blendsBefore);
    EXPECT_EQ(rig->Brain()->LiveCamera()->GetNode().Name(), "RaceStartCamera") << "the preview cuts in";

    // The wait outlasts the half-second flight, so the live camera is read after the flight is
    // over.
    line->FlyToLocal(0.5f);
    Game().Wait(0.6);
    EXPECT_NE(rig->Brain()->LiveCamera()->GetNode().Name(), "RaceStartCamera") << "flown back in to the state's view";

    line->End();
    Game().Wait(0.1);
    EXPECT_EQ(Slingshot().GetNode().Position(), home);
    EXPECT_EQ(frame->Position(), frameHome);
    EXPECT_LT(Distance(launch->GetVirtualCamera().GetNode().Position(), launchHome), 1e-4f);
    EXPECT_EQ(rig->blendOverride, blendsBefore);
    EXPECT_EQ(SlingshotCopies(), 0);
    EXPECT_FALSE(City().Find("RaceStartCamera"));
}

// One racer of one gets offset zero, so nothing moves and no copies are made, yet the preview
// still plays.
TEST_F(RaceStart, ALoneRacerKeepsTheSlingshotAndOneWithoutASeatSharesIt) {
    line->Begin({"me"}, "me", 5);
    EXPECT_EQ(Slingshot().GetNode().Position(), home);
    EXPECT_EQ(line->OffsetOf("me"), VectorZero);
    EXPECT_TRUE(line->HasPreview());
    Game().Wait(0.1);
    EXPECT_EQ(SlingshotCopies(), 0);

    // A second Begin without an End between replaces the first. As "me" is not on the list there
    // is no slot to measure from, so even the listed "ann" has no offset.
    line->Begin({"ann", "bob"}, "me", 5);
    EXPECT_TRUE(GameLog().Has("This player has no seat in the race: one slingshot for all"));
    EXPECT_FALSE(line->HasPreview());
    Vector3 offset;
    EXPECT_FALSE(line->TryGetOffset("ann", offset));
    EXPECT_EQ(Slingshot().GetNode().Position(), home);
    line->End();
    EXPECT_EQ(Slingshot().GetNode().Position(), home);
}

// A flight asked for beyond FlyInSeconds is cut to it. EndPreview would start a quick flight of
// its own, but leaves one already chosen alone; only after a new Begin, with no flight yet, does
// QuickFlySeconds apply.
TEST_F(RaceStart, TheFirstFlightWinsAndIsNoLongerThanTheGridAllows) {
    line->Begin({"ann", "me"}, "me", 5);
    const float longest = line->Settings().FlyInSeconds;
    line->FlyToLocal(longest + 0.6f);
    EXPECT_FLOAT_EQ(line->FlySeconds(), longest);
    line->EndPreview();
    EXPECT_FLOAT_EQ(line->FlySeconds(), longest);

    line->Begin({"ann", "me"}, "me", 5);
    line->EndPreview();
    EXPECT_FLOAT_EQ(line->FlySeconds(), RaceStartLine::QuickFlySeconds);
}

TEST_F(RaceStart, TheRoundsSeedStandsTheGiantAtTheSamePlaceEveryTime) {
    LevelHolder& level = *Get<LevelController>().CurrentLevel();
    // The placing moves the giant's parent node, so that is the node to watch, not the giant's
    // own.
    Node& post = *City().GetInChildren<Giant>()->GetNode().Parent();
    const auto placeBy = [&](int seed) {
        level.PlaceRandomObjects(seed);
        return post.Position();
    };
    std::vector<Vector3> places;
    for (const int seed : {11, 12, 13, 14, 15, 16})
        places.push_back(placeBy(seed));
    // Seed 13 was third in the list, hence index 2. Asking again after seed 16 shows that the
    // place does not depend on where the giant stood before.
    EXPECT_EQ(placeBy(13), places[2]);
    EXPECT_EQ(placeBy(11), places[0]);
    // One differing place is enough, since two seeds may well pick the same one.
    EXPECT_GE(std::ranges::count_if(places, [&](Vector3 place) { return place != places[0]; }), 1)
        << "seeds move the giant between its places";
}

/// The farmer drives; an ogre stands in as another device's puppet.
class GiantSyncTest : public RaceStart {
protected:
    GiantSyncTest() {
        farmer = City().GetInChildren<Giant>();
        ogre = Instantiate(Template("hazards/ogre"), {0, 0, 1500}, NoRotation, City())->GetInChildren<Giant>();
    }

    // The sync reads its time from nowMs and hands its payloads to the fixture, which decodes
    // them, so the checks see what survived the encoding. Both callbacks hold the fixture's
    // pointer, so the sync must not outlive it.
    GiantSync Sync() {
        return GiantSync([this] { return nowMs; },
                         [this](const Bytes& payload, bool reliable) {
                             MultiplayerMessage message;
                             EXPECT_TRUE(MultiplayerMessages::TryRead(payload, message));
                             sent.push_back({message, reliable});
                         });
    }
    static MultiplayerMessage Read(const Bytes& payload) {
        MultiplayerMessage message;
        EXPECT_TRUE(MultiplayerMessages::TryRead(payload, message));
        return message;
    }

    static constexpr int ThrowStep = 5; // The ogre's boulder.

    // Keeps the delivery flag beside the message: poses go unreliably, as a later one replaces
    // them, while steps and throws must arrive.
    struct Sent {
        MultiplayerMessage message;
        bool reliable;
    };
    Ref<Giant> farmer, ogre;
    int64_t nowMs = 50'000;
    std::vector<Sent> sent;
};

TEST_F(GiantSyncTest, TheHostStreamsItsGiantsAndAnnouncesTheirSteps) {
    GiantSync sync = Sync();
    // The null entry is dropped before the giants are numbered, so the ogre has index 1, not 2.
    // Devices must number alike, since messages name a giant by index alone.
    sync.Begin({farmer, nullptr, ogre}, 7, true);
    EXPECT_EQ(sync.GiantCount(), 2);
    EXPECT_FALSE(farmer->IsPuppet());
    // Poses at 0, 0.1 and so on to 1.0 seconds make 11. They keep coming although nowMs stands
    // still, so their pace follows the game's time.
    Game().Wait(1.05);
    const auto poses = std::ranges::count_if(sent, [](const Sent& s) { return s.message.Type == Type::GiantPoses; });
    EXPECT_NEAR(poses, 11, 1) << "ten a second, the first at once";
    // Refers into the list, so it must be read before the list is cleared.
    const MultiplayerMessage& last = sent.back().message;
    EXPECT_FALSE(sent.back().reliable);
    ASSERT_EQ(last.GiantPoses.size(), 2u);
    EXPECT_EQ(last.RoundId, 7);
    EXPECT_EQ(last.GiantPoses[1].Index, 1);
    EXPECT_LT(Distance(last.GiantPoses[1].Position, ogre->GetNode().Position()), 2.0f) << "a frame's walk at most";

    sent.clear();
    GiantAiStep& throwing = *ogre->StepAt(ThrowStep);
    // The giant's events are raised by hand, which fixes their order without waiting for its own
    // behaviour to reach a throw.
    ogre->StepPlayed.Raise(throwing);
    ogre->ProjectileLaunched.Raise(throwing, {1, 2, 3}, {4, 5, 6});
    ogre->StepEnded.Raise(throwing);
    std::vector<Type> announced;
    for (const Sent& s : sent)
        if (s.message.Type != Type::GiantPoses) {
            announced.push_back(s.message.Type);
            EXPECT_TRUE(s.reliable);
            EXPECT_EQ(s.message.GiantIndex, 1);
            EXPECT_EQ(s.message.GiantStepIndex, ThrowStep);
        }
    EXPECT_EQ(announced, (std::vector{Type::GiantStep, Type::GiantThrow, Type::GiantStepEnded}));

    sync.End();
    // Cleared after End, so that only what comes later counts, including a step raised on a giant
    // the sync used to follow.
    sent.clear();
    farmer->StepPlayed.Raise(*farmer->StepAt(0));
    Game().Wait(0.3);
    EXPECT_TRUE(sent.empty()) << "an ended sync is silent";
}

TEST_F(GiantSyncTest, APuppetFollowsAQuarterSecondBehindAndCatchesUpWithThrows) {
    GiantSync sync = Sync();
    sync.Begin({ogre}, 7, false);
    EXPECT_TRUE(ogre->IsPuppet());
    const Vector3 a{0, 0, 1500}, b{10, 0, 1500};
    sync.Receive(Read(MultiplayerMessages::GiantPoses(7, 50'000, {{0, a, 90, true}})));
    // Index 5 names no giant here; that entry is passed over while the one for giant 0 in the same
    // message still counts.
    sync.Receive(Read(MultiplayerMessages::GiantPoses(7, 50'100, {{0, b, 90, true}, {5, b, 0, false}})));
    sync.Receive(Read(MultiplayerMessages::GiantPoses(8, 50'200, {{0, b * 9.0f, 0, false}})));
    // The delay is 250 ms, and x runs from 0 at 50 000 to 10 at 50 100, which makes 5.
    nowMs = 50'300; // Shown as at 50 050: half way.
    Game().Wait(0.05);
    EXPECT_LT(Distance(ogre->GetNode().Position(), {5, 0, 1500}), 0.01f);
    EXPECT_NEAR(ogre->GetNode().EulerAngles().y, 90, 0.1f);

    const auto projectiles = [] { return Scene::Current().FindAll<GiantProjectile>(); };
    const Vector3 from{0, 60, 1500}, target{0, 60, 1400};
    // A throw is not held back like a pose: the boulder starts as far along as its age says, 0.3 s
    // * 110 = 33 of the 100 units to the target. A negative age counts as zero.
    sync.Receive(Read(MultiplayerMessages::GiantThrow(7, 0, ThrowStep, nowMs - 300, from, target)));
    sync.Receive(Read(MultiplayerMessages::GiantThrow(7, 0, ThrowStep, nowMs + 500, from, target)));
    ASSERT_EQ(projectiles().size(), 2u);
    const float speed = 110; // The ogre's boulder.
    EXPECT_NEAR(Distance(projectiles()[0]->GetNode().Position(), from), 0.3f * speed, 0.5f);
    EXPECT_LT(Distance(projectiles()[1]->GetNode().Position(), from), 0.01f) << "a stamp from the future starts afresh";

    sync.Receive(Read(MultiplayerMessages::GiantStep(7, 3, 0)));
    EXPECT_TRUE(GameLog().Has("[GiantSync] No giant #3 in this city (1 here): a different level build?"));

    // Becoming the host frees the giant at once, and ignores what others send.
    sync.SetHost(true);
    EXPECT_FALSE(ogre->IsPuppet());
    const Vector3 now = ogre->GetNode().Position();
    // This pose is some 3000 units away. The allowance of 5 only leaves room for the giant's own
    // walk, now that it acts for itself again.
    sync.Receive(Read(MultiplayerMessages::GiantPoses(7, 50'400, {{0, b * 3.0f, 0, false}})));
    Game().Wait(0.05);
    EXPECT_LT(Distance(ogre->GetNode().Position(), now), 5.0f);
}

// With no giants left after the null is dropped, the sync neither sends nor listens: a step for
// giant 0 does not even log the missing index.
TEST_F(GiantSyncTest, ACityWithoutGiantsRunsNothing) {
    GiantSync sync = Sync();
    sync.Begin({nullptr}, 3, true);
    Game().Wait(0.3);
    EXPECT_TRUE(sent.empty());
    sync.Receive(Read(MultiplayerMessages::GiantStep(3, 0, 0)));
    EXPECT_FALSE(GameLog().Has("No giant"));
}

} // namespace
} // namespace Vostrelin
