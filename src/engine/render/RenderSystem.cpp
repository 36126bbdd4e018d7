/*
 * Keeps the lists of what can be drawn and takes a frame from the current settings to the window
 * or a bitmap. The free functions at the top forward mostly to the one `RenderSystem`. A frame
 * begins with `BeginFrame`, which raises the event and settles which renderers overlays claim;
 * `Prepare` then makes a context current and yields the pipeline, which draws. `Collect` fills a
 * view's draw list, culling by group, distance and bounds. A window frame is left behind a fence
 * and presented later by `ShowDrawnFrame`, while a capture returns its pixels at once.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/render/gl/Shader.h"
#include "engine/render/pipeline/Pipeline.h"

#include <atomic>

namespace Engine {

RenderSettings& Rendering::Settings() {
    return GetSystem<RenderSystem>().settings;
}

void Rendering::SetQualityLevel(int level) {
    const std::span<const QualityLevel> levels = QualityLevels();
    // Checked before anything is written, so a level that does not exist throws and leaves the
    // settings untouched. With four levels, 0 to 3 pass.
    if (level < 0 || level >= std::ssize(levels))
        throw std::out_of_range(fmt::format("There is no quality level {}; there are {}", level, levels.size()));
    const QualityLevel& chosen = levels[static_cast<std::size_t>(level)];
    RenderSettings& settings = Settings();
    settings.renderScale = chosen.renderScale;
    settings.shadowDistance = chosen.shadowDistance;
    settings.shadowResolution = chosen.shadowResolution;
    settings.antiAliasing = chosen.antiAliasing;
    settings.detail = chosen.detail;
    // Only the five values above come from the level; others, such as soft shadows, keep what they
    // had. Changing one of the five by hand later does not change this number.
    settings.qualityLevel = level;
}

float Rendering::RefreshRate() {
    return GetSystem<RenderSystem>().RefreshRate();
}

std::string Rendering::DeviceName() {
    return GetSystem<RenderSystem>().DeviceName();
}

RenderStats Rendering::Stats() {
    return GetSystem<RenderSystem>().Stats();
}

void Rendering::Foresee(bool on) {
    GetSystem<RenderSystem>().foresee = on;
}

namespace {

// Atomic so that threads may read it while another sets it. Relaxed order is enough, as the number
// stands alone and announces no other data.
std::atomic<int> uploadTimeSliceMs{8};

} // namespace

int Rendering::UploadTimeSliceMs() {
    return uploadTimeSliceMs.load(std::memory_order_relaxed);
}

void Rendering::SetUploadTimeSliceMs(int milliseconds) {
    uploadTimeSliceMs.store(std::clamp(milliseconds, 0, 1000), std::memory_order_relaxed);
}

Bitmap Rendering::Capture() {
    return GetSystem<RenderSystem>().Capture();
}

void Rendering::SkipFrames(int frames) {
    GetSystem<RenderSystem>().SkipFrames(frames);
}

std::uint64_t Rendering::ProgramUses() {
    return Gl::Shader::Uses();
}

void Rendering::DropProgramsUnusedSince(std::uint64_t uses) {
    GetSystem<RenderSystem>().DropProgramsUnusedSince(uses);
}

void Rendering::ShowDrawnFrame() {
    GetSystem<RenderSystem>().ShowDrawnFrame();
}

RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
    // Without a pipeline no fence was ever made. Otherwise the context must be current for the
    // deletion here and stays so as the members go: `_pipeline` is declared after `_hiddenWindow`,
    // so it is destroyed before the window.
    if (!_pipeline) return;
    (_window ? *_window : *_hiddenWindow).MakeCurrent();
    if (_drawnUnshown) glDeleteSync(_drawnUnshown);
}

void RenderSystem::AttachWindow(Window& window) {
    // `Prepare` makes the pipeline in the context of the window it has then, which may be the
    // hidden one. A window attached later would bring a different context.
    if (_pipeline) throw std::logic_error("The window must be attached before anything is drawn");
    _window = &window;
    FitScreenToWindow();
}

void RenderSystem::FitScreenToWindow() const {
    const FrameArea frame = _window->Frame();
    Screen::SetSize(frame.width, frame.height);
}

float RenderSystem::RefreshRate() const {
    return _window ? _window->RefreshRate() : 0;
}

void RenderSystem::AddOverlay(Overlay& overlay) {
    _overlays.push_back(&overlay);
}

void RenderSystem::RemoveOverlay(Overlay& overlay) {
    std::erase(_overlays, &overlay);
}

void RenderSystem::Add(Renderer& renderer) {
    renderer._listIndex = _renderers.size();
    _renderers.push_back(&renderer);
}

void RenderSystem::Remove(Renderer& renderer) {
    // Marking it unlisted first makes a second removal do nothing.
    const std::size_t index = std::exchange(renderer._listIndex, Renderer::Unlisted);
    if (index == Renderer::Unlisted) return;
    // The last renderer fills the gap, so removal takes constant time but does not keep the order.
    // Removing index 1 of four moves the renderer at 3 to 1, and its `_listIndex` must follow or
    // its own removal would take out another.
    if (_renderers.back() != &renderer) (_renderers[index] = _renderers.back())->_listIndex = index;
    _renderers.pop_back();
}

void RenderSystem::Enqueue(PortraitJob job) {
    // Jobs whose texture nobody holds any more are dropped here, so that they do not pile up while
    // nothing is drawn.
    std::erase_if(_portraits, [](const PortraitJob& waiting) { return waiting.texture.expired(); });
    _portraits.push_back(std::move(job));
}

void RenderSystem::SkipFrames(int frames) {
    // At frame 100, skipping 3 covers 101 to 103; skipping 0 gives 101 to 100, which holds no
    // frame. A new call replaces the range of the last.
    _skippedFrames = {Time::FrameCount() + 1, Time::FrameCount() + frames};
}

void RenderSystem::DropProgramsUnusedSince(std::uint64_t uses) {
    if (!_pipeline) return;
    (_window ? *_window : *_hiddenWindow).MakeCurrent();
    _pipeline->DropProgramsUnusedSince(uses);
}

void RenderSystem::Run(Phase phase) {
    if (!_window) return;
    if (phase == Phase::Input) FitScreenToWindow();
    if (phase != Phase::Draw) return;
    if (Time::FrameCount() >= _skippedFrames.first && Time::FrameCount() <= _skippedFrames.second) return;
    // Comes before `Prepare`, so that a portrait enqueued by a `beforeRender` handler is drawn in
    // this same frame.
    BeginFrame();
    // The rasteriser finishes a frame while the next is simulated and its world is drawn off screen; the frame is
    // presented just before the next draws into the window, or before the loop waits.
    Prepare().DrawToWindow(_window->PixelSize(), _window->Frame(), [this] { ShowDrawnFrame(); });
    // The fence stands after all of this frame's commands, and the flush sends them off now, so
    // that the work proceeds before anyone waits for it.
    _drawnUnshown = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    _pipeline->ForeseesMore() ? Gl::Shader::EndFrame() : Gl::Shader::ReleaseCompiler();
}

void RenderSystem::ShowDrawnFrame() {
    // Both the next frame's drawing and a caller about to wait may come here; whichever is second
    // finds no fence and presents nothing.
    if (!_drawnUnshown || !_window) return;
    _window->MakeCurrent();
    // Only this frame's work is waited for, not the next frame's that may follow it.
    glClientWaitSync(_drawnUnshown, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(std::exchange(_drawnUnshown, nullptr));
    // Set before each present, so a change of the setting takes effect with the next frame shown.
    _window->SetVerticalSync(settings.verticalSync);
    _window->SetSleepAllowed(Screen::GetSleepTimeout() == Screen::SleepTimeout::SystemSetting);
    _window->Present();
}

Bitmap RenderSystem::Capture() {
    // A capture counts as a drawn frame: it raises `beforeRender` and moves `_drawnFrame` on, even
    // within a range of skipped frames.
    BeginFrame();
    Bitmap picture = Prepare().DrawToBitmap({Screen::Width(), Screen::Height()});
    _pipeline->ForeseesMore() ? Gl::Shader::EndFrame() : Gl::Shader::ReleaseCompiler();
    return picture;
}

Bitmap RenderSystem::ReadTexture(const Texture& target) {
    return Prepare().Read(target);
}

std::vector<Bitmap> RenderSystem::DrawPortraits(std::span<const PortraitJob> jobs) {
    return Prepare().PortraitPixels(jobs);
}

RenderStats RenderSystem::Stats() const {
    return _pipeline ? _pipeline->Stats() : RenderStats{};
}

Pipeline& RenderSystem::Prepare() {
    // The hidden window exists only to supply a context, so its size does not limit what is drawn
    // off screen.
    if (!_window && !_hiddenWindow)
        _hiddenWindow = std::make_unique<Window>(Window::Options{.width = 16, .height = 16, .hidden = true});
    (_window ? *_window : *_hiddenWindow).MakeCurrent();
    if (!_pipeline) {
        _pipeline = std::make_unique<Pipeline>(*this);
        if (const auto* name = glGetString(GL_RENDERER)) _deviceName = reinterpret_cast<const char*>(name);
    }
    // The queue is emptied before the drawing starts, so a job added meanwhile waits for the next
    // call.
    if (!_portraits.empty()) _pipeline->DrawPortraits(std::exchange(_portraits, {}));
    return *_pipeline;
}

void RenderSystem::BeginFrame() {
    _drawnFrame = Time::FrameCount();
    beforeRender.Raise();
    std::vector<Renderer*> claimed;
    for (Overlay* overlay : _overlays)
        overlay->Prepare(claimed);
    // All claims are cleared before the new ones are set, so a renderer that an overlay let go of
    // returns to the ordinary views.
    for (Renderer* renderer : _renderers)
        renderer->_claimedByOverlay = false;
    for (Renderer* renderer : claimed)
        renderer->_claimedByOverlay = true;
}

bool RenderSystem::GroupHides(const Renderer& renderer, const DrawList& list) const {
    const RendererGroup& group = *renderer.group;
    // The first renderer of a group in each collection does the test and the rest reuse it: thirty
    // parts cost one call of `reach`. `Collect` counts up before it starts, so a new group's 0
    // never matches.
    if (group._collection != _collections) {
        group._collection = _collections;
        const std::optional<Bounds> box = group.reach ? group.reach() : std::nullopt;
        group._boxed = box.has_value();
        if (box) {
            group._matters[0] = list.Matters(*box, false);
            group._matters[1] = list.Matters(*box, true);
        }
    }
    // A group without a box hides nothing. The second answer allows for the shadow, so a caster
    // outside the view is kept while its shadow may still matter.
    return group._boxed && !group._matters[renderer.castShadows ? 1 : 0] && group.root &&
           renderer.GetNode().IsChildOf(*group.root);
}

void RenderSystem::Collect(DrawList& list, LayerMask layers) const {
    ++_collections;
    // Two passes over the same list put the `afterCasters` renderers last, when the casters are
    // already in the draw list.
    for (const bool afterCasters : {false, true})
        for (Renderer* renderer : _renderers) {
            // Before its bounds, which would re-pose the nodes of a body hidden behind what stands for it.
            if (renderer->afterCasters != afterCasters || renderer->forcedOff || renderer->_claimedByOverlay ||
                !layers.Contains(renderer->GetNode().Layer()))
                continue;
            if (renderer->group && GroupHides(*renderer, list)) continue;
            const Bounds bounds = renderer->WorldBounds();
            const float limit = renderer->drawDistance;
            const Bounds& reach = renderer->drawDistanceFrom ? *renderer->drawDistanceFrom : bounds;
            // Compares squares to avoid a root: with a limit of 50, something 60 away gives 3600
            // against 2500 and is skipped.
            if (limit > 0 && reach.SqrDistance(list.GetView().position) > limit * limit) continue;
            if (list.Matters(bounds, renderer->castShadows)) Submit(*renderer, list);
        }
}

void RenderSystem::Submit(Renderer& renderer, DrawList& list) {
    // Tested here too, since this function is public and can be reached without `Collect`.
    if (renderer.forcedOff) return;
    // The options must be set before the renderer submits, as its calls to the list do not pass
    // them.
    list.options = {renderer.castShadows, renderer.receiveShadows, renderer.sortingOrder};
    renderer.Submit(list);
}

} // namespace Engine
