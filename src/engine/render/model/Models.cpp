/*
 * Turns the text of a model reference into a mesh, or into the scene nodes that show the model.
 * `Load` parses the reference, reads the model and caches the merged mesh. The "model" template
 * expander caches nodes instead: one renderer for a model without bones, a rigid mesh per bone, or
 * a single skinned mesh over a tree of bones. The renderers it writes hold references in the same
 * syntax that `Load` takes.
 */
#include "engine/render/model/Models.h"

#include "engine/content/Content.h"
#include "engine/render/model/ModelMesher.h"
#include "engine/render/model/ModelReader.h"
#include "engine/scene/Template.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

struct Reference {
    Model model;
    // Absent for the whole model, while "" stands for the shapes without a bone.
    std::optional<std::string> part;
};

Reference ReadReference(std::string_view text) {
    try {
        RecipeLine line(text);
        Reference reference{.part = line.Option("part")};
        reference.model = ReadModel(line);
        line.Finish();
        if (reference.part && !reference.part->empty() && !reference.model.FindBone(*reference.part))
            throw std::invalid_argument(fmt::format("there is no bone '{}'", *reference.part));
        return reference;
    } catch (const std::invalid_argument& error) {
        throw JsonError(fmt::format("model \"{}\": {}", text, error.what()));
    }
}

/// A model written inside a template becomes a document named for its contents, so that clones can refer to it.
std::string ReferenceText(const Reader& value) {
    if (value.IsString()) return value.AsString();
    // An array is short for a document that has nothing but shapes.
    const Json document = value.IsArray() ? Json{{"shapes", value.Value()}} : value.Value();
    // Equal contents share one path. `std::hash` may differ between runs of the program, so the
    // path must not be stored.
    const std::string path = fmt::format("models/inline/{:x}", std::hash<std::string>{}(DumpJson(document)));
    if (!Content::Exists(path)) Content::Provide(path, document);
    return path;
}

Json MeshRendererOf(const std::string& reference) {
    return {{"mesh", reference}};
}

/// Gives `node`, which stands for the bone `name`, its rigid mesh and a child for each bone below.
void AddBones(Json& node, const Model& model, const std::string& reference, const std::string& name, Vector3 position) {
    // For the root, `name` is "" and the reference ends in `part=`, which takes the shapes that
    // have no bone. A skinned model gets bare nodes, as its one mesh sits on the root.
    if (!model.skinned && std::ranges::count(model.shapes, name, &Shape::bone) > 0)
        node["MeshRenderer"] = MeshRendererOf(fmt::format("{} part={}", reference, name));
    for (const Bone& bone : model.bones) {
        if (bone.parent != name) continue;
        // Bones are placed in the model, nodes in their parent: a bone at height 1.5 under one at
        // 1 gets 0.5.
        const Vector3 offset = bone.position - position;
        Json child{{"name", bone.name}, {"position", {offset.x, offset.y, offset.z}}};
        AddBones(child, model, reference, bone.name, bone.position);
        node["children"].push_back(std::move(child));
    }
}

Json Expand(const std::string& reference) {
    const auto [model, part] = ReadReference(reference);
    if (part || (model.bones.empty() && !model.skinned)) return {{"MeshRenderer", MeshRendererOf(reference)}};
    Json node = Json::object();
    if (model.skinned) {
        // The leading "." shifts bone i of the model to entry i + 1.
        Json bones = Json::array({"."});
        for (const Bone& bone : model.bones)
            bones.push_back(bone.name);
        node["SkinnedMeshRenderer"] = {{"mesh", reference}, {"bones", bones}};
    }
    AddBones(node, model, reference, "", VectorZero);
    return node;
}

Json ExpandModel(const Reader& value) {
    // A type of its own keeps these entries apart from the meshes that `Load` caches under similar
    // keys.
    struct Expansion {
        Json node;
    };
    try {
        const std::string reference = ReferenceText(value);
        const auto cached = Content::Cached(Type::Of<Expansion>(), reference,
                                            [&] { return std::make_shared<Expansion>(Expansion{Expand(reference)}); });
        // Returns a copy, so the caller can change the nodes without touching the cached ones.
        return std::static_pointer_cast<Expansion>(cached)->node;
    } catch (const JsonError& error) {
        value.Fail(error.what());
    }
}

} // namespace

REGISTER_TEMPLATE_EXPANDER("model", ExpandModel);

std::shared_ptr<const Mesh> Models::Load(std::string_view reference) {
    // The key is the normalised path with its options, so "pig" and "models/pig" share one mesh,
    // named after whichever text came first.
    return std::static_pointer_cast<const Mesh>(Content::Cached(Type::Of<Mesh>(), ModelPath(reference), [&] {
        const auto [model, part] = ReadReference(reference);
        return std::make_shared<Mesh>(BuildMesh(model, part, std::string(reference)));
    }));
}

} // namespace Engine
