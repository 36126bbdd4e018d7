/*
 * Sets how long boot waits, judging by the cached settings, and labels the settings that it ends
 * up with. Malformed JSON yields an empty map or a default record instead of an exception.
 */
#include "game/config/RemoteConfigBootPolicy.h"

#include "game/config/RemoteConfigKeys.h"
#include "game/config/SettingsMap.h"

namespace Vostrelin::RemoteConfigBootPolicy {

using namespace Engine;

Json TryParseCache(std::string_view json) {
    try {
        return SettingsMap::Extract(ParseJson(json));
    } catch (const JsonError&) {
        return Json::object();
    }
}

float WaitBudgetSec(const Json& cachedSettings) {
    if (cachedSettings.empty()) return NoCacheWaitSec;
    const auto document = SettingsMap::TextOf(cachedSettings, RemoteConfigKeys::RemoteConfigBoot);
    const float seconds = ParseBootConfig(document.value_or("{}")).CacheWaitSec;
    // `std::clamp` would let NaN through, hence the test before it, which gives the default 3.
    // Otherwise -2 becomes 0 and 60 becomes 10.
    return std::isnan(seconds) ? RemoteConfigBootConfig().CacheWaitSec : std::clamp(seconds, 0.0f, MaxWaitSec);
}

RemoteConfigBootConfig ParseBootConfig(std::string_view json) {
    try {
        return FromJsonText<RemoteConfigBootConfig>(json);
    } catch (const JsonError&) {
        return {};
    }
}

std::string OriginLabel(FetchOutcome outcome, bool usedRemote, bool hasCache) {
    if (usedRemote) return "remote";
    const std::string prefix = hasCache ? "cached_" : "fallback_";
    switch (outcome) {
    case FetchOutcome::Pending: return prefix + "timeout";
    case FetchOutcome::InitFailed: return prefix + "init_failed";
    // Also takes `Remote` when the answer held no settings: with a cache that gives
    // "cached_failed".
    default: return prefix + "failed";
    }
}

} // namespace Vostrelin::RemoteConfigBootPolicy
