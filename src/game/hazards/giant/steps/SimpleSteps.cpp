#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

// The steps that only wait, or flip one of the giant's switches.
namespace {

class WaitStep final : public GiantAiStep {
public:
    explicit WaitStep(float duration) : _duration(duration) {}
    Task<> ExecuteAsync(CancellationToken ct) override { return Delay(_duration, ct); }
    float SecondsToStrike() const override { return _duration; }

private:
    float _duration;
};

/// Completes at once. `undo` may be null.
class SwitchStep final : public GiantAiStep {
public:
    SwitchStep(std::function<void(Giant&)> act, void (Giant::*undo)()) : _act(std::move(act)), _undo(undo) {}

    Task<> ExecuteAsync(CancellationToken) override {
        _act(*_giant);
        co_return;
    }
    void Reset() override {
        if (_undo) (_giant->*_undo)();
    }

private:
    std::function<void(Giant&)> _act;
    void (Giant::*_undo)();
};

template <void (Giant::*Act)(), void (Giant::*Undo)() = nullptr>
struct SwitchStepSettings final : GiantAiStepSettings {
    std::unique_ptr<GiantAiStep> CreateStep() const override { return std::make_unique<SwitchStep>(Act, Undo); }
};

using PausePatrolStepSettings = SwitchStepSettings<&Giant::PausePatrol, &Giant::ResumePatrol>;
using ResumePatrolStepSettings = SwitchStepSettings<&Giant::ResumePatrol>;
using StopPigTrackingStepSettings = SwitchStepSettings<&Giant::StopPigTracking>;

struct StartPigTrackingStepSettings final : GiantAiStepSettings {
    float _trackSpeed = 5;

    std::unique_ptr<GiantAiStep> CreateStep() const override {
        return std::make_unique<SwitchStep>([speed = _trackSpeed](Giant& giant) { giant.StartPigTracking(speed); },
                                            &Giant::StopPigTracking);
    }
    void Describe(Fields& f) override { f("_trackSpeed", _trackSpeed); }
};

struct WaitStepSettings final : GiantAiStepSettings {
    float _duration = 0.7f;

    std::unique_ptr<GiantAiStep> CreateStep() const override { return std::make_unique<WaitStep>(_duration); }
    void Describe(Fields& f) override { f("_duration", _duration); }
};

REGISTER_TYPE(GiantAiStepSettings, WaitStepSettings);
REGISTER_TYPE(GiantAiStepSettings, PausePatrolStepSettings);
REGISTER_TYPE(GiantAiStepSettings, ResumePatrolStepSettings);
REGISTER_TYPE(GiantAiStepSettings, StartPigTrackingStepSettings);
REGISTER_TYPE(GiantAiStepSettings, StopPigTrackingStepSettings);

} // namespace

} // namespace Vostrelin
