#include "game/boot/pipeline/BootSteps.h"

#include "engine/platform/Application.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/text/Fonts.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace Vostrelin {
namespace {

/// Renders the printable ASCII characters now, so that no screen stalls on one that it shows for the first time.
void WarmFontAtlas() {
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
    Log::Info("[Boot] Font atlas warmed: Comic Neue Bold, pages={}, missing='{}'", atlas.PageCount(), missing);
}

} // namespace

Task<> ConfigureEnvironmentStep::Execute(CancellationToken) {
    auto& render = GetSystem<RenderSystem>();
    // Frames are paced by the target frame rate that the quality services set, not by the display's refreshes.
    render.settings.verticalSync = 0;
    if (render.HasDrawn()) WarmFontAtlas();
    Log::Info("[Boot] Environment configured — quality={}, RAM={}MB",
              QualityLevels()[render.settings.qualityLevel].name, Application::SystemMemoryMb());
    return {};
}

Task<> RemainingServicesStep::Execute(CancellationToken ct) {
    co_await _serviceRegistry->InitializeRemainingServices(ct);
    _preloaderService->ProceedToStep(AppLaunch::AllServicesReady);
}

} // namespace Vostrelin
