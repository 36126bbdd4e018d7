/*
 * Holds the attack sequence until a target is close enough, checking once a frame. In a race it
 * takes a racer as the target itself; otherwise it measures the target the giant already has, by
 * distance and by closing speed.
 */
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

struct WaitForDistanceStepSettings final : GiantAiStepSettings {
    float Distance() const { return _distance; }
    bool UseForwardDistanceOnly() const { return _useForwardDistanceOnly; }

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override {
        f("_distance", _distance);
        f("_useForwardDistanceOnly", _useForwardDistanceOnly);
    }

private:
    float _distance = 350;
    bool _useForwardDistanceOnly = true;
};
REGISTER_TYPE(GiantAiStepSettings, WaitForDistanceStepSettings);

/// Waits for the target to come near; for a fast one, only so long that the next strike still lands in time.
class WaitForDistanceStep final : public GiantAiStep {
public:
    static constexpr float StrikeMarginSeconds = 0.7f;

    explicit WaitForDistanceStep(WaitForDistanceStepSettings settings) : _settings(std::move(settings)) {}

    Task<> ExecuteAsync(CancellationToken ct) override {
        // Worked out once, before the wait, so the same lead holds for all of it.
        const float lead = _giant->SecondsToStrikeAfter(*this) + StrikeMarginSeconds;
        while (!IsTargetNear(lead))
            co_await NextFrame(ct);
    }

private:
    bool IsTargetNear(float leadSeconds) const {
        const float distance = _settings.Distance();
        const bool forwardOnly = _settings.UseForwardDistanceOnly();
        // A yes here also engages the racer, so the steps that follow have a target. The closing
        // speed plays no part.
        if (_giant->InRace()) return _giant->TryEngageRacer(distance, forwardOnly);
        if (!_giant->HasTarget()) return false;
        const Vector3 gap = _giant->GetNode().Position() - _giant->TargetPosition();
        const float apart = forwardOnly ? std::abs(gap.z) : Length(gap);
        if (apart <= distance) return true;
        // Early enough that the strike lands before the pig does, at the speed it closes in now.
        if (distance <= 0) return false;
        const Vector3 velocity = _giant->TargetVelocity();
        // The gap points from target to giant, so along z a positive gap closes with positive
        // velocity. Two points in one place have no direction, hence the 0.
        const float closing = forwardOnly              ? (gap.z >= 0 ? velocity.z : -velocity.z)
                              : Length(gap) > 0.00001f ? Dot(velocity, gap / Length(gap))
                                                       : 0;
        // With a strike 1.5 s away the lead is 2.2 s, so a target closing at 200 is near at 440,
        // ahead of a set distance of 350. One that is moving away counts as 0 and has to come
        // within the set distance.
        return apart <= std::max(closing, 0.0f) * leadSeconds;
    }

    WaitForDistanceStepSettings _settings;
};

std::unique_ptr<GiantAiStep> WaitForDistanceStepSettings::CreateStep() const {
    return std::make_unique<WaitForDistanceStep>(*this);
}

} // namespace

} // namespace Vostrelin
