/*
 * Reads and writes a mesh field either as text, for a model's path or the shared square, or as a
 * number that links to a mesh made at run time.
 */
#include "engine/render/MeshAsset.h"

#include "engine/content/Content.h"
#include "engine/render/Mesh.h"
#include "engine/render/model/Models.h"

namespace Engine {

std::shared_ptr<const Mesh> MeshAsset::Quad() {
    return std::static_pointer_cast<Mesh>(
        Content::Cached(Type::Of<MeshAsset>(), "quad", [] { return std::make_shared<Mesh>(Mesh::Quad()); }));
}

void MeshAsset::Read(const Reader& reader) {
    // For a link, replacing the whole struct also clears an old path, so that `Write` links this
    // mesh instead of naming the earlier model.
    if (reader.IsNumber() && reader.Links()) {
        *this = {.mesh = std::static_pointer_cast<const Mesh>(reader.Links()->Shared(reader.Value()))};
        if (!mesh) reader.Fail("expected the path of a model");
        return;
    }
    path = reader.AsString();
    mesh = path == "quad" ? Quad() : Models::Load(path);
}

void MeshAsset::Write(Writer& writer) const {
    if (!path.empty())
        writer.SetString(path);
    else if (mesh && writer.Links())
        writer.Value() = writer.Links()->Share(std::const_pointer_cast<Mesh>(mesh));
}

} // namespace Engine
