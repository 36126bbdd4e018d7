/*
 * Draws the canvas items of a node as one sheet in the world. Submit hands the draw list a
 * callback, and the items are gathered, batched and flushed inside it. Every item is first brought
 * into the node's own space, so a single matrix places the whole sheet.
 */
#include "engine/ui/WorldCanvas.h"

#include "engine/render/DrawList.h"
#include "engine/render/gl/Gl.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiRect.h"

namespace Engine {

REGISTER_COMPONENT(WorldCanvas);

void WorldCanvas::Describe(Fields& f) {
    Renderer::Describe(f);
    f("faceCamera", faceCamera);
}

Bounds WorldCanvas::LocalBounds() const {
    // A cube, as the sheet may turn; and never tiny, as a label without a size still draws.
    constexpr float LeastReach = 300;
    const Rect box = UiRect::Of(GetNode()).LocalRect();
    // Uses the diagonal: a box of 400 by 300 reaches 500, while one of 100 by 50 gives about 112
    // and is raised to 300.
    return {VectorZero, Vector3(std::max(Length(box.Size()), LeastReach))};
}

void WorldCanvas::Submit(DrawList& list) {
    list.AddCustom(GetNode().Position(), [this](Gpu& gpu, const View& view) {
        Node& node = GetNode();
        std::vector<CanvasItem> items;
        CollectCanvasItems(node, items);
        UiBatcher batcher(false);
        const Matrix4 toSheet = node.WorldToLocal();
        for (const CanvasItem& item : items)
            batcher.Add(item, toSheet * item.node->LocalToWorld(), std::nullopt);
        // Facing the camera swaps only the rotation here; the items were batched relative to the
        // node and need no change.
        const Quaternion rotation = faceCamera ? view.rotation : node.Rotation();
        Gl::SetEnabled(GL_DEPTH_TEST, material.depthTest);
        batcher.Flush(gpu, view.RelativeToClip() * Trs(node.Position() - view.position, rotation, node.WorldScale()));
    });
}

std::size_t WorldCanvas::DrawForeseen(Gpu& gpu, std::size_t count) {
    return UiBatcher::DrawForeseenInWorld(gpu, material.depthTest, count);
}

} // namespace Engine
