/*
 * Records the node's positions as timed marks and hands them to the ribbon as its path. LateUpdate
 * adds a mark once the node has moved far enough and drops those that have outlived time.
 * TracePath lists the rest from newest to oldest.
 */
#include "engine/render/effects/TrailRenderer.h"

#include "engine/core/Time.h"

namespace Engine {

REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Describe(Fields& f) {
    RibbonRenderer::Describe(f);
    f("time", time);
    f("minVertexDistance", minVertexDistance);
    f("emitting", emitting);
}

void TrailRenderer::OnDisable() {
    RibbonRenderer::OnDisable();
    Clear();
}

void TrailRenderer::LateUpdate() {
    if (time <= 0) return Clear();
    const Vector3 here = GetNode().Position();
    if (emitting && (_marks.empty() || Distance(_marks.back().position, here) >= minVertexDistance))
        _marks.push_back({here, Time::Now()});

    // The last expired mark slides towards the next, so that the tail shortens smoothly.
    const float oldest = Time::Now() - time;
    auto living = std::ranges::upper_bound(_marks, oldest, {}, &Mark::time);
    if (living != _marks.begin() && living != _marks.end()) {
        // With oldest at 9.5, marks of 9.4 and 9.6 put the tail halfway between them, stamped 9.5.
        // Stepping living back spares it from the erase below.
        const Mark next = *living;
        Mark& tail = *--living;
        tail = {Lerp(tail.position, next.position, InverseLerp(tail.time, next.time, oldest)), oldest};
    }
    _marks.erase(_marks.begin(), living);
}

void TrailRenderer::TracePath(std::vector<Vector3>& path) const {
    // Bridges the gap between the newest mark and the node, which opens while the node is still
    // within minVertexDistance.
    if (emitting && !_marks.empty() && _marks.back().position != GetNode().Position())
        path.push_back(GetNode().Position());
    for (const Mark& mark : _marks | std::views::reverse)
        path.push_back(mark.position);
}

} // namespace Engine
