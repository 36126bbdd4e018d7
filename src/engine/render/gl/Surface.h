#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

namespace Engine {
struct Bitmap;
}

namespace Engine::Gl {

/// Filtering and wrapping of the bound texture.
void SetSampling(GLint filter, GLint wrap = GL_CLAMP_TO_EDGE);

/// The colour of a framebuffer, top row first.
Bitmap ReadPixels(GLuint framebuffer, Vector2Int size);

/// An off-screen picture with a depth buffer, to draw into and then sample.
class Surface {
public:
    /// With fewer than two samples to a pixel, it takes one; with more, as many as the graphics card allows.
    Surface(Vector2Int size, int samples);

    Vector2Int Size() const { return _size; }
    bool IsMultisampled() const { return _samples > 1; }
    /// As asked for, before the card's limit.
    int Samples() const { return _samples; }
    /// The framebuffer to draw into.
    GLuint Id() const { return _drawn; }

    void Bind() const;
    /// Bind what has been drawn so far to a texture unit: the colour to the first. They change the framebuffer binding.
    void SampleColor();
    void SampleDepth(int unit);

private:
    void CopyTo(const Framebuffer& destination, GLbitfield buffers) const;

    Vector2Int _size;
    int _samples;
    bool _hasDepthCopy = false;
    Framebuffer _drawn, _resolved, _depthCopy;
    Renderbuffer _colorSamples, _depthSamples;
    Texture _color, _depth;
};

} // namespace Engine::Gl
