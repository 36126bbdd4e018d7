/*
 * Adds the "Yards" section to the developer menu, whose buttons open a test scene over the running
 * one and act on what is inside it. The buttons and the status line share the DevYard system:
 * opening stores the new stage there, and later presses look up their target among that stage's
 * children. Without a matching stage, the glider and picture buttons log a warning. Opening a yard
 * closes the previous one first, and closing gives the cameras and canvases back.
 */
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/cameras/CameraSuspension.h"
#include "game/devtools/sections/Sections.h"
#include "game/devtools/showcase/SwagItemGallery.h"
#include "game/flight/cannon/SimplifiedPigController.h"
#include "game/hazards/runner/ScoreCounter.h"
#include "game/shop/showcase/ShowcaseSkinUnlock.h"

namespace Vostrelin {
namespace {

constexpr char CannonYardPath[] = "scenes/CannonYard";
constexpr char RunnerYardPath[] = "scenes/RunnerYard";
constexpr char SwagGalleryPath[] = "scenes/SwagGallery";
constexpr Vector2Int PortalWindow{240, 240};
constexpr float GliderLaunchSpeed = 14;

/// The one yard that is open, seen through its own camera while the game's cameras and screens are off.
struct DevYard final : System {
    Ref<Node> stage;
    CameraSuspension otherCameras;
    // Holds just the canvases that Open itself switched off. One that was already disabled is not
    // recorded, so Close does not turn it on by mistake.
    std::vector<Ref<Canvas>> otherCanvases;

    Node& Open(Container& services, const char* path) {
        // Closing first destroys the old stage and re-enables the canvases it had hidden, so the
        // scan below finds them enabled and records them again for the new yard.
        Close();
        stage = services.Instantiate(Template(path));
        otherCameras.Suspend(*stage);
        for (Canvas* canvas : Scene::Current().FindAll<Canvas>())
            if (canvas->IsEnabled() && !canvas->GetNode().IsChildOf(*stage)) {
                canvas->SetEnabled(false);
                otherCanvases.emplace_back(canvas);
            }
        return *stage;
    }
    void Close() {
        otherCameras.Resume();
        // The exchange empties the list before the loop, so a second Close has nothing left to
        // enable. The test skips a canvas that was destroyed while the yard was open.
        for (const Ref<Canvas>& canvas : std::exchange(otherCanvases, {}))
            if (canvas) canvas->SetEnabled(true);
        if (const Ref<Node> open = std::exchange(stage, nullptr)) open->Destroy();
    }
    template <class T>
    T* Find() const {
        // Null both when no yard is open and when the open one has no T, which lets callers tell
        // the yards apart by the component they find.
        return stage ? stage->GetInChildren<T>() : nullptr;
    }
};

/// The portal's camera draws into a picture that its window shows.
void ConnectPortal(Node& yard) {
    auto* lens = yard.Find("PortalView")->Get<Camera>();
    auto* window = yard.Find("PortalIn/Window")->Get<MeshRenderer>();
    if (!lens || !window) return;
    // The target has to be created before the window's material takes it on the next line.
    lens->target = Texture::RenderTarget(PortalWindow.x, PortalWindow.y);
    window->material.texture = lens->target;
}

// Puts the glider at (7, 6, -2) in its parent's space and launches it along the parent's forward
// axis, so the start follows the yard wherever it stands. The position is set before each launch,
// so a press in mid-flight starts over from the same point.
void LaunchGlider() {
    if (auto* glider = GetSystem<DevYard>().Find<SimplifiedPigController>()) {
        glider->GetNode().SetPositionAndRotation(glider->GetNode().Parent()->TransformPoint({7, 6, -2}), NoRotation);
        glider->Launch(glider->GetNode().Parent()->TransformDirection(Axis::Forward), GliderLaunchSpeed);
    } else {
        Log::Warning("[DEV] The cannon yard is not open.");
    }
}

/// The pictures are drawn outside the panel's own pass.
Task<> RenderGalleryAsync(Ref<SwagItemGallery> gallery) {
    // The yard can be closed during this wait, so the gallery is held by a Ref and tested again
    // before use.
    co_await NextFrame();
    if (gallery) gallery->RenderScreenshots();
}

// Tells the yards apart by content: a glider is looked for first, then a score counter. Altitude
// is shown relative to the stage, so 106 over a stage at height 100 reads 6.0.
std::string YardStatus() {
    const DevYard& yard = GetSystem<DevYard>();
    if (const auto* glider = yard.Find<SimplifiedPigController>())
        return fmt::format("glider: {} speed {:.1f} altitude {:.1f}", glider->IsFlying() ? "flying" : "landed",
                           glider->Speed(), glider->Altitude() - yard.stage->Position().y);
    if (const auto* score = yard.Find<ScoreCounter>())
        return fmt::format("runner: score {} level {}", score->Score(), score->CurrentLevel());
    return "no yard open";
}

} // namespace

DebugSection& YardsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Yards");
    section.AddDynamicInfo(YardStatus);
    // The status line is added before this check, so it shows even when the buttons are left out.
    if (!Ready(cheats)) return section;

    section.AddButton("Cannon yard: open", [cheats] {
        ConnectPortal(GetSystem<DevYard>().Open(cheats->Services(), CannonYardPath));
        LaunchGlider();
    });
    section.AddButton("Cannon yard: launch the glider", LaunchGlider);
    section.AddButton("Runner yard: open", [cheats] { GetSystem<DevYard>().Open(cheats->Services(), RunnerYardPath); });
    section.AddButton("Swag gallery: open", [cheats] {
        GetSystem<DevYard>().Open(cheats->Services(), SwagGalleryPath).GetInChildren<SwagItemGallery>()->SpawnItems();
    });
    section.AddButton("Swag gallery: render pictures", [] {
        if (SwagItemGallery* gallery = GetSystem<DevYard>().Find<SwagItemGallery>())
            RenderGalleryAsync(*gallery).Forget();
        else
            Log::Warning("[DEV] The swag gallery is not open.");
    });
    section.AddButton("Yard: close", [] { GetSystem<DevYard>().Close(); });
    // Searches the whole current scene rather than the open yard, so it does not depend on
    // DevYard.
    section.AddButton("Showcase: unlock its skin", [] {
        const auto unlocks = Scene::Current().FindAll<ShowcaseSkinUnlock>();
        if (unlocks.empty()) Log::Warning("[DEV] The showcase is not open.");
        for (ShowcaseSkinUnlock* unlock : unlocks)
            unlock->Unlock();
    });
    return section;
}

} // namespace Vostrelin
