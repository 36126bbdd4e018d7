#pragma once

#include "engine/core/Runtime.h"
#include "engine/render/Portrait.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Layers.h"

#include <GLES3/gl3.h>

namespace Engine {

class Camera;
class DrawList;
class Light;
class Overlay;
class Pipeline;
class Renderer;
class Window;

/// Knows what there is to draw. It touches no graphics library until it is given a window or asked for a picture.
class RenderSystem : public System {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// From now on every frame is drawn and shown there, and `Screen` follows its size.  The window must outlive the
    /// runtime.
    void AttachWindow(Window& window);
    /// Later overlays are drawn over earlier ones. Remove one before it is destroyed.
    void AddOverlay(Overlay& overlay);
    void RemoveOverlay(Overlay& overlay);

    Bitmap Capture();
    /// What a render target holds, with the portraits that are due drawn first.
    Bitmap ReadTexture(const Texture& target);
    /// See `Engine::DrawPortraits`.
    std::vector<Bitmap> DrawPortraits(std::span<const PortraitJob> jobs);
    RenderStats Stats() const;
    /// While set, each mesh drawn adds what it submitted there, by name.
    std::unordered_map<std::string, MeshTally>* meshTally = nullptr;
    /// While set, each part of a frame (shadow, opaque, sky, translucent, fog, finish, interface) is finished before
    /// the next begins, and adds the other threads' processor time in it there. The waits slow the frame.
    PassTally* passTally = nullptr;
    /// See `Rendering::RefreshRate`.
    float RefreshRate() const;
    bool HasDrawn() const { return _pipeline != nullptr; }
    /// See `Rendering::DeviceName`.
    const std::string& DeviceName() const { return _deviceName; }
    /// The number of the last frame that was really drawn, or -1 before the first.
    int64_t DrawnFrame() const { return _drawnFrame; }
    /// See `Rendering::Foresee`.
    bool foresee = false;
    /// See `Rendering::ShowDrawnFrame`.
    void ShowDrawnFrame();
    /// See `Rendering::SkipFrames`.
    void SkipFrames(int frames);
    /// See `Rendering::DropProgramsUnusedSince`.
    void DropProgramsUnusedSince(std::uint64_t uses);

    void Run(Phase phase) override;

    RenderSettings settings;
    /// Once in each frame that is really drawn, before any camera.
    Event<> beforeRender;

    // Components enter and leave these as they are enabled and disabled.
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Enqueue(PortraitJob job);

    // For the pipeline.
    const std::vector<Overlay*>& Overlays() const { return _overlays; }
    /// Has the renderers on those layers that matter to the list's view submit themselves.
    void Collect(DrawList& list, LayerMask layers) const;
    static void Submit(Renderer& renderer, DrawList& list);
    const std::vector<Renderer*>& Renderers() const { return _renderers; }

private:
    /// Makes the context current, creating it if need be, and draws the portraits that are due.
    Pipeline& Prepare();
    /// Whether the renderer's group leaves it out of the list's view, its shadow included.
    bool GroupHides(const Renderer& renderer, const DrawList& list) const;
    void BeginFrame();
    void FitScreenToWindow() const;

    std::vector<Renderer*> _renderers;
    std::vector<Overlay*> _overlays;
    std::vector<PortraitJob> _portraits;
    Window* _window = nullptr;
    /// The first and last of the frames that are not drawn.
    std::pair<int64_t, int64_t> _skippedFrames{0, -1};
    int64_t _drawnFrame = -1;
    /// The collections of views' renderers so far, which tell a group's test for this view from one for the last.
    mutable uint64_t _collections = 0;
    std::unique_ptr<Window> _hiddenWindow;
    std::unique_ptr<Pipeline> _pipeline;
    std::string _deviceName;
    /// Set once a frame has been drawn to the window and not yet presented, until its work is done.
    GLsync _drawnUnshown = nullptr;
};

} // namespace Engine
