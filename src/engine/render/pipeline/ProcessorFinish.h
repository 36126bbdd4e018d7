#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/gl/Gl.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine {

namespace Gl {
class Surface;
}

/// The speed blur's shape, as finish.glsl has it, in the picture's coordinates, from 0 to 1 across it.
namespace SpeedBlur {
/// No pixel nearer the middle than this moves; from there, the streak grows to its whole length at `FullReach`.
inline constexpr float SharpReach = 0.2f, FullReach = 0.55f;
/// The streak's length at its whole and at a blur of 1.
inline constexpr float Stride = 0.03f;
/// The streak's share of a pixel is the blur times this times how far it has grown, up to `MostShare`.
inline constexpr float SharePerBlur = 4, MostShare = 0.9f;
} // namespace SpeedBlur

/// The finishing pass of an opaque view onto the frame worked out on the processor, for a software rasteriser, which
/// would otherwise shade the whole frame with finish.glsl: the scene's small picture is read back, enlarged, streaked
/// and coloured in loops of its own, and copied into the frame whole, which the rasteriser does as a copy of memory.
/// The picture is the shader's to within a level or two of each colour (a streak's tap may land a texel over).
class ProcessorFinish {
public:
    /// Pixels of the picture: x, y, width and height.
    using PixelRect = glm::ivec4;

    /// What the pass does, as `ScreenPasses::Finish` has it for an opaque view.
    struct Look {
        float blur = 0;       ///< the speed blur; none at all at 0
        float saturation = 1; ///< a factor
        std::optional<Color> seaOfFog;
        /// Where the speed blur is drawn in its parts, as `ScreenPasses::DrawFinished` draws it: the sharp middle
        /// without its streak, and beyond `streakNear` the streak alone. Empty, the streak is drawn over it all.
        PixelRect sharp{0};
        PixelRect streakNear{0};
    };

    /// How the finished picture's pixels lie.
    struct Order {
        bool blueFirst = false;   ///< each pixel's bytes blue, green, red, alpha rather than red first
        bool topRowFirst = false; ///< rather than the bottom row first
    };

    /// The finished picture of `size` from the scene's pixels of `sceneSize`, which take the sea of fog on the way:
    /// the scene's bottom row first, each pixel's bytes in the order red, green, blue, alpha. The result's alpha is
    /// whole.
    static void Finish(std::span<std::uint32_t> scene, Vector2Int sceneSize, std::span<std::uint32_t> into,
                       Vector2Int size, const Look& look, Order order);

    /// Reads the scene back, finishes it and copies it over the bound framebuffer's viewport, which starts at its
    /// corner. The scene has one sample to a pixel.
    void Draw(const Gl::Surface& scene, const Look& look);

private:
    /// Makes the texture that the picture is copied from, of the size, blue first if the rasteriser takes that.
    void Prepare(Vector2Int size);

    std::vector<std::uint32_t> _scene, _finished;
    Vector2Int _size{0};
    bool _blueFirst = false;
    std::optional<Gl::Texture> _texture;
    std::optional<Gl::Framebuffer> _framebuffer;
};

} // namespace Engine
