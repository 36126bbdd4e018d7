#pragma once

#include "engine/physics/world/FixtureTree.h"
#include "engine/physics/world/Link.h"
#include "engine/physics/world/Pair.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <array>
#include <deque>
#include <functional>

namespace Engine::Simulation {

enum class TouchPhase { Enter, Stay, Exit };

/// The simulation, which knows nothing of nodes. Bullet supplies the trees, the distance tests and the solver; the
/// step is ours, and it visits only what is awake or has been moved. The world owns none of what is added to it.
class World {
public:
    /// Hears of touches in the middle of a step, so it must only note them.
    using TouchSink = std::function<void(const Pair&, TouchPhase)>;

    explicit World(TouchSink sink);

    btVector3 gravity{0, -9.81, 0};
    /// For each layer, the mask of the layers that it meets.
    std::array<std::uint32_t, 32> layerMatrix;

    void Add(Fixture& fixture);
    void Remove(Fixture& fixture);
    /// Call after changing a fixture's shape, local pose, layer, material or trigger flag.
    void Refresh(Fixture& fixture);
    void SetIgnored(Fixture& a, Fixture& b, bool ignored);
    /// Whether layers, ignored pairs and joints let the two meet.
    bool Allows(const Fixture& a, const Fixture& b) const;

    /// Takes out the body with its fixtures and links.
    void Remove(Body& body);
    /// Call after changing whether a body is kinematic or detects collisions.
    void Refresh(Body& body);
    /// A jump, except between Advance and Finish, where it is motion that triggers notice along its whole way.
    void Place(Body& body, const btTransform& pose);
    void Wake(Body& body);
    const std::vector<Body*>& AwakeBodies() const { return _awake; }

    void Add(Link& link);
    void Remove(Link& link);

    /// A step is these two. Between them the caller places whatever hangs on the bodies that moved.
    void Advance(double seconds);
    void Finish(double seconds);

    void ForEachAlong(const Box& box, const btVector3& motion, FixtureTree::Visitor visit) const;

private:
    struct Impact {
        const Fixture* own;
        const Fixture* other;
        SweepHit hit;
    };

    FixtureTree& TreeOf(const Fixture& fixture) { return fixture.Roams() ? _roamingTree : _staticTree; }
    void Identify(Fixture& fixture);
    void Reposition(Fixture& fixture);
    void MarkMoved(Fixture& fixture);

    bool CanTouch(const Fixture& a, const Fixture& b) const;
    const Pair* FindPair(const Fixture& a, const Fixture& b) const;
    void AddPair(Fixture& a, Fixture& b);
    template <class Condition>
    void DropPairs(Condition shouldDrop);
    void EndPair(Pair& pair);
    void WakeSleepers(const Pair& pair);
    void DetectContacts();
    void ForgetMoves();
    void ReportTouches();

    /// Calls `spread` with both orders of every two dynamic bodies that touch or are linked, until it changes nothing.
    template <class Rule>
    void SpreadThroughIslands(Rule spread);
    void StartKinematicMove(Body& body, double seconds);
    void Solve(double seconds);
    void SolveNewContacts(double seconds);
    void QueueForSolver(Pair& pair, double seconds);
    void RunSolver(double seconds, bool correctsPositions);
    void AnnounceMotion(Body& body);
    void Move(Body& body, double seconds);
    btVector3 SweepAndSlide(Body& body, double seconds);
    std::optional<Impact> FindImpact(const Body& body, const btVector3& travelled, double share) const;
    void UpdateSleep(double seconds);

    TouchSink _sink;
    btSequentialImpulseConstraintSolver _solver;
    btRigidBody _staticBody;
    FixtureTree _staticTree;
    FixtureTree _roamingTree;
    std::uint32_t _lastId = 0;
    bool _isStepping = false;

    std::vector<Body*> _awake;
    std::vector<Link*> _links;
    std::vector<Fixture*> _moved;
    std::vector<Pair*> _pairs; ///< Sorted by key.
    std::deque<Pair> _pairPool;
    std::vector<Pair*> _freePairs;

    // The solver's input, kept for its memory.
    std::vector<btCollisionObject*> _solverBodies;
    std::vector<btPersistentManifold*> _solverContacts;
    std::vector<btTypedConstraint*> _solverJoints;
};

template <class Condition>
void World::DropPairs(Condition shouldDrop) {
    std::erase_if(_pairs, [&](Pair* pair) {
        if (!shouldDrop(*pair)) return false;
        EndPair(*pair);
        return true;
    });
}

} // namespace Engine::Simulation
