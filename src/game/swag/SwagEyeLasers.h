#pragma once

#include "engine/render/effects/LineRenderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Glasses that fire volleys of short bolts. Every skin has the same "face" mount, so the beams stay in the item's
/// own template and follow the head with it.
class SwagEyeLasers : public Component {
public:
    /// Holds fire as if the pet were in its sty.
    bool HoldFire = false;
    /// Told to hold, or worn by the pet while it walks to its sty, sleeps there or comes back.
    bool Holding() const;

    void Describe(Fields& f) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    Task<> FireLoopAsync(CancellationToken ct);
    Task<> ShootAsync(CancellationToken ct);
    void SetBeamsActive(bool active);

    std::vector<Ref<LineRenderer>> _beams;
    int _shots = 3;
    float _shotDuration = 0.15f;
    float _shotGap = 0.08f;
    float _startDelay = 0.5f;
    float _volleyInterval = 2.5f;
    float _boltLength = 0.6f;
    float _range = 3;
    float _width = 0.08f;
    CancellationSource _firing;
};

} // namespace Vostrelin
