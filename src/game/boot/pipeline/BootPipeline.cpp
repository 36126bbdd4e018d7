#include "game/boot/pipeline/BootPipeline.h"

#include "engine/platform/Application.h"
#include "game/common/BootGate.h"

namespace Vostrelin {

Task<> BootPipeline::Run(CancellationToken ct) {
    for (IBootStep* step : _steps) {
        try {
            co_await step->Execute(ct);
        } catch (const std::exception& error) {
            Log::Exception(error);
            Log::Error("[BootPipeline] Step {} FAILED", TypeName(typeid(*step)));
            // The game cannot start without every step, so rather than load for ever it says why, and ends.
            Application::Current().Fail(error);
            throw;
        }
    }
}

Task<> BootEntryPoint::StartAsync(CancellationToken ct) {
    try {
        co_await _bootPipeline.Run(ct);
    } catch (const std::exception& error) {
        Log::Exception(error);
        throw;
    }
    _bootGate.Complete();
}

} // namespace Vostrelin
