/*
 * Searches the plane of a wall ahead, at z = _gapPlane, for an opening the bot can fly through,
 * spread over as many ticks as the query budget demands. FindGap starts, resumes or drops a
 * search; ScanGap runs up to three passes, each more lenient than the last, and ScanPass takes
 * grid points from cheap overlap tests to costly simulated flights. The place in the grid and the
 * counters are members, so a pending scan goes on where it stopped. Success leaves _gapTarget, and
 * _gapNext too when the way has two legs.
 */
#include "game/flight/bots/BotPilot.h"

namespace Vostrelin {
namespace {

constexpr int GapStep = 8;
/// The grid reaches as far as whole steps fit: ±200 m sideways, ±144 m up and down.
constexpr int GapHalfWidth = 200, GapHeight = 150;
constexpr int GapCellsAcross = GapHalfWidth / GapStep, GapCellsUp = GapHeight / GapStep;
constexpr float GapClearance = 5;
constexpr float GapBefore = 5, GapDepth = 15;
constexpr float GapSky = 30;
constexpr float ApproachDepth = 50;
constexpr int GapProbeBudget = 150;
constexpr int GapRefineBudget = 15;
constexpr int GapSightChecks = 20;
constexpr int GapRollouts = 2;
constexpr float GapSearchInterval = 0.25f, GapMissPause = 1;
constexpr float GapThinRadius = 1.5f;
constexpr std::array GapNudges{1.0f, -1.0f, 2.0f, -2.0f, 3.0f, -3.0f, 4.0f, -4.0f};

enum ScanResult { GapMissed = -1, GapPending = 0, GapFound = 1, GapNextPass = 2 };

/// The grid of the wall's plane, cheapest first: a step up or down costs half as much again as one aside.
const std::vector<Vector2>& GapOffsets() {
    // The sort is stable, so ties keep the order of the loops: (0, 0), then (-8, 0) and (8, 0) at
    // cost 8, then (0, -8) and (0, 8) at cost 12.
    static const std::vector<Vector2> offsets = [] {
        std::vector<Vector2> all;
        for (int dx = -GapCellsAcross; dx <= GapCellsAcross; ++dx)
            for (int dy = -GapCellsUp; dy <= GapCellsUp; ++dy)
                all.emplace_back(static_cast<float>(GapStep * dx), static_cast<float>(GapStep * dy));
        std::ranges::stable_sort(all, {}, [](Vector2 o) { return std::abs(o.x) + 1.5f * std::abs(o.y); });
        return all;
    }();
    return offsets;
}

} // namespace

bool BotPilot::FindGap(const FlightState& state, Vector3 direction) {
    // Less than 5 m before the plane a gap would come too late. The scan is dropped, and both
    // timers are zeroed so that neither planning nor searching has to wait.
    if (_gapScanning && state.position.z > _gapPlane - GapBefore) {
        _gapScanning = false;
        _planTimer = 0;
        _searchTimer = 0;
        return false;
    }
    if (!_gapScanning && _searchTimer > 0) return false;
    if (!MaySense) {
        _deferred = true;
        return false;
    }
    _sensed = true;
    _searchedGap = true;
    if (!_gapScanning) {
        _braveGap = false;
        _gapScanning = true;
        _scanOpenSky = true;
        _scanBrave = false;
        ResetScan();
    }
    const int result = ScanGap(state, direction, std::min(GapQueriesPerTick, QueriesPerTick - TickQueries()));
    // False stands for "still pending" as well as "nothing found"; only a finished scan sets
    // _searchTimer.
    if (result == GapPending) return false;
    _gapScanning = false;
    _searchTimer = result == GapFound ? GapSearchInterval : GapMissPause;
    return result == GapFound;
}

int BotPilot::ScanGap(const FlightState& state, Vector3 direction, int budget) {
    const int start = _queries;
    for (;;) {
        // The passes ask for open sky first, then allow a roof, then, if there are dangers, ignore
        // them too. Other checks read the same flag, so it is true again before anything returns.
        _heedDangers = !_scanBrave;
        const int result = ScanPass(state, direction, start, budget);
        _heedDangers = true;
        if (result != GapNextPass) {
            if (result == GapFound) _braveGap = _scanBrave;
            return result;
        }
        if (_scanOpenSky) {
            _scanOpenSky = false;
        } else if (!_scanBrave && HasDangers()) {
            _scanBrave = true;
        } else {
            return GapMissed;
        }
        ResetScan();
    }
}

int BotPilot::ScanPass(const FlightState& state, Vector3 direction, int start, int budget) {
    const std::vector<Vector2>& offsets = GapOffsets();
    const Vector3 position = state.position;
    for (; _scanIndex < std::ssize(offsets); ++_scanIndex) {
        // The budget is checked before a point and not within it, so a single point may overrun
        // it. _scanIndex stays on the untried point for the next tick.
        if (_queries - start >= budget || OutOfQueries()) return GapPending;
        const Vector2 offset = offsets[static_cast<std::size_t>(_scanIndex)];
        Vector3 point{position.x + offset.x, position.y + offset.y, _gapPlane};
        // These tests cost no query and come before the probe count, so points near the ground,
        // too high or in danger use up none of the 150 probes.
        if (point.y < position.y - _height + GapClearance || offset.y > _climbReserve || InDanger(point, GapClearance))
            continue;
        if (++_scanProbes > GapProbeBudget) return GapNextPass;
        if (!GapOpen(point, _scanOpenSky)) {
            // Nudging can take many overlaps, so it is kept for points where at least a capsule of
            // 1.5 m radius passes.
            if (_scanRefines >= GapRefineBudget ||
                SolidOverlap(point - Axis::Forward * GapBefore, point + Axis::Forward * GapDepth, GapThinRadius))
                continue;
            ++_scanRefines;
            if (!Nudge(point, _scanOpenSky)) continue;
        }
        if (++_scanSights > GapSightChecks) return GapNextPass;

        if (PathClear(position, direction, point)) {
            if (Flyable(state, point, point)) {
                _gapTarget = point;
                _hasGapNext = false;
                return GapFound;
            }
            // The second failed flight ends the pass, whether both were for one point or for two.
            if (++_scanRollouts >= GapRollouts) return GapNextPass;
        }
        // The second try comes at the gap straight on, from a point before it: 30 m before a plane
        // 60 m away, 50 m before one at 100 m or more.
        const float back = std::min(ApproachDepth, 0.5f * (point.z - position.z));
        const Vector3 approach = point - Axis::Forward * back;
        if (PathClear(position, direction, approach) && SegmentClear(approach, point)) {
            if (Flyable(state, approach, point)) {
                _gapTarget = approach;
                _gapNext = point;
                _hasGapNext = true;
                return GapFound;
            }
            if (++_scanRollouts >= GapRollouts) return GapNextPass;
        }
    }
    return GapNextPass;
}

bool BotPilot::GapOpen(Vector3 point, bool openSky) {
    const float radius = std::max(GapClearance, _clearance);
    if (SolidOverlap(point - Axis::Forward * GapBefore, point + Axis::Forward * GapDepth, radius)) return false;
    return !openSky || !SolidOverlap(point, point + Axis::Up * GapSky, radius);
}

// Reaches 4 m to either side, half a grid step, so the nudges of neighbouring points meet. The
// point changes only on success.
bool BotPilot::Nudge(Vector3& point, bool openSky) {
    for (const float nudge : GapNudges) {
        const Vector3 moved = point + Axis::Right * nudge;
        if (!InDanger(moved, GapClearance) && GapOpen(moved, openSky)) {
            point = moved;
            return true;
        }
    }
    return false;
}

void BotPilot::ResetScan() {
    _scanIndex = 0;
    _scanProbes = _scanSights = _scanRollouts = _scanRefines = 0;
}

bool BotPilot::HasDangers() const {
    return (_dangers && !_dangers->empty()) || !_sightDangers.empty();
}

// Seconds to the target at the present speed plus half a second, capped at max: 90 m at 30 m/s
// gives 3.5. Speeds below 1 count as 1, so a standstill does not divide by zero.
float BotPilot::GapHold(Vector3 position, Vector3 target, float max) const {
    return std::min(max, Length(target - position) / std::max(1.0f, _speed) + 0.5f);
}

} // namespace Vostrelin
