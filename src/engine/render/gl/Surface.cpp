/*
 * Makes off-screen pictures to draw into and then sample, and reads framebuffers back. With
 * several samples to a pixel, drawing goes to renderbuffers and a blit resolves the colour into a
 * texture on a second framebuffer; with one, the colour texture is drawn into directly. Depth is
 * drawn into a renderbuffer either way, so sampling it takes a copy.
 */
#include "engine/render/gl/Surface.h"

#include "engine/render/Bitmap.h"

#include <algorithm>

namespace Engine::Gl {
namespace {

void Attach(const Framebuffer& framebuffer, GLenum attachment, const Texture& texture, GLenum format, Vector2Int size) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Storage given this way is fixed, so a texture may pass through here only once.
    glTexStorage2D(GL_TEXTURE_2D, 1, format, size.x, size.y);
    // OpenGL ES 3.0 does not filter 24-bit depth linearly: the texture would count as incomplete.
    SetSampling(attachment == GL_DEPTH_ATTACHMENT ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
}

void Attach(const Framebuffer& framebuffer, GLenum attachment, const Renderbuffer& buffer, GLenum format,
            Vector2Int size, int samples) {
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
}

} // namespace

void SetSampling(GLint filter, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

Bitmap ReadPixels(GLuint framebuffer, Vector2Int size) {
    Bitmap picture(size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, picture.bytes.data());
    // OpenGL gives the bottom row first. Of 5 rows, 0 swaps with 4 and 1 with 3, and 2 stays.
    for (int row = 0; row < size.y / 2; ++row)
        std::swap_ranges(picture.At(0, row), picture.At(0, row + 1), picture.At(0, size.y - 1 - row));
    return picture;
}

Surface::Surface(Vector2Int size, int samples) : _size(size), _samples(std::max(samples, 1)) {
    const bool multisampled = IsMultisampled();
    GLint limit = 1;
    if (multisampled) glGetIntegerv(GL_MAX_SAMPLES, &limit);
    // Asked for 8 samples where the card takes 4, this is 4, while `_samples` stays 8. The 0
    // matches the plain colour texture: attachments of differing sample counts make a framebuffer
    // incomplete.
    const int taken = multisampled ? std::clamp(_samples, 1, static_cast<int>(limit)) : 0;
    Attach(multisampled ? _resolved : _drawn, GL_COLOR_ATTACHMENT0, _color, GL_RGBA8, size);
    if (multisampled) Attach(_drawn, GL_COLOR_ATTACHMENT0, _colorSamples, GL_RGBA8, size, taken);
    Attach(_drawn, GL_DEPTH_ATTACHMENT, _depthSamples, GL_DEPTH_COMPONENT24, size, taken);
}

void Surface::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _drawn);
    glViewport(0, 0, _size.x, _size.y);
}

void Surface::SampleColor() {
    if (IsMultisampled()) CopyTo(_resolved, GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _color);
}

void Surface::SampleDepth(int unit) {
    if (!std::exchange(_hasDepthCopy, true))
        Attach(_depthCopy, GL_DEPTH_ATTACHMENT, _depth, GL_DEPTH_COMPONENT24, _size);
    CopyTo(_depthCopy, GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _depth);
}

void Surface::CopyTo(const Framebuffer& destination, GLbitfield buffers) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _drawn);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // Resolving samples needs equal rectangles, and depth can be copied only with GL_NEAREST.
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, buffers, GL_NEAREST);
}

} // namespace Engine::Gl
