#include "game/race/bots/RaceBotPilotInput.h"

#include "engine/physics/Collider.h"
#include "game/flight/PigController.h"
#include "game/race/bots/IRaceBotPilot.h"

namespace Vostrelin {

RaceBotPilotInput::RaceBotPilotInput(Ref<PigController> pig, std::shared_ptr<IRaceBotPilot> pilot)
    : _pig(std::move(pig)), _pilot(std::move(pilot)) {}

bool RaceBotPilotInput::Active() const {
    return SqrLength(_stick) > 1e-6f;
}

Vector2 RaceBotPilotInput::Read() {
    return _stick;
}

float RaceBotPilotInput::MeasureHalfSpan(const Node&, std::span<const Ref<Collider>>, std::span<const bool>) {
    return 0;
}

void RaceBotPilotInput::GatherColliders() {}

} // namespace Vostrelin
