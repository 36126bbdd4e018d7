/*
 * Keeps a GL copy of each texture revision and brings it up to date as it is bound. `Bind` uploads
 * a fresh copy, then applies the filtering if its settings have changed since, then writes the
 * waiting patches. `UseFiltering` only raises a counter, which each copy is compared with later.
 * `DrawInto` binds a render target the same way and attaches it to the one framebuffer that all
 * targets share.
 */
#include "engine/render/gl/TextureStore.h"

#include "engine/render/Texture.h"
#include "engine/render/gl/Surface.h"

#include <algorithm>
#include <cmath>
#include <string_view>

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
    // Mipmapped sampling needs the whole chain down to 1 by 1. A side that reaches 1 before the
    // other has to stay 1 in `Halved`, or the loop would not end.
    for (int index = 1;; ++index) {
        UploadLevel(index, level);
        if (level.width == 1 && level.height == 1) return;
        level = level.Halved();
    }
}

void Upload(const Engine::Texture& texture, const Bitmap& pixels) {
    const bool single = pixels.channels == 1;
    // Rows follow each other without padding. At the default alignment of 4, a one-channel row 5
    // pixels wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    UploadLevel(0, pixels);
    if (single) {
        // One channel is read as white with that channel as its alpha: a stored 255 gives (1, 1,
        // 1, 1), a 0 gives (1, 1, 1, 0).
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
            glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    SetSampling(texture.smooth ? GL_LINEAR : GL_NEAREST, texture.repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    if (texture.mipmaps && !texture.IsRenderTarget()) {
        UploadMipmaps(pixels);
        // After `SetSampling`, which sets a minifying filter that ignores the mipmaps.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
}

constexpr GLenum MaxAnisotropy = 0x84FE;     // of a texture, from the extension for it
constexpr GLenum CardMaxAnisotropy = 0x84FF; // the most that the card takes

/// 1 where the card cannot filter along a slant.
float MostAnisotropy() {
    static const float most = [] {
        GLint count = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &count);
        for (GLint index = 0; index < count; ++index) {
            const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(index)));
            if (name && std::string_view(name).ends_with("texture_filter_anisotropic")) {
                float value = 1;
                glGetFloatv(CardMaxAnisotropy, &value);
                return value;
            }
        }
        return 1.0f;
    }();
    return most;
}

} // namespace

void TextureStore::UseFiltering(int anisotropy, int mipmapLimit) {
    anisotropy = std::max(anisotropy, 1);
    mipmapLimit = std::max(mipmapLimit, 0);
    // Compared after clamping, so that 0 and 1 for the anisotropy count as the same setting.
    if (anisotropy == _anisotropy && mipmapLimit == _mipmapLimit) return;
    _anisotropy = anisotropy;
    _mipmapLimit = mipmapLimit;
    ++_filtering;
}

// The texture must be bound to the active unit.
void TextureStore::ApplyFiltering(const Engine::Texture& texture, Copy& copy) const {
    copy.filtering = _filtering;
    if (!texture.mipmaps || texture.IsRenderTarget()) return;
    // The coarsest level: 8 for 256 by 64, so a limit of 10 becomes 8. A base level beyond the
    // chain would leave the texture incomplete.
    const int levels = static_cast<int>(std::log2(std::max({texture.Width(), texture.Height(), 1})));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::min(_mipmapLimit, levels));
    if (const float most = MostAnisotropy(); most > 1)
        glTexParameterf(GL_TEXTURE_2D, MaxAnisotropy, std::min(static_cast<float>(_anisotropy), most));
}

GLuint TextureStore::Bind(const Engine::Texture& texture) {
    Copy& copy = _copies.Get(texture.GetRevision(), [&](Copy& fresh) {
        ++uploads;
        glBindTexture(GL_TEXTURE_2D, fresh.texture);
        if (texture.IsRenderTarget())
            Upload(texture, Bitmap(texture.Width(), texture.Height()));
        else
            Upload(texture, texture.Pixels());
        // No count of changes is -1, so a fresh copy gets its filtering below.
        fresh.filtering = -1;
        texture.ReleasePixels();
    });
    const GLuint id = copy.texture;
    glBindTexture(GL_TEXTURE_2D, id);
    if (copy.filtering != _filtering) ApplyFiltering(texture, copy);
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
    // `Bind` works on the active unit, here the spare one, and leaves the framebuffer binding
    // alone.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Bind(target), 0);
    glViewport(0, 0, target.Width(), target.Height());
    glActiveTexture(GL_TEXTURE0);
}

} // namespace Engine::Gl
