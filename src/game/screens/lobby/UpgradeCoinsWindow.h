#pragma once

#include "engine/core/DateTime.h"

#include <optional>

namespace Vostrelin {

struct RazUvorOziz;
struct UpgradeCoinsRvConfig;

/// The time rules of the lobby's coin offer, at one moment, over the saved record: a window of live time that can be
/// paused, and then a cooldown. Those that change the record say whether they did.
class UpgradeCoinsWindow {
public:
    struct Showing {
        float liveTimeSec;
        bool isFresh;
    };

    UpgradeCoinsWindow(RazUvorOziz& data, const UpgradeCoinsRvConfig& config, Engine::DateTime now)
        : _data(data), _config(config), _now(now) {}

    /// Nothing while the offer must wait. An open window of another city, or one that starts after now, is wiped, and
    /// a fresh one allowed.
    std::optional<Showing> TryGetShowWindow(int levelIndex);
    void StampUpgradeCoinsRvCooldown(int levelIndex);
    bool BeginUpgradeCoinsRvFreeze();
    bool EndUpgradeCoinsRvFreeze();
    /// The cooldown counts from now.
    void EndUpgradeCoinsRvDisplayWindow();

private:
    bool Exists() const;
    bool IsFrozen() const;
    double ElapsedSec() const;

    RazUvorOziz& _data;
    const UpgradeCoinsRvConfig& _config;
    Engine::DateTime _now;
};

} // namespace Vostrelin
