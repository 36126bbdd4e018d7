/*
 * Checks the math types at the places where formulas tend to break: gimbal lock, opposite
 * directions, rounding ties, NaN, plane boundaries and empty curves. Expected values are exact
 * where the result is defined exactly, and have a tolerance where float error builds up. Curves
 * and gradients also go through JSON and back, so their evaluation and their stored form are
 * tested together. The random and noise tests use fixed inputs, so they give the same result on
 * each run.
 */
#include "engine/core/Curve.h"
#include "engine/core/Geometry.h"
#include "engine/core/Gradient.h"
#include "engine/core/Noise.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Spline.h"
#include "engine/json/Fields.h"
#include "tests/support/Near.h"

#include <glm/gtc/matrix_transform.hpp>

#include <set>
#include <tuple>

namespace Engine {

TEST(Math, TurnsFollowTheLeftHandedSpace) {
    // A positive pitch tips forward down, and a positive yaw turns it to the right.
    EXPECT_TRUE(Near(Euler(90, 0, 0) * Axis::Forward, Axis::Down));
    EXPECT_TRUE(Near(Euler(0, 90, 0) * Axis::Forward, Axis::Right));
    EXPECT_TRUE(Near(Euler(90, 90, 90) * Axis::Right, Axis::Right)); // z to up, x to forward, y to right
    EXPECT_NEAR(SignedAngle(Axis::Forward, Axis::Left, Axis::Up), -90, 1e-3);
    // Angles come back in 0 to 360, so -10 reads as 350 and -30 as 330.
    EXPECT_TRUE(Near(EulerAngles(Euler(-10, 200, -30)), {350, 200, 330}));
    // Takes the short way through 0 and not the 340 degrees back.
    EXPECT_EQ(DeltaAngle(350, 10), 20);
}

TEST(Math, RotationsSurviveTheirDegenerateCases) {
    // At a pitch of 90 or -90, yaw and roll turn about the same axis, and a pitch of 135 has
    // another spelling. The angles may therefore differ after a round trip, so the rotations are
    // compared instead.
    for (const Vector3& angles :
         {Vector3{90, 40, 10}, Vector3{-90, 300, 75}, Vector3{89.9f, 5, 170}, Vector3{135, 20, 0}})
        EXPECT_LT(Angle(Euler(EulerAngles(Euler(angles))), Euler(angles)), 0.05f);
    // Up and down are parallel to the usual up vector, and a turn from a direction to its opposite
    // has no single axis. Both need a fallback axis.
    for (const Vector3& to : {Axis::Up, Axis::Down, Axis::Back, Axis::Forward, Normalized(Vector3{1, 2, -3})}) {
        EXPECT_TRUE(Near(LookRotation(to) * Axis::Forward, to));
        EXPECT_TRUE(Near(FromToRotation(-to, to) * -to, to));
        // The two directions are 180 degrees apart, so a step of 30 leaves 150.
        EXPECT_NEAR(Angle(RotateTowards(-to, to, 30), to), 150, 0.01);
    }
    EXPECT_EQ(LookRotation(VectorZero), NoRotation);
    // A vector this short gives zero, not a direction made mostly of rounding error.
    EXPECT_EQ(Normalized(Vector3{9e-6f, 0, 0}), VectorZero);
}

TEST(Math, RoundsHalvesToEvenAndSaturates) {
    // Ties go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. Converting 1e30
    // or NaN straight to int would be undefined, so they must be caught first.
    for (const auto& [value, rounded] : {std::pair{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {1e30, INT_MAX}, {NAN, 0}})
        EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(Math, SmoothDampIsTheSameAtAnyFrameRateAndNeverOvershoots) {
    // Splits the same half second into the given number of steps, 0.1 s each for 5 and about 0.004
    // s for 120.
    const auto after = [](int steps, float velocity) {
        float value = 0;
        for (int i = 0; i < steps; ++i)
            value = SmoothDamp(value, 10, velocity, 0.3f, 0.5f / static_cast<float>(steps));
        return value;
    };
    EXPECT_NEAR(after(5, 0), after(120, 0), 1e-3);
    // A starting speed of 500 would carry the value past 10, so it has to stop exactly there.
    EXPECT_EQ(after(30, 500), 10);
}

TEST(Color, ReadsHexAndConvertsBothWays) {
    // Each digit of the short form is doubled, so f80 becomes FF8800.
    EXPECT_EQ(Color::Parse("#f80")->ToHex(), "#FF8800");
    // An alpha of 0.5 is 127.5 of 255, which rounds up to 128, or 80 in hex.
    EXPECT_EQ(Color::FromHsv(Color::Parse("#3366cc")->ToHsv(), 0.5f).ToHex(), "#3366CC80");
    for (const char* bad : {"", "#", "#12345", "#12g456", "#-12345", "123456"})
        EXPECT_FALSE(Color::Parse(bad)) << bad;
    // To bytes, to the nearest, clamped, and no number as 0.
    const std::pair<float, std::uint32_t> channels[] = {{0.5f, 128}, {0.25f, 64}, {0.75f, 191}, {0.998f, 254},
                                                        {-1, 0},     {2, 255},    {NAN, 0}};
    // Red is the lowest byte and alpha the highest, so the opaque alpha adds 0xff000000.
    for (const auto& [channel, byte] : channels)
        EXPECT_EQ(Color(channel, 0, 0, 1).ToRgba8(), byte | 0xff000000u) << channel;
}

TEST(Geometry, RaysAndFrustumsMeetBoxes) {
    const Bounds box{{0, 0, 10}, VectorOne};
    // The box reaches 1 to each side of its centre, so its near face is at 9. The ray starting at
    // x = 2 passes beside it.
    EXPECT_EQ(box.Raycast({VectorZero, Axis::Forward}), 9);
    EXPECT_FALSE(box.Raycast({VectorZero, Axis::Back}));
    EXPECT_FALSE(box.Raycast({{2, 0, 0}, Axis::Forward}));
    // With a 90 degree view the half-width at depth z is z itself, and the depth runs from 1 to
    // 100. The box at x = 11.5 starts at 10.5, which is inside at its far face of 11, so it is
    // partly seen. At 12.5 it starts at 11.5 and is out.
    const Frustum frustum = Frustum::FromMatrix(glm::perspectiveLH_NO(Pi / 2, 1.0f, 1.0f, 100.0f));
    // A box's centre, whether the frustum sees any of it, and whether it sees all of it.
    const std::tuple<Vector3, bool, bool> boxes[] = {{{8, 0, 10}, true, true},       {{11.5f, 0, 10}, true, false},
                                                     {{12.5f, 0, 10}, false, false}, {{0, 0, 1.5f}, true, false},
                                                     {{0, 0, 99.5f}, true, false},   {{0, 0, -5}, false, false},
                                                     {{0, 0, 102}, false, false}};
    for (const auto& [center, seen, whole] : boxes) {
        EXPECT_EQ(frustum.Intersects(Bounds{center, VectorOne}), seen) << center.x << ", " << center.z;
        EXPECT_EQ(frustum.Contains(Bounds{center, VectorOne}), whole) << center.x << ", " << center.z;
    }
}

TEST(Ease, MatchesKnownValues) {
    const std::pair<Ease, float> halfway[] = {{Ease::InQuad, 0.25f},       {Ease::OutCubic, 0.875f},
                                              {Ease::OutBack, 1.0877f},    {Ease::OutBounce, 0.7656f},
                                              {Ease::OutElastic, 1.0156f}, {Ease::InOutCirc, 0.5f}};
    for (const auto& [ease, value] : halfway)
        EXPECT_NEAR(Eased(ease, 0.5f), value, 1e-3) << EnumName(ease);
    // An elastic ease given its own period swings with it.
    EXPECT_NEAR(Eased(Ease::OutElastic, 0.5f, 0.4f), 1, 1e-4);
    // The swing has shrunk to 2^-2.5, about 0.177, and the sine at this point is about 0.707,
    // which puts the value 0.125 above 1.
    EXPECT_NEAR(Eased(Ease::OutElastic, 0.25f, 0.4f), 1.125f, 1e-4);
}

TEST(Curve, ReadsEveryFormAndWritesItBack) {
    // The values at 0.25: InQuad squares it, the straight line gives 8 × 0.25, and flat slopes at
    // both ends give 3t² - 2t³ = 0.15625. A slope of 1e30 makes the curve hold the first key's
    // value until the next key.
    const std::pair<const char*, float> quarter[] = {{"3", 3},
                                                     {R"("InQuad")", 0.0625f},
                                                     {"[[0,0],[1,8]]", 2},
                                                     {"[[0,0,0,0],[1,1,0,0]]", 0.15625f},
                                                     {"[[0,5,0,1e30],[1,9]]", 5},
                                                     {"[[0,1],[0.5,1],[0.6,9]]", 1},
                                                     {"[]", 0}};
    for (const auto& [json, value] : quarter) {
        const auto curve = FromJsonText<Curve>(json);
        EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), value) << json;
        EXPECT_EQ(FromJson<Curve>(ToJson(curve)), curve) << json;
    }
    // Keys must come in order of time.
    EXPECT_THROW(FromJsonText<Curve>("[[1,0],[0,1]]"), JsonError);
    const auto gradient = FromJson<Gradient>(ToJson(FromJsonText<Gradient>(R"(["#000", "#f00", "#fff"])")));
    // The three colours stand at 0, 0.5 and 1, so 0.75 is halfway from red to white.
    EXPECT_EQ(gradient.Evaluate(0.75f).ToHex(), "#FF8080");
}

TEST(Spline, PassesItsPointsAndMeasuresByLength) {
    // The spans are 10 and 30 long, so distance 25 falls halfway through the second. A fraction
    // that counted points instead of length would miss it.
    const Spline line({{0, 0, 0}, {0, 0, 10}, {0, 0, 40}});
    EXPECT_TRUE(Near(line.Position(line.FractionOfPoint(1)), {0, 0, 10}));
    EXPECT_TRUE(Near(line.Position(line.FractionAtDistance(25)), {0, 0, 25}, 0.01f));
    const Spline loop({{0, 0, 0}, {5, 0, 5}, {-5, 0, 5}}, true);
    // A closed spline must leave its first point in the direction it arrives, or anything
    // following it would jerk there.
    EXPECT_TRUE(Near(loop.Direction(0), loop.Direction(1)));
}

TEST(Random, ASeedFixesTheStreamAndRangesHold) {
    RandomGenerator random(0);
    // Pins the exact first output, because any change to the generator changes what a given seed
    // produces.
    EXPECT_EQ(random.NextBits(), 0xE220A8397B1DCDAFu);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(random.Range(-1, 3));
    // The upper bound is left out, and an empty range returns its lower bound.
    EXPECT_EQ(seen, (std::set{-1, 0, 1, 2}));
    EXPECT_EQ(random.Range(4, 4), 4);
}

TEST(Noise, IsSmoothAndUsesItsRange) {
    // Starts the wrong way round so that the samples pull both ends into place.
    float low = 1, high = 0;
    for (float x = -30; x < 30; x += 0.01f) {
        const float value = PerlinNoise(x, 7.3f);
        // ASSERT stops at the first jump, where EXPECT could report thousands of steps.
        ASSERT_NEAR(value, PerlinNoise(x + 0.01f, 7.3f), 0.02f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_GT(high - low, 0.5f);
}

} // namespace Engine
