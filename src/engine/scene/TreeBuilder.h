#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Builds a tree outside the scene, from a description or from another tree. All nodes and components are made
/// before any field is read, so references bind at once; no hook runs until the tree is placed.
class TreeBuilder {
public:
    /// `description` is expanded already. `source` names it in errors.
    TreeBuilder(const Json& description, std::string_view source);
    explicit TreeBuilder(Node& original);
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;
    /// Frees a tree that was never placed.
    ~TreeBuilder() = default;

    Node& Root() const { return *_tree.root; }
    /// A component of the class that a node key such as "BoxCollider#2" names, its fields unread, outside any tree;
    /// null for a key that names no component.
    static std::shared_ptr<Component> MakeComponent(std::string_view key);
    /// Hands the tree to the scene and runs its hooks.
    Ref<Node> Place(Ref<Node> parent);

private:
    class NameLinks;
    class CloneLinks;

    /// Nodes and components own each other until they are destroyed; this parts those that never were placed.
    struct UnplacedTree {
        ~UnplacedTree();
        std::shared_ptr<Node> root;
    };

    struct Unread {
        Component* component;
        const Json* fields;
        std::string_view key;
    };

    Node& AddNode(Node* parent);
    void Build(const Json& description, Node* parent);
    void ReadNodeKey(Node& node, const std::string& key, const Json& value);
    void ReadFields(const Unread& unread);
    void Copy(Node& original, Node* parent, CloneLinks& links);

    std::string_view _source;
    UnplacedTree _tree;
    std::vector<Unread> _unread;
};

} // namespace Engine
