#include "engine/render/pipeline/ScreenPasses.h"

#include "engine/render/Gpu.h"
#include "engine/render/gl/Surface.h"

namespace Engine {
namespace {

/// Less blur than this moves no pixel.
constexpr float VisibleBlur = 0.05f;

} // namespace

void ScreenPasses::DrawFog(Gl::Surface& scene, const View& view, const AltitudeFogVolume& fog) {
    scene.SampleDepth();
    scene.Bind();
    Gl::Shader& shader = Use("mist", "");
    shader.Set("uFromClip", glm::inverse(view.RelativeToClip()));
    shader.Set("uEye", view.position);
    shader.Set("uColor", fog.fogColor);
    shader.Set("uHeight", Vector2(fog.fogHeightMin, fog.fogHeightMax));
    Cover(true);
}

void ScreenPasses::DrawFinished(Vector2Int sceneSize, const Finish& finish) {
    GLint viewport[4]{};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::string defines;
    if (finish.smoothEdges) defines += "#define SMOOTH_EDGES\n";
    if (sceneSize == Vector2Int(viewport[2], viewport[3])) defines += "#define PIXEL_FOR_TEXEL\n";
    if (finish.toTexture) defines += "#define TO_TEXTURE\n";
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

void ScreenPasses::Cover(bool blend) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    Gl::SetEnabled(GL_BLEND, blend);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_noVertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    _gpu.CountDraw(2);
}

} // namespace Engine
