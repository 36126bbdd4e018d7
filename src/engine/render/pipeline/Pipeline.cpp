#include "engine/render/pipeline/Pipeline.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/TextureStore.h"

#include <algorithm>
#include <array>
#include <climits>
#include <ctime>

namespace Engine {
namespace {

constexpr Color Letterbox = Color::FromRgb(0x2b2140);
constexpr int SoftwareShadowSize = 1024;
constexpr int HardwareShadowSize = 2048;
constexpr int MinShadowSize = 256, MaxShadowSize = 4096;
constexpr int PortraitOversampling = 2;
/// A software rasteriser shades a world pass in parts of this much work while the rest is binned.
constexpr int SoftwareHandOver = 4000;
constexpr int FramesBetweenSweeps = 60;
/// Detail for pictures in which nothing may be coarser or left out.
constexpr float FullDetail = 1000;

bool IsSoftwareRasteriser() {
    const std::string_view name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::ranges::any_of(std::array{"llvmpipe", "softpipe", "SwiftShader"},
                               [&](const char* known) { return name.find(known) != std::string_view::npos; });
}

/// `wholeAlpha` leaves the colour as it is but gives it an alpha of 1.
void Clear(const Color& color, bool wholeAlpha = false) {
    glDepthMask(GL_TRUE);
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, wholeAlpha ? 1 : color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

/// The pixels that the list's items can touch, as x, y, width and height.
glm::ivec4 CoveredPixels(DrawList& list, Vector2 size) {
    Vector2 min(1), max(0);
    for (const DrawList::Item& item : list.Items())
        for (const Vector3& corner : item.bounds.Corners()) {
            const Vector3 point = list.GetView().WorldToViewport(corner);
            if (item.custom || (point.z <= 0 && !list.GetView().orthographic)) return {0, 0, size};
            min = glm::min(min, Vector2(point));
            max = glm::max(max, Vector2(point));
        }
    const Vector2 corner = glm::clamp(min * size - 2.0f, Vector2(0), size);
    return {corner, glm::max(glm::min(max * size + 3.0f, size) - corner, 0.0f)};
}

/// The processor time of the calling thread.
double ThreadSeconds() {
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return static_cast<double>(thread.tv_sec) + static_cast<double>(thread.tv_nsec) * 1e-9;
}

/// The processor time of the process's threads other than the calling one.
double OtherThreadsSeconds() {
    timespec process{}, thread{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    return static_cast<double>(process.tv_sec - thread.tv_sec) +
           static_cast<double>(process.tv_nsec - thread.tv_nsec) * 1e-9;
}

} // namespace

Pipeline::Pipeline(RenderSystem& system)
    : _system(system), _software(IsSoftwareRasteriser()), _painter(_gpu, _software ? 0 : 1) {
    glDisable(GL_DITHER);
    if (_software) _painter.handOverAfter = SoftwareHandOver;
    if (_software) system.settings.softShadows = false;
}

void Pipeline::DrawToWindow(Vector2Int windowSize, FrameArea frame, std::function<void()> beforeWindow) {
    _beforeWindow = std::move(beforeWindow);
    const Vector2Int size{frame.width, frame.height};
    if (size == windowSize) {
        DrawFrame({0, size});
        return ReachWindow();
    }

    DrawFrame({Canvas(size).Id(), size});
    ReachWindow();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    Clear(Letterbox);
    glBlitFramebuffer(0, 0, size.x, size.y, frame.x, frame.y, frame.x + size.x, frame.y + size.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

Bitmap Pipeline::DrawToBitmap(Vector2Int size) {
    DrawFrame({Canvas(size).Id(), size});
    Bitmap picture = Gl::ReadPixels(_frame.framebuffer, size);
    for (std::size_t alpha = 3; alpha < picture.bytes.size(); alpha += 4)
        picture.bytes[alpha] = 255;
    return picture;
}

void Pipeline::DrawPortraits(std::span<const PortraitJob> jobs) {
    for (const PortraitJob& job : jobs)
        if (const std::shared_ptr<Texture> texture = job.texture.lock()) DrawPortrait(job, *texture);
    _studio.reset();
}

std::vector<Bitmap> Pipeline::PortraitPixels(std::span<const PortraitJob> jobs) {
    std::vector<Bitmap> pictures;
    std::shared_ptr<Texture> target;
    for (const PortraitJob& job : jobs) {
        const Vector2Int size = glm::max(Vector2Int(job.options.width, job.options.height), 1);
        if (job.parts.empty()) {
            pictures.emplace_back(size.x, size.y);
            continue;
        }
        if (!target || Vector2Int(target->Width(), target->Height()) != size)
            target = Texture::RenderTarget(size.x, size.y);
        DrawPortrait(job, *target);
        pictures.push_back(Read(*target));
    }
    target.reset();
    _studio.reset();
    _gpu.Resource<Gl::TextureStore>().DropOrphans();
    return pictures;
}

void Pipeline::DrawPortrait(const PortraitJob& job, const Texture& target) {
    _list.Begin(job.Frame(), std::nullopt, FullDetail);
    for (const PortraitJob::Part& part : job.parts)
        _list.Add(*part.mesh, part.localToWorld, part.material);
    const Vector2Int size = Vector2Int(target.Width(), target.Height()) * PortraitOversampling;
    if (!_studio || _studio->Size() != size) _studio.emplace(size, Samples());
    Deliver(DrawInStudio(*_studio), &target, {});
}

Bitmap Pipeline::Read(const Texture& target) {
    Bitmap picture(target.Width(), target.Height());
    _gpu.Resource<Gl::TextureStore>().DrawInto(target);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.bytes.data());
    return picture;
}

void Pipeline::DrawFrame(Frame frame) {
    _frame = frame;
    _part = nullptr;
    BeginPart("other");
    _gpu.stats = {};
    _gpu.meshTally = _system.meshTally;
    DropUnused(++_frameNumber % FramesBetweenSweeps == 0);
    constexpr std::array SamplesAlongSlant{1, 4, 16};
    _gpu.Resource<Gl::TextureStore>().UseFiltering(
        SamplesAlongSlant.at(static_cast<std::size_t>(_system.settings.anisotropicFiltering)),
        _system.settings.mipmapLimit);
    _frameCleared = false;
    _madeBeforeFrame = Gl::Shader::Made();
    const int uploadsBefore = Uploads();
    _frameStartSeconds = ThreadSeconds();

    std::vector<Camera*> cameras = _system.cameras;
    std::ranges::stable_sort(cameras, {}, [](const Camera* camera) {
        return std::tuple(!camera->target, camera->overlayOrder, camera->depth);
    });
    int nextOrder = INT_MIN;
    for (Camera* camera : cameras) {
        if (!camera->target && camera->overlayOrder && *camera->overlayOrder >= nextOrder) {
            const int order = std::min(*camera->overlayOrder, INT_MAX - 1);
            DrawOverlays(std::exchange(nextOrder, order + 1), order);
        }
        DrawCamera(*camera, nextOrder);
    }
    DrawOverlays(nextOrder, INT_MAX);
    BindFrame();
    if (const float brightness = Screen::Brightness(); brightness < 1) _passes.Dim(brightness);
    BeginPart(nullptr);
    _gpu.stats.uploads = Uploads() - uploadsBefore;
}

int Pipeline::Uploads() {
    return _gpu.Resource<Gl::MeshStore>().uploads + _gpu.Resource<Gl::TextureStore>().uploads;
}

void Pipeline::DrawOverlays(int firstOrder, int lastOrder) {
    BeginPart("interface");
    for (Overlay* overlay : _system.Overlays()) {
        BindFrame();
        overlay->Draw(*this, firstOrder, lastOrder);
        glDisable(GL_SCISSOR_TEST);
    }
    BeginPart("other");
}

void Pipeline::DrawCamera(Camera& camera, int coveredFrom) {
    camera.beforeRender.Raise();
    _covered.clear();
    if (!camera.target)
        for (const Overlay* overlay : _system.Overlays())
            overlay->Cover(coveredFrom, _covered);
    const RenderSettings& settings = _system.settings;
    const float scale =
        camera.target ? 1 : Clamp(settings.renderScale * (_software ? settings.softwareScale : 1), 0.1f, 2);
    const Vector2 size = camera.target ? camera.PixelSize() : Vector2(_frame.size);
    const Vector2Int sceneSize = glm::max(glm::round(size * scale), 1.0f);
    const ScreenPasses::Finish finish = FinishFor(camera, sceneSize != Vector2Int(size));
    Deliver(DrawScene(camera, sceneSize, finish), camera.target.get(), finish, _covered);
    BeginPart("other");
    camera.afterRender.Raise();
}

Gl::Surface& Pipeline::DrawScene(const Camera& camera, Vector2Int size, const ScreenPasses::Finish& finish) {
    const RenderSettings& settings = _system.settings;
    const Atmosphere& atmosphere = settings.atmosphere;
    const Fog& fog = atmosphere.fog;
    View view = camera.GetView();
    Lighting lighting = LightingFor(view);
    const bool foggy = camera.background != Background::Nothing;
    if (foggy && atmosphere.customFog.IsActive())
        lighting.mist = {atmosphere.customFog, Time::Now(), view.position, view.farClip};
    const bool seaOfFog = HasSeaOfFog(camera);
    if (seaOfFog) lighting.seaOfFog = atmosphere.altitudeFog;

    std::optional<View> sun;
    if (camera.shadows && settings.sunShadows && settings.shadowDistance > 0 && lighting.shadowStrength > 0 &&
        camera.cullingMask.bits != 0) {
        const int resolution = settings.shadowResolution > 0
                                   ? Clamp(settings.shadowResolution, MinShadowSize, MaxShadowSize)
                               : _software ? SoftwareShadowSize
                                           : HardwareShadowSize;
        if (!_shadows || _shadows->Size() != resolution) _shadows.emplace(resolution);
        _shadows->normalBias = std::max(settings.shadowNormalBias, 0.0f);
        _shadows->depthBias = std::max(settings.shadowDepthBias, 0.0f);
        sun = _shadows->Aim(view, lighting.toSun, std::min(settings.shadowDistance, view.farClip));
    }
    View culling = view;
    if (fog.enabled && fog.mode == FogMode::Linear) culling.farClip = Clamp(fog.end, view.nearClip + 1, view.farClip);
    _list.Begin(culling, sun, settings.detail, sun ? _shadows->Reach() : 0);
    _list.finestSkipped = settings.maxLodLevel;
    _list.SetFog(lighting.fog);
    _system.Collect(_list, camera.cullingMask);
    if (settings.hideOccluded) _list.HideOccluded();
    LayCovers(size, finish);
    if (sun) {
        // Only what takes a shadow looks into the map.
        float lowest = Infinity, highest = -Infinity;
        for (const DrawList::Item& item : _list.Items())
            if (item.visible && item.options.receiveShadows && !item.custom && _list.InShadowReach(item.bounds)) {
                lowest = std::min(lowest, item.bounds.Min().y);
                highest = std::max(highest, item.bounds.Max().y);
            }
        _shadows->Narrow(view, lowest, highest);
    }

    Gl::Surface& scene = SceneSurface(size);
    _painter.SetSoftShadows(settings.softShadows ? settings.softShadowQuality : 0);
    _painter.Begin(view, lighting, sun ? &*_shadows : nullptr);
    BeginPart("shadow");
    if (sun) {
        _shadows->BeginCasters();
        _painter.DrawCasters(_list, *sun);
        _shadows->EndCasters();
    }
    BeginPart("opaque");
    scene.Bind();
    // Where the sky is the haze alone, clearing to the haze draws it for far less than the dome's lower half.
    const bool sky = camera.background == Background::Sky && atmosphere.sky;
    const Color haze = sky ? (fog.enabled ? fog.color : atmosphere.sky->horizon) : Color::Clear;
    const bool mistOnSky = lighting.mist.volume.IsActive() && lighting.mist.volume.applySkyFog;
    // Where the finishing pass lays the sea of fog, the alpha of what only the sky covers leaves it to this pass.
    Clear(camera.background == Background::Nothing ? Color::Clear
          : sky && !mistOnSky                      ? haze.WithAlpha(1)
                                                   : camera.backgroundColor,
          finish.seaOfFog.has_value());
    if (!_coveredInScene.empty()) {
        // Nothing passes the depth test under a cover, not even the sky drawn on the far plane.
        glDepthMask(GL_TRUE);
        glEnable(GL_SCISSOR_TEST);
        glClearDepthf(0);
        for (const Rect& rect : _coveredInScene) {
            glScissor(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                      static_cast<int>(rect.height));
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glClearDepthf(1);
        glDisable(GL_SCISSOR_TEST);
    }
    _painter.DrawOpaque(_list);
    BeginPart("sky");
    if (sky) {
        DrawSky(view, *atmosphere.sky, haze, lighting.mist, mistOnSky);
        _painter.Begin(view, lighting, sun ? &*_shadows : nullptr);
    }

    if (camera.requiresDepthTexture) {
        scene.SampleDepth(DrawList::DepthTextureUnit);
        scene.Bind();
    }
    BeginPart("translucent");
    _painter.DrawTranslucent(_list);
    BeginPart("fog");
    if (seaOfFog) _passes.DrawFog(scene, view, atmosphere.altitudeFog, !finish.seaOfFog);
    if (foggy && !camera.target) DrawForeseen(seaOfFog);
    return scene;
}

void Pipeline::LayCovers(Vector2Int size, const ScreenPasses::Finish& finish) {
    _coveredInScene.clear();
    if (_covered.empty()) return;
    // The finishing pass reads a texel or two around each pixel for its filters, and its streak up to twice a stride
    // of 0.03 of the picture outwards, as far as a corner: a margin of that much, twice over, stays clear of it.
    const Vector2 scale = Vector2(size) / Vector2(_frame.size);
    const float margin = 2 + 2 * finish.blur * 0.03f * 2 * 0.75f * static_cast<float>(std::max(size.x, size.y));
    std::vector<Rect> inViewport;
    for (const Rect& rect : _covered) {
        // Shrunk to whole texels of the scene.
        const Vector2 low = glm::ceil(rect.Min() * scale + margin);
        const Vector2 high = glm::floor(rect.Max() * scale - margin);
        if (low.x >= high.x || low.y >= high.y) continue;
        _coveredInScene.push_back(Rect::FromMinMax(low, high));
        inViewport.push_back(Rect::FromMinMax(low / Vector2(size), high / Vector2(size)));
    }
    _list.HideCovered(inViewport);
}

void Pipeline::DrawForeseen(bool seaOfFog) {
    _foreseeBudget = 0;
    if (!_system.foresee) {
        _foreseeing = false;
        return;
    }
    // Effects that have drawn nothing yet, such as trails, are known by their renderers.
    _painter.Foresee(_list);
    if (!std::exchange(_foreseeing, true)) {
        for (const Renderer* renderer : _system.Renderers())
            _painter.Foresee(renderer->material, renderer->receiveShadows, false);
        _foreseeFog = _system.settings.atmosphere.altitudeFog.IsActive();
        _foreseeCustom = true;
        _foreseeFinish = true;
    }
    // Each variant takes the rasteriser some milliseconds, which a frame of the lobby can spare once, unless the frame
    // made a program of its own or its drawing took longer than the upload time slice. Two slow frames in a row wait
    // at most, so that a slow machine foresees them too.
    const double SlowDrawing = Rendering::UploadTimeSliceMs() / 1000.0;
    constexpr int MostWaited = 2;
    if (Gl::Shader::Made() != _madeBeforeFrame) return;
    if (ThreadSeconds() - _frameStartSeconds > SlowDrawing && _foreseeWaited < MostWaited) {
        ++_foreseeWaited;
        return;
    }
    _foreseeWaited = 0;
    _foreseeBudget = 1 - _painter.DrawForeseen(1);
    if (_foreseeCustom && _foreseeBudget > 0) {
        // Done once a round of the renderers draws less than it may.
        _painter.PrepareCustom();
        for (Renderer* renderer : _system.Renderers())
            if (_foreseeBudget > 0) _foreseeBudget -= renderer->DrawForeseen(_gpu, _foreseeBudget);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        _foreseeCustom = _foreseeBudget == 0;
    }
    if (_foreseeFog && _foreseeBudget > 0) {
        // Done once they take less than they may; a view without the pass needs none.
        const std::size_t drawn = seaOfFog ? _passes.DrawFogForeseen(_foreseeBudget) : 0;
        _foreseeFog = drawn == _foreseeBudget;
        _foreseeBudget -= drawn;
    }
}

bool Pipeline::ForeseesMore() const {
    return _system.foresee && _foreseeing &&
           (_painter.ForeseesMore() || _foreseeCustom || _foreseeFog || _foreseeFinish);
}

void Pipeline::DropProgramsUnusedSince(std::uint64_t uses) {
    _painter.DropVariantsUnusedSince(uses);
    _passes.DropProgramsUnusedSince(uses);
    // Whatever may need one of them again is foreseen again, from the start.
    _foreseeing = false;
}

void Pipeline::DrawSky(const View& view, const Sky& sky, const Color& haze, const Mist& mist, bool withFloor) {
    const View fromCenter{.rotation = view.rotation,
                          .fieldOfView = view.fieldOfView,
                          .aspect = view.aspect,
                          .nearClip = 1,
                          .farClip = 2 * SkyDome::Radius};
    _skyList.Begin(fromCenter, std::nullopt, FullDetail);
    _sky.Submit(_skyList, sky, haze, Time::Now(), withFloor);
    _painter.Begin(fromCenter, {.mist = mist}, nullptr);
    _painter.DrawBehind(_skyList);
}

void Pipeline::DrawRenderers(std::span<Renderer* const> renderers, const View& view, float opacity) {
    _list.Begin(view, std::nullopt, FullDetail);
    for (Renderer* renderer : renderers)
        RenderSystem::Submit(*renderer, _list);

    const bool needsDepth = std::ranges::any_of(_list.Items(), [](const DrawList::Item& item) {
        return item.material && item.material->blend == BlendMode::Opaque;
    });

    // Only the pixels that the meshes cover, within the caller's scissor, are drawn.
    const bool wasScissored = glIsEnabled(GL_SCISSOR_TEST);
    glm::ivec4 outer{0, 0, _frame.size};
    if (wasScissored) glGetIntegerv(GL_SCISSOR_BOX, &outer.x);
    const glm::ivec4 covered = CoveredPixels(_list, _frame.size);
    const Vector2Int min = glm::max(Vector2Int(outer), Vector2Int(covered));
    const Vector2Int max = glm::min(Vector2Int(outer.x + outer.z, outer.y + outer.w),
                                    Vector2Int(covered.x + covered.z, covered.y + covered.w));
    if (min.x >= max.x || min.y >= max.y) return;

    glEnable(GL_SCISSOR_TEST);
    if (!needsDepth && opacity >= 1) {
        // Straight onto the frame. Its depth is none of the interface's: a camera that fills the frame leaves it
        // uncleared, so it is cleared here, where they are drawn.
        glScissor(min.x, min.y, max.x - min.x, max.y - min.y);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        _painter.Begin(view, Lighting::Studio(view), nullptr);
        _painter.DrawTranslucent(_list);
    } else {
        // Cleared and smoothed in a scene of their own, which a fade then lays over the frame as one picture.
        constexpr int FilterReach = 2;
        glScissor(min.x - FilterReach, min.y - FilterReach, max.x - min.x + 2 * FilterReach,
                  max.y - min.y + 2 * FilterReach);
        Gl::Surface& scene = DrawInStudio(SceneSurface(_frame.size));
        scene.SampleColor();
        glScissor(min.x, min.y, max.x - min.x, max.y - min.y);
        Deliver(scene, nullptr,
                {.smoothEdges = needsDepth && Smoothing() == AntiAliasing::Filter, .blend = true, .opacity = opacity});
    }
    glScissor(outer.x, outer.y, outer.z, outer.w);
    Gl::SetEnabled(GL_SCISSOR_TEST, wasScissored);
    BindFrame();
}

Gl::Surface& Pipeline::DrawInStudio(Gl::Surface& scene) {
    Lighting lighting = Lighting::Studio(_list.GetView());
    if (!_list.Items().empty()) AddNearestLamp(lighting, _list.Items().front().bounds.center);
    scene.Bind();
    Clear(Color::Clear);
    _painter.Begin(_list.GetView(), lighting, nullptr);
    _painter.DrawOpaque(_list);
    _painter.DrawTranslucent(_list);
    return scene;
}

Lighting Pipeline::LightingFor(const View& view) const {
    const RenderSettings& settings = _system.settings;
    Lighting lighting{.skyAmbient = settings.atmosphere.ambientColor,
                      .groundAmbient = settings.atmosphere.groundColor,
                      .fog = settings.atmosphere.fog,
                      .focusPoint = settings.focusPoint};
    if (const Light* sun = Light::Sun()) {
        lighting.toSun = -sun->GetNode().Forward();
        lighting.sunColor = lighting.sunColor * sun->color * sun->intensity;
        lighting.shadowStrength = sun->shadowStrength;
    }
    AddNearestLamp(lighting, view.position);
    return lighting;
}

void Pipeline::AddNearestLamp(Lighting& lighting, Vector3 position) const {
    if (_system.settings.lamps < 1) return;
    float nearest = Infinity;
    for (const Light* light : _system.lights) {
        const float distance = Distance(light->GetNode().Position(), position);
        if (light->kind != LightKind::Lamp || distance >= nearest) continue;
        nearest = distance;
        lighting.lampPosition = light->GetNode().Position();
        lighting.lampRange = light->range;
        lighting.lampColor = light->color * light->intensity;
    }
}

bool Pipeline::HasSeaOfFog(const Camera& camera) const {
    return camera.background != Background::Nothing && camera.postProcessing &&
           _system.settings.atmosphere.altitudeFog.IsActive();
}

ScreenPasses::Finish Pipeline::FinishFor(const Camera& camera, bool enlarged) const {
    // Enlarging the world smooths its edges as it is, which the edge filter then costs over again, unless asked for.
    const bool filter =
        Smoothing() == AntiAliasing::Filter && !(enlarged && _system.settings.antiAliasing == AntiAliasing::Automatic);
    ScreenPasses::Finish finish{.smoothEdges = filter && camera.cullingMask.bits != 0,
                                .blend = camera.background == Background::Nothing && !camera.target};
    if (camera.target || finish.blend) return finish;
    finish.blur = Clamp01(_system.settings.speedBlur);
    if (camera.postProcessing) finish.saturation = 1 + _system.settings.saturation / 100;
    // Its result has no alpha, so the scene's may hold what the fog leaves of each pixel.
    if (HasSeaOfFog(camera)) finish.seaOfFog = _system.settings.atmosphere.altitudeFog.fogColor;
    return finish;
}

void Pipeline::Deliver(Gl::Surface& scene, const Texture* target, ScreenPasses::Finish finish,
                       std::span<const Rect> covered) {
    BeginPart("finish");
    scene.SampleColor();
    if (target) {
        _gpu.Resource<Gl::TextureStore>().DrawInto(*target);
    } else {
        // An opaque pass over the whole frame sets every pixel, so clearing the frame before it would be wasted: a
        // software rasteriser fills every tile of it.
        if (!finish.blend && !glIsEnabled(GL_SCISSOR_TEST)) _frameCleared = true;
        BindFrame();
    }
    finish.toTexture = target != nullptr;
    if (!target && !finish.blend && _foreseeFinish && _foreseeBudget > 0) {
        // Done once they take less than they may.
        _foreseeFinish = _passes.DrawForeseen(scene.Size(), finish, _foreseeBudget) == _foreseeBudget;
        _foreseeBudget = 0;
    }
    _passes.DrawFinished(scene.Size(), finish, target || finish.blend ? std::span<const Rect>() : covered);
}

Gl::Surface& Pipeline::Canvas(Vector2Int size) {
    if (!_canvas || _canvas->Size() != size) _canvas.emplace(size, 0);
    return *_canvas;
}

Gl::Surface& Pipeline::SceneSurface(Vector2Int size) {
    const int samples = Samples();
    auto found = std::ranges::find_if(_surfaces, [&](const PooledSurface& pooled) {
        return pooled.surface.Size() == size && pooled.surface.Samples() == std::max(samples, 1);
    });
    if (found == _surfaces.end()) {
        // Dragging a window's edge asks for a new size every frame.
        std::erase_if(_surfaces, [&](const PooledSurface& pooled) { return pooled.lastUsed < _frameNumber - 1; });
        found = _surfaces.insert(_surfaces.end(), {Gl::Surface(size, samples)});
    }
    found->lastUsed = _frameNumber;
    return found->surface;
}

int Pipeline::Samples() const {
    return Smoothing() == AntiAliasing::Multisample ? _system.settings.multisamples : 1;
}

AntiAliasing Pipeline::Smoothing() const {
    const AntiAliasing asked = _system.settings.antiAliasing;
    if (asked != AntiAliasing::Automatic) return asked;
    return _software ? AntiAliasing::Filter : AntiAliasing::Multisample;
}

void Pipeline::BindFrame() {
    if (_frame.framebuffer == 0) ReachWindow();
    glBindFramebuffer(GL_FRAMEBUFFER, _frame.framebuffer);
    glViewport(0, 0, _frame.size.x, _frame.size.y);
    if (!std::exchange(_frameCleared, true)) {
        const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        Clear(Letterbox);
        Gl::SetEnabled(GL_SCISSOR_TEST, scissored);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Pipeline::ReachWindow() {
    if (_beforeWindow) std::exchange(_beforeWindow, {})();
}

void Pipeline::BeginPart(const char* next) {
    PassTally* tally = _system.passTally;
    if (!tally) return;
    glFinish();
    const double now = OtherThreadsSeconds();
    // The two clocks are read one after the other, so an idle part can come out a few nanoseconds below nothing.
    if (_part) (*tally)[_part] += std::max(now - _otherThreadsSeconds, 0.0);
    _otherThreadsSeconds = now;
    _part = next;
}

void Pipeline::DropUnused(bool surfacesToo) {
    // Every frame, before it copies anything: the copies of a scene that is gone would otherwise share the memory
    // with those of the next one until a sweep.
    _gpu.Resource<Gl::MeshStore>().DropOrphans();
    _gpu.Resource<Gl::TextureStore>().DropOrphans();
    if (surfacesToo)
        std::erase_if(_surfaces, [&](const PooledSurface& pooled) {
            return pooled.lastUsed < _frameNumber - FramesBetweenSweeps;
        });
}

} // namespace Engine
