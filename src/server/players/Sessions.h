#pragma once

#include "engine/core/DateTime.h"

#include <string>
#include <unordered_map>

namespace Server {

/// Who is logged in, and how fast each player calls. It lives in memory: after a restart, games log in again.
class Sessions {
public:
    enum class Kind { Ticket, EntityToken, RelayToken };

    static constexpr Engine::TimeSpan Lifetime = Engine::TimeSpan::FromHours(24);
    /// A player may make this many calls at once, and then one for every interval.
    static constexpr int CallBurst = 120;
    static constexpr Engine::TimeSpan CallInterval = Engine::TimeSpan::FromSeconds(0.5);

    /// A new secret that stands for the player.
    std::string Issue(const std::string& playerId, Kind kind, Engine::DateTime now);
    /// The player's id. Throws an `ApiError` for a secret that is unknown, expired or of the other kind.
    std::string Authenticate(const std::string& secret, Kind kind, Engine::DateTime now) const;
    /// Throws an `ApiError` when the player calls too often.
    void CountCall(const std::string& playerId, Engine::DateTime now);
    void Revoke(const std::string& playerId);

private:
    struct Grant {
        std::string playerId;
        Kind kind;
        Engine::DateTime expires;
    };

    void Sweep(Engine::DateTime now);

    /// By the secret's digest, so that the time of a look-up says nothing about any secret.
    std::unordered_map<std::string, Grant> _grants;
    /// By player, when the calls so far would have ended at the steady rate.
    std::unordered_map<std::string, Engine::DateTime> _busyUntil;
    Engine::DateTime _nextSweep;
};

} // namespace Server
