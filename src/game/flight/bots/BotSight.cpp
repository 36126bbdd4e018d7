#include "game/flight/bots/BotSight.h"

#include "engine/physics/Collider.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/hazards/motion/PropMotion.h"

namespace Vostrelin {

BotSight::BotSight(Node*) {}

bool BotSight::InSight(Collider*, Vector3, float) {
    return false;
}

bool BotSight::WindInSight(int, Vector3, float) const {
    return false;
}

bool BotSight::MotionInSight(int, Vector3, float) const {
    return false;
}

} // namespace Vostrelin
