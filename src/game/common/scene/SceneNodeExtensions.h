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

} // namespace Vostrelin::SceneNodeExtensions
