/*
 * Checks how a long ranking is held in blocks of 50 rows: which blocks are asked for as the
 * visible rows move, which are forgotten, and when a block may be requested again. The first test
 * follows the scroll, the second the loading, failure and retry of single blocks.
 */
#include "game/ui/widgets/RankBlocks.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vostrelin {
namespace {

struct Row {
    int Rank = 0;
};

using Blocks = RankBlocks<Row>;

// Collects the blocks that Shown asks for, in order. Shown also remembers the rows and forgets far
// blocks, so each call affects the next.
std::vector<int> Asked(Blocks& blocks, int first, int last) {
    std::vector<int> asked;
    blocks.Shown(first, last, [&](int block) { asked.push_back(block); });
    return asked;
}

void Fill(Blocks& blocks, int block) {
    for (int index = block * Blocks::BlockSize; index < (block + 1) * Blocks::BlockSize; ++index)
        blocks.Put(index, {index + 1});
}

TEST(RankBlocks, AsksTwoBlocksAheadOfTheScrollAndOneBehindAndForgetsThoseFarFromTheRowsShown) {
    Blocks blocks;
    blocks.SetCount(2000);
    EXPECT_EQ(Asked(blocks, 500, 520), (std::vector{9, 10, 11, 12})) << "down: one behind, two ahead";
    // Rows 480 to 499 lie in block 9. Coming from row 500 this is a scroll upwards, so the two
    // blocks ahead are 7 and 8.
    EXPECT_EQ(Asked(blocks, 480, 499), (std::vector{7, 8, 9, 10})) << "up: two ahead above, one behind below";

    for (const int block : {2, 4, 5, 13, 14, 15})
        Fill(blocks, block);
    EXPECT_EQ(Asked(blocks, 470, 499), (std::vector{7, 8, 9, 10})) << "further up";
    EXPECT_FALSE(blocks.At(2 * Blocks::BlockSize));
    EXPECT_FALSE(blocks.At(4 * Blocks::BlockSize)) << "three blocks above the asked ones";
    EXPECT_TRUE(blocks.At(5 * Blocks::BlockSize)) << "two above";
    EXPECT_FALSE(blocks.At(13 * Blocks::BlockSize)) << "three blocks below the asked ones";

    // A failed block is asked again only while it lies within two blocks of the rows shown.
    EXPECT_TRUE(Blocks::IsNear(7, 470, 499));
    EXPECT_TRUE(Blocks::IsNear(11, 470, 499));
    EXPECT_FALSE(Blocks::IsNear(6, 470, 499));
    EXPECT_FALSE(Blocks::IsNear(12, 470, 499));
}

TEST(RankBlocks, WantsABlockOnTheBoardThatIsIncompleteNotOnItsWayAndNotWaitingOutARetry) {
    Blocks blocks;
    blocks.SetCount(120); // blocks 0 and 1 whole, block 2 of 20 rows
    EXPECT_FALSE(blocks.Wants(-1, 0));
    EXPECT_FALSE(blocks.Wants(3, 0)) << "past the board's end";
    EXPECT_TRUE(blocks.Wants(2, 0));

    // Stops one short, leaving row 119 empty.
    for (int index = 100; index < 119; ++index)
        blocks.Put(index, {index + 1});
    EXPECT_TRUE(blocks.Wants(2, 0)) << "one row of the last block still missing";
    blocks.Put(119, {120});
    EXPECT_TRUE(blocks.IsComplete(2));
    EXPECT_FALSE(blocks.Wants(2, 0)) << "the last block needs only the rows the board has";
    EXPECT_TRUE(blocks.IsLoaded(100, 119));
    EXPECT_FALSE(blocks.IsLoaded(99, 119));

    blocks.Loading(0);
    EXPECT_FALSE(blocks.Wants(0, 0));
    // Rows 10 to 60 span blocks 0 and 1; one of them loading is enough.
    EXPECT_TRUE(blocks.IsLoading(10, 60));
    blocks.Failed(0, 5);
    EXPECT_FALSE(blocks.IsLoading(10, 60));
    EXPECT_FALSE(blocks.Wants(0, 4.9f)) << "until its retry";
    EXPECT_TRUE(blocks.Wants(0, 5));
    blocks.Loading(0);
    blocks.Arrived(0);
    // Lifts the wait until 5 set by the failure, so the block is wanted at time 0 again.
    blocks.RetryNow(0);
    EXPECT_TRUE(blocks.Wants(0, 0)) << "arrived, but its rows not stored";

    blocks.Clear();
    EXPECT_FALSE(blocks.At(119));
    EXPECT_EQ(blocks.Count(), 120) << "the board's length stays";
}

} // namespace
} // namespace Vostrelin
