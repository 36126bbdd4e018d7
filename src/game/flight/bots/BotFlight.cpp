#include "game/flight/bots/BotFlight.h"

#include "engine/physics/BoxCollider.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/bots/BotPilot.h"

namespace Vostrelin {

REGISTER_COMPONENT(BotFlight);

void BotFlight::Launch(const FlightModel& model, std::shared_ptr<BotPilot> pilot, const FlightState& start,
                       std::optional<PlayBoundsConfig> bounds, float finishZ, const std::vector<Ref<WindBoost>>&) {
    _model = &model;
    _pilot = std::move(pilot);
    _state = _previous = start;
    _bounds = bounds;
    _finishZ = finishZ;
    _isFlying = false;
}

void BotFlight::Tick(float) {}

void BotFlight::Stop(Collider* collider) {
    _hit = collider ? Ref<Collider>(*collider) : Ref<Collider>();
    _isFlying = false;
}

std::span<const Vector3> BotFlight::Winds(Vector3) {
    return {};
}

bool BotFlight::IsLethal(const Collider&) const {
    return false;
}

void BotFlight::FixedUpdate() {}
void BotFlight::LateUpdate() {}

} // namespace Vostrelin
