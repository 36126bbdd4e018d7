#include "app/WindowSize.h"

#include <gtest/gtest.h>

namespace App {
namespace {

TEST(WindowSize, TakesTwoSidesWithinTheirBoundsAndNothingElse) {
    EXPECT_EQ(ReadWindowSize("540x960"), Engine::Vector2Int(540, 960));
    EXPECT_EQ(ReadWindowSize("8192X180"), Engine::Vector2Int(8192, 180));
    // A side too large for an int once read as one wrapped round to 540.
    for (const char* text : {"4294967836x960", "540x4294967836", "99999999999x960", "179x960", "540x8193", "-540x960",
                             "540x960x", "540x960 ", " 540x960", "540", "540x", "x960", "540*960", "", "abc"})
        EXPECT_EQ(ReadWindowSize(text), std::nullopt) << text;
}

} // namespace
} // namespace App
