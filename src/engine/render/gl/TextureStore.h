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
    /// Textures and patches of them copied so far.
    int uploads = 0;

private:
    GpuCache<Texture> _copies;
    Framebuffer _framebuffer;
};

} // namespace Engine::Gl
