/*
 * Compares vectors by their distance, not axis by axis; a distance equal to the tolerance passes,
 * and a failure reports the actual value.
 */
#pragma once

#include "engine/core/Math.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace Engine {

/// For `EXPECT_TRUE(Near(node->Position(), {1, 2, 3}))`.
inline testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("it is ({}, {}, {})", actual.x, actual.y, actual.z);
}

} // namespace Engine
