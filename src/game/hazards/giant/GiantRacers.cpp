/*
 * Keeps a per-frame list of racers and picks the nearest flying one that is not yet engaged. The
 * target is a copy, so it outlasts the list being refilled.
 */
#include "game/hazards/giant/GiantRacers.h"

namespace Vostrelin {

void GiantRacers::Refresh() {
    if (std::exchange(_racersFrame, Time::FrameCount()) == Time::FrameCount()) return;
    _racers.clear();
    _fill(_racers);
    std::erase_if(_engaged, [this](const void* id) { return !Find(id).value_or(GiantRacer{}).Flying; });

    if (!_target || !_target->Flying) return;
    const auto fresh = Find(_target->Id);
    // A lost target stays where it was last seen, at rest and not flying. The check above then
    // leaves it so, even if that racer flies again.
    _target = fresh && fresh->Flying ? *fresh : GiantRacer{_target->Id, false, _target->Position, VectorZero};
}

bool GiantRacers::TryEngage(float limit, const std::function<std::optional<float>(Vector3)>& distanceOf) {
    Refresh();
    const GiantRacer* nearest = nullptr;
    for (const GiantRacer& racer : _racers) {
        if (!racer.Flying || std::ranges::count(_engaged, racer.Id) > 0) continue;
        const std::optional<float> distance = distanceOf(racer.Position);
        // The first candidate may lie exactly at the limit; later ones must be strictly nearer.
        // With limit 10 and distances 10, 10 and 7, the third wins.
        if (!distance || (nearest ? *distance >= limit : *distance > limit)) continue;
        nearest = &racer;
        limit = *distance;
    }
    if (!nearest) return false;
    _target = *nearest;
    _engaged.push_back(nearest->Id);
    return true;
}

void GiantRacers::Forget() {
    _racers.clear();
    _engaged.clear();
    _target.reset();
    _racersFrame = -1;
}

std::optional<GiantRacer> GiantRacers::Find(const void* id) const {
    const auto found = std::ranges::find(_racers, id, &GiantRacer::Id);
    return found == _racers.end() ? std::nullopt : std::optional(*found);
}

} // namespace Vostrelin
