#include "engine/render/Gpu.h"

#include "engine/render/gl/TextureStore.h"

namespace Engine {

Gpu::Gpu() = default;
Gpu::~Gpu() = default;

void Gpu::Bind(const Texture& texture, int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    Resource<Gl::TextureStore>().Bind(texture);
}

} // namespace Engine
