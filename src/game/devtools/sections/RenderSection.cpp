#include "engine/core/Enum.h"
#include "engine/core/Format.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "game/cameras/PostProcessingOnDemand.h"
#include "game/devtools/probes/FlightFpsProfiler.h"
#include "game/devtools/sections/Sections.h"

namespace Vostrelin {
namespace {

RenderSettings& Settings() {
    return GetSystem<RenderSystem>().settings;
}

/// A selector among fixed values; a value that is not among them shows as the first.
template <class T>
void AddPresetSelector(DebugPage& page, std::string label, std::vector<T> values, std::function<T()> get,
                       std::function<void(T)> set) {
    std::vector<std::string> names;
    for (const T& value : values)
        names.push_back(fmt::format("{}", value));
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
void AddNearestPresetSelector(DebugPage& page, std::string label, std::vector<float> values, std::function<float()> get,
                              std::function<void(float)> set) {
    std::vector<std::string> names;
    for (const float value : values)
        names.push_back(Format("{0:F2}", value));
    page.AddSelector(
        std::move(label), std::move(names), [values, get] { return NearestPreset(values, get()); },
        [values, set](int index) { set(values.at(static_cast<std::size_t>(index))); });
}

template <class E>
void AddEnumSelector(DebugPage& page, std::string label, std::function<E()> get, std::function<void(E)> set) {
    std::vector<std::string> names;
    const std::vector<E> values = EnumValues<E>();
    for (const E value : values)
        names.push_back(EnumName(value));
    page.AddSelector(
        std::move(label), std::move(names),
        [values, get] { return static_cast<int>(std::ranges::find(values, get()) - values.begin()); },
        [values, set](int index) { set(values.at(static_cast<std::size_t>(index))); });
}

void BuildFlightFps(DebugSection& section, CheatUtility* cheats) {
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
    group.AddDynamicInfo([profiler] { return profiler ? profiler->LastRunReport() : std::string(); });
    group.AddDynamicInfo([profiler] { return profiler ? profiler->SessionReport() : std::string(); });
}

void BuildProbe(DebugSection& section) {
    DebugPage& group = section.AddGroup("CPU / GPU Probe");
    group.AddToggle(
        "Enabled", [] { return GetSystem<RuntimeGpuCpuProbe>().IsRunning(); },
        [](bool on) { on ? GetSystem<RuntimeGpuCpuProbe>().Start() : GetSystem<RuntimeGpuCpuProbe>().Stop(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().Report(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().Verdict(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().ReportCounts(); });
    group.AddDynamicInfo([] { return GetSystem<RuntimeGpuCpuProbe>().ReportMemory(); });
}

void BuildFrameRate(DebugSection& section) {
    DebugPage& group = section.AddGroup("Frame Rate");
    group.AddDynamicInfo([] {
        return fmt::format("FPS: {} | Target: {}", static_cast<int>(1 / std::max(Time::UnscaledDeltaTime(), 1e-6f)),
                           Application::Current().TargetFrameRate());
    });
    AddPresetSelector<int>(
        group, "Target FPS", {-1, 30, 60, 90, 120}, [] { return Application::Current().TargetFrameRate(); },
        [](int fps) { Application::Current().SetTargetFrameRate(fps); });
}

void BuildPipeline(DebugSection& section) {
    DebugPage& group = section.AddGroup("Renderer Pipeline");
    AddNearestPresetSelector(
        group, "Render Scale", {0.25f, 0.5f, 0.75f, 1, 1.25f, 1.5f, 2}, [] { return Settings().renderScale; },
        [](float scale) { Settings().renderScale = scale; });
    AddEnumSelector<AntiAliasing>(
        group, "Anti-Aliasing", [] { return Settings().antiAliasing; },
        [](AntiAliasing mode) { Settings().antiAliasing = mode; });
}

void BuildShadows(DebugSection& section) {
    DebugPage& group = section.AddGroup("Shadows");
    AddNearestPresetSelector(
        group, "Shadow Distance", {0, 20, 40, 60, 80, 110, 150, 200}, [] { return Settings().shadowDistance; },
        [](float distance) { Settings().shadowDistance = distance; });
}

void BuildTextures(DebugSection& section) {
    DebugPage& group = section.AddGroup("Textures & LOD");
    AddNearestPresetSelector(
        group, "LOD Bias", {0.3f, 0.5f, 0.7f, 1, 1.5f, 2}, [] { return Settings().detail; },
        [](float detail) { Settings().detail = detail; });
}

void BuildScreen(DebugSection& section, CheatUtility* cheats) {
    DebugPage& group = section.AddGroup("Screen");
    group.AddDynamicInfo([] {
        const Vector2 size = Screen::Size();
        return fmt::format("Resolution: {}x{}", size.x, size.y);
    });
    auto* postFx = cheats ? cheats->Services().TryResolve<PostProcessingOnDemand>() : nullptr;
    group.AddToggle(
        "Post FX: force on", [postFx] { return postFx && postFx->forceEnabled; },
        [postFx](bool on) {
            if (postFx) postFx->forceEnabled = on;
        });
    group.AddToggle(
        "Scene Fog", [] { return Settings().atmosphere.fog.enabled; },
        [](bool on) { Settings().atmosphere.fog.enabled = on; });
    group.AddDynamicInfo([] {
        const RenderStats stats = GetSystem<RenderSystem>().Stats();
        return fmt::format("Frame: {} triangles, {} draw calls", stats.triangles, stats.drawCalls);
    });
}

} // namespace

int NearestPreset(const std::vector<float>& presets, float value) {
    int nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (int index = 0; index < std::ssize(presets); ++index) {
        const float distance = std::abs(presets[static_cast<std::size_t>(index)] - value);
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
    BuildPipeline(section);
    BuildShadows(section);
    BuildTextures(section);
    BuildScreen(section, cheats);
    return section;
}

} // namespace Vostrelin
