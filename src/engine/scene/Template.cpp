/*
 * Works a JSON description into its expanded form and has TreeBuilder make nodes from it. Apply
 * does the expanding in a fixed order: the bases from `use` and other expanders, the node's own
 * keys, its children, and last the overrides in `set`. GetData finds the result, which an inline
 * template holds itself and a template with a path takes from the content cache. Instantiate and
 * its variants build a new tree on each call, adjust its root where needed and then place it.
 */
#include "engine/scene/Template.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/scene/TreeBuilder.h"

#include <deque>
#include <map>

namespace Engine {
namespace {

using Expander = Json (*)(const Reader&);

// A used template is expanded through its own Expanded, so chains of `use` resolve by recursion.
Json ExpandUse(const Reader& value) {
    const std::string path = value.AsString();
    if (!Content::Exists(path)) value.Fail("there is no template \"" + path + '"');
    return Template(path).Expanded();
}

/// Filled before `main` starts and only read afterwards.
std::map<std::string_view, Expander>& Expanders() {
    // Being local to the function, the map exists as soon as the first static registration asks
    // for it. Its keys are views, so the registered text must outlive it.
    static std::map<std::string_view, Expander> expanders{{"use", ExpandUse}};
    return expanders;
}

/// Objects merge member by member; null removes; all else, and an object of another "type", replaces.
void Merge(Json& base, const Json& over) {
    // With base {"type": "A", "x": 1}, {"x": 2} gives {"type": "A", "x": 2}, but {"type": "B"}
    // replaces the whole object. A base without a type counts as a different one.
    if (!base.is_object() || !over.is_object() ||
        (over.contains("type") && over["type"] != base.value("type", Json()))) {
        base = over;
        return;
    }
    for (const auto& [key, value] : over.items()) {
        if (value.is_null())
            base.erase(key);
        else
            Merge(base[key], value);
    }
}

// Searches breadth first, so the match nearest to `root` wins; `root` itself is not considered.
// The pointer leads into the tree and holds until the children around it change.
Json* FindDescendant(Json& root, std::string_view name) {
    for (std::deque<Json*> queue{&root}; !queue.empty(); queue.pop_front()) {
        const auto children = queue.front()->find("children");
        if (children == queue.front()->end()) continue;
        for (Json& child : *children) {
            if (const auto found = child.find("name"); found != child.end() && *found == name) return &child;
            queue.push_back(&child);
        }
    }
    return nullptr;
}

// Each step may lie at any depth below the one before. "Arm/Hand" takes the nearest Arm and then
// the nearest Hand below it; if that Arm has none, other Arms are not tried.
Json* FindPath(Json& root, std::string_view path) {
    const size_t slash = path.find('/');
    Json* found = FindDescendant(root, path.substr(0, slash));
    return found && slash != std::string_view::npos ? FindPath(*found, path.substr(slash + 1)) : found;
}

/// Lays the expanded description `over` on `node`; their children add up.
void Combine(Json& node, Json over) {
    if (node.empty()) {
        node = std::move(over);
        return;
    }
    for (auto& [key, value] : over.items()) {
        if (key != "children") {
            Merge(node[key], value);
            continue;
        }
        for (Json& child : value)
            node[key].push_back(std::move(child));
    }
}

/// Works the description that `reader` stands on into the expanded `node`.
void Apply(Json& node, const Reader& reader) {
    reader.ForEachMember([&](const std::string& key, const Reader& value) {
        const auto expander = Expanders().find(key);
        if (expander == Expanders().end()) return;
        Json base = expander->second(value);
        // Another expander's result may itself contain `use` or `set`, so it goes through Apply
        // into an empty object. What ExpandUse returns is already expanded.
        if (expander->second != ExpandUse) {
            const Json description = std::exchange(base, Json::object());
            Apply(base, value.With(description));
        }
        // What a node is called is not changed by adding a model to it.
        if (node.contains("name")) base.erase("name");
        Combine(node, std::move(base));
    });

    // The node's own keys come after the bases and so override them. A null here takes away what a
    // base gave, such as a whole component.
    reader.ForEachMember([&](const std::string& key, const Reader& value) {
        if (key == "set" || key == "children" || Expanders().contains(key)) return;
        if (value.IsNull())
            node.erase(key);
        else
            Merge(node[key], value.Value());
    });

    // Each child starts from an empty object and stands behind those that the bases brought.
    if (const auto children = reader.Member("children"))
        for (size_t i = 0; i < children->Size(); ++i)
            Apply(node["children"].emplace_back(Json::object()), children->Element(i));

    // Comes last so that paths reach the bases' children as well as the node's own. Overrides pass
    // through Apply and may therefore add children or a `use` of their own.
    if (const auto set = reader.Member("set")) {
        set->ForEachMember([&](const std::string& path, const Reader& overrides) {
            Json* target = FindPath(node, path);
            if (!target) overrides.Fail("there is no such node");
            Apply(*target, overrides);
        });
    }
}

} // namespace

bool Detail::RegisterExpander(std::string_view key, Expander expand) {
    Expanders()[key] = expand;
    return true;
}

struct Template::Data {
    Data(const Json& description, std::string_view source) {
        Apply(expanded, Reader(description, JsonForm::Content, source));
    }

    Json expanded = Json::object();
    // Made by the first call of Prototype and never placed in the scene.
    std::optional<TreeBuilder> prototype;
};

// Expands at once, so a faulty description throws here. The name is kept in `_path`, where it is a
// label and not a document.
Template Template::FromJson(Json description, std::string name) {
    Template made(std::move(name));
    made._inline = std::make_shared<Data>(description, made._path);
    return made;
}

Template::Data& Template::GetData() const {
    // Must come before any use of `_path`, which for an inline template names no document.
    if (_inline) return *_inline;
    if (_path.empty()) ThrowMissingReference(Type::Of<Template>(), false);
    // The pointer is a temporary, so the returned reference relies on the cache to keep the data
    // alive.
    return *std::static_pointer_cast<Data>(Content::Cached(Type::Of<Template>(), _path, [this] {
        auto data = std::make_shared<Data>(*Content::Document(_path), _path);
        // "units/tank" gives "tank"; without a slash, npos + 1 is 0 and the whole path is the
        // name. The document is asked, not the expanded form, so a name that came from `use` gives
        // way.
        if (!Content::Document(_path)->contains("name")) data->expanded["name"] = _path.substr(_path.rfind('/') + 1);
        return data;
    }));
}

const Json& Template::Expanded() const {
    return GetData().expanded;
}

const Node& Template::Prototype() const {
    Data& data = GetData();
    if (!data.prototype) data.prototype.emplace(data.expanded, _path);
    return data.prototype->Root();
}

// MakeComponent gives null for node keys and unregistered classes, which are left out. Two keys of
// one class, such as "BoxCollider" and "BoxCollider#2", give two components.
std::vector<std::shared_ptr<const Component>> Template::RootClasses() const {
    std::vector<std::shared_ptr<const Component>> components;
    for (const auto& [key, value] : Expanded().items())
        if (auto component = TreeBuilder::MakeComponent(key); component && !value.is_null())
            components.push_back(std::move(component));
    return components;
}

void Template::Read(const Reader& reader) {
    if (reader.IsString()) {
        *this = Template(reader.AsString());
        if (!Content::Exists(_path)) reader.Fail("there is no template \"" + _path + '"');
        return;
    }
    *this = FromJson(Json::object(), "inline template");
    // Applied with the caller's reader, so that failures are reported from its place in the
    // enclosing document.
    Apply(_inline->expanded, reader);
}

// An inline template is written in expanded form, without its `use` and `set`. An empty one writes
// nothing.
void Template::Write(Writer& writer) const {
    if (_inline)
        writer.Value() = _inline->expanded;
    else if (*this)
        writer.SetString(_path);
}

Ref<Node> Instantiate(const Template& source, Ref<Node> parent) {
    return TreeBuilder(source.Expanded(), source.Path()).Place(std::move(parent));
}

Ref<Node> Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation, Ref<Node> parent) {
    TreeBuilder builder(source.Expanded(), source.Path());
    builder.Root().SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
    // Takes the parent's turn off the world rotation: below a parent turned by 90 degrees about y,
    // the same world rotation becomes the identity.
    builder.Root().SetLocalRotation(parent ? Inverse(parent->Rotation()) * rotation : rotation);
    return builder.Place(std::move(parent));
}

Ref<Node> InstantiateInactive(const Template& source, Ref<Node> parent) {
    TreeBuilder builder(source.Expanded(), source.Path());
    builder.Root().SetActive(false);
    return builder.Place(std::move(parent));
}

Ref<Node> Clone(Node& original, Ref<Node> parent) {
    return TreeBuilder(original).Place(std::move(parent));
}

} // namespace Engine
