#include "engine/render/gl/TextureStore.h"

#include "engine/render/Texture.h"
#include "engine/render/gl/Surface.h"

namespace Engine::Gl {
namespace {

void UploadLevel(int level, const Bitmap& pixels) {
    const bool single = pixels.channels == 1;
    glTexImage2D(GL_TEXTURE_2D, level, single ? GL_R8 : GL_RGBA8, pixels.width, pixels.height, 0,
                 single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels.bytes.data());
}

/// Halved here rather than by glGenerateMipmap, which the software rasteriser does with shaders that it first compiles,
/// for tens of milliseconds on the main thread.
void UploadMipmaps(const Bitmap& pixels) {
    Bitmap level = pixels.Halved();
    for (int index = 1;; ++index) {
        UploadLevel(index, level);
        if (level.width == 1 && level.height == 1) return;
        level = level.Halved();
    }
}

void Upload(const Engine::Texture& texture, const Bitmap& pixels) {
    const bool single = pixels.channels == 1;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadLevel(0, pixels);
    if (single) {
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
            glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    SetSampling(texture.smooth ? GL_LINEAR : GL_NEAREST, texture.repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    if (texture.mipmaps && !texture.IsRenderTarget()) {
        UploadMipmaps(pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
}

} // namespace

GLuint TextureStore::Bind(const Engine::Texture& texture) {
    const GLuint id = _copies.Get(texture.GetRevision(), [&](const Texture& copy) {
        ++uploads;
        glBindTexture(GL_TEXTURE_2D, copy);
        if (texture.IsRenderTarget())
            Upload(texture, Bitmap(texture.Width(), texture.Height()));
        else
            Upload(texture, texture.Pixels());
        texture.ReleasePixels();
    });
    glBindTexture(GL_TEXTURE_2D, id);
    for (const Engine::Texture::Patch& patch : texture.TakePatches()) {
        ++uploads;
        const bool single = patch.pixels.channels == 1;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, patch.corner.x, patch.corner.y, patch.pixels.width, patch.pixels.height,
                        single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, patch.pixels.bytes.data());
    }
    return id;
}

void TextureStore::DrawInto(const Engine::Texture& target) {
    // A spare unit, because the picture to be copied into the target is already bound to the first.
    glActiveTexture(GL_TEXTURE7);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Bind(target), 0);
    glViewport(0, 0, target.Width(), target.Height());
    glActiveTexture(GL_TEXTURE0);
}

} // namespace Engine::Gl
