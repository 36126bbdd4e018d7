#pragma once

#include "game/common/Game.h"

namespace Vostrelin::SceneNodeExtensions {

/// Passes over nodes that are gone.
inline void SetActive(std::vector<Ref<Node>> nodes, bool value) {
    for (const Ref<Node>& node : nodes)
        if (node) node->SetActive(value);
}

using ChildHandler = std::function<void(Node&)>;

/// In sibling order, each child before its own children. Unlike with `Node::Walk`, the handler may change the tree.
inline void IterateChildren(const Node& node, const ChildHandler& childHandler, bool recursive) {
    for (const Ref<Node>& child : node.Children()) {
        if (child) childHandler(*child);
        if (child && recursive) IterateChildren(*child, childHandler, true);
    }
}

template <class T>
T& GetOrAddComponent(Node& node) {
    return node.GetOrAdd<T>();
}

/// On the node or an active node below it.
template <class T>
bool TryGetComponentInChildren(const Node& node, T*& component) {
    component = node.GetInChildren<T>();
    return component != nullptr;
}

/// On the node or one above it.
template <class T>
bool TryGetComponentInParent(const Node& node, T*& component) {
    component = node.GetInParent<T>();
    return component != nullptr;
}

} // namespace Vostrelin::SceneNodeExtensions

namespace Vostrelin::ComponentExtensions {

/// The node of each component.
template <class C>
std::vector<Ref<Node>> GetNodes(const std::vector<Ref<C>>& components) {
    std::vector<Ref<Node>> nodes;
    for (const Ref<C>& component : components)
        if (component) nodes.push_back(component->GetNode());
    return nodes;
}

} // namespace Vostrelin::ComponentExtensions

namespace Vostrelin::EngineObjectExtensions {

/// At the end of the frame, or after `delay` seconds.
inline void Destroy(Node& node) {
    node.Destroy();
}
inline void Destroy(Node& node, float delay) {
    node.Destroy(delay);
}
/// The node that carries the component, and all below it.
inline void DestroyNode(Component& component) {
    component.GetNode().Destroy();
}
template <class C>
void DestroyNode(const std::vector<Ref<C>>& components) {
    for (const Ref<C>& component : components)
        if (component) component->GetNode().Destroy();
}

} // namespace Vostrelin::EngineObjectExtensions
