/*
 * Draws a picture as one quad stretched to `size`, with its texture fetched from the sprite at
 * each submit.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/MeshAsset.h"

namespace Engine {

REGISTER_COMPONENT(SpriteRenderer);

SpriteRenderer::SpriteRenderer() {
    material = {.blend = BlendMode::Transparent, .unlit = true, .doubleSided = true};
}

Bounds SpriteRenderer::LocalBounds() const {
    // The quad may turn any way with the camera, so each side takes the diagonal: size 3 by 4
    // gives a cube of 5.
    return Bounds::FromSize(VectorZero, facesCamera ? Vector3(Length(size)) : Vector3(size, 0));
}

void SpriteRenderer::Submit(DrawList& list) {
    material.texture = sprite.GetTexture();
    if (!material.texture && material.pattern == Pattern::None) return;
    const Node& node = GetNode();
    // The view's rotation replaces the node's, so turning the node has no effect here.
    const Quaternion rotation = facesCamera ? list.GetView().rotation : node.Rotation();
    list.Add(*MeshAsset::Quad(), Trs(node.Position(), rotation, node.WorldScale() * Vector3(size, 1)), material);
}

void SpriteRenderer::Describe(Fields& f) {
    Renderer::Describe(f);
    f("sprite", sprite);
    f("size", size);
    f("facesCamera", facesCamera);
}

} // namespace Engine
