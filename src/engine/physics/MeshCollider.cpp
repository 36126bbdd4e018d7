/*
 * Builds a collision shape from a mesh, either its convex hull or its triangles as a surface.
 * `BuildShape` asks `CollisionMesh` at each build, so a collider without its own mesh takes
 * whatever the renderer holds at that moment.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/world/PhysicsSystem.h"
#include "engine/physics/world/Shape.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

REGISTER_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    _mesh = {.mesh = std::move(mesh)};
    InvalidateShape();
}

void MeshCollider::SetConvex(bool isConvex) {
    _isConvex = isConvex;
    InvalidateShape();
}

void MeshCollider::Describe(Fields& f) {
    Collider::Describe(f);
    f("mesh", _mesh);
    f("convex", _isConvex);
}

std::shared_ptr<const Mesh> MeshCollider::CollisionMesh() const {
    const auto* renderer = GetNode().Get<MeshRenderer>();
    return _mesh.mesh || !renderer ? _mesh.mesh : renderer->GetMesh();
}

Simulation::Shape MeshCollider::BuildShape(Vector3 scale) const {
    const std::shared_ptr<const Mesh> mesh = CollisionMesh();
    // A missing mesh and one without triangles end alike: an error in the log and an empty shape.
    if (!mesh || mesh->TriangleCount() == 0) {
        Log::Error("The MeshCollider of {} has no mesh", GetNode().Path());
        return {};
    }
    if (_isConvex) return Simulation::Shape::Hull(mesh->positions, scale);
    return Simulation::Shape::Surface(PhysicsSystem::Current().TrianglesOf(mesh), scale);
}

} // namespace Engine
