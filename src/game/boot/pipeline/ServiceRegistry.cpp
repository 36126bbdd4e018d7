/*
 * Initialises a group of services in two passes, so that PostInitialize can rely on Initialize
 * having finished for the whole group. The pool holds the services still waiting: a stage removes
 * its matches once it has succeeded, and the last run takes whatever is left. An exception ends
 * the run at that service and leaves the pool as it was.
 */
#include "game/boot/pipeline/ServiceRegistry.h"

#include "game/analytics/LoadingTimeTracker.h"

namespace Vostrelin {
namespace {

struct Pass {
    Task<> (IService::*run)(CancellationToken);
    const char* failure; ///< begins the error line of a service that fails this pass
    const char* markSuffix;
};

// The order of the entries is the order of the passes: services A and B run as A.Initialize,
// B.Initialize, A.PostInitialize, B.PostInitialize. The suffix keeps the two marks of one service
// apart.
constexpr Pass Passes[] = {{&IService::Initialize, "[ServiceRegistry] Init FAILED → ", ""},
                           {&IService::PostInitialize, "[ServiceRegistry] PostInit FAILED → ", ".post"}};

} // namespace

ServiceRegistry::ServiceRegistry(std::vector<IService*> services, LoadingTimeTracker& loadingTime)
    : _pool(std::move(services)), _loadingTime(loadingTime) {}

Task<> ServiceRegistry::InitializeStage(bool (*belongs)(IService*), CancellationToken ct, std::string label) {
    std::vector<IService*> stage;
    std::ranges::copy_if(_pool, std::back_inserter(stage), belongs);
    if (stage.empty()) {
        Log::Warning("[ServiceRegistry] Stage '{}' matched 0 services — skipping.", label);
        co_return;
    }
    Log::Info("[ServiceRegistry] Running '{}' ({} services)...", label, stage.size());
    co_await RunInitialization(stage, ct, label);
    // A service that matches several markers is thus initialised by the first stage that runs, and
    // not again by a later one.
    std::erase_if(_pool, belongs);
}

Task<> ServiceRegistry::InitializeRemainingServices(CancellationToken ct, std::string label) {
    if (_pool.empty()) co_return;
    Log::Info("[ServiceRegistry] Running remaining services ({})...", _pool.size());
    co_await RunInitialization(_pool, ct, label);
    _pool.clear();
}

Task<> ServiceRegistry::RunInitialization(std::vector<IService*> services, CancellationToken ct, std::string label) {
    for (const Pass& pass : Passes) {
        for (IService* service : services) {
            const std::string name = TypeName(typeid(*service));
            try {
                co_await (service->*pass.run)(ct);
                // Marked after the await, so a service that throws leaves no mark for that pass.
                _loadingTime.Mark(LoadingTimeTracker::StepNameOf(name) + pass.markSuffix);
            } catch (const std::exception& error) {
                Log::Exception(error);
                Log::Error("{}{} ({})", pass.failure, name, label);
                throw;
            }
        }
    }
}

} // namespace Vostrelin
