/*
 * Builds the "Rendering" section of the developer menu, in which rows show live engine state and
 * write changes straight back to it. Each group builder adds one group of rows made of a getter
 * and a setter closure, so a row stores hardly any state and rereads the engine when it is asked.
 * Most rows touch the settings directly, while many of the pipeline and shadow rows go by setting
 * name through a JSON copy of them. Selectors turn a list of presets into names and map the chosen
 * position back to its value. Pointers and references captured while building, such as the
 * settings, the flight profiler and the builder's two particle flags, must stay valid for as long
 * as the rows exist.
 */
#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/core/Enum.h"
#include "engine/core/Format.h"
#include "engine/json/Fields.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/PostProcessingOnDemand.h"
#include "game/cameras/points/LevelFailCameraPoint.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/cameras/points/PlayCameraPointOld.h"
#include "game/common/scene/RequiresCameraDepthTexture.h"
#include "game/common/scene/XYZFollower.h"
#include "game/devtools/probes/FlightFpsProfiler.h"
#include "game/devtools/sections/Sections.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/city/AutoInstancer.h"

namespace Vostrelin {
namespace {

RenderSettings& Settings() {
    // Fetched from the render system on each call and returned by reference, so an assignment
    // through it changes the live settings and not a copy.
    return GetSystem<RenderSystem>().settings;
}

/// The settings of the renderer that draws the game. Ours always has them; a panel built without them would leave
/// out the pipeline and shadow rows.
RenderSettings* GetPipelineAsset() {
    // The same object that Settings() gives, but as an address that the pipeline and shadow rows
    // keep in their closures. The settings object must therefore not move while those rows exist.
    return &Settings();
}

/// A setting of the pipeline by its name, or the fallback when there is no such setting or it cannot be read.
template <class T>
T GetPipelineProperty(const RenderSettings& asset, const std::string& name, T fallback) {
    try {
        // The whole settings object is turned into JSON for a single lookup, and this happens on
        // every read of a row that goes by name. A value that is there but cannot be converted to
        // T throws and ends in the fallback below.
        const Json settings = ToJson(asset);
        const auto found = settings.find(name);
        return found == settings.end() ? fallback : FromJson<T>(*found);
    } catch (const std::exception&) {
        return fallback;
    }
}

/// Writes a setting of the pipeline by its name, through the settings' own reading, which keeps values in range.
/// Failures are logged, never thrown.
template <class T>
void SetPipelineProperty(RenderSettings& asset, const std::string& name, T value) {
    try {
        // Starts from the present value of every serialized setting, so that Populate gets a full
        // set in which one entry differs and the rest are written back as they were.
        Json settings = ToJson(asset);
        // Stops an unknown name before the assignment below, so a misspelt setting shows up in the
        // log instead of being passed on to Populate.
        if (!settings.contains(name)) {
            Log::Warning("[RenderPanel] Property '{}' not writable", name);
            return;
        }
        settings[name] = ToJson(value);
        Populate(asset, settings);
    } catch (const std::exception& error) {
        Log::Warning("[RenderPanel] Could not set {}: {}", name, error.what());
    }
}

/// A selector among fixed whole numbers; a value that is not among them shows as the first.
void AddIntPresetSelector(DebugPage& page, std::string label, std::vector<int> values, std::function<int()> get,
                          std::function<void(int)> set) {
    // The names follow the order of the values, so a position in the selector is also a position
    // in the list. With {0, 2, 4, 8}, a current value of 4 is found at position 2, and choosing
    // position 3 calls set(8).
    std::vector<std::string> names;
    for (const int value : values)
        names.push_back(fmt::format("{}", value));
    // Both closures keep their own copy of the values, because the parameter is gone by the time
    // they run. An index outside the list makes at() throw rather than read past the end.
    page.AddSelector(
        std::move(label), std::move(names),
        [values, get] {
            const auto found = std::ranges::find(values, get());
            return found == values.end() ? 0 : static_cast<int>(found - values.begin());
        },
        [values, set](int index) { set(values.at(static_cast<std::size_t>(index))); });
}

/// A selector among fixed decimals, written with two decimals. The live value, which the quality tuner may have set
/// between them, marks the nearest; of two as near, the earlier.
void AddFloatPresetSelector(DebugPage& page, std::string label, std::vector<float> values, std::function<float()> get,
                            std::function<void(float)> set) {
    std::vector<std::string> names;
    for (const float value : values)
        names.push_back(Format("{0:F2}", value));
    // Matching by distance rather than equality lets a live value lie between presets. With 0.75
    // and 1 on offer, a live 0.8 is 0.05 from the first and 0.2 from the second, so 0.75 is
    // marked. Marking writes nothing: the setting stays 0.8 until a row is chosen.
    page.AddSelector(
        std::move(label), std::move(names), [values, get] { return NearestPreset(values, get()); },
        [values, set](int index) { set(values.at(static_cast<std::size_t>(index))); });
}

template <class E>
void AddEnumPresetSelector(DebugPage& page, std::string label, std::function<E()> get, std::function<void(E)> set) {
    std::vector<std::string> names;
    // A row is the place of a value in this list, not the number behind the enumerator:
    // MsaaSamples::_4x has the number 4 but is not row 4. The getter and the setter must therefore
    // both go through the same list.
    const std::vector<E> values = EnumValues<E>();
    for (const E value : values)
        names.push_back(EnumName(value));
    page.AddSelector(
        std::move(label), std::move(names),
        [values, get] {
            // A value that the enum does not list, for example one cast from a plain number, is
            // not found and shows as the first.
            const auto found = std::ranges::find(values, get());
            return found == values.end() ? 0 : static_cast<int>(found - values.begin());
        },
        [values, set](int index) { set(values.at(static_cast<std::size_t>(index))); });
}

/// Samples to a pixel when multisampling.
enum class MsaaSamples { Disabled = 1, _2x = 2, _4x = 4, _8x = 8 };

/// A setting of the engine that this renderer has no counterpart for: tapped, it says so, and why.
void AddAbsent(DebugPage& page, std::string label, std::string why) {
    // The suffix tells the row apart before it is opened: "HDR" appears as "HDR: none here". The
    // label and the reason are copied into the closure, since the page inside is filled after this
    // call has its arguments.
    page.AddSubPage(label + ": none here", [label, why](DebugPage& sub) {
        sub.AddInfo(label + " has no counterpart in this renderer: " + why);
    });
}

void BuildFlightFps(DebugSection& section, CheatUtility* cheats) {
    // Looked up once, while the menu is built, and kept as a bare pointer. If the profiler is not
    // registered by then, the rows still appear but do nothing: the toggle reads off and the
    // button has no effect.
    FlightFpsProfiler* profiler = cheats ? cheats->Services().TryResolve<FlightFpsProfiler>() : nullptr;
    DebugPage& group = section.AddGroup("Flight FPS (launch to launch)");
    group.AddToggle(
        "Enabled", [profiler] { return profiler && profiler->Enabled(); },
        [profiler](bool on) {
            if (profiler) profiler->SetEnabled(on);
        });
    group.AddButton("Reset Stats", [profiler] {
        if (profiler) profiler->ResetStats();
    });
    group.AddDynamicInfo(
        [profiler] { return profiler ? profiler->CurrentRunReport() : std::string("profiler not registered"); });
    // Without a profiler this line and the next are empty, so the notice that it is not registered
    // appears once, in the line above.
    group.AddDynamicInfo([profiler] { return profiler ? profiler->LastRunReport() : std::string(); });
    group.AddDynamicInfo([profiler] { return profiler ? profiler->SessionReport() : std::string(); });
}

void BuildProbe(DebugSection& section) {
    DebugPage& group = section.AddGroup("CPU / GPU Probe");
    // The state is asked of the probe itself and not remembered here, so the row stays right when
    // the probe is started or stopped from somewhere else.
    group.AddToggle(
        "Enabled", [] { return GetSystem<RuntimeGpuCpuProbe>().IsRunning(); },
        [](bool on) { on ? GetSystem<RuntimeGpuCpuProbe>().Start() : GetSystem<RuntimeGpuCpuProbe>().Stop(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().Report(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().Verdict(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().ReportCounts(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().ReportMemory(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().ReportMemory2(); });
}

void BuildFrameRate(DebugSection& section) {
    DebugPage& group = section.AddGroup("Frame Rate");
    group.AddDynamicInfo([] {
        // Unscaled time keeps the figure true when the game's time is slowed or stopped. The lower
        // bound of 1e-6 avoids a division by zero on a frame without duration. The cast cuts off
        // the fraction: 0.0167 seconds gives 59.88 and shows as 59.
        return fmt::format("FPS: {} | Target: {}", static_cast<int>(1 / std::max(Time::UnscaledDeltaTime(), 1e-6f)),
                           Application::Current().TargetFrameRate());
    });
    // A target outside this list, such as 75, marks -1 because that is the first entry. The line
    // above shows the real target.
    AddIntPresetSelector(
        group, "Target FPS", {-1, 30, 60, 90, 120}, [] { return Application::Current().TargetFrameRate(); },
        [](int fps) { Application::Current().SetTargetFrameRate(fps); });
    AddIntPresetSelector(
        group, "VSync Count", {0, 1, 2}, [] { return Settings().verticalSync; },
        [](int refreshes) { Settings().verticalSync = refreshes; });
}

void BuildQuality(DebugSection& section) {
    DebugPage& group = section.AddGroup("Quality Level");
    group.AddDynamicInfo([] {
        const auto levels = QualityLevels();
        const int current = Settings().qualityLevel;
        // The index is checked at both ends before it is used. With three levels, 0 to 2 give a
        // name, while -1 or 3 gives "?". The signed size keeps the comparison with a signed index
        // correct.
        return fmt::format("Current: {}", current >= 0 && current < std::ssize(levels)
                                              ? levels[static_cast<std::size_t>(current)].name
                                              : std::string_view("?"));
    });
    group.AddButton("Quality --", [] {
        // Level 0 is the lowest, so a tap there does nothing.
        if (Settings().qualityLevel > 0) Rendering::SetQualityLevel(Settings().qualityLevel - 1);
    });
    group.AddButton("Quality ++", [] {
        // The last valid index is the count less one: with three levels, a tap at level 2 does
        // nothing. The signed size matters, since an empty list gives -1 and blocks the step,
        // where an unsigned count would wrap round to a huge number.
        if (Settings().qualityLevel < std::ssize(QualityLevels()) - 1)
            Rendering::SetQualityLevel(Settings().qualityLevel + 1);
    });
    // Samples to a pixel: any number of them is multisampling, and none is no smoothing at all.
    AddIntPresetSelector(
        group, "Anti-Aliasing", {0, 2, 4, 8},
        [] { return Settings().antiAliasing == AntiAliasing::Multisample ? Settings().multisamples : 0; },
        [](int samples) {
            // The mode and the sample count are two separate settings. Choosing 0 changes the mode
            // alone and leaves the count as it was. After 4 and then 0, this row shows 0 because
            // smoothing is off, while the "MSAA" row still shows 4.
            Settings().antiAliasing = samples > 1 ? AntiAliasing::Multisample : AntiAliasing::Off;
            if (samples > 1) Settings().multisamples = samples;
        });
    AddEnumPresetSelector<AnisotropicFiltering>(
        group, "Aniso Filtering", [] { return Settings().anisotropicFiltering; },
        [](AnisotropicFiltering mode) { Settings().anisotropicFiltering = mode; });
    AddAbsent(group, "Pixel Light Count",
              "the sun and the lamp light each vertex, and only the sun's shadow is looked up for "
              "each pixel; \"Max Additional Lights\" switches the lamp off");
    AddAbsent(group, "Soft Particles", "particles are drawn without the scene's depth, so none fades into a surface");
    AddAbsent(group, "Realtime Reflection Probes",
              "nothing reflects its surroundings; gloss is a highlight of the sun");
    group.AddToggle(
        "Billboards Face Camera", [] { return Settings().billboardsFaceCamera; },
        [](bool on) { Settings().billboardsFaceCamera = on; });
}

void BuildPipeline(DebugSection& section) {
    // Each row below that touches a setting captures this pointer, so the null check that follows
    // covers them all and the closures need none of their own.
    RenderSettings* asset = GetPipelineAsset();
    if (!asset) return;
    DebugPage& group = section.AddGroup("Renderer Pipeline");
    AddAbsent(group, "HDR", "the scene is drawn in eight bits a channel, and the finishing pass grades it as it is");
    // A chosen scale is written by name and then read back from the settings. If the value was
    // held to a range on the way in, the row marks the preset nearest to what was kept, not the
    // one that was tapped.
    AddFloatPresetSelector(
        group, "Render Scale", {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 2},
        [asset] { return GetPipelineProperty(*asset, "renderScale", 1.f); },
        [asset](float scale) { SetPipelineProperty(*asset, "renderScale", scale); });
    // The samples that multisampling takes, whenever the smoothing is multisampling, as "Anti-Aliasing" or the
    // automatic choice on a graphics card makes it; a count that is none of these marks Disabled.
    AddEnumPresetSelector<MsaaSamples>(
        group, "MSAA", [asset] { return static_cast<MsaaSamples>(asset->multisamples); },
        [asset](MsaaSamples samples) { asset->multisamples = static_cast<int>(samples); });
    // The fallback is 0 and the first entry is 0 as well, so a setting that cannot be read and a
    // count missing from the list, such as 3, both show as 0.
    AddIntPresetSelector(
        group, "Max Additional Lights", {0, 1, 2, 4, 8}, [asset] { return GetPipelineProperty(*asset, "lamps", 0); },
        [asset](int lamps) { SetPipelineProperty(*asset, "lamps", lamps); });
}

/// A switch of a pipeline setting by its name.
void AddPipelineToggle(DebugPage& page, std::string label, RenderSettings* asset, std::string name) {
    // The name has to match the serialized setting exactly. With a wrong one the toggle reads off,
    // and switching it on changes nothing but the log, so it goes on reading off.
    page.AddToggle(
        std::move(label), [asset, name] { return GetPipelineProperty(*asset, name, false); },
        [asset, name](bool on) { SetPipelineProperty(*asset, name, on); });
}

/// Fixed decimals of a pipeline setting by its name.
void AddPipelineFloats(DebugPage& page, std::string label, RenderSettings* asset, std::string name,
                       std::vector<float> values) {
    // A setting that cannot be read counts as 0 and marks the preset nearest to that, which for
    // "Shadow Distance" is 20.
    AddFloatPresetSelector(
        page, std::move(label), std::move(values), [asset, name] { return GetPipelineProperty(*asset, name, 0.f); },
        [asset, name](float value) { SetPipelineProperty(*asset, name, value); });
}

void BuildShadows(DebugSection& section) {
    // Every row of this group that touches a setting keeps this pointer, so leaving early on null
    // drops the group as a whole rather than leaving rows with nothing to write to.
    RenderSettings* asset = GetPipelineAsset();
    if (!asset) return;
    DebugPage& group = section.AddGroup("Shadows");
    AddPipelineToggle(group, "Main Light Shadows", asset, "sunShadows");
    AddAbsent(group, "Additional Light Shadows", "only the sun casts shadows; lamps light through everything");
    AddPipelineToggle(group, "Soft Shadows", asset, "softShadows");
    // Low, Medium and High; a setting that cannot be read marks Medium.
    AddIntPresetSelector(
        group, "Soft Shadow Quality", {1, 2, 3},
        [asset] { return GetPipelineProperty(*asset, "softShadowQuality", 2); },
        [asset](int quality) { SetPipelineProperty(*asset, "softShadowQuality", quality); });
    // The renderer's own choice for the graphics card, 0, is none of these and marks the first.
    AddIntPresetSelector(
        group, "Main Shadow Resolution", {256, 512, 1024, 2048, 4096},
        [asset] { return GetPipelineProperty(*asset, "shadowResolution", 0); },
        [asset](int size) { SetPipelineProperty(*asset, "shadowResolution", size); });
    AddAbsent(group, "Addl Shadow Resolution", "lamps cast no shadows, so they have no shadow map");
    AddPipelineFloats(group, "Shadow Distance", asset, "shadowDistance", {20, 40, 60, 80, 100, 150, 200});
    AddAbsent(group, "Shadow Cascades", "one shadow map covers the near part of the view, up to the shadow distance");
    AddPipelineFloats(group, "Depth Bias", asset, "shadowDepthBias", {0, 0.5f, 1, 2, 3});
    AddPipelineFloats(group, "Normal Bias", asset, "shadowNormalBias", {0, 0.5f, 1, 2, 3});
}

void BuildTextures(DebugSection& section) {
    DebugPage& group = section.AddGroup("Textures & LOD");
    AddIntPresetSelector(
        group, "Global Mipmap Limit", {0, 1, 2, 3}, [] { return Settings().mipmapLimit; },
        [](int limit) { Settings().mipmapLimit = limit; });
    // The row works on the setting called detail. A value between presets marks the nearer one: a
    // live 0.8 shows as 0.70.
    AddFloatPresetSelector(
        group, "LOD Bias", {0.3f, 0.5f, 0.7f, 1, 1.5f, 2}, [] { return Settings().detail; },
        [](float detail) { Settings().detail = detail; });
    AddIntPresetSelector(
        group, "Max LOD Level", {0, 1, 2, 3}, [] { return Settings().maxLodLevel; },
        [](int level) { Settings().maxLodLevel = level; });
    AddAbsent(group, "Skin Weights", "a skinned vertex follows the one bone it is bound to");
    AddAbsent(group, "Particle Raycast Budget", "particles do not collide with the world");
}

void BuildScreen(DebugSection& section) {
    DebugPage& group = section.AddGroup("Screen");
    group.AddDynamicInfo([] {
        return fmt::format("Resolution: {}x{} @ {}Hz", Screen::Width(), Screen::Height(), Rendering::RefreshRate());
    });
    group.AddDynamicInfo([] { return Format("DPI: {0} | Brightness: {1:F2}", Screen::Dpi(), Screen::Brightness()); });
    // The line above gives the measured brightness and this row the nearest step, so the two may
    // differ: at 0.6 the text reads 0.60 while the selector marks 0.50.
    AddFloatPresetSelector(
        group, "Brightness", {0, 0.25f, 0.5f, 0.75f, 1}, [] { return Screen::Brightness(); },
        [](float brightness) { Screen::SetBrightness(brightness); });
}

/// What the frame drawn last held, and what the instanced scenery draws.
void BuildFrameCounts(DebugSection& section) {
    DebugPage& group = section.AddGroup("Frame Counts");
    group.AddDynamicInfo([] {
        // Taken as one copy, so that both figures come from the same set of counts.
        const RenderStats stats = GetSystem<RenderSystem>().Stats();
        return fmt::format("Frame: {} triangles, {} draw calls", stats.triangles, stats.drawCalls);
    });
    group.AddDynamicInfo([] {
        // Searched anew each time the text is asked for, so no pointer outlives its scene. The
        // text comes from the first instancer found, and a scene without one gives an empty line.
        const auto instancers = Scene::Current().FindAll<AutoInstancer>();
        return instancers.empty()
                   ? std::string()
                   : "Instancing: " + instancers.front()->Report() + " " + instancers.front()->CullDistances();
    });
}

std::vector<ParticleSystem*> FindSystems() {
    // Nothing is cached: each call gives the systems that the scene holds at that moment, and
    // callers should not keep the pointers.
    return Scene::Current().FindAll<ParticleSystem>();
}

} // namespace

// Returns the camera with the lowest overlay order whose mask contains the UI layer, or null when
// there is no main camera or no overlay fits. With overlays at order 5 (UI), 2 (no UI) and 3 (UI),
// sorting gives 2, 3, 5 and the one at 3 is returned.
Camera* FindUiCamera() {
    if (!Camera::Main()) return nullptr;
    // The cameras drawn over the main one, in the order they are drawn.
    std::vector<Camera*> stack;
    // Cameras without an overlay order are left out here, which is what allows the sort below to
    // dereference the order unchecked. The main camera is left out even if it has one.
    for (Camera* camera : Scene::Current().FindAll<Camera>())
        if (camera->overlayOrder && camera != Camera::Main()) stack.push_back(camera);
    // The stable sort keeps cameras of equal order in the sequence in which they were found.
    std::ranges::stable_sort(stack, {}, [](const Camera* camera) { return *camera->overlayOrder; });
    const auto found =
        std::ranges::find_if(stack, [](const Camera* camera) { return camera->cullingMask.Contains(Layers::UI); });
    return found == stack.end() ? nullptr : *found;
}

namespace {

// The two flags come in by reference and are captured by reference in the toggles below. They
// belong to the caller, which has to outlive the rows.
void BuildFlickerDiagnostics(DebugSection& section, bool& particleRenderersEnabled, bool& particlesAlwaysSimulate) {
    DebugPage& group = section.AddGroup("Flicker Diagnostics");
    group.AddDynamicInfo([] {
        const Fog& fog = Settings().atmosphere.fog;
        return fmt::format("Particle systems: {} | Fog: {} ", FindSystems().size(), fog.enabled ? "on" : "off") +
               Format("{0} {1:F0}..{2:F0}", EnumName(fog.mode), fog.start, fog.end);
    });
    group.AddDynamicInfo([] {
        const Camera* camera = Camera::Main();
        if (!camera) return std::string("no main camera");
        return Format("Clip: {0:F2}..{1:F0} | ", camera->nearClip, camera->farClip) +
               "Depth tex: " + (camera->requiresDepthTexture ? "On" : "Off");
    });
    // The toggle shows the remembered flag, not the state of any system, and a tap acts on the
    // systems that are in the scene at that moment.
    group.AddToggle(
        "Particle Renderers", [&particleRenderersEnabled] { return particleRenderersEnabled; },
        [&particleRenderersEnabled](bool on) {
            // Only the drawing: the systems go on simulating, so effects still finish and go away.
            for (ParticleSystem* system : FindSystems())
                system->forcedOff = !on;
            particleRenderersEnabled = on;
        });
    group.AddToggle(
        "Particles: Always Simulate", [&particlesAlwaysSimulate] { return particlesAlwaysSimulate; },
        [&particlesAlwaysSimulate](bool on) {
            // Switching off sets Automatic on each system found, whatever mode it had before the
            // row was first used.
            for (ParticleSystem* system : FindSystems())
                system->culling = on ? ParticleCulling::AlwaysSimulate : ParticleCulling::Automatic;
            particlesAlwaysSimulate = on;
        });
    group.AddToggle(
        "Scene Fog", [] { return Settings().atmosphere.fog.enabled; },
        [](bool on) { Settings().atmosphere.fog.enabled = on; });
    // Without a main camera the row shows 0.10 and a choice has no effect. The camera is looked up
    // on each use, so the row follows a change of main camera.
    AddFloatPresetSelector(
        group, "Camera Near Clip", {0.1f, 0.3f, 0.5f, 1, 2},
        [] { return Camera::Main() ? Camera::Main()->nearClip : 0.1f; },
        [](float clip) {
            if (Camera* camera = Camera::Main()) camera->nearClip = clip;
        });
    // The fallback of 1250 is itself one of the presets, so a missing camera marks that entry
    // exactly.
    AddFloatPresetSelector(
        group, "Camera Far Clip", {600, 900, 1200, 1250, 2000},
        [] { return Camera::Main() ? Camera::Main()->farClip : 1250.0f; },
        [](float clip) {
            if (Camera* camera = Camera::Main()) camera->farClip = clip;
        });
    // The distance is static, one figure shared by the instancers, so it can be read without one
    // in the scene. Changes go through the setter rather than to the value itself.
    AddFloatPresetSelector(
        group, "Instancer Max Draw Dist", {0, 400, 800, 1250, 3000}, [] { return AutoInstancer::MaxDrawDistance; },
        [](float distance) { AutoInstancer::SetMaxDrawDistance(distance); });
}

/// A node of the scene's top that carries one component, made when switched on and destroyed when off.
template <class T>
void AddProbeNodeToggle(DebugPage& group, const std::string& label, const char* name, auto setup) {
    // The row is on for as long as a node of this name is found, so the name must belong to this
    // probe alone, or another node would be taken for it and destroyed. The name is kept as a bare
    // pointer and must outlive the row, as the string literals passed below do.
    group.AddToggle(
        label, [name] { return static_cast<bool>(Scene::Current().Find(name)); },
        [name, setup](bool on) {
            // An existing node is destroyed in both directions, so switching on again replaces the
            // probe instead of adding a second of the same name.
            if (Ref<Node> node = Scene::Current().Find(name)) node->Destroy();
            if (on) setup(Node::Create(name)->template Add<T>());
        });
}

void BuildCameraProbes(DebugSection& section, CheatUtility* cheats) {
    DebugPage& group = section.AddGroup("Camera Probes");
    // The flight starts with the roll free; this locks it, for comparing the two in a flight.
    const auto flightPoint = [cheats] {
        // Resolved on each use and not while the menu is built, so the rows follow whichever point
        // is registered at the time. When there is none, the toggle reads off and a tap does
        // nothing.
        return cheats && cheats->Camera() ? cheats->Camera()->TryGetPoint<PlayCameraPoint>() : nullptr;
    };
    group.AddToggle(
        "Flight Camera Locks Roll",
        [flightPoint] {
            const PlayCameraPoint* point = flightPoint();
            return point && point->LocksRoll();
        },
        [flightPoint](bool on) {
            if (PlayCameraPoint* point = flightPoint()) on ? point->EnableLockRoll() : point->DisableLockRoll();
        });
    // The first flight camera serves the flights from the next launch on, in place of the current one. Its node is
    // made once and kept, so that a point that is live when switched off stays valid until the state moves on.
    group.AddToggle(
        "Old Flight Camera",
        [cheats] { return cheats && cheats->Camera() && cheats->Camera()->TryGetPoint<PlayCameraPointOld>(); },
        [cheats](bool on) {
            CameraController* camera = cheats ? cheats->Camera() : nullptr;
            // Inactive nodes are searched too, so the point is found even when its node is
            // switched off. It is needed in both directions: to be registered again on switching
            // off, and as the model for the old camera's parent and lens on switching on.
            auto* current = Scene::Current().FindFirst<PlayCameraPoint>(Search::IncludeInactive);
            if (!camera || !current) return;
            if (!on) return camera->RegisterCameraPoint(*current);
            // Finds the node made by an earlier switch-on, even if inactive, so that one is reused
            // and no second is created.
            auto* old = Scene::Current().FindFirst<PlayCameraPointOld>(Search::IncludeInactive);
            if (!old) {
                const Ref<Node> node = Node::Create("PlayCameraOld", current->GetNode().Parent());
                // The new camera takes over the lens of the current one, so that a comparison
                // between the two starts from the same lens.
                node->Add<VirtualCamera>().lens = current->GetVirtualCamera().lens;
                old = &node->Add<PlayCameraPointOld>();
            }
            camera->RegisterCameraPoint(*old);
            // When this is switched on in a level that already has a pig, the point is given that
            // pig directly. Without a level or a pig it is registered as it is.
            if (cheats->Level() && cheats->Level()->CurrentPig()) old->SetPig(*cheats->Level()->CurrentPig());
        });
    // The end of a flight is framed on the dice; this frames it as for the record flag, to compare the two.
    const auto failPoint = [cheats] {
        // The cast gives null when another kind of point is current and also when there is none,
        // so both buttons below take effect only while the fail camera is the current point.
        return cheats && cheats->Camera() ? dynamic_cast<LevelFailCameraPoint*>(cheats->Camera()->CurrentPoint())
                                          : nullptr;
    };
    group.AddButton("Fail Camera: Flag Framing", [failPoint] {
        if (LevelFailCameraPoint* point = failPoint()) point->ApplyFlagFraming();
    });
    group.AddButton("Fail Camera: Dice Framing", [failPoint] {
        if (LevelFailCameraPoint* point = failPoint()) point->ApplyCubeFraming();
    });
    // The empty setup is deliberate: having the component in the scene is all that this row adds.
    AddProbeNodeToggle<RequiresCameraDepthTexture>(group, "Depth Texture User", "DepthTextureUser",
                                                   [](RequiresCameraDepthTexture&) {});
    AddProbeNodeToggle<XYZFollower>(group, "Camera Follower", "CameraFollower", [](XYZFollower& follower) {
        // The target is set once, at switch-on, from the camera that is main at that moment. If
        // there is none, the node is still created, but this row gives it no target.
        if (const Camera* camera = Camera::Main()) follower.SetTarget(camera->GetNode());
    });
    group.AddDynamicInfo([] {
        // Finds the node by the same name that the toggle above creates it with. If one of the two
        // strings is changed alone, this line reads "Follower off" even while the probe is
        // running.
        const Ref<Node> follower = Scene::Current().Find("CameraFollower");
        return follower ? Format("Follower at {0:F1}, {1:F1}, {2:F1}", follower->Position().x, follower->Position().y,
                                 follower->Position().z)
                        : std::string("Follower off");
    });
}

void BuildGpuAb(DebugSection& section, CheatUtility* cheats) {
    DebugPage& group = section.AddGroup("GPU A/B");
    group.AddDynamicInfo([] {
        const Camera* camera = Camera::Main();
        if (!camera) return std::string("no main camera");
        return std::string("Post FX now: ") + (camera->postProcessing ? "on" : "off");
    });
    // Resolved once, at build time; if it is missing, the toggle reads off and does nothing. The
    // toggle shows the force flag alone, while the line above shows the camera's actual state, so
    // post-processing can be on with this row off.
    auto* postFx = cheats ? cheats->Services().TryResolve<PostProcessingOnDemand>() : nullptr;
    group.AddToggle(
        "Post FX: force on", [postFx] { return postFx && postFx->ForceEnabled; },
        [postFx](bool on) {
            if (postFx) postFx->ForceEnabled = on;
        });
    group.AddToggle(
        "UI Camera", [] { return FindUiCamera() && FindUiCamera()->IsEnabled(); },
        [](bool on) {
            if (Camera* camera = FindUiCamera()) camera->SetEnabled(on);
        });
    // Any background other than the sky reads as off. Switching off sets a plain colour and does
    // not keep what was there before.
    group.AddToggle(
        "Skybox", [] { return Camera::Main() && Camera::Main()->background == Background::Sky; },
        [](bool on) {
            if (Camera* camera = Camera::Main()) camera->background = on ? Background::Sky : Background::Color;
        });
    // Layers without a name get no row. The names are read once, while the menu is built, and each
    // closure keeps its own copy of the layer number.
    for (int layer = 0; layer < Layers::Count; ++layer) {
        const std::string name = Layers::Name(layer);
        if (name.empty()) continue;
        group.AddToggle(
            "Layer: " + name, [layer] { return Camera::Main() && Camera::Main()->cullingMask.Contains(layer); },
            [layer](bool on) {
                Camera* camera = Camera::Main();
                if (!camera) return;
                // Changes one layer and leaves the others as they are. With layers 0 and 2 drawn,
                // switching on layer 1 gives 0, 1 and 2; switching off layer 2 after that leaves 0
                // and 1.
                camera->cullingMask =
                    on ? camera->cullingMask | LayerMask::Of(layer) : camera->cullingMask & ~LayerMask::Of(layer);
            });
    }
}

} // namespace

// Gives the position of the preset closest to the value. An empty list also gives 0, which is then
// not a valid position, so callers must pass at least one preset.
int NearestPreset(const std::vector<float>& presets, float value) {
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (int index = 0; index < std::ssize(presets); ++index) {
        const float distance = std::abs(presets[static_cast<std::size_t>(index)] - value);
        // The strict comparison lets the earlier of two equally near presets win. For {20, 40, 60,
        // 80} and 70 the distances are 50, 30, 10 and 10; the last is not smaller than the third,
        // so the result is index 2, the preset 60.
        if (distance < best) {
            best = distance;
            nearest = index;
        }
    }
    return nearest;
}

DebugSection& RenderDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Rendering");
    BuildFlightFps(section, cheats);
    BuildProbe(section);
    BuildFrameRate(section);
    BuildQuality(section);
    BuildPipeline(section);
    BuildShadows(section);
    BuildTextures(section);
    BuildScreen(section);
    // Hands over references to this builder's own flags, which the rows go on reading and writing
    // after Build returns. The builder must therefore live at least as long as the menu's rows.
    BuildFlickerDiagnostics(section, _particleRenderersEnabled, _particlesAlwaysSimulate);
    BuildGpuAb(section, cheats);
    BuildFrameCounts(section);
    BuildCameraProbes(section, cheats);
    return section;
}

} // namespace Vostrelin
