#pragma once

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GpuCache.h"

namespace Engine {
class Texture;
}

namespace Engine::Gl {

/// The GPU copies of all textures.
class TextureStore {
public:
    /// Binds it to the active unit and returns its GL name.
    GLuint Bind(const Engine::Texture& texture);
    /// Makes a render target the destination of drawing.
    void DrawInto(const Engine::Texture& target);
    void DropOrphans() { _copies.DropOrphans(); }
    /// For the mipmapped textures: samples along a slant (1 is none; more than the card takes is its most), and how
    /// many of the finest levels are left out. Each texture takes a change as it is next bound.
    void UseFiltering(int anisotropy, int mipmapLimit);
    /// Textures and patches of them copied so far.
    int uploads = 0;

private:
    struct Copy {
        Texture texture;
        int filtering = -1; ///< the `_filtering` applied to it
    };

    void ApplyFiltering(const Engine::Texture& texture, Copy& copy) const;

    GpuCache<Copy> _copies;
    int _filtering = 0; ///< counts the changes of the two below
    int _anisotropy = 1;
    int _mipmapLimit = 0;
    Framebuffer _framebuffer;
};

} // namespace Engine::Gl
