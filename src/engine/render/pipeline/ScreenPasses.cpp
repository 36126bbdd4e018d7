#include "engine/render/pipeline/ScreenPasses.h"

#include "engine/render/Gpu.h"
#include "engine/render/gl/Surface.h"
#include "engine/render/pipeline/SkyDome.h"

#include <vector>

namespace Engine {
namespace {

/// Less blur than this moves no pixel.
constexpr float VisibleBlur = 0.05f;
/// Pixels of room around the part of the picture that the sea of fog can reach.
constexpr int FogMargin = 1;

/// Pixels of the picture: x, y, width and height.
using PixelRect = glm::ivec4;

bool IsEmpty(const PixelRect& pixels) {
    return pixels.z <= 0 || pixels.w <= 0;
}

/// The corners of the picture, in order around it.
constexpr std::array<Vector2, 4> Corners{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};

/// The pixels whose points on the far plane lie below the height, with a margin round them.
PixelRect FarPlaneBelow(const View& view, float height, Vector2Int size) {
    std::array<float, 4> heights{};
    for (std::size_t i = 0; i < Corners.size(); ++i)
        heights[i] = view.ViewportToWorld(Vector3(Corners[i], view.farClip)).y - height;
    // The far plane's heights change linearly across it, so that part of it is the square cut along a line.
    Vector2 low(Infinity), high(-Infinity);
    for (std::size_t i = 0; i < Corners.size(); ++i) {
        const std::size_t next = (i + 1) % Corners.size();
        const auto take = [&](Vector2 point) {
            low = glm::min(low, point);
            high = glm::max(high, point);
        };
        if (heights[i] < 0) take(Corners[i]);
        if ((heights[i] < 0) != (heights[next] < 0))
            take(glm::mix(Corners[i], Corners[next], heights[i] / (heights[i] - heights[next])));
    }
    if (low.x > high.x) return PixelRect{0};
    const Vector2Int from = glm::max(Vector2Int(glm::floor(low * Vector2(size))) - FogMargin, 0);
    const Vector2Int to = glm::min(Vector2Int(glm::ceil(high * Vector2(size))) + FogMargin, size);
    return {from, to - from};
}

/// Where the sea of fog can lie on the picture. Seen from above the fog's top, a pixel's ray is straight, so it
/// reaches below the top only if its point on the far plane lies below it.
PixelRect ReachOf(const View& view, const AltitudeFogVolume& fog, Vector2Int size) {
    if (view.orthographic || view.position.y <= fog.fogHeightMax) return {0, 0, size};
    return FarPlaneBelow(view, fog.fogHeightMax, size);
}

/// The sea of fog's share on the far plane at the picture's bottom left, and its change across the picture and up it:
/// the plane's height changes linearly across the picture.
Vector3 FarPlaneShare(const View& view, const AltitudeFogVolume& fog) {
    const auto share = [&](Vector2 corner) {
        const float height = view.ViewportToWorld(Vector3(corner, view.farClip)).y;
        return (fog.fogHeightMax - height) / (fog.fogHeightMax - fog.fogHeightMin);
    };
    const float origin = share({0, 0});
    return {origin, share({1, 0}) - origin, share({0, 1}) - origin};
}

void Scissor(const PixelRect& pixels) {
    glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
}

/// The speed blur moves no pixel nearer the middle of the picture than this share of its sides (Sharp in finish.glsl).
constexpr float SharpReach = 0.2f;
/// The rasteriser shades blocks of pixels this wide and high whole, so that a block cut by a scissor is shaded twice.
constexpr int ShadedBlock = 4;

/// The pixels of a picture of the size in the square within the blur's sharp middle, in whole blocks.
PixelRect SharpMiddle(Vector2Int pixels) {
    const Vector2 size(pixels);
    // A pixel's middle lies within it when it does so across and up the picture, at less than the reach over the
    // square root of two.
    const Vector2 from = glm::ceil((0.5f - SharpReach * 0.7f) * size / float(ShadedBlock)) * float(ShadedBlock);
    const Vector2 to = glm::floor((0.5f + SharpReach * 0.7f) * size / float(ShadedBlock)) * float(ShadedBlock);
    return {Vector2Int(from), glm::max(Vector2Int(to - from), 0)};
}

/// How far from the middle of the picture, in its coordinates, the speed blur's streak takes the most of a pixel that
/// it takes (0.9 in finish.glsl), which leaves the edge filter too little of it to show; beyond 1 where it takes less.
float StreakCoverReach(float blur) {
    constexpr float SharpEnd = 0.55f, MostShare = 0.9f, SharePerBlur = 4;
    const float amount = MostShare / (SharePerBlur * blur); // of the smoothstep from Sharp to SharpEnd
    if (amount >= 1) return Infinity;
    // The smoothstep's inverse, by halving: it rises all the way.
    float low = 0, high = 1;
    for (int step = 0; step < 24; ++step) {
        const float t = 0.5f * (low + high);
        (t * t * (3 - 2 * t) < amount ? low : high) = t;
    }
    return SharpReach + high * (SharpEnd - SharpReach);
}

/// The pixels of a picture of the size that lie nearer its middle than the reach across or up it, in whole blocks
/// that take in every such pixel: outside them, every pixel lies at least that far from the middle.
PixelRect WithinReach(Vector2Int pixels, float reach) {
    if (reach >= 0.5f) return {0, 0, pixels};
    const Vector2 size(pixels);
    const Vector2 from = glm::floor((0.5f - reach) * size / float(ShadedBlock)) * float(ShadedBlock);
    const Vector2 to = glm::min(glm::ceil((0.5f + reach) * size / float(ShadedBlock)) * float(ShadedBlock), size);
    return {Vector2Int(from), Vector2Int(to - from)};
}

/// The parts of the rectangle outside the inner one, which lies within it: the bands below and above the inner one
/// and those to its sides.
std::array<PixelRect, 4> Around(const PixelRect& outer, const PixelRect& inner) {
    const int right = inner.x + inner.z, top = inner.y + inner.w;
    return {PixelRect{outer.x, outer.y, outer.z, inner.y - outer.y},
            PixelRect{outer.x, top, outer.z, outer.y + outer.w - top},
            PixelRect{outer.x, inner.y, inner.x - outer.x, inner.w},
            PixelRect{right, inner.y, outer.x + outer.z - right, inner.w}};
}

/// The overlap of two rectangles, empty if they do not overlap.
PixelRect Within(const PixelRect& pixels, const PixelRect& bounds) {
    const glm::ivec2 low = glm::max(glm::ivec2(pixels), glm::ivec2(bounds));
    const glm::ivec2 high = glm::min(glm::ivec2(pixels) + glm::ivec2(pixels.z, pixels.w),
                                     glm::ivec2(bounds) + glm::ivec2(bounds.z, bounds.w));
    return {low, glm::max(high - low, 0)};
}

/// The whole blocks of pixels within each rectangle of the frame, where they are not empty.
std::vector<PixelRect> WholeBlocks(std::span<const Rect> rects) {
    std::vector<PixelRect> blocks;
    for (const Rect& rect : rects) {
        const Vector2Int low(glm::ceil(rect.Min() / float(ShadedBlock)) * float(ShadedBlock));
        const Vector2Int high(glm::floor(rect.Max() / float(ShadedBlock)) * float(ShadedBlock));
        if (low.x < high.x && low.y < high.y) blocks.emplace_back(low, high - low);
    }
    return blocks;
}

/// The parts of the rectangle outside all the others, as rectangles that do not overlap.
std::vector<PixelRect> Outside(const PixelRect& pixels, std::span<const PixelRect> others) {
    std::vector<PixelRect> parts{pixels}, next;
    for (const PixelRect& other : others) {
        next.clear();
        for (const PixelRect& part : parts) {
            const PixelRect overlap = Within(other, part);
            if (IsEmpty(overlap)) {
                next.push_back(part);
                continue;
            }
            for (const PixelRect& around : Around(part, overlap))
                if (!IsEmpty(around)) next.push_back(around);
        }
        std::swap(parts, next);
    }
    return parts;
}

} // namespace

void ScreenPasses::DrawFog(Gl::Surface& scene, const View& view, const AltitudeFogVolume& fog, bool overSurfaces) {
    const PixelRect reach = ReachOf(view, fog, scene.Size());
    if (IsEmpty(reach)) return;
    // The pass shades only the pixels that the fog can reach.
    glEnable(GL_SCISSOR_TEST);
    Scissor(reach);
    Gl::Shader& shader = UseFog();
    if (overSurfaces) {
        shader.Set("uShare", Vector3(1, 0, 0));
        shader.Set("uColor", fog.fogColor.WithAlpha(1));
        LayFog(FogLayer::OverSurfaces);
    }
    shader.Set("uShare", FarPlaneShare(view, fog));
    shader.Set("uColor", fog.fogColor);
    LayFog(FogLayer::OnFarPlane);
    glDisable(GL_SCISSOR_TEST);
}

std::size_t ScreenPasses::DrawFogForeseen(std::size_t count) {
    if (count == 0 || _fogLaidOnFarPlane) return 0;
    Gl::Shader& shader = UseFog();
    // Clear fog leaves its pixel as it was.
    shader.Set("uShare", Vector3(0));
    shader.Set("uColor", Color::Clear);
    glEnable(GL_SCISSOR_TEST);
    Scissor(PixelRect{0, 0, 1, 1});
    LayFog(FogLayer::OnFarPlane);
    glDisable(GL_SCISSOR_TEST);
    return 1;
}

void ScreenPasses::Dim(float brightness) {
    // The fog's program, wholly laid, in black: what it leaves is the brightness.
    Gl::Shader& shader = UseFog();
    shader.Set("uShare", Vector3(1, 0, 0));
    shader.Set("uColor", Color::Black.WithAlpha(1 - Clamp(brightness, 0, 1)));
    Cover(true);
}

void ScreenPasses::DrawFinished(Vector2Int sceneSize, const Finish& finish, std::span<const Rect> covered) {
    const auto draw = [&](const Finish& variant) {
        Gl::Shader& shader = Use("finish", FinishDefines(sceneSize, variant));
        if (variant.seaOfFog)
            shader.Set("uSeaOfFog", Vector3(variant.seaOfFog->r, variant.seaOfFog->g, variant.seaOfFog->b));
        shader.Set("uTexel", 1.0f / Vector2(sceneSize));
        shader.Set("uBlur", variant.blur);
        shader.Set("uSaturation", variant.saturation);
        shader.Set("uOpacity", variant.blend ? variant.opacity : 1.0f);
        Cover(variant.blend);
    };
    GLint viewport[4]{};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const Vector2Int origin(viewport[0], viewport[1]), size(viewport[2], viewport[3]);
    if (glIsEnabled(GL_SCISSOR_TEST)) return draw(finish);
    // The covers are taken in whole blocks, which the rasteriser shades whole: a block cut by a scissor is shaded in
    // each draw that reaches into it.
    std::vector<PixelRect> covers = WholeBlocks(covered);
    // A frame that they cover whole is drawn all the same: the first frames, which the boot's screen covers, make the
    // pass's program, which made later, on a larger heap, raised the load's peak by some 18 MB.
    if (!covers.empty() && Outside({0, 0, size}, covers).empty()) covers.clear();
    const PixelRect middle = SharpMiddle(size);
    const bool blurred = finish.blur > VisibleBlur && !IsEmpty(middle);
    if (!blurred && covers.empty()) return draw(finish);
    const auto scissor = [&](PixelRect pixels) { Scissor({Vector2Int(pixels) + origin, pixels.z, pixels.w}); };
    glEnable(GL_SCISSOR_TEST);
    const auto drawIn = [&](const PixelRect& pixels, const Finish& variant) {
        if (IsEmpty(pixels)) return;
        for (const PixelRect& part : Outside(pixels, covers)) {
            scissor(part);
            draw(variant);
        }
    };
    if (!blurred) {
        drawIn({0, 0, size}, finish);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // The blur's sharp middle takes the variant without its taps, which the software rasteriser would read there too.
    // Far out, where the streak takes the most of each pixel that it takes, the pixel's own texel and the edge filter
    // are left out; between the two the picture takes both.
    const PixelRect filtered = WithinReach(size, StreakCoverReach(finish.blur));
    Finish streaked = finish;
    streaked.smoothEdges = false;
    streaked.streakOnly = true;
    for (const PixelRect& band : Around({0, 0, size}, filtered))
        drawIn(band, streaked);
    Finish near = finish;
    near.shortStreak = true;
    for (const PixelRect& band : Around(filtered, middle))
        drawIn(band, near);
    Finish sharp = finish;
    sharp.blur = 0;
    drawIn(middle, sharp);
    glDisable(GL_SCISSOR_TEST);
}

std::size_t ScreenPasses::DrawForeseen(Vector2Int sceneSize, Finish finish, std::size_t count) {
    GLint viewport[4]{};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::size_t drawn = 0;
    // Play changes the blur and the colour of the main view; where the streak covers the picture, it is drawn alone.
    const bool smoothEdges = finish.smoothEdges;
    for (const float blur : {0.0f, 1.0f})
        for (const float saturation : {1.0f, 0.0f})
            for (const int band : {0, 1, 2}) { // the whole picture, between the middle and far out, far out
                if (band > 0 && blur == 0) continue;
                const bool streakOnly = band == 2;
                finish.blur = blur;
                finish.saturation = saturation;
                finish.smoothEdges = smoothEdges && !streakOnly;
                finish.streakOnly = streakOnly;
                finish.shortStreak = band == 1;
                const std::string defines = FinishDefines(sceneSize, finish);
                if (drawn == count || _shaders.contains(defines + "finish")) continue;
                glViewport(viewport[0], viewport[1], 1, 1);
                Use("finish", defines);
                Cover(finish.blend);
                glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
                ++drawn;
            }
    // The interface's models that fade in, each smoothed in a scene of the frame's size or not (`DrawRenderers`), as
    // the results' screens show them: made there, the compiler's pages stood on the heap that those screens fill.
    const Vector2Int frameSize(viewport[2], viewport[3]);
    for (const bool smooth : {false, true}) {
        const std::string defines = FinishDefines(frameSize, {.smoothEdges = smooth, .blend = true});
        if (drawn == count || _shaders.contains(defines + "finish")) continue;
        glViewport(viewport[0], viewport[1], 1, 1);
        Use("finish", defines);
        Cover(true);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        ++drawn;
    }
    return drawn;
}

void ScreenPasses::DropProgramsUnusedSince(std::uint64_t uses) {
    std::erase_if(_shaders, [&](const auto& entry) { return entry.second.LastUse() < uses; });
    // The fog's program made anew is compiled anew in each way that it is laid.
    if (!_shaders.contains("mist")) _fogLaidOnFarPlane = false;
}

std::string ScreenPasses::FinishDefines(Vector2Int sceneSize, const Finish& finish) const {
    GLint viewport[4]{};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::string defines;
    if (finish.smoothEdges) defines += "#define SMOOTH_EDGES\n";
    if (sceneSize == Vector2Int(viewport[2], viewport[3])) defines += "#define PIXEL_FOR_TEXEL\n";
    if (_fineDerivatives) defines += "#define FINE_DERIVATIVES\n";
    if (finish.toTexture) defines += "#define TO_TEXTURE\n";
    // Nothing that draws over the result, nor the window, takes its alpha.
    if (!finish.toTexture && !finish.blend) defines += "#define OPAQUE\n";
    if (finish.blur > VisibleBlur) defines += "#define BLUR\n";
    if (finish.blur > VisibleBlur && finish.streakOnly) defines += "#define STREAK_ONLY\n";
    if (finish.blur > VisibleBlur && finish.shortStreak && !finish.streakOnly) defines += "#define SHORT_STREAK\n";
    if (finish.saturation != 1) defines += "#define SATURATION\n";
    if (finish.seaOfFog) defines += "#define SEA_OF_FOG\n";
    return defines;
}

Gl::Shader& ScreenPasses::Use(std::string_view name, const std::string& defines) {
    Gl::Shader& shader = _shaders.try_emplace(defines + std::string(name), name, defines).first->second;
    shader.Use();
    return shader;
}

Gl::Shader& ScreenPasses::UseFog() {
    return Use("mist", "");
}

void ScreenPasses::LayFog(FogLayer layer) {
    _fogLaidOnFarPlane |= layer == FogLayer::OnFarPlane;
    switch (layer) {
    case FogLayer::OverSurfaces:
        // By what the surfaces wrote into the alpha that the fog leaves of them, which is whole again afterwards. The
        // far plane has its own layer.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_GREATER);
        glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ONE);
        break;
    case FogLayer::OnFarPlane:
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The far plane's layer lies where the sky or nothing was drawn, the other over all that lies nearer.
    glDepthRangef(SkyDome::Depth, SkyDome::Depth);
    DrawCover();
    glDepthRangef(0, 1);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void ScreenPasses::Cover(bool blend) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Gl::SetEnabled(GL_BLEND, blend);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawCover();
}

void ScreenPasses::DrawCover() {
    glBindVertexArray(_noVertices);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    _gpu.CountDraw(1);
}

} // namespace Engine
