#pragma once

#include "game/common/Game.h"

#include <memory>

namespace Vostrelin {

/// Which attempt of which bot is about to fly, and where.
struct RaceBotContext {
    int CityIndex = 0;
    int BotIndex = 0;
    int Attempt = 0;
    /// The attempt's own seed: Attempt + the seat's seed × 31, wrapping in 32 bits.
    int Seed = 0;
    /// Metres of the course to the finish.
    float TargetDistance = 0;

    /// The same for a seat and an attempt on every client.
    static int AttemptSeed(int attempt, int seatSeed);
};

/// The shot a bot takes: how long it aims, how far it pulls and how far aside it aims.
struct RaceBotLaunch {
    float DelaySeconds = 0;
    float Pull01 = 1;
    /// −1 to 1, as the slingshot reads it.
    float Horizontal01 = 0;
};

/// What a bot's pig tells its pilot at each physics step.
struct RaceBotSensors {
    Vector3 Position = VectorZero;
    Vector3 Forward = Axis::Forward;
    Vector3 Up = Axis::Up;
    Vector3 Velocity = VectorZero;
    /// Wings still on, 0 to 2.
    int WingCount = 0;
    /// Metres from the body's centre to the tip of its wings, with a margin; 0 until measured.
    float HalfSpan = 0;
};

/// Flies one race bot.
class IRaceBotPilot {
public:
    virtual ~IRaceBotPilot() = default;
    /// The next shot; also readies the pilot for that attempt, whose earlier lessons it forgets.
    virtual RaceBotLaunch PlanLaunch(const RaceBotContext& context) = 0;
    /// Once a physics step in flight: the stick, x yaw and y pitch; the caller clamps each to −1..1.
    virtual Vector2 Steer(const RaceBotSensors& sensors) = 0;
};

class IRaceBotPilotFactory {
public:
    virtual ~IRaceBotPilotFactory() = default;
    virtual std::shared_ptr<IRaceBotPilot> Create(const RaceBotContext& context) = 0;
};

} // namespace Vostrelin
