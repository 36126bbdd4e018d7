/*
 * Creates, copies, resets and destroys nodes through their transforms, and measures the meshes
 * below a node. World and local variants stand side by side: the local ones can include the scale,
 * while the world ones leave it alone.
 */
#include "game/common/scene/TransformExtensions.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Vostrelin::TransformExtensions {

Ref<Node> CreateChild(Node& parent, std::string name) {
    return Node::Create(std::move(name), parent);
}
Ref<Node> CreateChild(Node& parent) {
    return CreateChild(parent, fmt::format("Node: {}", parent.ChildCount()));
}

void Copy(Node& node, const Node& source) {
    node.SetPositionAndRotation(source.Position(), source.Rotation());
}

void LocalCopy(Node& node, const Node& root, bool scaleCopy) {
    node.SetLocalPosition(root.LocalPosition());
    node.SetLocalRotation(root.LocalRotation());
    if (scaleCopy) node.SetLocalScale(root.LocalScale());
}

void DestroyChildren(Node& node) {
    for (const Ref<Node>& child : node.Children())
        child->Destroy();
}

void DestroyChildren(Node& node, float delay) {
    for (const Ref<Node>& child : node.Children())
        child->Destroy(delay);
}

void Reset(Node& node) {
    node.SetPositionAndRotation(VectorZero, NoRotation);
}

void LocalReset(Node& node, bool scaleReset) {
    node.SetLocalPosition(VectorZero);
    node.SetLocalRotation(NoRotation);
    if (scaleReset) node.SetLocalScale(VectorOne);
}

Bounds GetRendererBounds(const Node& node) {
    // The box starts from -0.5 to 0.5 on each axis and can only grow: a mesh reaching from x = 2
    // to 3 gives -0.5 to 3. With no renderers, the unit cube is what comes back.
    Bounds bounds = Bounds::FromSize(VectorZero, VectorOne);
    const auto renderers = node.GetAllInChildren<MeshRenderer>();
    if (renderers.empty()) Log::Warning("No child renderers found.");
    for (const MeshRenderer* renderer : renderers) {
        if (!renderer->GetMesh()) continue;
        // Leads from the renderer's own space through the world into the node's. Every vertex is
        // converted, not just a box's corners, so the result stays tight for turned children, at a
        // cost that grows with the vertex count.
        const Matrix4 toNode = node.WorldToLocal() * renderer->GetNode().LocalToWorld();
        for (const Vector3& vertex : renderer->GetMesh()->positions)
            bounds.Encapsulate(MultiplyPoint(toNode, vertex));
    }
    return bounds;
}

} // namespace Vostrelin::TransformExtensions
