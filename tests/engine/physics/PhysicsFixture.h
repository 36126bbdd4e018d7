/*
 * Gives physics tests a world to act in and a way to see what it reports. A test spawns nodes from
 * JSON, adds a TouchLog to those it watches, advances the simulation with Step and then reads the
 * lines the log has gathered. The shapes have round dimensions, so expected distances can be
 * worked out by hand.
 */
#pragma once

#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Terrain.h"
#include "tests/support/EngineTest.h"

namespace Engine {

/// Writes down what it hears, as "enter Wall".
struct TouchLog : Component, CollisionListener, TriggerListener {
    std::vector<std::string> lines;
    std::optional<Collision> firstCollision;
    std::function<void()> onEnter;

    // Collisions and triggers are written in the same words, so the lines alone don't tell them
    // apart. The name is read and stored before onEnter runs, because that callback may destroy
    // the other node.
    void Note(std::string_view what, const Collider& other) {
        lines.push_back(fmt::format("{} {}", what, other.GetNode().Name()));
        if (what == "enter" && onEnter) onEnter();
    }
    long Count(std::string_view line) const { return std::ranges::count(lines, line); }

    void OnCollisionEnter(const Collision& collision) override {
        // Kept before Note runs, so that onEnter can already read it; later collisions leave it
        // alone.
        if (!firstCollision) firstCollision = collision;
        Note("enter", *collision.collider);
    }
    void OnCollisionStay(const Collision& collision) override { Note("stay", *collision.collider); }
    void OnCollisionExit(const Collision& collision) override { Note("exit", *collision.collider); }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

class PhysicsFixture : public EngineTest {
protected:
    // Each round runs the engine until the fixed clock has moved on, so it counts physics time
    // rather than frames.
    void Step(int count = 1) {
        for (; count > 0; --count) {
            const double before = runtime.Time().fixedNow;
            runtime.RunUntil([&] { return runtime.Time().fixedNow > before; });
        }
    }

    static Ref<Node> SpawnAt(Vector3 position, std::string_view json) {
        const Ref<Node> node = Spawn(json);
        node->SetPosition(position);
        return node;
    }

    /// Its top is at y = 0.
    static Ref<Node> SpawnFloor() {
        return Spawn(R"({"name": "Floor", "BoxCollider": {"size": [400, 2, 400], "center": [0, -1, 0]}})");
    }

    /// A full-size course.
    static Terrain& SpawnTerrain(const std::function<float(float x, float z)>& height) {
        // 31 by 1001 vertices over 600 by 10,000 units lie 20 apart in x and 10 in z. The height
        // function is asked only at these points, in the terrain's own coordinates.
        auto data = std::make_shared<TerrainData>(Rect{-300, 0, 600, 10'000}, 31, 1001, std::vector<TerrainLayer>(1));
        for (int row = 0; row < data->Rows(); ++row)
            for (int column = 0; column < data->Columns(); ++column)
                data->SetHeight(column, row, height(data->Vertex(column, row).x, data->Vertex(column, row).z));
        auto& terrain = Spawn(R"({"name": "Ground", "Terrain": {}, "TerrainCollider": {}})")->Require<Terrain>();
        terrain.SetData(data);
        return terrain;
    }

    /// Like the pig: solid children, and a wing that is a trigger on a kinematic body of its own.
    static RigidBody& SpawnGlider(Vector3 position, Vector3 velocity) {
        // Without gravity it keeps its velocity until something touches it. The head's scale makes
        // its radius 0.4, so its front is 0.6 + 0.4 = 1 ahead of the body's origin.
        auto& body =
            SpawnAt(position, R"({"name": "Glider", "RigidBody": {"gravity": false, "interpolate": true}, "children": [
            {"name": "Trunk", "CapsuleCollider": {"radius": 0.45, "height": 1.4, "direction": "Z"}},
            {"name": "Head", "position": [0, 0.3, 0.6], "scale": [2, 2, 2], "SphereCollider": {"radius": 0.2}},
            {"name": "Wing", "position": [2, 0, 0], "RigidBody": {"kinematic": true},
             "BoxCollider": {"size": [2, 0.1, 0.6], "trigger": true}}]})")
                ->Require<RigidBody>();
        body.SetVelocity(velocity);
        return body;
    }
};

inline testing::AssertionResult IsNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    if (Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format("is ({}, {}, {})", actual.x, actual.y, actual.z);
}

} // namespace Engine
