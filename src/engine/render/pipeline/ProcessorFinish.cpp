#include "engine/render/pipeline/ProcessorFinish.h"

#include "engine/core/SideBySide.h"
#include "engine/render/gl/Surface.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cmath>

/// Made twice, for processors with the wider vector lanes and for the rest: the loader takes the one that runs.
#define CLONES __attribute__((target_clones("avx2", "default")))

namespace Engine {
namespace {

/// The first and third bytes of a pixel, each in a lane of 16 bits that its products fit.
constexpr std::uint32_t EvenBytes = 0x00FF00FF;
constexpr std::uint32_t WholeAlpha = 0xFF000000;
/// A weight of this is the second pixel whole.
constexpr std::uint32_t WholeWeight = 256;

/// The two pixels blended by the share of the second, out of `WholeWeight`, each byte rounded: two channels at a
/// time in the lanes of one product.
std::uint32_t Blend(std::uint32_t first, std::uint32_t second, std::uint32_t weight) {
    const std::uint32_t rest = WholeWeight - weight, half = 0x00800080;
    const std::uint32_t even = (((first & EvenBytes) * rest + (second & EvenBytes) * weight + half) >> 8) & EvenBytes;
    const std::uint32_t odd =
        ((first >> 8 & EvenBytes) * rest + (second >> 8 & EvenBytes) * weight + half) & ~EvenBytes;
    return even | odd;
}

/// A share of 0..1 as a weight, rounded.
std::uint32_t Weight(float share) {
    return static_cast<std::uint32_t>(share * WholeWeight + 0.5f);
}

std::uint32_t Packed(const Color& color) {
    const auto byte = [](float channel) { return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255)); };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | WholeAlpha;
}

/// A texel's neighbours along one side of the picture and the share of the second, for a linear filter's read at
/// each pixel's middle, as the rasteriser reads a texture: to a 256th of a texel.
struct Taps {
    std::vector<int> first, second;
    std::vector<std::uint32_t> weight;

    Taps(int pixels, int texels) : first(pixels), second(pixels), weight(pixels) {
        const double scale = static_cast<double>(texels) / pixels;
        for (int pixel = 0; pixel < pixels; ++pixel) {
            const long at = std::lround(((pixel + 0.5) * scale - 0.5) * WholeWeight);
            const long texel = at >> 8; // rounded down, also below nothing
            first[pixel] = static_cast<int>(std::clamp(texel, 0L, texels - 1L));
            second[pixel] = static_cast<int>(std::clamp(texel + 1, 0L, texels - 1L));
            weight[pixel] = texel < 0 ? 0 : static_cast<std::uint32_t>(at & (WholeWeight - 1));
        }
    }
};

/// The speed blur's ways of drawing a pixel, as finish.glsl has them.
enum class Streak {
    None,    ///< the blur's sharp middle
    OneTap,  ///< over the pixel, from one tap shifted over both strides
    TwoTaps, ///< over the pixel
    Alone,   ///< without the pixel's own texels, far out
};

/// Where a pixel of a row lies in the speed blur's parts.
Streak StreakAt(int x, int y, const ProcessorFinish::Look& look, bool inParts) {
    if (!inParts) return Streak::TwoTaps;
    const auto inside = [&](const ProcessorFinish::PixelRect& r) {
        return x >= r.x && x < r.x + r.z && y >= r.y && y < r.y + r.w;
    };
    if (inside(look.sharp)) return Streak::None;
    return inside(look.streakNear) ? Streak::OneTap : Streak::Alone;
}

/// The texels that the streak's taps read for each pixel of a row, and the share of the streak in it.
struct StreakTaps {
    std::vector<int> first, second;
    std::vector<std::uint32_t> share;

    explicit StreakTaps(int pixels) : first(pixels), second(pixels), share(pixels) {}
};

/// The pixels of a row from `from` to before `to` in one way of the streak, as the shader works them out: the taps
/// first, in a loop that the compiler spreads over the processor's vector lanes, then their texels.
CLONES void StreakRow(std::span<const std::uint32_t> scene, Vector2Int sceneSize, const std::uint32_t* sharp,
                      std::uint32_t* row, int from, int to, int y, Vector2Int size, float blur, Streak streak,
                      StreakTaps& taps) {
    using namespace SpeedBlur;
    const float texelsX = static_cast<float>(sceneSize.x), texelsY = static_cast<float>(sceneSize.y);
    const float lastX = texelsX - 1, lastY = texelsY - 1;
    const float perPixel = 1 / static_cast<float>(size.x);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size.y);
    const float outwardY = v - 0.5f;
    const float shiftY = (static_cast<float>(y) + 0.5f) * 0.5698403f;
    const float shifts = streak == Streak::OneTap ? 2 : 1; // one tap shifted over both strides
    // Texel indices by way of floats, which hold them whole: the lanes multiply floats more readily than integers.
    const auto index = [&](float u, float w) {
        const float tx = std::min(static_cast<float>(static_cast<int>(u * texelsX)), lastX);
        const float ty = std::min(static_cast<float>(static_cast<int>(w * texelsY)), lastY);
        return static_cast<int>(ty * texelsX + tx);
    };
    int* first = taps.first.data();
    int* second = taps.second.data();
    std::uint32_t* share = taps.share.data();
    for (int x = from; x < to; ++x) {
        const float u = (static_cast<float>(x) + 0.5f) * perPixel;
        const float outwardX = u - 0.5f;
        // Never below nothing, so that no check of the library's is needed.
        const float length = __builtin_elementwise_sqrt(outwardX * outwardX + outwardY * outwardY);
        const float t = std::clamp((length - SharpReach) * (1 / (FullReach - SharpReach)), 0.0f, 1.0f);
        const float amount = t * t * (3 - 2 * t);
        const float along = amount * blur * Stride;
        const float strideX = outwardX * along, strideY = outwardY * along;
        const float dither = (static_cast<float>(x) + 0.5f) * 0.7548777f + shiftY;
        const float shift = (dither - static_cast<float>(static_cast<int>(dither))) * shifts; // dither is positive
        const float startX = u - strideX * shift, startY = v - strideY * shift;
        first[x] = index(startX, startY);
        second[x] = index(startX - strideX, startY - strideY);
        share[x] = Weight(std::min(amount * blur * SharePerBlur, MostShare));
    }
    switch (streak) {
    case Streak::OneTap:
        for (int x = from; x < to; ++x)
            row[x] = Blend(sharp[x], scene[static_cast<std::size_t>(first[x])], share[x]);
        break;
    case Streak::TwoTaps:
        for (int x = from; x < to; ++x)
            row[x] = Blend(sharp[x],
                           Blend(scene[static_cast<std::size_t>(first[x])], scene[static_cast<std::size_t>(second[x])],
                                 WholeWeight / 2),
                           share[x]);
        break;
    case Streak::Alone:
        for (int x = from; x < to; ++x)
            row[x] = Blend(scene[static_cast<std::size_t>(first[x])], scene[static_cast<std::size_t>(second[x])],
                           WholeWeight / 2);
        break;
    case Streak::None: break;
    }
}

/// Moves each pixel's colour toward its grey, or away from it beyond a factor of 1, as finish.glsl does.
CLONES void Saturate(std::uint32_t* row, std::size_t width, float saturation) {
    const int factor = static_cast<int>(std::lround(saturation * WholeWeight));
    for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t& pixel = row[x];
        const int r = static_cast<int>(pixel & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                  b = static_cast<int>(pixel >> 16 & 0xFF);
        const int grey = (r * 77 + g * 150 + b * 29 + 128) >> 8; // 0.299, 0.587 and 0.114 of 256
        const auto toward = [&](int channel) {
            return static_cast<std::uint32_t>(std::clamp(grey + (((channel - grey) * factor + 128) >> 8), 0, 255));
        };
        pixel = toward(r) | toward(g) << 8 | toward(b) << 16 | (pixel & WholeAlpha);
    }
}

/// What every band of the finished picture's rows reads.
struct Picture {
    std::span<const std::uint32_t> scene;
    Vector2Int sceneSize;
    std::span<std::uint32_t> into;
    Vector2Int size;
    const ProcessorFinish::Look& look;
    ProcessorFinish::Order order;
    Taps across, up;
};

/// The row of texels enlarged across by the taps.
CLONES void Enlarge(const std::uint32_t* texels, const Taps& across, std::uint32_t* row, std::size_t width) {
    const int* first = across.first.data();
    const int* second = across.second.data();
    const std::uint32_t* weight = across.weight.data();
    for (std::size_t x = 0; x < width; ++x)
        row[x] = Blend(texels[first[x]], texels[second[x]], weight[x]);
}

/// Two rows blended by the share of the second, from `from` to before `to`.
CLONES void BlendRows(const std::uint32_t* below, const std::uint32_t* above, std::uint32_t weight, std::uint32_t* into,
                      int from, int to) {
    for (int x = from; x < to; ++x)
        into[x] = Blend(below[x], above[x], weight);
}

/// Gives each pixel of the row a whole alpha, and swaps its red and blue if asked.
CLONES void Seal(std::uint32_t* row, std::size_t width, bool blueFirst) {
    for (std::size_t x = 0; x < width; ++x) {
        const std::uint32_t pixel = row[x];
        row[x] = blueFirst ? (pixel & 0x0000FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF) | WholeAlpha
                           : pixel | WholeAlpha;
    }
}

/// The rows of the finished picture from `from` to before `to`, counted from the bottom.
void FinishRows(const Picture& picture, int from, int to) {
    const auto& [scene, sceneSize, into, size, look, order, across, up] = picture;
    const bool streaked = look.blur > 0;
    const bool inParts = look.sharp.z > 0 && look.sharp.w > 0;
    // The filtered enlargement across first, of each row of texels once, as the rows of pixels come to need it: the
    // two that the last row read are kept, one in the place of the even rows and one in that of the odd.
    const auto width = static_cast<std::size_t>(size.x);
    std::vector<std::uint32_t> wide(2 * width), sharp(width);
    std::array<int, 2> wideRow{-1, -1};
    const auto enlarged = [&](int texelRow) {
        std::uint32_t* row = &wide[static_cast<std::size_t>(texelRow & 1) * width];
        if (std::exchange(wideRow[static_cast<std::size_t>(texelRow & 1)], texelRow) == texelRow) return row;
        Enlarge(&scene[static_cast<std::size_t>(texelRow) * static_cast<std::size_t>(sceneSize.x)], across, row, width);
        return row;
    };
    StreakTaps taps(size.x);
    for (int y = from; y < to; ++y) {
        const int line = order.topRowFirst ? size.y - 1 - y : y;
        std::uint32_t* row = &into[static_cast<std::size_t>(line) * width];
        const auto filter = [&](int left, int right, std::uint32_t* pixels) {
            const std::uint32_t* below = enlarged(up.first[y]);
            BlendRows(below, enlarged(up.second[y]), up.weight[y], pixels, left, right);
        };
        if (!streaked) {
            filter(0, size.x, row);
        } else {
            // In runs of pixels that take the streak the same way, cut where the parts' sides cross the row.
            std::array<int, 6> cuts{0,
                                    look.streakNear.x,
                                    look.sharp.x,
                                    look.sharp.x + look.sharp.z,
                                    look.streakNear.x + look.streakNear.z,
                                    size.x};
            for (int& cut : cuts)
                cut = std::clamp(cut, 0, size.x);
            std::ranges::sort(cuts);
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                const int left = cuts[i], right = cuts[i + 1];
                if (left == right) continue;
                const Streak streak = StreakAt(left, y, look, inParts);
                // Where the streak is drawn alone, the pixel's own texels are not read.
                if (streak != Streak::Alone) filter(left, right, streak == Streak::None ? row : sharp.data());
                if (streak != Streak::None)
                    StreakRow(scene, sceneSize, sharp.data(), row, left, right, y, size, look.blur, streak, taps);
            }
        }
        if (look.saturation != 1) Saturate(row, width, look.saturation);
        Seal(row, width, order.blueFirst);
    }
}

/// The texels as they are seen, under the fog that their alpha does not keep.
CLONES void SeeUnderFog(std::uint32_t* texels, std::size_t count, std::uint32_t fog) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t alpha = texels[i] >> 24;
        texels[i] = Blend(fog, texels[i], alpha + (alpha >> 7));
    }
}

} // namespace

void ProcessorFinish::Finish(std::span<std::uint32_t> scene, Vector2Int sceneSize, std::span<std::uint32_t> into,
                             Vector2Int size, const Look& look, Order order) {
    // In bands of rows, side by side: the rasteriser's threads wait for the picture meanwhile.
    const std::size_t bands = std::min<std::size_t>(SideBySideHelpers() + 1, 4);
    const auto band = [&](std::size_t index, int rows) { return static_cast<int>(index * rows / bands); };
    if (look.seaOfFog) {
        const std::uint32_t fog = Packed(*look.seaOfFog);
        SideBySide(bands, [&](std::size_t index, std::size_t) {
            const auto texels = [&](std::size_t i) {
                return static_cast<std::size_t>(band(i, sceneSize.y) * sceneSize.x);
            };
            SeeUnderFog(&scene[texels(index)], texels(index + 1) - texels(index), fog);
        });
    }
    const Picture picture{scene, sceneSize, into, size, look, order, {size.x, sceneSize.x}, {size.y, sceneSize.y}};
    SideBySide(bands, [&](std::size_t index, std::size_t) {
        FinishRows(picture, band(index, size.y), band(index + 1, size.y));
    });
}

void ProcessorFinish::Draw(const Gl::Surface& scene, const Look& look) {
    GLint viewport[4]{}, frame = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    const Vector2Int size(viewport[2], viewport[3]), sceneSize = scene.Size();
    Prepare(size);
    _scene.resize(static_cast<std::size_t>(sceneSize.x) * static_cast<std::size_t>(sceneSize.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.Id());
    glReadPixels(0, 0, sceneSize.x, sceneSize.y, GL_RGBA, GL_UNSIGNED_BYTE, _scene.data());
    // The window's rows lie top first in the rasteriser's memory, an off-screen picture's bottom first: a copy that
    // keeps them in order is a copy of memory.
    const bool window = frame == 0;
    Finish(_scene, sceneSize, _finished, size, look, {.blueFirst = _blueFirst, .topRowFirst = window});
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, *_texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.x, size.y, _blueFirst ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE,
                    _finished.data());
    // A copy of the same size and kind of pixels, which the rasteriser makes as a copy of memory.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, *_framebuffer);
    glBlitFramebuffer(0, window ? size.y : 0, size.x, window ? 0 : size.y, viewport[0], viewport[1],
                      viewport[0] + size.x, viewport[1] + size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
}

void ProcessorFinish::Prepare(Vector2Int size) {
    if (_texture && size == _size) return;
    _size = size;
    _finished.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
    // A window's pixels are blue first, and a copy into it from a texture of the same kind is a plain one.
    for (const bool blueFirst : {true, false}) {
        _texture.emplace();
        _framebuffer.emplace();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, *_texture);
        if (blueFirst)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, size.x, size.y, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        else
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
        Gl::SetSampling(GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, *_framebuffer);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *_texture, 0);
        _blueFirst = blueFirst;
        if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return;
    }
}

} // namespace Engine
