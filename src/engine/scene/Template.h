#pragma once

#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

/// A tree of nodes described in JSON, from which instances are made. As a field it is the path of a document, or
/// the description itself. `docs/content.md` has the format.
///
/// A `Ref` field holds a node's name or path. It is looked for below the referring node, then below each ancestor in
/// turn, so a template's references stay its own wherever it is used. "." is the node itself, ".." its parent, and
/// "Path:Class" picks one of several fitting components.
class Template {
public:
    Template() = default;
    /// The document is read when it is first needed.
    explicit Template(std::string path) : _path(std::move(path)) {}
    /// `name` stands in errors.
    static Template FromJson(Json description, std::string name = "template");

    explicit operator bool() const { return !_path.empty(); }
    const std::string& Path() const { return _path; }
    bool operator==(const Template&) const = default;

    /// The description with every `use`, `set` and expander worked in.
    const Json& Expanded() const;
    /// An instance outside the scene, which never runs: for reading what the template holds.
    const Node& Prototype() const;
    /// A component of each class on the root, its fields unread, outside any tree: for telling what kind of thing the
    /// template makes without building all of it, as `Prototype` does.
    std::vector<std::shared_ptr<const Component>> RootClasses() const;

    void Read(const Reader& reader);
    void Write(Writer& writer) const;

private:
    struct Data;
    Data& GetData() const;

    std::string _path;
    std::shared_ptr<Data> _inline;
};

template <>
struct Codec<Template> {
    static constexpr bool MustBeBound = true;
    static void Read(const Reader& reader, Template& value) { value.Read(reader); }
    static void Write(Writer& writer, const Template& value) { value.Write(writer); }
};

/// Makes an instance with the template's local pose. Throws a `JsonError` that names file and path, leaving nothing
/// behind. Services are not injected: `Container::Instantiate` does that too.
Ref<Node> Instantiate(const Template& source, Ref<Node> parent = {});
/// Makes an instance at a world pose, which it already has when its hooks run.
Ref<Node> Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                      Ref<Node> parent = {});
/// Makes an instance whose root is inactive, so that it can be set up before any hook runs.
Ref<Node> InstantiateInactive(const Template& source, Ref<Node> parent = {});

/// Makes an instance and returns its root's `T`.
template <class T>
Ref<T> Instantiate(const Template& source, Ref<Node> parent = {}) {
    return Instantiate(source, parent)->Require<T>();
}

/// Copies a tree with its components' fields. References into the tree lead into the copy; others are kept.
Ref<Node> Clone(Node& original, Ref<Node> parent = {});

namespace Detail {
bool RegisterExpander(std::string_view key, Json (*expand)(const Reader& value));
}

} // namespace Engine

/// Adds a node key to the template format. `expand` turns the key's value into the description that the node then
/// builds on, as it does on the document that `use` names.
#define REGISTER_TEMPLATE_EXPANDER(key, expand)                                                                        \
    [[maybe_unused]] static const bool ENGINE_UNIQUE_NAME(registered, __COUNTER__) =                                   \
        ::Engine::Detail::RegisterExpander(key, expand)
