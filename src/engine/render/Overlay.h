#pragma once

#include "engine/render/View.h"

#include <span>
#include <vector>

namespace Engine {

class Gpu;
class Renderer;

/// What an overlay draws with. The frame is bound and its viewport set; blending is on for premultiplied alpha; the
/// depth test, culling and the scissor are off. Clip space is the whole frame, y up.
class OverlayContext {
public:
    virtual Gpu& GetGpu() = 0;
    virtual Vector2 PixelSize() const = 0;
    /// Draws meshes and particles over all that is there, lit and depth-tested among themselves, then restores the
    /// state above (a scissor is respected and kept). For a canvas, `view` is orthographic and covers it. Below an
    /// `opacity` of 1 they fade together, as one picture, so that the parts of a model never show through one another.
    virtual void DrawRenderers(std::span<Renderer* const> renderers, const View& view, float opacity = 1) = 0;

protected:
    ~OverlayContext() = default;
};

/// Something drawn over the world at full resolution: the interface, developer panels. See `RenderSystem::AddOverlay`.
class Overlay {
public:
    /// Called before the world is drawn. Append the renderers that `Draw` will draw: cameras then leave them out.
    virtual void Prepare(std::vector<Renderer*>& /*claimed*/) {}
    /// Called after `Prepare`. Append the rectangles of the frame, in its pixels from the bottom left, that the layers
    /// from `firstOrder` on surely paint over in opaque colours: a camera drawn before them leaves out what they hide.
    virtual void Cover(int /*firstOrder*/, std::vector<Rect>& /*covered*/) const {}
    /// Draws the layers whose sorting order is within first..last, both included. Usually one call covers all orders;
    /// a camera with an `overlayOrder` splits the range.
    virtual void Draw(OverlayContext& context, int firstOrder, int lastOrder) = 0;

protected:
    ~Overlay() = default;
};

} // namespace Engine
