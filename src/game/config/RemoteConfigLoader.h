#pragma once

#include "game/common/IService.h"
#include "game/config/RemoteConfigBootPolicy.h"

namespace Sdk {
struct ConfigResponse;
}

namespace Vostrelin {

class UserService;

/// Fetches the remote config during boot, waits for it no longer than its budget, and freezes the settings that the
/// whole launch then uses. An answer that comes later only serves the next launch.
class RemoteConfigLoader final : public IService, public IEssentialService {
public:
    explicit RemoteConfigLoader(UserService& userService) : _userService(userService) {}

    /// Ends when the settings are frozen. A failed or late fetch never fails it.
    Task<> Initialize(CancellationToken ct) override;

    /// Where the frozen settings came from: "remote", "cached_timeout", "fallback_failed"...
    const std::string& BootOrigin() const { return _bootOrigin; }
    /// -1 until the fetch has ended.
    double FetchDurationSec() const { return _fetchDurationSec; }

    /// Raised once, right after the freeze.
    static Event<>& ConfigsFetched();
    /// The previous launch's answer; empty when there is none.
    static Json ReadCachedSettings();
    /// The text of the cache file; nothing when it is missing or cannot be read.
    static std::optional<std::string> ReadCacheFile();

private:
    using FetchOutcome = RemoteConfigBootPolicy::FetchOutcome;

    Task<> FetchAsync(CancellationToken ct);
    Task<> RequestConfigsAsync();
    void OnFetchCompleted(Sdk::ConfigResponse response);
    void CompleteFetch(FetchOutcome outcome);
    void FreezeSessionConfig(const Json& cachedSettings, float budgetSec);
    double ElapsedSec() const { return Time::RealtimeSinceStartup() - _startSec; }
    int64_t ElapsedMs() const { return static_cast<int64_t>(ElapsedSec() * 1000); }

    UserService& _userService;
    double _startSec = 0;
    FetchOutcome _outcome = FetchOutcome::Pending;
    bool _remoteFetched = false;
    bool _frozen = false;
    std::string _bootOrigin = "none";
    double _fetchDurationSec = -1;
};

} // namespace Vostrelin
