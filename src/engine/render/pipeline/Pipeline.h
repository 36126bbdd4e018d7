#pragma once

#include "engine/platform/Window.h"
#include "engine/render/Gpu.h"
#include "engine/render/Overlay.h"
#include "engine/render/gl/Surface.h"
#include "engine/render/pipeline/MeshPainter.h"
#include "engine/render/pipeline/ScreenPasses.h"
#include "engine/render/pipeline/ShadowMap.h"
#include "engine/render/pipeline/SkyDome.h"

#include <functional>
#include <list>

namespace Engine {

class Camera;
class RenderSystem;
struct PortraitJob;

/// Draws a frame: cameras with a target, then cameras on the screen, then overlays. Each view goes to an off-screen
/// surface (shadows, opaque things, sky, translucent things), and from there to its destination in one pass.
class Pipeline final : private OverlayContext {
public:
    explicit Pipeline(RenderSystem& system);

    /// `beforeWindow` runs once, just before the window's own pixels are first drawn to: until then the frame's work
    /// draws off screen, and the frame before may still be shown.
    void DrawToWindow(Vector2Int windowSize, FrameArea frame, std::function<void()> beforeWindow = {});
    Bitmap DrawToBitmap(Vector2Int size);
    /// Into their textures. The studio that they are drawn in is given back afterwards.
    void DrawPortraits(std::span<const PortraitJob> jobs);
    /// Their pixels, each drawn in turn into the same target, which is given back afterwards with the studio.
    std::vector<Bitmap> PortraitPixels(std::span<const PortraitJob> jobs);
    Bitmap Read(const Texture& target);
    RenderStats Stats() const { return _gpu.stats; }
    /// Whether the system foresees and shader variants foreseen are still to be drawn: until then the shader compiler
    /// is worth keeping from frame to frame.
    bool ForeseesMore() const;
    /// See `Rendering::DropProgramsUnusedSince`.
    void DropProgramsUnusedSince(std::uint64_t uses);

private:
    /// Where a frame goes.
    struct Frame {
        GLuint framebuffer = 0;
        Vector2Int size{1};
    };

    struct PooledSurface {
        Gl::Surface surface;
        int lastUsed = 0;
    };

    Gpu& GetGpu() override { return _gpu; }
    Vector2 PixelSize() const override { return _frame.size; }
    void DrawRenderers(std::span<Renderer* const> renderers, const View& view, float opacity = 1) override;

    void DrawFrame(Frame frame);
    void DrawOverlays(int firstOrder, int lastOrder);
    /// `coveredFrom` is the first order of the overlays' layers drawn after it.
    void DrawCamera(Camera& camera, int coveredFrom);
    /// `finish` is what the scene is then delivered with.
    Gl::Surface& DrawScene(const Camera& camera, Vector2Int size, const ScreenPasses::Finish& finish);
    /// Notes in `_coveredInScene` the scene's pixels that `_covered` surely hides after the finishing pass has enlarged
    /// and blurred it, over which the near plane's depth is laid, and leaves out what lies wholly under them.
    void LayCovers(Vector2Int size, const ScreenPasses::Finish& finish);
    void DrawSky(const View& view, const Sky& sky, const Color& haze, const Mist& mist, bool withFloor);
    void DrawPortrait(const PortraitJob& job, const Texture& target);
    /// Clears the surface to transparent and draws `_list` over it in studio light.
    Gl::Surface& DrawInStudio(Gl::Surface& scene);
    Lighting LightingFor(const View& view) const;
    void AddNearestLamp(Lighting& lighting, Vector3 position) const;
    /// Whether the camera's view takes the sea of fog of the atmosphere.
    bool HasSeaOfFog(const Camera& camera) const;
    /// `enlarged`: the scene has fewer pixels than its destination.
    ScreenPasses::Finish FinishFor(const Camera& camera, bool enlarged) const;
    /// While the system foresees, notes the shader variants that the scene's renderers may need, and draws one of
    /// them, or a program of a renderer that draws on its own, or of the sea of fog's if the view has it, into the
    /// scene; `Deliver` may then draw the finishing pass's.
    void DrawForeseen(bool seaOfFog);
    /// `covered`: pixels of the frame that what is drawn after it paints over in opaque colours.
    void Deliver(Gl::Surface& scene, const Texture* target, ScreenPasses::Finish finish,
                 std::span<const Rect> covered = {});

    Gl::Surface& Canvas(Vector2Int size);
    Gl::Surface& SceneSurface(Vector2Int size);
    /// Samples to a pixel of a surface drawn in.
    int Samples() const;
    AntiAliasing Smoothing() const;
    /// Binds the frame for drawing. The first time in a frame, it clears the frame first.
    void BindFrame();
    void ReachWindow();
    /// The GPU copies of meshes and textures that are gone, and with `surfacesToo` the surfaces unused for a while.
    void DropUnused(bool surfacesToo);
    /// Meshes and textures copied to the GPU so far.
    int Uploads();
    /// While `RenderSystem::passTally` is set, finishes the work so far, books the other threads' processor time in it
    /// to the part that ran, and starts `next`; null ends the frame's last part.
    void BeginPart(const char* next);

    RenderSystem& _system;
    bool _software;
    Gpu _gpu;
    MeshPainter _painter;
    ScreenPasses _passes{_gpu, _software};
    std::optional<ShadowMap> _shadows;
    SkyDome _sky;
    DrawList _list, _skyList;
    std::vector<Rect> _covered;        ///< In pixels of the frame, by the overlays drawn after the camera being drawn
    std::vector<Rect> _coveredInScene; ///< In texels of its scene, what `LayCovers` lays the near plane's depth over
    std::list<PooledSurface> _surfaces;
    std::optional<Gl::Surface> _canvas; ///< the frame, when it is not the whole window
    /// Where portraits are drawn, larger than they are: kept only while a batch of them is drawn.
    std::optional<Gl::Surface> _studio;
    Frame _frame;
    bool _frameCleared = true;
    std::function<void()> _beforeWindow;
    int _frameNumber = 0;
    bool _foreseeing = false;
    bool _foreseeCustom = false;    ///< the programs of renderers that draw on their own
    bool _foreseeFog = false;       ///< the ways of laying the sea of fog
    bool _foreseeFinish = false;    ///< the main view's finishing pass in the variants of play
    std::size_t _foreseeBudget = 0; ///< variants that the frame's finishing pass may still draw
    int _foreseeWaited = 0;         ///< frames in a row that were too slow to foresee in
    int _madeBeforeFrame = 0;       ///< programs made before the frame, as `Gl::Shader::Made` counts them
    double _frameStartSeconds = 0;  ///< the drawing thread's processor time as the frame began
    const char* _part = nullptr;
    double _otherThreadsSeconds = 0;
};

} // namespace Engine
