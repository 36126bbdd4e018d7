#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct GiantRacer {
    /// The local player's is its `PigController`, as an `Object`.
    const void* Id = nullptr;
    bool Flying = false;
    Vector3 Position = VectorZero;
    Vector3 Velocity = VectorZero;
};

/// The racers that a giant hunts, one at a time and each once a flight.
class GiantRacers {
public:
    using Fill = std::function<void(std::vector<GiantRacer>&)>;

    explicit GiantRacers(Fill fill) : _fill(std::move(fill)) {}

    /// Acts at most once a frame.
    void Refresh();
    /// Takes the nearest racer within `limit`, as `distanceOf` measures it; one it gives no distance is passed over.
    bool TryEngage(float limit, const std::function<std::optional<float>(Vector3)>& distanceOf);
    void Disengage() { _target.reset(); }
    void Forget();
    std::optional<GiantRacer> Find(const void* id) const;
    /// One that has landed or left keeps its last position, and is no longer flying.
    const std::optional<GiantRacer>& Target() const { return _target; }

private:
    Fill _fill;
    std::vector<GiantRacer> _racers;
    std::vector<const void*> _engaged;
    std::optional<GiantRacer> _target;
    int64_t _racersFrame = -1;
};

} // namespace Vostrelin
