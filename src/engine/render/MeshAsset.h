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

} // namespace Engine
