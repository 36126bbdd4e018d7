#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Engine {

class Texture;

/// What one drawn frame cost, over all passes.
struct RenderStats {
    int triangles = 0;
    int drawCalls = 0;
    /// Of `triangles`, those drawn into the shadow map.
    int casterTriangles = 0;
    /// Things drawn into the shadow map.
    int casters = 0;
    /// Of `triangles`, those blended into what lies under them.
    int blendedTriangles = 0;
    /// Vertices of the meshes' draws, shadows included: each is shaded once for every copy drawn.
    int vertices = 0;
    /// Runs of draw calls into one render target: each switch makes the rasteriser finish the last target's work.
    int passes = 0;
    /// Meshes and textures copied to the GPU, new or changed, and their patches.
    int uploads = 0;
    unsigned target = ~0u; ///< the framebuffer of the last draw call
};

/// What one mesh's draws submitted, added up over frames: for finding which meshes carry the triangles.
struct MeshTally {
    double triangles = 0;
    double casterTriangles = 0;
    double drawCalls = 0;
    double copies = 0;   ///< placements drawn, shadows included
    double vertices = 0; ///< shadows included
    /// Processor time of the calling thread in the draw calls: on a software rasteriser, the vertices, their
    /// clipping and the binning of the triangles.
    double drawSeconds = 0;
};

/// Processor time in seconds of the threads other than the drawing one, by part of the frame, added up over frames.
/// On a software rasteriser those are its shading threads.
using PassTally = std::unordered_map<std::string, double>;

/// Owns every GL object of a game, so that all are made on first use and freed before their context is.
class Gpu {
public:
    Gpu();
    ~Gpu();

    /// The one `T`, default-constructed on first use: keep your shaders and buffers in such a struct.
    template <class T>
    T& Resource() {
        std::shared_ptr<void>& slot = _resources[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    /// Binds a texture to a unit, uploading it first if it is new or changed. It samples with straight alpha;
    /// one of a single channel samples as (1, 1, 1, value). `drawnAcross` is how many pixels of the target its width
    /// and height cover at most in the draws to come, which a deferred texture is painted for.
    void Bind(const Texture& texture, int unit = 0, Vector2 drawnAcross = Vector2(Infinity));

    /// Counts a draw call into the bound framebuffer.
    void CountDraw(std::size_t triangles);
    RenderStats stats;
    /// Filled by the meshes' draws, by mesh name, while it is set; nothing else clears it.
    std::unordered_map<std::string, MeshTally>* meshTally = nullptr;

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> _resources;
};

} // namespace Engine
