/*
 * Holds the small steps of a giant's attack sequence: a timed wait, and switches for its patrol
 * and its pig tracking. Apart from the wait, they call the giant once and finish without
 * suspending. Settings objects are registered by type and create the steps, and a step with tuning
 * values keeps its own copy of them.
 */
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

// The steps that only wait, or flip one of the giant's switches.
namespace {

struct WaitStepSettings final : GiantAiStepSettings {
    float Duration() const { return _duration; }

    // Defined below the step, because it needs the whole of WaitStep, which in turn holds these
    // settings by value.
    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override { f("_duration", _duration); }

private:
    float _duration = 0.7f;
};

class WaitStep final : public GiantAiStep {
public:
    explicit WaitStep(WaitStepSettings settings) : _settings(settings) {}
    Task<> ExecuteAsync(CancellationToken ct) override { return Delay(_settings.Duration(), ct); }
    // The whole wait counts as time before a strike, 0.7 s by default.
    float SecondsToStrike() const override { return _settings.Duration(); }

private:
    WaitStepSettings _settings;
};

std::unique_ptr<GiantAiStep> WaitStepSettings::CreateStep() const {
    return std::make_unique<WaitStep>(*this);
}

// Holds the patrol until something resumes it. Reset resumes it too, so a sequence reset between
// the pause and its ResumePatrolStep doesn't leave the giant standing.
class PausePatrolStep final : public GiantAiStep {
public:
    Task<> ExecuteAsync(CancellationToken) override {
        _giant->PausePatrol();
        co_return;
    }
    void Reset() override { _giant->ResumePatrol(); }
};

// Needs no Reset, as a running patrol is what PausePatrolStep's own Reset goes back to.
class ResumePatrolStep final : public GiantAiStep {
public:
    Task<> ExecuteAsync(CancellationToken) override {
        _giant->ResumePatrol();
        co_return;
    }
};

struct StartPigTrackingStepSettings final : GiantAiStepSettings {
    float TrackSpeed() const { return _trackSpeed; }

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override { f("_trackSpeed", _trackSpeed); }

private:
    float _trackSpeed = 5;
};

// Tracking outlasts the step, which ends in the same call; a StopPigTrackingStep or this step's
// Reset ends it.
class StartPigTrackingStep final : public GiantAiStep {
public:
    explicit StartPigTrackingStep(StartPigTrackingStepSettings settings) : _settings(settings) {}

    Task<> ExecuteAsync(CancellationToken) override {
        _giant->StartPigTracking(_settings.TrackSpeed());
        co_return;
    }
    void Reset() override { _giant->StopPigTracking(); }

private:
    StartPigTrackingStepSettings _settings;
};

std::unique_ptr<GiantAiStep> StartPigTrackingStepSettings::CreateStep() const {
    return std::make_unique<StartPigTrackingStep>(*this);
}

class StopPigTrackingStep final : public GiantAiStep {
public:
    Task<> ExecuteAsync(CancellationToken) override {
        _giant->StopPigTracking();
        co_return;
    }
};

/// The settings of a step that has none of its own.
template <class Step>
struct PlainStepSettings final : GiantAiStepSettings {
    // Works for a step with a default constructor, so WaitStep and StartPigTrackingStep, which
    // take settings, have their own types.
    std::unique_ptr<GiantAiStep> CreateStep() const override { return std::make_unique<Step>(); }
};

using PausePatrolStepSettings = PlainStepSettings<PausePatrolStep>;
using ResumePatrolStepSettings = PlainStepSettings<ResumePatrolStep>;
using StopPigTrackingStepSettings = PlainStepSettings<StopPigTrackingStep>;

REGISTER_TYPE(GiantAiStepSettings, WaitStepSettings);
REGISTER_TYPE(GiantAiStepSettings, PausePatrolStepSettings);
REGISTER_TYPE(GiantAiStepSettings, ResumePatrolStepSettings);
REGISTER_TYPE(GiantAiStepSettings, StartPigTrackingStepSettings);
REGISTER_TYPE(GiantAiStepSettings, StopPigTrackingStepSettings);

} // namespace

} // namespace Vostrelin
