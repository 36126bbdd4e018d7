#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Revision.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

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
    /// It is given the size to paint at: the texture's own, or that halved where every draw so far was smaller
    /// (`DrawnAcross`). `paint` may be run on any thread, several textures' side by side (`PaintAhead`).
    static std::shared_ptr<Texture> Deferred(int width, int height, std::function<Bitmap(Vector2Int size)> paint);
    /// Transparent (zero in every channel) until `Paste` fills it in, a rectangle at a time. Its pixels are not
    /// kept in main memory: only the rectangles pasted since the GPU last took them.
    static std::shared_ptr<Texture> Blank(int width, int height, int channels);

    /// A rectangle of a `Blank` texture's pixels, with its top left at `corner`.
    struct Patch {
        Bitmap pixels;
        Vector2Int corner;
    };

    bool smooth = true; ///< linear filtering
    bool repeats = false;
    bool mipmaps = false;

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool IsRenderTarget() const { return _isRenderTarget; }

    const Bitmap& Pixels() const;
    /// Paints those of `textures` whose pixels are due to be asked for, being deferred and not yet painted for the
    /// size that their draws so far need, side by side on other threads as well as this one.
    static void PaintAhead(std::span<const Texture* const> textures);
    /// Has the GPU copy refreshed. The size must stay as it is. Edited pixels stay in main memory.
    Bitmap& EditPixels();
    /// Frees the pixels if the painter can make them again; the GPU copy keeps them meanwhile.
    void ReleasePixels() const;
    /// Copies `pixels`, which have the texture's channels, into a `Blank` texture without mipmaps, with their top
    /// left at (x, y). They must fit. Only this rectangle reaches the GPU.
    void Paste(Bitmap pixels, int x, int y);
    /// For the GPU copy, which is up to date after it applies these: the patches since they were last taken.
    std::vector<Patch> TakePatches() const { return std::exchange(_patches, {}); }
    /// Tells a deferred texture how many pixels its width and height cover where it is about to be drawn, so that it
    /// is painted no larger than the largest such draw needs, and again larger when a draw needs more.
    void DrawnAcross(Vector2 pixels) const;
    /// The size that the pixels were last painted at: the texture's own, or less for a deferred texture drawn smaller.
    Vector2Int PaintedSize() const { return _paintedSize; }
    const Revision& GetRevision() const { return _revision; }

private:
    /// Sets the size that the pixels are painted at, and returns it.
    Vector2Int SizeToPaint() const;

    int _width;
    int _height;
    bool _isRenderTarget = false;
    mutable Bitmap _pixels;
    mutable bool _painted = false;
    /// Painted and then released once the GPU took them: they are painted again only when asked for.
    mutable bool _released = false;
    /// How often the deferred texture's size is halved to paint it; none until a draw tells how large it is shown.
    mutable std::optional<int> _halvings;
    mutable Vector2Int _paintedSize;
    std::function<Bitmap(Vector2Int size)> _paint;
    bool _blank = false;
    mutable std::vector<Patch> _patches;
    mutable Revision _revision;
};

} // namespace Engine
