#include "engine/render/pipeline/ProcessorFinish.h"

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
/// each pixel's middle, as the rasteriser reads a texture, to an eighth of a byte of the texel's width.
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
enum class Streak { None, OneTap, TwoTaps, Alone };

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
    constexpr float Sharp = 0.2f, SharpEnd = 0.55f, Stride = 0.03f, MostShare = 0.9f, SharePerBlur = 4;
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
        const float t = std::clamp((length - Sharp) * (1 / (SharpEnd - Sharp)), 0.0f, 1.0f);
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
CLONES void Saturate(std::span<std::uint32_t> row, float saturation) {
    const int factor = static_cast<int>(std::lround(saturation * WholeWeight));
    for (std::uint32_t& pixel : row) {
        const int r = static_cast<int>(pixel & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
                  b = static_cast<int>(pixel >> 16 & 0xFF);
        const int grey = (r * 77 + g * 150 + b * 29 + 128) >> 8; // 0.299, 0.587 and 0.114 of 256
        const auto toward = [&](int channel) {
            return static_cast<std::uint32_t>(std::clamp(grey + (((channel - grey) * factor + 128) >> 8), 0, 255));
        };
        pixel = toward(r) | toward(g) << 8 | toward(b) << 16 | (pixel & WholeAlpha);
    }
}

} // namespace

CLONES void ProcessorFinish::Finish(std::span<std::uint32_t> scene, Vector2Int sceneSize, std::span<std::uint32_t> into,
                                    Vector2Int size, const Look& look, Order order) {
    if (look.seaOfFog) {
        // Each texel as it is seen, under the fog that its alpha does not keep.
        const std::uint32_t fog = Packed(*look.seaOfFog);
        for (std::uint32_t& texel : scene) {
            const std::uint32_t alpha = texel >> 24;
            texel = Blend(fog, texel, alpha + (alpha >> 7));
        }
    }
    const bool streaked = look.blur > 0;
    const bool inParts = look.sharp.z > 0 && look.sharp.w > 0;
    const Taps across(size.x, sceneSize.x), up(size.y, sceneSize.y);
    // The filtered enlargement across first, of each row of texels once, as the rows of pixels come to need it: the
    // two that the last row read are kept, one in the place of the even rows and one in that of the odd.
    const auto width = static_cast<std::size_t>(size.x);
    std::vector<std::uint32_t> wide(2 * width), sharp(width);
    std::array<int, 2> wideRow{-1, -1};
    const auto enlarged = [&](int texelRow) {
        std::uint32_t* row = &wide[static_cast<std::size_t>(texelRow & 1) * width];
        if (std::exchange(wideRow[static_cast<std::size_t>(texelRow & 1)], texelRow) == texelRow) return row;
        const std::uint32_t* texels =
            &scene[static_cast<std::size_t>(texelRow) * static_cast<std::size_t>(sceneSize.x)];
        for (std::size_t x = 0; x < width; ++x)
            row[x] = Blend(texels[across.first[x]], texels[across.second[x]], across.weight[x]);
        return row;
    };
    StreakTaps taps(size.x);
    for (int y = 0; y < size.y; ++y) {
        const int line = order.topRowFirst ? size.y - 1 - y : y;
        std::uint32_t* row = &into[static_cast<std::size_t>(line) * width];
        const auto filter = [&](int from, int to, std::uint32_t* into) {
            const std::uint32_t *below = enlarged(up.first[y]), *above = enlarged(up.second[y]);
            const std::uint32_t weight = up.weight[y];
            for (int x = from; x < to; ++x)
                into[x] = Blend(below[x], above[x], weight);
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
                const int from = cuts[i], to = cuts[i + 1];
                if (from == to) continue;
                const Streak streak = StreakAt(from, y, look, inParts);
                // Where the streak is drawn alone, the pixel's own texels are not read.
                if (streak != Streak::Alone) filter(from, to, streak == Streak::None ? row : sharp.data());
                if (streak != Streak::None)
                    StreakRow(scene, sceneSize, sharp.data(), row, from, to, y, size, look.blur, streak, taps);
            }
        }
        const std::span<std::uint32_t> finished(row, width);
        if (look.saturation != 1) Saturate(finished, look.saturation);
        for (std::uint32_t& pixel : finished)
            pixel = order.blueFirst ? (pixel & 0x0000FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF) | WholeAlpha
                                    : pixel | WholeAlpha;
    }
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
