#pragma once

#include <cstdint>
#include <memory>

struct ImDrawData;

namespace Engine {

class OverlayContext;
class Texture;

/// Draws the panel's triangles through the renderer's overlay pass, with the font as an ordinary texture.
class DebugMenuDrawing {
public:
    static const char* FontFile();

    /// A coverage map, top row first.
    void SetFont(const unsigned char* pixels, int width, int height);
    /// What the library is told to name the font by.
    void* FontId() const { return _font.get(); }
    void Draw(OverlayContext& context, const ImDrawData& data);

private:
    struct Programs;

    std::shared_ptr<Texture> _font;
};

} // namespace Engine
