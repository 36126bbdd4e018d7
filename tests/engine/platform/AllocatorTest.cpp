/*
 * Checks when the allocator maps large blocks: during a load, during a compile, or while at least
 * one burst is alive. The state belongs to the whole process, so the fixture sets it before each
 * test and puts it back afterwards.
 */
#include "engine/platform/Allocator.h"

#include <gtest/gtest.h>

#include <optional>

namespace Engine {
namespace {

/// Outside a load, as the frames after the first load are; the process's first state comes back afterwards.
class AllocatorTest : public testing::Test {
protected:
    void SetUp() override { Allocator::SetLoading(false); }
    void TearDown() override {
        Allocator::SetCompiling(false);
        Allocator::SetLoading(true);
    }
};

TEST_F(AllocatorTest, ABurstMapsLargeBlocksUntilTheLastOneEnds) {
    EXPECT_FALSE(Allocator::MapsLargeBlocks());
    // Held in an optional so that the test can end it by hand, after the inner burst has gone with
    // its scope.
    std::optional<Allocator::Burst> outer(std::in_place);
    EXPECT_TRUE(Allocator::MapsLargeBlocks());
    {
        const Allocator::Burst inner;
        EXPECT_TRUE(Allocator::MapsLargeBlocks());
    }
    EXPECT_TRUE(Allocator::MapsLargeBlocks()) << "the outer burst still runs";
    outer.reset();
    EXPECT_FALSE(Allocator::MapsLargeBlocks());
}

TEST_F(AllocatorTest, ABurstLeavesALoadAndACompileAsTheyWere) {
    for (const bool loading : {true, false}) {
        SCOPED_TRACE(loading ? "in a load" : "while compiling");
        loading ? Allocator::SetLoading(true) : Allocator::SetCompiling(true);
        {
            const Allocator::Burst burst;
            EXPECT_TRUE(Allocator::MapsLargeBlocks());
        }
        EXPECT_TRUE(Allocator::MapsLargeBlocks()) << "the burst ended before the load or the compile";
        // Turning the same state off must bring the answer back to false, which also gives the
        // second pass a clean start.
        loading ? Allocator::SetLoading(false) : Allocator::SetCompiling(false);
        EXPECT_FALSE(Allocator::MapsLargeBlocks());
    }
}

} // namespace
} // namespace Engine
