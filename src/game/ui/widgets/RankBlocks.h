#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace Vostrelin {

/// The rows of a long ranked board that a popup holds, read in blocks of 50 as its list scrolls: which blocks to ask
/// for around the rows shown (two ahead in the direction of scrolling, one behind), which to forget (more than two
/// beyond those), which are on their way, and which wait to be asked again after a failure. Row i is the board's rank
/// i + 1; a row whose `Rank` is 0 has not arrived.
template <class Row>
class RankBlocks {
public:
    static constexpr int BlockSize = 50;
    static constexpr int AheadBlocks = 2;
    static constexpr int KeptBlocksAround = 2;
    using Block = std::array<Row, BlockSize>;

    /// Forgets every row, load and retry; the board's length stays.
    void Clear() {
        _blocks.clear();
        _loading.clear();
        _retryAt.clear();
    }
    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }

    static int BlockOf(int index) { return index / BlockSize; }
    static int FirstRankOf(int block) { return block * BlockSize + 1; }

    void Put(int index, const Row& row) { _blocks[BlockOf(index)][static_cast<size_t>(index % BlockSize)] = row; }
    /// The row at `index`, if it has arrived.
    const Row* At(int index) const {
        if (index < 0) return nullptr;
        const auto block = _blocks.find(BlockOf(index));
        if (block == _blocks.end()) return nullptr;
        const Row& row = block->second[static_cast<size_t>(index % BlockSize)];
        return row.Rank > 0 ? &row : nullptr;
    }
    std::map<int, Block>& Blocks() { return _blocks; }

    bool IsLoaded(int first, int last) const {
        for (int index = first; index <= last; ++index)
            if (!At(index)) return false;
        return true;
    }
    bool IsLoading(int first, int last) const {
        for (int block = BlockOf(first); block <= BlockOf(last); ++block)
            if (_loading.contains(block)) return true;
        return false;
    }
    /// Whether every row of the block that the board has is here (a block past the board's end has none to wait for).
    bool IsComplete(int block) const {
        const int filled = std::min(BlockSize, _count - block * BlockSize);
        if (filled <= 0) return true;
        const auto found = _blocks.find(block);
        if (found == _blocks.end()) return false;
        for (int slot = 0; slot < filled; ++slot)
            if (found->second[static_cast<size_t>(slot)].Rank == 0) return false;
        return true;
    }
    /// Whether the block should be asked for now: on the board, incomplete, not on its way, not waiting out a retry.
    bool Wants(int block, float now) const {
        if (block < 0 || block * BlockSize >= _count || _loading.contains(block) || IsComplete(block)) return false;
        const auto retry = _retryAt.find(block);
        return retry == _retryAt.end() || now >= retry->second;
    }

    /// Takes the rows now shown: asks `request` for each block around them and forgets those far from them.
    template <class Request>
    void Shown(int first, int last, Request&& request) {
        const bool down = first >= _lastFirst;
        _lastFirst = first;
        const int from = BlockOf(first) - (down ? 1 : AheadBlocks);
        const int to = BlockOf(last) + (down ? AheadBlocks : 1);
        for (int block = from; block <= to; ++block)
            request(block);
        std::erase_if(_blocks, [&](const auto& entry) {
            return entry.first < from - KeptBlocksAround || entry.first > to + KeptBlocksAround;
        });
    }
    /// Whether a block is still near enough to the rows shown to be worth asking for again.
    static bool IsNear(int block, int first, int last) {
        return block >= BlockOf(first) - KeptBlocksAround && block <= BlockOf(last) + KeptBlocksAround;
    }

    void Loading(int block) { _loading.insert(block); }
    void Arrived(int block) { _loading.erase(block); }
    void Failed(int block, float retryAt) {
        _loading.erase(block);
        _retryAt[block] = retryAt;
    }
    void RetryNow(int block) { _retryAt.erase(block); }

private:
    std::map<int, Block> _blocks;
    std::set<int> _loading;
    std::map<int, float> _retryAt;
    int _count = 0;
    int _lastFirst = 0;
};

} // namespace Vostrelin
