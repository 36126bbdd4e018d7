#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

struct WaitForDistanceStepSettings final : GiantAiStepSettings {
    float _distance = 350;
    bool _useForwardDistanceOnly = true;

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override {
        f("_distance", _distance);
        f("_useForwardDistanceOnly", _useForwardDistanceOnly);
    }
};
REGISTER_TYPE(GiantAiStepSettings, WaitForDistanceStepSettings);

/// Waits for the target to come near; for a fast one, only so long that the next strike still lands in time.
class WaitForDistanceStep final : public GiantAiStep {
public:
    static constexpr float StrikeMarginSeconds = 0.7f;

    explicit WaitForDistanceStep(WaitForDistanceStepSettings settings) : _settings(std::move(settings)) {}

    Task<> ExecuteAsync(CancellationToken ct) override {
        const float lead = _giant->SecondsToStrikeAfter(*this) + StrikeMarginSeconds;
        while (!IsTargetNear(lead))
            co_await NextFrame(ct);
    }

private:
    bool IsTargetNear(float leadSeconds) const {
        if (_giant->InRace()) return _giant->TryEngageRacer(_settings._distance, _settings._useForwardDistanceOnly);
        if (!_giant->HasTarget()) return false;
        Vector3 gap = _giant->GetNode().Position() - _giant->TargetPosition();
        if (_settings._useForwardDistanceOnly) gap = {0, 0, gap.z};
        const float approach = _settings._distance > 0 ? Dot(_giant->TargetVelocity(), Normalized(gap)) : 0;
        return Length(gap) <= std::max(_settings._distance, approach * leadSeconds);
    }

    WaitForDistanceStepSettings _settings;
};

std::unique_ptr<GiantAiStep> WaitForDistanceStepSettings::CreateStep() const {
    return std::make_unique<WaitForDistanceStep>(*this);
}

} // namespace

} // namespace Vostrelin
