#pragma once

#include "engine/core/Runtime.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/world/TouchQueue.h"
#include "engine/physics/world/World.h"

#include <map>

namespace Engine {

class Joint;
class Mesh;

/// Keeps the scene and the simulation in agreement. Nothing is polled: a component whose node changes queues itself.
class PhysicsSystem final : public System {
public:
    static PhysicsSystem& Current() { return GetSystem<PhysicsSystem>(); }
    PhysicsSystem();

    Simulation::World& GetWorld() { return _world; }
    void Enqueue(RigidBody& body) { _dirtyBodies.emplace_back(body); }
    void Enqueue(Collider& collider) { _dirtyColliders.emplace_back(collider); }
    void Add(Joint& joint) { _joints.push_back(&joint); }
    void Remove(Joint& joint) { std::erase(_joints, &joint); }
    /// Brings the queued components into the simulation.
    void Sync();

    std::shared_ptr<const Simulation::TriangleTree> TrianglesOf(const std::shared_ptr<const Mesh>& mesh);

    void Run(Phase phase) override;

private:
    void BeginStep();
    void Step(float seconds);
    void ListMovedBodies();
    void ShowMovedBodies(float share);

    TouchQueue _touches;
    Simulation::World _world;
    std::vector<Ref<RigidBody>> _dirtyBodies;
    std::vector<Ref<Collider>> _dirtyColliders;
    std::vector<Joint*> _joints;
    /// In the latest step; parents first, since placing a parent drags its children along.
    std::vector<Ref<RigidBody>> _movedBodies;
    std::map<std::weak_ptr<const Mesh>, std::weak_ptr<const Simulation::TriangleTree>, std::owner_less<>>
        _triangleTrees;
};

} // namespace Engine
