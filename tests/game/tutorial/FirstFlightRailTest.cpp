/*
 * Checks that sampling the rail goes by arc length: held at both ends, evenly spaced, and through
 * a point that is given twice.
 */
#include "game/tutorial/lessons/FirstFlightRail.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

using namespace Engine;

TEST(FirstFlightRail, IsWalkedByLengthThroughItsPointsAndHeldAtItsEnds) {
    const std::vector<Vector3> points{{0, 0, 0}, {0, 10, 30}, {0, 10, 30}, {20, -40, 300}};
    const FirstFlightRail rail(points);
    EXPECT_EQ(rail.Sample(-5).point, points.front());
    EXPECT_LT(Distance(rail.Sample(rail.Length() + 5).point, points.back()), 1e-3f);

    float nearest = Infinity;
    for (float along = 0; along + 1 < rail.Length(); ++along) {
        const auto [point, tangent] = rail.Sample(along);
        ASSERT_NEAR(Distance(point, rail.Sample(along + 1).point), 1, 0.05f)
            << along; // A chord cuts the corner at the doubled point.
        ASSERT_GT(tangent.z, 0.8f) << along;
        nearest = std::min(nearest, Distance(point, points[1]));
    }
    // With samples one unit apart, some sample lies within about 0.5 of each point that the rail
    // passes through.
    EXPECT_LT(nearest, 0.51f);
}

} // namespace
} // namespace Vostrelin
