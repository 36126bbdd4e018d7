#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/Revision.h"

#include <functional>
#include <memory>

namespace Engine {

/// A picture for materials and the interface: pixels in main memory, or a target that a camera draws into.
/// Either way uv (0, 0) is its top left. It reaches the GPU only when something draws with it.
class Texture {
public:
    explicit Texture(Bitmap pixels);
    /// For `Camera::target`. Transparent until it has been drawn.
    static std::shared_ptr<Texture> RenderTarget(int width, int height);
    /// Pixels that are costly to make: `paint` runs when the texture is first drawn, if ever. Once they are on the
    /// GPU they leave main memory, and `paint` makes them again whenever they are asked for, until they are edited.
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<Bitmap()> paint);

    bool smooth = true; ///< linear filtering
    bool repeats = false;
    bool mipmaps = false;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsRenderTarget() const { return _isRenderTarget; }

    const Bitmap& Pixels() const;
    /// Has the GPU copy refreshed. The size must stay as it is. Edited pixels stay in main memory.
    Bitmap& EditPixels();
    /// Frees the pixels if the painter can make them again; the GPU copy keeps them meanwhile.
    void ReleasePixels() const;
    const Revision& GetRevision() const { return _revision; }

private:
    int _width;
    int _height;
    bool _isRenderTarget = false;
    mutable Bitmap _pixels;
    mutable bool _painted = false;
    std::function<Bitmap()> _paint;
    Revision _revision;
};

} // namespace Engine
