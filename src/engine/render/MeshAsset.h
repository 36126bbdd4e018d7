#pragma once

#include <memory>
#include <string>

namespace Engine {

class Mesh;
class Reader;
class Writer;

/// A shared mesh as a field. In JSON it is the path of a model, or "quad".
struct MeshAsset {
    std::string path; ///< empty for a mesh made at run time
    std::shared_ptr<const Mesh> mesh;

    /// The shared square of side 1.
    static std::shared_ptr<const Mesh> Quad();

    void Read(const Reader& reader);
    void Write(Writer& writer) const;
};

/// The mesh that a model path names, built once and shared. Defined with the model format, in `render/model`.
std::shared_ptr<const Mesh> LoadModelMesh(std::string_view path);

} // namespace Engine
