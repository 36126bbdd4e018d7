#include "engine/render/pipeline/ScreenPasses.h"

#include "engine/render/Gpu.h"
#include "engine/render/gl/Surface.h"

namespace Engine {
namespace {

/// Less blur than this moves no pixel.
constexpr float VisibleBlur = 0.05f;

} // namespace

void ScreenPasses::DrawFog(Gl::Surface& scene, const View& view, const CustomFogVolume& fog, float seconds) {
    Gl::Shader& shader = BeginFog(scene, view, "");
    shader.Set("uColor", fog.fogColor);
    shader.Set("uDensity", fog.fogDensity);
    shader.Set("uDistance", Vector3(fog.distanceStart, fog.distanceEnd, fog.useDistanceFog ? fog.distanceDensity : 0));
    shader.Set("uHeight", Vector3(fog.heightMin, fog.heightMax, fog.useHeightFog ? fog.heightDensity : 0));
    shader.Set("uNoise", Vector4(fog.noiseScale, fog.useNoise ? fog.noiseIntensity : 0, fog.noiseSpeed * seconds));
    shader.Set("uSky", fog.applySkyFog ? 1.0f : 0.0f);
    Cover(true);
}

void ScreenPasses::DrawFog(Gl::Surface& scene, const View& view, const AltitudeFogVolume& fog) {
    Gl::Shader& shader = BeginFog(scene, view, "#define BAND\n");
    shader.Set("uColor", fog.fogColor);
    shader.Set("uHeight", Vector3(fog.fogHeightMin, fog.fogHeightMax, 1));
    Cover(true);
}

void ScreenPasses::DrawFinished(Vector2Int sceneSize, const Finish& finish) {
    GLint viewport[4]{};
    glGetIntegerv(GL_VIEWPORT, viewport);
    std::string defines;
    if (finish.smoothEdges) defines += "#define SMOOTH_EDGES\n";
    if (finish.smoothEdges && sceneSize == Vector2Int(viewport[2], viewport[3])) defines += "#define PIXEL_FOR_TEXEL\n";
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

Gl::Shader& ScreenPasses::BeginFog(Gl::Surface& scene, const View& view, const std::string& defines) {
    scene.SampleDepth();
    scene.Bind();
    Gl::Shader& shader = Use("mist", defines);
    shader.Set("uFromClip", glm::inverse(view.RelativeToClip()));
    shader.Set("uEye", view.position);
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
