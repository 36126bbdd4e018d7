#include "engine/render/pipeline/ScreenPasses.h"

#include "engine/render/Gpu.h"
#include "engine/render/gl/Surface.h"

namespace Engine {
namespace {

/// Less blur than this moves no pixel.
constexpr float VisibleBlur = 0.05f;
/// Pixels of room around the part of the picture that the sea of fog can reach.
constexpr int FogMargin = 1;
/// The share of the nearest depth of the sea of fog that is still drawn, for the depth buffer's rounding.
constexpr float FogDepthMargin = 0.99f;

/// Where the sea of fog can lie on the picture. Seen from above the fog's top, a pixel's ray is straight, so it reaches
/// below the top only if its point on the far plane lies below it, and only farther from the eye than the eye's height
/// above it.
struct FogReach {
    bool any = true;
    glm::ivec4 pixels{0};    ///< x, y, width and height
    float nearestDepth = -1; ///< in normalised device coordinates: nothing nearer is fogged
};

FogReach ReachOf(const View& view, float top, Vector2Int size) {
    const float above = view.position.y - top;
    if (view.orthographic || above <= 0) return {.pixels = {0, 0, size}};

    constexpr std::array<Vector2, 4> Corners{Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)};
    std::array<float, 4> heights{};
    for (std::size_t i = 0; i < Corners.size(); ++i)
        heights[i] = view.ViewportToWorld(Vector3(Corners[i], view.farClip)).y - top;
    // The far plane's heights change linearly across it, so its part below the top is the square cut along a line.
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
    if (low.x > high.x) return {.any = false};

    // The depth along the view is the distance times the cosine off its axis, which is least at the corners.
    const float cornerDistance = Distance(view.ViewportToWorld(Vector3(0, 0, view.farClip)), view.position);
    const float nearest = above * view.farClip / cornerDistance * FogDepthMargin;
    if (nearest >= view.farClip) return {.any = false};
    const Vector4 clip = view.RelativeToClip() * Vector4(view.Forward() * std::max(nearest, view.nearClip), 1);

    const Vector2Int from = glm::max(Vector2Int(glm::floor(low * Vector2(size))) - FogMargin, 0);
    const Vector2Int to = glm::min(Vector2Int(glm::ceil(high * Vector2(size))) + FogMargin, size);
    return {.pixels = {from, to - from}, .nearestDepth = nearest > view.nearClip ? clip.z / clip.w : -1};
}

} // namespace

void ScreenPasses::DrawFog(Gl::Surface& scene, const View& view, const AltitudeFogVolume& fog) {
    const FogReach reach = ReachOf(view, fog.fogHeightMax, scene.Size());
    if (!reach.any) return;
    scene.SampleDepth();
    scene.Bind();
    Gl::Shader& shader = Use("mist", "");
    shader.Set("uFromClip", glm::inverse(view.RelativeToClip()));
    shader.Set("uEye", view.position);
    shader.Set("uColor", fog.fogColor);
    shader.Set("uHeight", Vector2(fog.fogHeightMin, fog.fogHeightMax));
    shader.Set("uNearest", reach.nearestDepth);
    // The pass shades only the pixels that the fog can reach, and leaves out those whose depth is nearer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(reach.pixels.x, reach.pixels.y, reach.pixels.z, reach.pixels.w);
    Cover(true, reach.nearestDepth > -1);
    glDisable(GL_SCISSOR_TEST);
}

void ScreenPasses::DrawFinished(Vector2Int sceneSize, const Finish& finish) {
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
    if (finish.saturation != 1) defines += "#define SATURATION\n";

    Gl::Shader& shader = Use("finish", defines);
    shader.Set("uTexel", 1.0f / Vector2(sceneSize));
    shader.Set("uBlur", finish.blur);
    shader.Set("uSaturation", finish.saturation);
    Cover(finish.blend);
}

Gl::Shader& ScreenPasses::Use(std::string_view name, const std::string& defines) {
    Gl::Shader& shader = _shaders.try_emplace(defines + std::string(name), name, defines).first->second;
    shader.Use();
    return shader;
}

void ScreenPasses::Cover(bool blend, bool behindOnly) {
    Gl::SetEnabled(GL_DEPTH_TEST, behindOnly);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    Gl::SetEnabled(GL_BLEND, blend);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_noVertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    _gpu.CountDraw(2);
}

} // namespace Engine
