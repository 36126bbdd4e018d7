#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

/// Draws the graphics at and under its node in the world, as a flat translucent sheet that reads from its -z side.
/// Give the node a size and a small scale. It takes no input.
class WorldCanvas : public Renderer {
public:
    bool faceCamera = false;

    Bounds LocalBounds() const override;
    void Submit(DrawList& list) override;
    std::size_t DrawForeseen(Gpu& gpu, std::size_t count) override;
    void Describe(Fields& f) override;
};

} // namespace Engine
