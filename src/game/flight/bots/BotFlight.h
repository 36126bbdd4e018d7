#pragma once

#include "engine/physics/Physics.h"
#include "game/flight/model/FlightModel.h"
#include "game/levels/PlayBoundsVolume.h"

namespace Engine {
class BoxCollider;
class Collider;
} // namespace Engine

namespace Vostrelin {

class BotPilot;
class WindBoost;

/// Flies a body by its pilot alone, without a rigid body or a race: the flight model moves it each physics step, a
/// sphere sweep meets the level, harmless surfaces are slid along and lethal ones end the flight, as do the finish
/// and the play bounds. Between steps it is drawn where it would be.
class BotFlight final : public Component {
public:
    static constexpr float Radius = 1;
    static constexpr float EmbeddedShare = 0.9f;
    static constexpr float ContactOffset = 0.05f;
    static constexpr float SlideFriction = 0.6f;
    static constexpr float StuckSpeed = 1;
    /// Ground is harmless this long after the launch.
    static constexpr float GroundGrace = 0.4f;

    /// The model and the pilot must outlive the flight.
    void Launch(const FlightModel& model, std::shared_ptr<BotPilot> pilot, const FlightState& start,
                std::optional<PlayBoundsConfig> bounds, float finishZ, const std::vector<Ref<WindBoost>>& winds);
    /// One physics step.
    void Tick(float dt);
    void Stop(Collider* collider);
    /// The winds of the launch's zones that hold the point.
    std::span<const Vector3> Winds(Vector3 position);
    bool IsLethal(const Collider& collider) const;

    bool IsFlying() const { return _isFlying; }
    /// What ended the flight; none for the finish and the bounds.
    const Ref<Collider>& Hit() const { return _hit; }
    Vector3 HitNormal() const { return _hitNormal; }
    Vector2 Stick() const { return _stick; }
    const FlightState& State() const { return _state; }

private:
    void FixedUpdate() override;
    void LateUpdate() override;
    bool EndIfEmbedded();
    bool Sweep(float dt);
    void End(Collider* collider);

    const FlightModel* _model = nullptr;
    std::shared_ptr<BotPilot> _pilot;
    FlightState _state;
    FlightState _previous;
    std::optional<PlayBoundsConfig> _bounds;
    float _finishZ = Infinity;
    std::vector<std::pair<Ref<BoxCollider>, Ref<WindBoost>>> _winds;
    std::vector<Vector3> _windVelocities;
    std::vector<Collider*> _overlaps;
    float _stepTime = 0;
    bool _isFlying = false;
    Ref<Collider> _hit;
    Vector3 _hitNormal = Axis::Up;
    Vector2 _stick{0};
};

} // namespace Vostrelin
