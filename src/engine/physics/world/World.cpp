/*
 * Keeps the world's bookkeeping between and during steps: which fixtures are in which tree, which
 * bodies are awake, which links hold, and what has moved. Changes to a fixture's place end in
 * Reposition, which updates its pose, bounds and tree entry and puts it on the moved list. That
 * list is what the next contact detection works from, so a change that skips it goes unnoticed
 * there.
 */
#include "engine/physics/world/World.h"

#include <algorithm>

namespace Engine::Simulation {

World::World(TouchSink sink) : _sink(std::move(sink)), _staticBody(0, nullptr, nullptr) {
    layerMatrix.fill(~0u);
}

void World::Add(Fixture& fixture) {
    Identify(fixture);
    if (fixture.body) {
        fixture.body->fixtures.push_back(&fixture);
        fixture.body->massIsStale = true;
        Wake(*fixture.body);
    }
    Reposition(fixture);
}

void World::Remove(Fixture& fixture) {
    if (!fixture.leaf) return;
    // Pairs go first, while the fixture still has its body: ending a pair may wake that body and
    // report an exit.
    DropPairs([&](const Pair& pair) { return pair.a == &fixture || pair.b == &fixture; });
    TreeOf(fixture).Remove(fixture);
    if (std::exchange(fixture.hasMoved, false)) std::erase(_moved, &fixture);
    if (Body* body = std::exchange(fixture.body, nullptr)) {
        std::erase(body->fixtures, &fixture);
        body->massIsStale = true;
    }
}

void World::Refresh(Fixture& fixture) {
    if (fixture.body) fixture.body->massIsStale = true;
    Reposition(fixture);
}

void World::SetIgnored(Fixture& a, Fixture& b, bool ignored) {
    Identify(a);
    Identify(b);
    // Old entries are erased even when ignoring, so repeated calls never store an id twice.
    std::erase(a.ignored, b.id);
    std::erase(b.ignored, a.id);
    if (ignored) {
        a.ignored.push_back(b.id);
        b.ignored.push_back(a.id);
    }
    if (a.leaf) MarkMoved(a);
}

bool World::Allows(const Fixture& a, const Fixture& b) const {
    if (&a == &b || (a.body && a.body == b.body) || !a.IsDetectable() || !b.IsDetectable()) return false;
    // For layers 3 and 5 this reads bit 5 of row 3. Only a's row is consulted, so the matrix has
    // to be symmetric.
    if ((layerMatrix[static_cast<std::size_t>(a.layer)] >> b.layer & 1) == 0) return false;
    // Realm 0 meets every realm; two other realms must be equal.
    if (a.realm != 0 && b.realm != 0 && a.realm != b.realm) return false;
    if (std::ranges::find(a.ignored, b.id) != a.ignored.end()) return false;
    const auto joins = [&](const Link* link) { return link->a == b.body || link->b == b.body; };
    return !a.body || std::ranges::none_of(a.body->links, joins);
}

void World::Remove(Body& body) {
    while (!body.fixtures.empty())
        Remove(*body.fixtures.back());
    while (!body.links.empty())
        Remove(*body.links.back());
    // This comes last because removing a link refreshes both of its bodies, which wakes this one
    // again.
    if (std::exchange(body.isAwake, false)) std::erase(_awake, &body);
}

void World::Refresh(Body& body) {
    body.massIsStale = true;
    Wake(body);
    for (Fixture* fixture : body.fixtures)
        MarkMoved(*fixture);
}

void World::Place(Body& body, const btTransform& pose) {
    body.SetPose(pose);
    for (Fixture* fixture : body.fixtures)
        Reposition(*fixture);
    // A body that is awake is left alone, because Wake clears its rest time and Move comes through
    // here in every step: the body would never fall asleep.
    if (body.IsDynamic() && !body.isAwake) Wake(body);
    for (const Link* link : body.links)
        if (Body& other = link->a == &body ? *link->b : *link->a; other.IsDynamic() && !other.isAwake) Wake(other);
}

void World::Wake(Body& body) {
    body.restSeconds = 0;
    if (!std::exchange(body.isAwake, true)) _awake.push_back(&body);
}

void World::Add(Link& link) {
    auto& constraint = link.constraint.emplace(link.a->rigid, link.b->rigid, link.frameInA, link.frameInB);
    constraint.setLinearLowerLimit(Zero);
    constraint.setLinearUpperLimit(Zero);
    constraint.setAngularLowerLimit(-link.limits);
    constraint.setAngularUpperLimit(link.limits);
    _links.push_back(&link);
    for (Body* body : {link.a, link.b}) {
        body->links.push_back(&link);
        Refresh(*body);
    }
}

void World::Remove(Link& link) {
    // The constraint exists just while the link is in the world, so a second removal does nothing.
    if (!link.constraint) return;
    link.constraint.reset();
    std::erase(_links, &link);
    for (Body* body : {link.a, link.b}) {
        std::erase(body->links, &link);
        Refresh(*body);
    }
}

void World::ForEachAlong(const Box& box, const btVector3& motion, FixtureTree::Visitor visit) const {
    _staticTree.ForEachAlong(box, motion, visit);
    _roamingTree.ForEachAlong(box, motion, visit);
}

void World::Identify(Fixture& fixture) {
    // Ids start at 1, and 0 means none given yet. A fixture keeps its id when it is removed and
    // added again, so ignored pairs still hold.
    if (fixture.id == 0) fixture.id = ++_lastId;
}

void World::Reposition(Fixture& fixture) {
    const btVector3 before = fixture.pose.getOrigin();
    fixture.pose = fixture.body ? fixture.body->pose * fixture.local : fixture.local;
    // Within a step, moves add up: from x = 0 to 2 and then to 3 gives a motion of 3, and the
    // bounds below reach back over all of it. Outside a step, or on first insertion, it is a jump
    // with no motion.
    fixture.motion = _isStepping && fixture.leaf ? fixture.motion + fixture.pose.getOrigin() - before : Zero;
    fixture.bounds = fixture.shape.BoundsAt(fixture.pose).Swept(-fixture.motion).Grown(ContactDistance);
    if (fixture.leaf)
        TreeOf(fixture).Update(fixture);
    else
        TreeOf(fixture).Insert(fixture);
    MarkMoved(fixture);
}

void World::MarkMoved(Fixture& fixture) {
    if (!std::exchange(fixture.hasMoved, true)) _moved.push_back(&fixture);
}

} // namespace Engine::Simulation
