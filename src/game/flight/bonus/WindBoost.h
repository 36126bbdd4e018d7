#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
class WindBoostService;

/// A trigger that blows along its forward axis. It pushes any pig, and pays the level's own for air time.
class WindBoost final : public Component, public TriggerListener {
public:
    void Init(Ref<PigController> pig) { _pig = std::move(pig); }
    void SetService(WindBoostService* service) { _service = service; }
    Vector3 WindWorldVelocity() const { return GetNode().Forward() * _windSpeed; }
    /// Ends the stay of the level's own pig, without telling the pig.
    void ForgetPig(const PigController& pig);

    void Describe(Fields& f) override;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;
    void SetAirTime(bool active);

    float _windSpeed = 15;
    float _minVelocityForAirTime = 15;
    float _hapticInterval = 0.25f;

    Ref<PigController> _pig;
    WindBoostService* _service = nullptr;
    /// A pig has several colliders, and is inside for as long as one of them is.
    std::vector<std::pair<Ref<PigController>, Ref<Collider>>> _inside;
    bool _pigInside = false;
    bool _airTimeActive = false;
    float _hapticTimer = 0;
};

} // namespace Vostrelin
