/*
 * Keeps fixtures in a Bullet bounding volume tree and finds those along a box's path by descending
 * only into branches that the path meets. Each fixture remembers its leaf, which ties it to this
 * tree until it is removed.
 */
#include "engine/physics/world/FixtureTree.h"

namespace Engine::Simulation {
namespace {

struct Search {
    Box box;
    Box swept;
    btVector3 motion;
    FixtureTree::Visitor visit;

    void Descend(const btDbvtNode& node) const {
        const Box bounds{node.volume.Mins(), node.volume.Maxs()};
        if (!bounds.Overlaps(swept)) return;
        // The swept box is too generous for a diagonal path. Growing the bounds by half the box's
        // size lets the box be tested as a point moving along a line.
        if (!motion.isZero() && !ClipToBox(box.Center(), motion, bounds.Grown(box.Size() / 2))) return;
        if (node.isleaf()) return visit(*static_cast<Fixture*>(node.data));
        Descend(*node.childs[0]);
        Descend(*node.childs[1]);
    }
};

} // namespace

void FixtureTree::Insert(Fixture& fixture) {
    fixture.leaf = _tree.insert(btDbvtVolume::FromMM(fixture.bounds.min, fixture.bounds.max), &fixture);
    // A city is laid out in order along its course, which on its own would grow the tree into a list.
    constexpr int MinInserts = 64, GrowthDivisor = 8, BottomUpLeaves = 4;
    // With 800 leaves, the tree is rebuilt after 164 inserts.
    if (++_insertsSinceBalancing < MinInserts + _tree.m_leaves / GrowthDivisor) return;
    _tree.optimizeTopDown(BottomUpLeaves);
    _insertsSinceBalancing = 0;
}

void FixtureTree::Update(Fixture& fixture) {
    btDbvtVolume volume = btDbvtVolume::FromMM(fixture.bounds.min, fixture.bounds.max);
    _tree.update(fixture.leaf, volume);
}

void FixtureTree::Remove(Fixture& fixture) {
    _tree.remove(std::exchange(fixture.leaf, nullptr));
}

void FixtureTree::ForEachAlong(const Box& box, const btVector3& motion, Visitor visit) const {
    // An empty tree has no root to descend from.
    if (_tree.m_root) Search{box, box.Swept(motion), motion, visit}.Descend(*_tree.m_root);
}

} // namespace Engine::Simulation
