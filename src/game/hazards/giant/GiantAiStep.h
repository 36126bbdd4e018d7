#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class Giant;

/// One step of a giant's script. It lives as long as its giant, and runs again on every pass.
class GiantAiStep {
public:
    virtual ~GiantAiStep() = default;
    void Init(Giant& giant) { _giant = &giant; }

    virtual Task<> ExecuteAsync(CancellationToken ct) = 0;
    /// Undoes whatever the step has set on the giant.
    virtual void Reset() {}
    /// These start and end the visible part of the step on a puppet.
    virtual void PlayReplica() {}
    virtual void EndReplica() {}
    /// How long the step holds up the strike that follows it, or is its own.
    virtual float SecondsToStrike() const { return 0; }
    virtual bool IsAttack() const { return false; }

protected:
    Giant* _giant = nullptr;
};

/// A step as content describes it.
struct GiantAiStepSettings {
    virtual ~GiantAiStepSettings() = default;
    virtual std::unique_ptr<GiantAiStep> CreateStep() const = 0;
    virtual void Describe(Fields&) {}
};

/// A giant's script.
struct GiantAiSettings {
    std::vector<std::shared_ptr<GiantAiStepSettings>> steps;

    void Describe(Fields& f) { f("_steps", steps); }
};

} // namespace Vostrelin
