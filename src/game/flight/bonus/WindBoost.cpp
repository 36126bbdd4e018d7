/*
 * Keeps track of the pigs in the wind and turns the stay of one of them, `_pig`, into air time.
 * Entering and leaving are told to whichever pig it is, while Update checks the speed of `_pig`
 * alone. SetAirTime passes each change on to the service.
 */
#include "game/flight/bonus/WindBoost.h"

#include "engine/audio/Audio.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Haptics.h"
#include "game/flight/PigController.h"
#include "game/flight/bonus/WindBoostService.h"

namespace Vostrelin {
namespace {

PigController* PigOf(const Collider& collider) {
    const RigidBody* body = collider.AttachedBody();
    return body ? body->GetNode().Get<PigController>() : nullptr;
}

} // namespace

REGISTER_COMPONENT(WindBoost);

void WindBoost::Describe(Fields& f) {
    f("_windSpeed", _windSpeed);
    f("_minVelocityForAirTime", _minVelocityForAirTime);
    f("_hapticInterval", _hapticInterval);
}

void WindBoost::OnTriggerEnter(Collider& other) {
    PigController* pig = PigOf(other);
    if (!pig) return;
    _inside.emplace_back(pig, other);
    pig->EnterWindZone(*this);
    if (_pig == pig) _pigInside = true;
}

void WindBoost::OnTriggerExit(Collider& other) {
    PigController* pig = PigOf(other);
    // An entry whose collider is gone is dropped too, or it would hold its pig inside for good.
    std::erase_if(_inside, [&](const auto& entry) { return !entry.second || entry.second == &other; });
    // If two colliders of a pig are inside and one leaves, the stay goes on; it ends with the
    // second.
    if (!pig || std::ranges::any_of(_inside, [&](const auto& entry) { return entry.first == pig; })) return;
    pig->ExitWindZone(*this);
    ForgetPig(*pig);
}

void WindBoost::ForgetPig(const PigController& pig) {
    if (_pig != &pig) return;
    _pigInside = false;
    SetAirTime(false);
}

void WindBoost::Update() {
    if (!_pigInside || !_pig || !_service) return;
    // Falling below the minimum speed ends air time though the pig is still inside, and regaining
    // it starts a new stay.
    SetAirTime(_pig->Velocity() >= _minVelocityForAirTime);
    if (!_airTimeActive) return;

    _hapticTimer += Time::DeltaTime();
    if (_hapticTimer < _hapticInterval) return;
    _hapticTimer = 0;
    Haptics::Play(HapticPreset::LightImpact);
}

void WindBoost::SetAirTime(bool active) {
    // Update calls this every frame, so a repeated state must do nothing, or the service would
    // start a new stay each time.
    if (std::exchange(_airTimeActive, active) == active || !_service) return;
    if (!active) return _service->OnPigExitWindZone();
    _hapticTimer = 0;
    _service->OnPigEnterWindZone();
    Audio::Play("WindBoost");
    Haptics::Play(HapticPreset::LightImpact);
}

} // namespace Vostrelin
