#pragma once

#include "game/common/IBootStep.h"

namespace Vostrelin {

class BootGate;

/// Runs the start-up steps one after another, and stops at the first that fails.
class BootPipeline {
public:
    explicit BootPipeline(std::vector<IBootStep*> steps) : _steps(std::move(steps)) {}
    Task<> Run(CancellationToken ct);

private:
    std::vector<IBootStep*> _steps;
};

/// Runs the pipeline and opens the gate.
class BootEntryPoint : public IAsyncStartable {
public:
    BootEntryPoint(BootPipeline& bootPipeline, BootGate& bootGate) : _bootPipeline(bootPipeline), _bootGate(bootGate) {}
    Task<> StartAsync(CancellationToken ct) override;

private:
    BootPipeline& _bootPipeline;
    BootGate& _bootGate;
};

} // namespace Vostrelin
