#include "server/players/Sessions.h"

#include "engine/core/Crypto.h"
#include "server/players/ApiError.h"

#include <algorithm>

namespace Server {

using namespace Engine;

std::string Sessions::Issue(const std::string& playerId, Kind kind, DateTime now) {
    constexpr size_t SecretBytes = 32;
    const std::string secret = Crypto::ToHex(Crypto::RandomBytes(SecretBytes));
    std::string digest = Crypto::Sha256(secret);
    const std::scoped_lock alone(_mutex);
    Sweep(now);
    // A new secret ends the player's earlier one of its kind, so that logging in again and again holds no memory.
    std::vector<std::string>& digests = _digestsByPlayer[playerId];
    std::erase_if(digests, [&](const std::string& earlier) {
        const auto grant = _grants.find(earlier);
        if (grant == _grants.end()) return true;
        if (grant->second.kind != kind) return false;
        _grants.erase(grant);
        return true;
    });
    _grants[digest] = {playerId, kind, now + Lifetime};
    digests.push_back(std::move(digest));
    return secret;
}

bool Sessions::Holds(const std::string& playerId, Kind kind, DateTime now,
                     const std::function<bool(std::string_view digest)>& proves) const {
    const std::scoped_lock alone(_mutex);
    const auto found = _digestsByPlayer.find(playerId);
    if (found == _digestsByPlayer.end()) return false;
    return std::ranges::any_of(found->second, [&](const std::string& digest) {
        const auto grant = _grants.find(digest);
        return grant != _grants.end() && grant->second.kind == kind && grant->second.expires > now && proves(digest);
    });
}

std::string Sessions::Authenticate(const std::string& secret, Kind kind, DateTime now) const {
    const std::string digest = Crypto::Sha256(secret);
    const std::scoped_lock alone(_mutex);
    const auto found = _grants.find(digest);
    if (found == _grants.end() || found->second.kind != kind || found->second.expires <= now)
        throw ApiError::NotAuthenticated();
    return found->second.playerId;
}

void Sessions::CountCall(const std::string& playerId, DateTime now) {
    const std::scoped_lock alone(_mutex);
    Count(_busyUntil, playerId, CallBurst, CallInterval, now);
}

void Sessions::CountNewAccount(const std::string& address, DateTime now) {
    const std::scoped_lock alone(_mutex);
    Count(_newAccountsBusyUntil, address, NewAccountBurst, NewAccountInterval, now);
}

void Sessions::Count(Rates& rates, const std::string& key, int burst, TimeSpan interval, DateTime now) {
    DateTime& busyUntil = rates[key];
    if ((busyUntil - now).Ticks() >= burst * interval.Ticks()) throw ApiError::Throttled();
    busyUntil = std::max(busyUntil, now) + interval;
}

void Sessions::Revoke(const std::string& playerId) {
    const std::scoped_lock alone(_mutex);
    std::erase_if(_grants, [&](const auto& entry) { return entry.second.playerId == playerId; });
    _digestsByPlayer.erase(playerId);
}

void Sessions::Sweep(DateTime now) {
    if (now < _nextSweep) return;
    _nextSweep = now.AddHours(1);
    std::erase_if(_grants, [now](const auto& entry) { return entry.second.expires <= now; });
    for (auto& [player, digests] : _digestsByPlayer)
        std::erase_if(digests, [this](const std::string& digest) { return !_grants.contains(digest); });
    std::erase_if(_digestsByPlayer, [](const auto& entry) { return entry.second.empty(); });
    for (Rates* rates : {&_busyUntil, &_newAccountsBusyUntil})
        std::erase_if(*rates, [now](const auto& entry) { return entry.second <= now; });
}

} // namespace Server
