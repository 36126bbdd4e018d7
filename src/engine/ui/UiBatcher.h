#pragma once

#include "engine/ui/CanvasItems.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <span>

namespace Engine {

class Gpu;
class OverlayContext;

/// Gathers graphics into few draw calls. Quads join an earlier batch of their kind when nothing drawn since overlaps
/// them.
class UiBatcher {
public:
    /// `onScreen` when the sheet's units are pixels of the frame, as under a screen canvas: then each picture is
    /// painted no larger than it is shown.
    explicit UiBatcher(bool onScreen) : _onScreen(onScreen) {}

    /// `toSheet` leads from the graphic's space to the plane that is drawn. What lies outside `visible` is dropped.
    void Add(const CanvasItem& item, const Matrix4& toSheet, const std::optional<Rect>& visible);
    /// Appends the upright rectangles that the item's graphic paints in opaque flat colours, as `Add` places them,
    /// within its clip.
    static void AddCovered(const CanvasItem& item, const Matrix4& toSheet, std::vector<Rect>& covered);
    /// Draws what was added, and forgets it. Clips count as pixels of the frame.
    void Flush(Gpu& gpu, const Matrix4& sheetToClip);
    /// Draws a speck, which covers no pixel, with up to `count` of the programs that a sheet in the world, drawn with
    /// the depth test or without, has not been foreseen with yet, in the state that the translucent pass leaves to
    /// it. Returns how many it drew.
    static std::size_t DrawForeseenInWorld(Gpu& gpu, bool depthTest, std::size_t count);
    /// Draws meshes and particles that stand under a screen canvas, looking straight at the screen, faded together by
    /// the groups above them.
    static void DrawRenderers(OverlayContext& context, std::span<Renderer* const> renderers,
                              const std::optional<Rect>& clip, float alpha);

private:
    struct Vertex {
        Vector2 position;
        std::uint32_t color;
        Vector2 uv;
        Vector4 shape;
        Vector3 trim;
        std::uint32_t outlineColor;
        Vector3 uv1;
    };

    struct Batch {
        UiPaint paint = UiPaint::Flat;
        const Texture* texture = nullptr;
        /// Paints whole flat colours, and is drawn without blending.
        bool opaque = false;
        /// The most pixels that the texture's width and height cover in the batch's pictures.
        Vector2 drawnAcross{0};
        std::optional<Rect> clip;
        std::vector<Rect> areas;
        std::vector<std::uint32_t> indices;
    };

    struct Programs;

    void AddRun(std::span<const UiQuad> quads, const CanvasItem& item, const Matrix4& toSheet,
                const std::optional<Rect>& visible);
    Batch& BatchFor(const UiQuad& quad, bool opaque, const std::optional<Rect>& clip, const Rect& area);

    bool _onScreen;
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

} // namespace Engine
