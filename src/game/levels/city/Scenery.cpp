#include "game/levels/city/Scenery.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Mesh.h"

namespace Vostrelin {

REGISTER_COMPONENT(Scenery);

namespace {

/// Beyond this many of its radii a copy has been thinned out, so its cell need not be looked at.
constexpr float DrawDistanceInRadii = 200;
constexpr float ShadowlessBelowHeight = 3.5f;
/// A prop as tall as this fades as the camera comes near, as the cities' big props under a near-camera fade do, so
/// that a barn, a tree or a scarecrow that the flight passes never fills the view.
constexpr float FadedFromHeight = 3.5f;
constexpr float FadeFrom = 24;
constexpr float FadeTo = 8;
/// Nothing is solid up to this z, where a pig from any of a race's slingshots has had no time to steer.
constexpr float LaunchClearance = 70;

} // namespace

void PropPose::Read(const Reader& reader) {
    const auto [x, y, z, qx, qy, qz, qw, size] = reader.As<std::array<float, 8>>();
    *this = {{x, y, z}, {qw, qx, qy, qz}, size};
}

void PropPose::Write(Writer& writer) const {
    writer.Value() = {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w, scale};
}

void Scenery::Describe(Fields& f) {
    f("_mesh", _mesh);
    f("_copies", _copies);
    f("_solid", _solid);
    f("_reach", _reach);
    f.Require(_mesh.mesh && !_copies.empty(), "scenery needs a mesh and a copy of it");
}

void Scenery::OnCreate() {
    Show();
    if (!_solid) return;
    const float radius = Length(WithY(_mesh.mesh->bounds.extents, 0));
    for (const PropPose& copy : _copies)
        if (copy.position.z > LaunchClearance && std::abs(copy.position.x) - radius * copy.scale < _reach)
            AddObstacle(copy);
}

void Scenery::Show() {
    std::vector<Matrix4> matrices;
    matrices.reserve(_copies.size());
    for (const PropPose& copy : _copies)
        matrices.push_back(Trs(copy.position, copy.rotation, Vector3(copy.scale)));
    const Vector3 largest = _mesh.mesh->bounds.extents * std::ranges::max(_copies, {}, &PropPose::scale).scale;

    auto& renderer = GetNode().Add<InstancedMeshRenderer>();
    renderer.drawDistance = Length(largest) * DrawDistanceInRadii;
    renderer.castShadows = largest.y * 2 >= ShadowlessBelowHeight;
    if (largest.y * 2 >= FadedFromHeight) {
        renderer.fadeFrom = FadeFrom;
        renderer.fadeTo = FadeTo;
    }
    renderer.SetMesh(_mesh.mesh);
    renderer.SetInstances(matrices);
}

void Scenery::AddObstacle(const PropPose& pose) {
    const Ref<Node> node = Node::Create(GetNode().Name(), GetNode());
    node->SetTag(GetNode().Tag());
    node->SetLayer(GetNode().Layer());
    node->SetPositionAndRotation(pose.position, pose.rotation);
    node->SetLocalScale(Vector3(pose.scale));
    node->Add<MeshCollider>().SetMesh(_mesh.mesh);
}

} // namespace Vostrelin
