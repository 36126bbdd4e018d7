#include "game/flight/PigBoundsChecker.h"

#include "game/flight/PigController.h"
#include "game/levels/PlayBoundsVolume.h"

namespace Vostrelin {

REGISTER_COMPONENT(PigBoundsChecker);

PigController& PigBoundsChecker::Pig() const {
    return GetNode().Require<PigController>();
}

void PigBoundsChecker::Init(const PlayBoundsConfig& bounds) {
    Clear();
    _bounds = std::make_shared<PlayBoundsConfig>(bounds);
    PigController& pig = Pig();
    pig.OnLaunch.Subscribe(this, [this] { SetEnabled(true); });
    for (Event<>* end : {&pig.OnGround, &pig.OnFinishLineCrossed})
        end->Subscribe(this, [this] { SetEnabled(false); });
}

void PigBoundsChecker::Clear() {
    SetEnabled(false);
    PigController& pig = Pig();
    for (Event<>* event : {&pig.OnLaunch, &pig.OnGround, &pig.OnFinishLineCrossed})
        event->Unsubscribe(this);
}

void PigBoundsChecker::FixedUpdate() {
    if (_bounds->Contains(GetNode().Position())) return;
    // A pig that takes no hit now (scripted, carried) keeps being watched: once it flies freely outside, it is ended.
    if (!Pig().CanBeHit()) return;
    SetEnabled(false);
    Pig().OnProjectileHit(false, false);
}

} // namespace Vostrelin
