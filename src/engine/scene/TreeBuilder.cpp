/*
 * Builds a tree of nodes outside the scene, from an expanded description or from an existing tree,
 * and Place then links it in. Both ways take two steps: first all nodes and components are made,
 * then the components' fields are read, because a reference may lead to any part of the tree.
 * NameLinks resolves the references of a description by name, CloneLinks those of a copy by index.
 * Until Place is called the tree belongs to `_tree`, which also clears it away if building throws.
 */
#include "engine/scene/TreeBuilder.h"

#include "engine/core/Log.h"
#include "engine/scene/Layers.h"

#include <deque>
#include <map>
#include <typeindex>

namespace Engine {
namespace {

using MakeComponent = std::shared_ptr<Component> (*)();

/// Filled before `main` starts and only read afterwards.
struct ComponentClasses {
    std::map<std::string_view, MakeComponent> byName;
    // Lets Copy find the maker for an existing component by its dynamic type.
    std::map<std::type_index, MakeComponent> byType;
};

ComponentClasses& Classes() {
    // Local to the function so that it exists whenever a static registration in another file first
    // needs it.
    static ComponentClasses classes;
    return classes;
}

// The capital letter is what tells components from node keys such as "position".
bool IsComponentKey(std::string_view key) {
    return !key.empty() && std::isupper(key.front());
}

/// "BoxCollider#2" is a second `BoxCollider`.
std::string_view ClassOf(std::string_view key) {
    return key.substr(0, key.find('#'));
}

} // namespace

bool Detail::RegisterComponent(std::string_view name, const std::type_info& type, MakeComponent make) {
    Classes().byName[name] = make;
    Classes().byType[type] = make;
    return true;
}

// Null means either a node key or an unregistered class. ReadNodeKey turns the latter into an
// error.
std::shared_ptr<Component> TreeBuilder::MakeComponent(std::string_view key) {
    if (!IsComponentKey(key)) return nullptr;
    const auto make = Classes().byName.find(ClassOf(key));
    return make == Classes().byName.end() ? nullptr : make->second();
}

/// Finds what a template's reference names, nearest to the referring node first.
class TreeBuilder::NameLinks final : public ObjectLinks {
public:
    explicit NameLinks(Node& from) : _from(from) {}

    Object* Resolve(const Json& link, Accepts accepts) override {
        if (!link.is_string()) return nullptr;
        std::string_view path = link.get_ref<const std::string&>();
        const size_t colon = path.find(':');
        // A view into the link's own string, so it is good only during this call.
        _className = colon == std::string_view::npos ? "" : path.substr(colon + 1);
        _accepts = accepts;
        path = path.substr(0, colon);

        if (path.starts_with('.')) return Pick(Follow(&_from, path));
        // Without a slash this is the length, so that the rest below is empty and `substr` stays
        // in range.
        const size_t slash = std::min(path.find('/'), path.size());
        // Climbs from the node to the root, leaving out the branch that the previous turn has
        // covered. For a lamp in a room in a house it searches the lamp, then the room without the
        // lamp, then the house without the room. The root has no parent before Place, so the
        // search cannot leave the tree.
        for (Node *scope = &_from, *searched = nullptr; scope; searched = scope, scope = scope->_parent)
            if (Object* found = SearchBelow(*scope, searched, path.substr(0, slash), path.substr(slash))) return found;
        return nullptr;
    }

private:
    // Goes breadth first and includes `scope` itself. A node with the right name but nothing that
    // fits does not end the search.
    Object* SearchBelow(Node& scope, const Node* searched, std::string_view name, std::string_view rest) const {
        for (std::deque<Node*> queue{&scope}; !queue.empty(); queue.pop_front()) {
            Node& node = *queue.front();
            if (node._name == name)
                if (Object* found = Pick(Follow(&node, rest))) return found;
            for (const auto& child : node._children)
                if (child.get() != searched) queue.push_back(child.get());
        }
        return nullptr;
    }

    // "." and empty steps stay on the node, ".." goes up, and a name goes to a descendant. From
    // "Lamp/Bulb" Resolve passes on "/Bulb", whose empty first step is skipped here. Going above
    // the root or missing a name gives null.
    static Node* Follow(Node* node, std::string_view path) {
        while (node && !path.empty()) {
            const std::string_view step = path.substr(0, path.find('/'));
            path.remove_prefix(std::min(path.size(), step.size() + 1));
            if (step == "..")
                node = node->_parent;
            else if (step != "." && !step.empty())
                node = node->FindDescendant(step).Get();
        }
        return node;
    }

    // The node itself wins if the field accepts nodes, and the class name is then ignored.
    // Otherwise the first fitting component is taken.
    Object* Pick(Node* node) const {
        if (!node) return nullptr;
        if (_accepts(*node)) return node;
        for (const auto& owned : node->_components) {
            Component& component = *owned;
            if (_accepts(component) && (_className.empty() || TypeName(typeid(component)) == _className))
                return &component;
        }
        return nullptr;
    }

    Node& _from;
    Accepts _accepts = nullptr;
    std::string_view _className;
};

/// Carries references and assets from an original to its copy, as indices into tables.
class TreeBuilder::CloneLinks final : public ObjectLinks {
public:
    // Objects inside the copied tree are swapped for their copies and others stay themselves. The
    // swap happens on writing, so `copies` must be complete before the first field is written.
    Json Link(Object& object) override {
        const auto copy = copies.find(&object);
        _objects.push_back(copy != copies.end() ? copy->second : &object);
        return _objects.size() - 1;
    }

    // No check against `Accepts` is made: the index leads to the object that the field held, or to
    // its copy.
    Object* Resolve(const Json& link, Accepts) override { return _objects.at(link.get<size_t>()); }

    // Only the pointer goes through the table, so the copy shares the asset with the original.
    Json Share(std::shared_ptr<void> asset) override {
        _assets.push_back(std::move(asset));
        return _assets.size() - 1;
    }

    std::shared_ptr<void> Shared(const Json& link) override { return _assets.at(link.get<size_t>()); }

    std::unordered_map<const Object*, Object*> copies;
    std::vector<std::pair<Component*, Component*>> components;

private:
    std::vector<Object*> _objects;
    std::vector<std::shared_ptr<void>> _assets;
};

TreeBuilder::UnplacedTree::~UnplacedTree() {
    // Place moves the root out, so this concerns trees that were not placed. The components go
    // while the nodes above and below them still exist.
    if (root) root->Walk([](Node& node) { node._components.clear(); });
}

TreeBuilder::TreeBuilder(const Json& description, std::string_view source) : _source(source) {
    Build(description, nullptr);
    // `_unread` points into `description`, so the fields are read before the constructor returns.
    for (const Unread& unread : _unread)
        ReadFields(unread);
}

TreeBuilder::TreeBuilder(Node& original) {
    CloneLinks links;
    Copy(original, nullptr, links);
    for (const auto& [from, to] : links.components) {
        // The lenient form, because a reference that was required may have lost its object since.
        Json fields;
        Writer(fields, JsonForm::General, &links).Write(*from);
        Reader(fields, JsonForm::General, original.Name(), &links).Read(*to);
    }
}

Ref<Node> TreeBuilder::Place(Ref<Node> parent) {
    // Leaves `_tree` empty, so a builder can place its tree once. The local pointer keeps the root
    // alive through the steps below.
    const std::shared_ptr<Node> root = std::move(_tree.root);
    root->_inScene = true;
    root->Link(parent.Get());
    // Comes after Link, so that activity is worked out with the parent in place.
    root->RefreshActive();
    return root.get();
}

Node& TreeBuilder::AddNode(Node* parent) {
    const auto node = std::make_shared<Node>();
    node->_parent = parent;
    if (parent) {
        // Inherited first, so that a "layer" key read later overrides it.
        node->_layer = parent->_layer;
        parent->_children.push_back(node);
    } else {
        _tree.root = node;
    }
    return *node;
}

void TreeBuilder::Build(const Json& description, Node* parent) {
    Node& node = AddNode(parent);
    // The name is read ahead of the other keys so that errors in them can give the node's path.
    if (const auto name = description.find("name"); name != description.end()) ReadNodeKey(node, "name", *name);
    for (const auto& [key, value] : description.get_ref<const Json::object_t&>())
        if (!value.is_null()) ReadNodeKey(node, key, value);
    // Children come after the node's own keys because AddNode hands them its layer.
    if (const auto children = description.find("children"); children != description.end())
        for (const Json& child : *children)
            Build(child, &node);
}

void TreeBuilder::ReadNodeKey(Node& node, const std::string& key, const Json& value) try {
    const Reader reader(value, JsonForm::Content, key);
    if (IsComponentKey(key)) {
        std::shared_ptr<Component> component = MakeComponent(key);
        if (!component) reader.Fail("unknown component");
        node.Attach(std::move(component));
        // The fields are only noted here, since they may refer to nodes that Build has yet to
        // make.
        _unread.push_back({node._components.back().get(), &value, key});
    } else if (key == "name") {
        reader.Read(node._name);
    } else if (key == "position") {
        reader.Read(node._position);
    } else if (key == "rotation") {
        reader.Read(node._rotation);
    } else if (key == "scale") {
        reader.Read(node._scale);
    } else if (key == "active") {
        reader.Read(node._activeSelf);
    } else if (key == "tag") {
        reader.Read(node._tag);
    } else if (key == "layer") {
        node._layer = Layers::Read(reader);
    } else if (key != "children") {
        // "children" passes without an error because Build handles it.
        reader.Fail("unknown node key");
    }
} catch (const JsonError& error) {
    throw JsonError(fmt::format("{}: {}: {}", _source, node.Path(), error.what()));
}

void TreeBuilder::ReadFields(const Unread& unread) try {
    NameLinks links(unread.component->GetNode());
    const Reader reader(*unread.fields, JsonForm::Content, unread.key, &links);
    // Belongs to the component itself and not to its described fields, so it is read here and
    // named to ReadRecord below.
    if (const auto enabled = reader.Member("enabled")) unread.component->_enabled = enabled->AsBool();
    reader.ReadRecord(unread.component, Detail::DescribeRecord<Component>, "enabled");
} catch (const std::exception& error) {
    throw JsonError(fmt::format("{}: {}: {}", _source, unread.component->GetNode().Path(), error.what()));
}

// Makes nodes and bare components and records each pair. The constructor carries the fields over
// afterwards, when every copy exists.
void TreeBuilder::Copy(Node& original, Node* parent, CloneLinks& links) {
    Node& node = AddNode(parent);
    links.copies[&original] = &node;
    node._name = original._name;
    node._tag = original._tag;
    node._layer = original._layer;
    node._activeSelf = original._activeSelf;
    node._position = original._position;
    node._rotation = original._rotation;
    node._scale = original._scale;

    for (const auto& owned : original._components) {
        Component& component = *owned;
        // A class that is not registered is one that code adds and sets up, so that code must do so again.
        const auto make = Classes().byType.find(typeid(component));
        // A component left out here has no entry in `copies`, so references to it in the copy
        // still lead to the original.
        if (make == Classes().byType.end()) continue;
        node.Attach(make->second());
        Component* copy = node._components.back().get();
        copy->_enabled = component._enabled;
        links.copies[&component] = copy;
        links.components.emplace_back(&component, copy);
    }
    for (const auto& child : original._children)
        Copy(*child, &node, links);
}

} // namespace Engine
