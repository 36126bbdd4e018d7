/*
 * Drives the simulation from the engine's phases and passes changes both ways between scene and
 * world. Sync takes queued components into the world, Step advances it and puts the moved bodies'
 * nodes in place, and the interpolation phase shows those bodies part of the way through the step.
 * Touches collect in a queue during the step and are delivered at its end.
 */
#include "engine/physics/world/PhysicsSystem.h"

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Layers.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr std::string_view SettingsPath = "config/physics";

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    OrderedMap<std::string, LayerMask> ignore;

    void Describe(Fields& f) {
        f("gravity", gravity);
        f("ignore", ignore);
    }
};

int DepthOf(const Node& node) {
    return node.ParentPointer() ? DepthOf(*node.ParentPointer()) + 1 : 0;
}

} // namespace

PhysicsSystem::PhysicsSystem()
    : _world([this](const Simulation::Pair& pair, Simulation::TouchPhase phase) { _touches.Add(pair, phase); }) {
    // Without a settings file the world keeps its own gravity and layer matrix.
    if (!Content::Exists(SettingsPath)) return;
    const auto settings = Content::Load<PhysicsSettings>(SettingsPath);
    _world.gravity = Simulation::ToBullet(settings->gravity);
    for (const auto& [name, ignored] : settings->ignore) {
        const int layer = Layers::Index(name);
        _world.layerMatrix[layer] &= ~ignored.bits;
        // The other layers' rows are cleared too, so it is enough for one of two layers to list
        // the other.
        for (int other = 0; other < Layers::Count; ++other)
            if (ignored.Contains(other)) _world.layerMatrix[other] &= ~LayerMask::Of(layer).bits;
    }
}

void PhysicsSystem::Sync() {
    // A body that puts its node back queues more, so these lists may grow as they are walked.
    for (std::size_t index = 0; index < _dirtyBodies.size(); ++index) {
        if (RigidBody* body = _dirtyBodies[index].Get()) {
            // Cleared before the call, so that a mark set during it is not wiped out.
            body->_isDirty = false;
            body->SyncQueued();
        }
    }
    _dirtyBodies.clear();
    for (std::size_t index = 0; index < _dirtyColliders.size(); ++index)
        if (Collider* collider = _dirtyColliders[index].Get()) collider->Sync();
    _dirtyColliders.clear();
}

std::shared_ptr<const Simulation::TriangleTree> PhysicsSystem::TrianglesOf(const std::shared_ptr<const Mesh>& mesh) {
    // Only weak references are held, so a tree is shared for as long as some shape uses it. The
    // lookup adds an empty entry for an unknown mesh, which the next line removes along with the
    // expired ones.
    if (auto known = _triangleTrees[mesh].lock()) return known;
    std::erase_if(_triangleTrees, [](const auto& entry) { return entry.second.expired(); });
    auto tree = std::make_shared<const Simulation::TriangleTree>(mesh->positions, mesh->indices);
    _triangleTrees[mesh] = tree;
    return tree;
}

void PhysicsSystem::Run(Phase phase) {
    if (phase == Phase::BeforeFixedUpdate) {
        BeginStep();
    } else if (phase == Phase::Physics) {
        Step(Time::FixedDeltaTime());
    } else if (phase == Phase::Interpolation) {
        Sync();
        ShowMovedBodies(Time::PhysicsInterpolation());
    }
}

void PhysicsSystem::BeginStep() {
    Sync();
    // Takes back the partial share that the interpolation phase may have shown, so the step starts
    // from the simulated poses.
    ShowMovedBodies(1);
    for (const auto& body : _movedBodies)
        if (body) body->_stepStart = body->SimulatedPose();
}

void PhysicsSystem::Step(float seconds) {
    Sync();
    // Joints follow the bodies and colliders, which Sync has just brought up to date.
    for (Joint* joint : _joints)
        joint->Sync();
    _world.Advance(seconds);
    ListMovedBodies();
    ShowMovedBodies(1);
    // Placing the moved nodes may queue components again; they are taken in before the world
    // finishes the step.
    Sync();
    _world.Finish(seconds);
    _touches.Deliver();
}

void PhysicsSystem::ListMovedBodies() {
    _movedBodies.clear();
    for (const Simulation::Body* body : _world.AwakeBodies()) {
        if (!body->movedItself) continue;
        RigidBody& component = *body->owner;
        // Set before the search, which compares the depths stored in the listed bodies.
        component._depth = DepthOf(component.GetNode());
        const auto depth = [](const Ref<RigidBody>& listed) { return listed->_depth; };
        // Inserts behind bodies of equal depth, which keeps the list sorted.
        _movedBodies.emplace(std::ranges::upper_bound(_movedBodies, component._depth, {}, depth), component);
    }
}

void PhysicsSystem::ShowMovedBodies(float share) {
    // The list outlives the step, so a body may have gone or been disabled since it was made.
    for (const auto& body : _movedBodies)
        if (body && body->IsActiveAndEnabled() && body->_body->movedItself) body->Show(share);
}

} // namespace Engine
