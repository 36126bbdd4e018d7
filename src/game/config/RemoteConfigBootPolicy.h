#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The record of "remote_config_boot".
struct RemoteConfigBootConfig {
    float CacheWaitSec = 3;

    void Describe(Engine::Fields& f) { f("CacheWaitSec", CacheWaitSec); }
};

/// How long boot waits for fresh settings, and what it calls those that it ends up with. An empty map is no cache.
namespace RemoteConfigBootPolicy {

enum class FetchOutcome { Pending, Remote, Failed, InitFailed };

inline constexpr float NoCacheWaitSec = 10;
inline constexpr float MaxWaitSec = 10;

/// The settings map of a cache file's text; empty when it is malformed.
Engine::Json TryParseCache(std::string_view json);
float WaitBudgetSec(const Engine::Json& cachedSettings);
/// The default record for anything unreadable.
RemoteConfigBootConfig ParseBootConfig(std::string_view json);
std::string OriginLabel(FetchOutcome outcome, bool usedRemote, bool hasCache);

} // namespace RemoteConfigBootPolicy
} // namespace Vostrelin
