/*
 * Exercises what a flight passes and shows: finish gates, the distance label, the recorded path
 * and seeded placement of objects. Nodes come from inline JSON or the label's template, and their
 * components are called directly. Where a result takes time, the test moves the clock with RunFor
 * before reading the text or alpha. The placement cases compare with fixed hashes and picks, so a
 * changed formula fails here even if it agrees with itself.
 */
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/levels/RandomTemplatePlacer.h"
#include "game/levels/markers/FinishGate.h"
#include "game/levels/markers/FlightRecord.h"
#include "game/levels/markers/TextRecord.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

using Markers = EngineTest;

TEST_F(Markers, GatesCatchFastPigsAndOnlyFacingOnesGiveTheDistance) {
    // The third child has the tag, but its collider is no trigger, which leaves two gates in the
    // order of the children.
    const auto gates = FinishGate::Collect(*Spawn(R"({"children": [
        {"tag": "Finish", "position": [0, 0, 100], "BoxCollider": {"trigger": true, "size": [40, 40, 1], "center": [0, 0, 2]}},
        {"tag": "Finish", "position": [50, 0, 60], "rotation": [0, 90, 0], "BoxCollider": {"trigger": true, "size": [40, 40, 1]}},
        {"tag": "Finish", "BoxCollider": {}}]})"));
    ASSERT_EQ(gates.size(), 2u);
    // The collider's centre moves the gate to z 102, and a depth of 1 makes it span 101.5 to
    // 102.5. This path jumps right across in one step; the next ends at 101, half a unit short.
    EXPECT_TRUE(gates[0].IsCrossedBy({0, 0, 95}, {0, 0, 110}));
    EXPECT_FALSE(gates[0].IsCrossedBy({0, 0, 95}, {0, 0, 101}));
    EXPECT_FALSE(gates[0].IsCrossedBy({21, 0, 95}, {21, 0, 110}));
    EXPECT_TRUE(gates[1].IsCrossedBy({45, 0, 60}, {55, 0, 60}));
    // 102 units along z times 3 gives 306; the offsets of 5 in x and y add nothing. The gate
    // turned by 90 degrees is nearer but does not count, and on its own it leaves the fallback of
    // 999.
    EXPECT_FLOAT_EQ(FinishGate::FinishDistanceAt(gates, {5, 5, 0}, 3, 999), 306);
    EXPECT_EQ(FinishGate::FinishDistanceAt(std::span(gates).subspan(1), {}, 3, 999), 999);
}

TEST_F(Markers, TheLabelShowsMetresThenCoinsAndStartsAfresh) {
    const auto label = Instantiate<TextRecord>(Template("levels/distance_label"));
    const Text& text = label->Anchor().Require<Text>();
    const std::string unit = MeasurementUnits::DistanceShortUpper();
    label->UpdateDistance(12.9f);
    EXPECT_EQ(text.GetText(), "12" + unit);

    label->LockCoinReward(360);
    label->UpdateDistance(50);
    runtime.RunFor(1);
    EXPECT_EQ(text.GetText(), "360  <sprite=0>");
    EXPECT_EQ(text.Alpha(), 1);

    // Hide comes while the countdown is still under way. It has to end both the countdown and the
    // coin lock, or the distance below would be refused or overwritten within the next second.
    label->CountDownAndClear();
    label->Hide();
    label->UpdateDistance(-3);
    runtime.RunFor(1);
    EXPECT_EQ(text.GetText(), "0" + unit) << "the countdown ended with its flight";

    // Coins stand in groups of three, as on every other board; the distance stays the bare number of its label.
    label->UpdateDistance(1269.5f);
    EXPECT_EQ(text.GetText(), "1269" + unit);
    label->LockCoinReward(12'345);
    EXPECT_EQ(text.GetText(), "12 345  <sprite=0>");
}

TEST_F(Markers, ALabelWithoutAFollowerOrAGlideMonitorStillCountsAndFades) {
    const Ref<Node> node =
        Spawn(R"({"TextRecord": {"_textDistance": "Distance"}, "children": [{"name": "Distance", "Text": {}}]})");
    TextRecord& label = node->Require<TextRecord>();
    const Text& text = label.Anchor().Require<Text>();
    label.SetFollower(node, false);
    label.Appear();
    label.StartGlide();
    label.UpdateGlide(0.5f);
    label.UpdateDistance(40);
    label.StopGlide();
    label.FreezeFollow();
    label.UpdateDistance(80);
    EXPECT_EQ(text.GetText(), "40" + MeasurementUnits::DistanceShortUpper()) << "freezing locks the distance";
    runtime.RunFor(1);
    label.FadeOut(0.5f);
    runtime.RunFor(1);
    EXPECT_EQ(text.Alpha(), 0);
}

TEST_F(Markers, TheGlideIconNeedsALastingChange) {
    const auto label = Instantiate<TextRecord>(Template("levels/distance_label"));
    const auto alphaAfter = [&](float glide, float seconds) {
        label->UpdateGlide(glide);
        runtime.RunFor(seconds);
        return label->GetNode().GetInChildren<SpriteRenderer>()->material.color.a;
    };
    label->StartGlide();
    // The monitor judges how long the last glide value has held: 5.5 seconds at 0.95 show nothing,
    // half a second more shows the icon in full.
    EXPECT_EQ(alphaAfter(0.95f, 5.5f), 0);
    EXPECT_EQ(alphaAfter(0.95f, 0.5f), 1);
    // Half a second at 0.4 is too short to hide the icon, and 0.6 does not count as low.
    alphaAfter(0.4f, 0.5f);
    alphaAfter(0.6f, 2);
    EXPECT_EQ(alphaAfter(0.95f, 0.1f), 1);
    // This time 0.4 holds for 0.9 seconds, long enough to hide it, and the two seconds at 0.6 do
    // not bring it back.
    alphaAfter(0.4f, 0.9f);
    EXPECT_EQ(alphaAfter(0.6f, 2), 0);

    // Without its icon the monitor goes on, showing nothing.
    label->GetNode().GetInChildren<SpriteRenderer>()->GetNode().DestroyImmediate();
    label->UpdateGlide(0.95f);
    runtime.RunFor(1);
    label->StopGlide();
}

TEST_F(Markers, ARecordedFlightInterpolatesAndTrails) {
    FlightRecord record;
    record.interval = 0.5f;
    for (const float z : {0.125f, 10.0f, 30.0f})
        record.Add({0, 0, z}, Quaternion(1, 0, 0, 0));
    // Positions are kept as whole hundredths, three numbers to a sample: index 2 is the first z,
    // where 0.125 becomes 12.
    EXPECT_EQ(record.positionsE2[2], 12);
    EXPECT_FLOAT_EQ(record.Evaluate(0.75f).position.z, 20);
    EXPECT_FLOAT_EQ(record.Evaluate(9).position.z, 30);

    std::vector<Vector3> tail;
    // At 0.75 seconds the flight is at z 20. Going back 14 units takes 10 to the sample at z 10
    // and 4 more to z 6, so the tail is 20, 10, 6.
    record.Tail(0.75f, 14, tail);
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_NEAR(tail.back().z, 6, 1e-4);
}

TEST_F(Markers, APlacersChoiceDependsOnTheSeedAlone) {
    const Ref<Node> placer =
        Spawn(R"({"position": [100, 0, 0], "children": [{"name": "Rock"}], "RandomTemplatePlacer": {
        "_objects": [{"target": "Rock", "points": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}, {"position": [2, 0, 0]}]}]}})");
    std::string picks;
    for (int seed = 0; seed < 8; ++seed) {
        placer->Require<RandomTemplatePlacer>().Place(seed, 0);
        // The points differ by 1 in x, so the offset from the placer at 100 is the index picked.
        // One placer serves all the seeds, so an earlier pick must not carry over.
        picks += std::to_string(RoundToInt(placer->Find("Rock")->Position().x - 100));
    }
    EXPECT_EQ(picks, "01002221");
}

TEST_F(Markers, EveryDeviceHashesAPlacersChoicesAlike) {
    EXPECT_EQ(RandomTemplatePlacer::Scramble(1), 0x514E28B7u);
    for (const auto& [seed, placer, object, hash] :
         {std::tuple{0, 0, 0, 0x432309BDu}, std::tuple{0, 0, 1, 0xBE0A0586u}, std::tuple{0, 1, 0, 0x56E615B5u},
          std::tuple{-1, 0, 0, 0xADE7A7FEu}, std::tuple{12345, 1, 2, 0x9E02329Fu},
          std::tuple{0, INT32_MAX, INT32_MAX, 0x149DCA04u}})
        EXPECT_EQ(RandomTemplatePlacer::Pick(seed, placer, object), hash) << seed << ' ' << placer << ' ' << object;

    // The entry without points is skipped, and the one after it still hashes as the third.
    const Ref<Node> placer =
        Spawn(R"({"children": [{"name": "A"}, {"name": "B"}, {"name": "C"}], "RandomTemplatePlacer": {
        "_objects": [{"target": "A", "points": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}]},
                     {"target": "B"},
                     {"target": "C", "points": [{"position": [0, 0, 0]}, {"position": [1, 0, 0]}, {"position": [2, 0, 0]}]}]}})");
    placer->Require<RandomTemplatePlacer>().Place(0, 0);
    // The pick is the hash modulo the number of points: 0x432309BD is odd, so A goes to its second
    // point.
    EXPECT_EQ(placer->Find("A")->Position().x, RandomTemplatePlacer::Pick(0, 0, 0) % 2);
    EXPECT_EQ(placer->Find("B")->Position().x, 0);
    EXPECT_EQ(placer->Find("C")->Position().x, RandomTemplatePlacer::Pick(0, 0, 2) % 3);
}

} // namespace
} // namespace Vostrelin
