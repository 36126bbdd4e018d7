/*
 * Finds out which fixtures touch and tells the sink about it. DetectContacts works from the moved
 * list: it drops pairs that no longer fit, adds new ones from the trees, and updates the contacts
 * of those that remain. ReportTouches then compares each pair's state with what was last reported.
 * ForgetMoves has to come after whatever still needs the moved flags and motions.
 */
#include "engine/physics/world/World.h"

#include <algorithm>

namespace Engine::Simulation {
namespace {

// The smaller id fills the upper half, so ids 7 and 2 give 2 << 32 | 7 in either order.
std::uint64_t KeyOf(const Fixture& a, const Fixture& b) {
    return std::uint64_t{std::min(a.id, b.id)} << 32 | std::max(a.id, b.id);
}

bool IsTriggerPair(const Fixture& a, const Fixture& b) {
    return a.isTrigger || b.isTrigger;
}

bool IsAwake(const Fixture& fixture) {
    return fixture.body && fixture.body->isAwake;
}

} // namespace

// A trigger pair needs a fixture that roams, a solid pair one that is dynamic. Two surfaces never
// touch, since one side has to be convex.
bool World::CanTouch(const Fixture& a, const Fixture& b) const {
    const bool reacts = IsTriggerPair(a, b) ? a.Roams() || b.Roams() : a.IsDynamic() || b.IsDynamic();
    return reacts && (a.shape.Convex() || b.shape.Convex()) && Allows(a, b);
}

const Pair* World::FindPair(const Fixture& a, const Fixture& b) const {
    const auto found = std::ranges::lower_bound(_pairs, KeyOf(a, b), {}, &Pair::key);
    return found != _pairs.end() && (*found)->key == KeyOf(a, b) ? *found : nullptr;
}

void World::AddPair(Fixture& a, Fixture& b) {
    // The pool is a deque, so growing it leaves the addresses of existing pairs valid.
    if (_freePairs.empty()) _freePairs.push_back(&_pairPool.emplace_back());
    Pair& pair = *_freePairs.back();
    _freePairs.pop_back();

    // A convex shape always goes first. The manifold is made afterwards because its bodies must
    // follow the same order.
    pair = {.a = a.shape.Convex() ? &a : &b,
            .b = a.shape.Convex() ? &b : &a,
            .key = KeyOf(a, b),
            .isTrigger = IsTriggerPair(a, b),
            .manifold = {}};
    const auto rigidOf = [this](const Fixture* fixture) {
        return fixture->body ? &fixture->body->rigid : &_staticBody;
    };
    pair.manifold = btPersistentManifold(rigidOf(pair.a), rigidOf(pair.b), 0, ContactDistance, BT_LARGE_FLOAT);
    _pairs.insert(std::ranges::lower_bound(_pairs, pair.key, {}, &Pair::key), &pair);
}

// The caller takes the pair out of _pairs; here it only becomes free for reuse. An exit is sent
// just when the touch had been reported.
void World::EndPair(Pair& pair) {
    WakeSleepers(pair);
    if (pair.isReported) _sink(pair, TouchPhase::Exit);
    _freePairs.push_back(&pair);
}

void World::WakeSleepers(const Pair& pair) {
    if (pair.isTrigger || !pair.isTouching) return;
    for (const Fixture* fixture : {pair.a, pair.b})
        if (fixture->IsDynamic() && !fixture->body->isAwake) Wake(*fixture->body);
}

void World::DetectContacts() {
    if (_moved.empty()) return;
    const auto hasMoved = [](const Pair& pair) { return pair.a->hasMoved || pair.b->hasMoved; };
    // A pair whose first shape is no longer convex, or whose trigger state has changed, is dropped
    // too. The search below can then add it afresh in its right form.
    DropPairs([&](const Pair& pair) {
        const Fixture &a = *pair.a, &b = *pair.b;
        return hasMoved(pair) && (!a.bounds.Overlaps(b.bounds) || !CanTouch(a, b) || !a.shape.Convex() ||
                                  pair.isTrigger != IsTriggerPair(a, b));
    });
    for (Fixture* fixture : _moved) {
        if (fixture->body) fixture->body->RefreshMass();
        const auto meet = [&](Fixture& other) {
            // Two moved fixtures find each other twice, and FindPair stops the second pair.
            if (CanTouch(*fixture, other) && !FindPair(*fixture, other)) AddPair(*fixture, other);
        };
        _roamingTree.ForEachAlong(fixture->bounds, Zero, meet);
        if (fixture->Roams()) _staticTree.ForEachAlong(fixture->bounds, Zero, meet);
    }
    for (Pair* pair : _pairs) {
        if (!hasMoved(*pair)) continue;
        pair->isStale = true;
        if (pair->isTrigger) continue;
        // Waking on both sides of the update catches a sleeper that loses its contact as well as
        // one that has just been touched.
        WakeSleepers(*pair);
        // Remembered points are relative to bodies, so they cannot follow a fixture that has none.
        if ((pair->a->hasMoved && !pair->a->body) || (pair->b->hasMoved && !pair->b->body))
            pair->manifold.clearManifold();
        pair->UpdateContacts();
        WakeSleepers(*pair);
    }
}

void World::ForgetMoves() {
    for (Fixture* fixture : _moved) {
        fixture->hasMoved = false;
        fixture->motion = Zero;
    }
    _moved.clear();
}

void World::ReportTouches() {
    for (Pair* pair : _pairs) {
        // Overlap is tested here and not in DetectContacts, which runs twice in a step.
        if (pair->isTrigger && pair->isStale) pair->UpdateOverlap();
        const bool wasReported = std::exchange(pair->isReported, pair->isTouching);
        if (pair->isTouching != wasReported)
            _sink(*pair, wasReported ? TouchPhase::Exit : TouchPhase::Enter);
        else if (pair->isTouching && (pair->isTrigger || IsAwake(*pair->a) || IsAwake(*pair->b)))
            _sink(*pair, TouchPhase::Stay);
    }
}

} // namespace Engine::Simulation
