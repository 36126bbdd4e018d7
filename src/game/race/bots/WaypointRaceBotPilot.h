#pragma once

#include "game/race/bots/IRaceBotPilot.h"

namespace Vostrelin {

/// A pilot that shoots as the AI one does and then flies without steering.
class WaypointRaceBotPilot final : public IRaceBotPilot {
public:
    explicit WaypointRaceBotPilot(std::vector<Vector3> points = {}) : _points(std::move(points)) {}

    int PointCount() const { return static_cast<int>(_points.size()); }
    RaceBotLaunch PlanLaunch(const RaceBotContext& context) override;
    Vector2 Steer(const RaceBotSensors&) override { return {0, 0}; }

private:
    std::vector<Vector3> _points;
};

class WaypointRaceBotPilotFactory final : public IRaceBotPilotFactory {
public:
    std::shared_ptr<IRaceBotPilot> Create(const RaceBotContext& context) override;
    /// No city has a route yet.
    static std::vector<Vector3> PointsFor(int cityIndex);
};

} // namespace Vostrelin
