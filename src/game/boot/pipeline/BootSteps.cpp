#include "game/boot/pipeline/BootSteps.h"

#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace Vostrelin {
namespace {

/// Renders the printable ASCII characters now, so that no screen stalls on one that it shows for the first time.
void WarmFontAtlas(const std::string& fontName) {
    auto& atlas = GetSystem<GlyphAtlas>();
    std::vector<char32_t> present;
    std::string missing;
    for (char character = ' '; character <= '~'; ++character) {
        if (GetSystem<Fonts>().Has(character))
            present.push_back(static_cast<char32_t>(character));
        else
            missing += character;
    }
    atlas.Prepare(present);
    Log::Info("[Boot] Font atlas warmed: {}, pages={}, missing='{}'", fontName, atlas.PageCount(), missing);
}

} // namespace

Task<> ConfigureEnvironmentStep::Execute(CancellationToken) {
    auto& render = GetSystem<RenderSystem>();
    // Frames are paced by the target frame rate that the quality services set, not by the display's refreshes.
    render.settings.verticalSync = 0;
    // A missing typeface does not stop the start here: the first text to be measured names the file.
    if (const std::optional<std::string> font = GetSystem<Fonts>().MainFaceName(); !font)
        Log::Warning("[Boot] UI font not found at {} — atlas stays cold, expect text flicker.", UiFontResourcePath);
    else if (render.HasDrawn())
        WarmFontAtlas(*font);
    Log::Info("[Boot] Environment configured — quality={}, RAM={}MB",
              QualityLevels()[render.settings.qualityLevel].name, Application::SystemMemoryMb());
    return {};
}

Task<> RemainingServicesStep::Execute(CancellationToken ct) {
    co_await _serviceRegistry->InitializeRemainingServices(ct);
    _preloaderService->ProceedToStep(AppLaunch::AllServicesReady);
}

} // namespace Vostrelin
