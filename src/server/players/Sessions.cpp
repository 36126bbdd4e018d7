#include "server/players/Sessions.h"

#include "engine/core/Crypto.h"
#include "server/players/ApiError.h"

namespace Server {

using namespace Engine;

std::string Sessions::Issue(const std::string& playerId, Kind kind, DateTime now) {
    constexpr size_t SecretBytes = 32;
    Sweep(now);
    const std::string secret = Crypto::ToHex(Crypto::RandomBytes(SecretBytes));
    _grants[Crypto::Sha256(secret)] = {playerId, kind, now + Lifetime};
    return secret;
}

std::string Sessions::Authenticate(const std::string& secret, Kind kind, DateTime now) const {
    const auto found = _grants.find(Crypto::Sha256(secret));
    if (found == _grants.end() || found->second.kind != kind || found->second.expires <= now)
        throw ApiError::NotAuthenticated();
    return found->second.playerId;
}

void Sessions::CountCall(const std::string& playerId, DateTime now) {
    Count(_busyUntil, playerId, CallBurst, CallInterval, now);
}

void Sessions::CountNewAccount(const std::string& address, DateTime now) {
    Count(_newAccountsBusyUntil, address, NewAccountBurst, NewAccountInterval, now);
}

void Sessions::Count(Rates& rates, const std::string& key, int burst, TimeSpan interval, DateTime now) {
    DateTime& busyUntil = rates[key];
    if ((busyUntil - now).Ticks() >= burst * interval.Ticks()) throw ApiError::Throttled();
    busyUntil = std::max(busyUntil, now) + interval;
}

void Sessions::Revoke(const std::string& playerId) {
    std::erase_if(_grants, [&](const auto& entry) { return entry.second.playerId == playerId; });
}

void Sessions::Sweep(DateTime now) {
    if (now < _nextSweep) return;
    _nextSweep = now.AddHours(1);
    std::erase_if(_grants, [now](const auto& entry) { return entry.second.expires <= now; });
    for (Rates* rates : {&_busyUntil, &_newAccountsBusyUntil})
        std::erase_if(*rates, [now](const auto& entry) { return entry.second <= now; });
}

} // namespace Server
