/*
 * Keeps the per-frame draw statistics and readies textures for sampling through the shared texture
 * store.
 */
#include "engine/render/Gpu.h"

#include "engine/render/Texture.h"
#include "engine/render/gl/TextureStore.h"

#include <utility>

namespace Engine {

Gpu::Gpu() = default;
Gpu::~Gpu() = default;

void Gpu::Bind(const Texture& texture, int unit, Vector2 drawnAcross) {
    glActiveTexture(GL_TEXTURE0 + unit);
    // Told before the bind, which may upload the texture and paint a deferred one for this size.
    texture.DrawnAcross(drawnAcross);
    Resource<Gl::TextureStore>().Bind(texture);
}

void Gpu::CountDraw(std::size_t triangles) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // The stored target starts as ~0u, so the first draw counted opens a pass; binding A, B, A
    // makes three.
    if (std::exchange(stats.target, static_cast<unsigned>(target)) != static_cast<unsigned>(target)) ++stats.passes;
    stats.triangles += static_cast<int>(triangles);
    if (glIsEnabled(GL_BLEND)) stats.blendedTriangles += static_cast<int>(triangles);
    ++stats.drawCalls;
}

} // namespace Engine
