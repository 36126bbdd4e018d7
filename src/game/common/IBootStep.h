#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// One step of start-up. Steps hold their collaborators by `Lazy`, so that those are made only when the step runs.
class IBootStep {
public:
    virtual ~IBootStep() = default;
    virtual Task<> Execute(CancellationToken ct) = 0;
};

} // namespace Vostrelin
