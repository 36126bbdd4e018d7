#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"

namespace Engine {

/// A flat picture in the world, tinted by `material.color`. Without a sprite it shows the material's pattern.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    Sprite sprite;
    Vector2 size{1, 1};
    bool facesCamera = false; ///< otherwise it faces its node's -z

    Bounds LocalBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;
};

} // namespace Engine
