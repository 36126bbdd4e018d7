/*
 * Settles which remote config the session runs on. `Initialize` reads the cache, starts a fetch,
 * waits for it within a budget and then freezes either the server's answer or the cached settings;
 * an empty cache leaves the shipped documents to answer. The fetch and the boot meet in
 * `_outcome`, which `CompleteFetch` sets, and in `_frozen`, which tells a late fetch that the
 * choice has been made. Exceptions in the fetch turn into outcomes, so a failed service does not
 * stop the boot.
 */
#include "game/config/RemoteConfigLoader.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "game/common/SnoutlyLogger.h"
#include "game/config/RemoteConfigSnapshot.h"
#include "game/device/user/UserService.h"
#include "sdk/config/IRemoteConfigClient.h"

namespace Vostrelin {
namespace {

struct Notifications final : System {
    Event<> configsFetched;
};

/// The remote-config service's names for its environments.
struct Environments {
    std::string ProdId;
    std::string DevId;

    void Describe(Fields& f) {
        f("ProdId", ProdId);
        f("DevId", DevId);
    }
};

void LogBudget(const Json& cachedSettings, float budgetSec) {
    SnoutlyLogger::Log(cachedSettings.empty()
                           ? Format("No cache: waiting up to {0:0.##} s for the remote config.", budgetSec)
                           : Format("Cache has {0} keys: waiting up to {1:0.##} s for a fresh config.",
                                    cachedSettings.size(), budgetSec));
}

} // namespace

Event<>& RemoteConfigLoader::ConfigsFetched() {
    return GetSystem<Notifications>().configsFetched;
}

Json RemoteConfigLoader::ReadCachedSettings() {
    const std::string text = ReadCacheFile().value_or("");
    Json settings = RemoteConfigBootPolicy::TryParseCache(text);
    // A cache is written only with settings in it: one without any was damaged.
    if (settings.empty() && !text.empty())
        SnoutlyLogger::LogWarning(Format("{0} holds no settings that can be read; the next answer replaces it.",
                                         Sdk::IRemoteConfigClient::CacheFileName));
    return settings;
}

std::optional<std::string> RemoteConfigLoader::ReadCacheFile() {
    try {
        return Files::Read(Files::DataPath(Sdk::IRemoteConfigClient::CacheFileName));
    } catch (const std::exception& error) {
        SnoutlyLogger::LogWarning(Format("Cannot read RemoteConfigCache.json: {0}", error.what()));
        return std::nullopt;
    }
}

Task<> RemoteConfigLoader::Initialize(CancellationToken ct) {
    // Taken first, so that reading the cache counts against the budget as well.
    _startSec = Time::RealtimeSinceStartup();
    // Read before the fetch, whose answer may replace the cache file.
    const Json cachedSettings = ReadCachedSettings();
    const float budgetSec = RemoteConfigBootPolicy::WaitBudgetSec(cachedSettings);
    LogBudget(cachedSettings, budgetSec);

    const Task<> fetch = FetchAsync(ct);
    // With a budget of 3 s and 400 ms gone, 2600 ms are left. A budget of 0 skips the wait.
    const int64_t remainingMs = static_cast<int64_t>(budgetSec * 1000) - ElapsedMs();
    if (remainingMs >= 1 && _outcome == FetchOutcome::Pending) {
        // `wait` is asked only about cancellation: whether the fetch made it in time is read from
        // `_outcome` in `FreezeSessionConfig`.
        const Outcome<bool> wait = co_await WithTimeout(fetch, static_cast<double>(remainingMs) / 1000, ct).Settled();
        // Closing the game during boot is no error, and leaves nobody to freeze the settings for.
        if (Runtime::Current().IsShuttingDown()) throw Cancelled{};
        if (wait.WasCancelled()) SnoutlyLogger::LogError("Initialization cancelled.");
    }
    // Runs after a timeout, a failure or a cancelled wait too, so that a boot that goes on has its
    // settings.
    FreezeSessionConfig(cachedSettings, budgetSec);
}

Task<> RemoteConfigLoader::FetchAsync(CancellationToken ct) {
    try {
        co_await Sdk::RemoteConfig().InitializeAsync();
    } catch (const std::exception& error) {
        SnoutlyLogger::LogError(Format("Service initialization failed: {0}", error.what()));
        co_return CompleteFetch(FetchOutcome::InitFailed);
    }
    SnoutlyLogger::Log(Format("Service initialized after {0} ms.", ElapsedMs()));
    // `InitializeAsync` takes no token, so a cancellation during it is noticed here.
    if (ct.IsCancelled()) {
        SnoutlyLogger::LogWarning("Boot cancelled, fetch skipped.");
        co_return CompleteFetch(FetchOutcome::Failed);
    }
    try {
        co_await RequestConfigsAsync();
    } catch (const std::exception& error) {
        SnoutlyLogger::LogError(Format("Fetch failed: {0}", error.what()));
        co_return CompleteFetch(FetchOutcome::Failed);
    }
    // `OnFetchCompleted` sets `_remoteFetched` during the request. A request that ends without
    // throwing, but whose answer was not a successful remote one, counts as failed.
    CompleteFetch(_remoteFetched ? FetchOutcome::Remote : FetchOutcome::Failed);
}

Task<> RemoteConfigLoader::RequestConfigsAsync() {
    Sdk::IRemoteConfigClient& client = Sdk::RemoteConfig();
    client.SetEnvironmentId(Content::Load<Environments>("config/remote_config_environments")->ProdId);
    SnoutlyLogger::Log("User ID: " + _userService.UserId());
    client.SetCustomUserId(_userService.UserId());

    // Subscribed before the request, so that its completion is not missed; the scope exit below
    // unsubscribes even when the request throws.
    client.FetchCompleted.Subscribe(this, &RemoteConfigLoader::OnFetchCompleted);
    const ScopeExit unsubscribe([&] { client.FetchCompleted.Unsubscribe(this); });
    const Json userAttributes{
        {"abCohort", nullptr}, {"isSpender", false}, {"mediaSource", nullptr}, {"campaignName", "not_set"}};
    co_await client.FetchConfigsAsync(userAttributes, Json::object());
}

void RemoteConfigLoader::OnFetchCompleted(Sdk::ConfigResponse response) {
    _remoteFetched =
        response.origin == Sdk::ConfigOrigin::Remote && response.status == Sdk::ConfigRequestStatus::Success;
    SnoutlyLogger::Log(Format("Origin: {0}, Status: {1}", response.origin, response.status));
}

void RemoteConfigLoader::CompleteFetch(FetchOutcome outcome) {
    _outcome = outcome;
    // Rounds to hundredths, ties to the even digit: 0.125 s gives 12.5, then 12, then 0.12.
    _fetchDurationSec = RoundHalfEven(ElapsedSec() * 100) / 100;
    if (!_frozen)
        return SnoutlyLogger::Log(Format("Fetch finished: {0} after {1:0.00} s.", outcome, _fetchDurationSec));
    SnoutlyLogger::Log(
        Format("Fetch finished after the boot moved on: {0} after {1:0.00} s. ", outcome, _fetchDurationSec) +
        "The session keeps its " + _bootOrigin + " config" +
        (outcome == FetchOutcome::Remote ? "; the new one is cached for the next launch." : "."));
}

void RemoteConfigLoader::FreezeSessionConfig(const Json& cachedSettings, float budgetSec) {
    const Json& answer = Sdk::RemoteConfig().Settings();
    // An answer that comes after the budget does not count, because `_outcome` is still `Pending`
    // when this runs. An empty one is refused too: freezing it would hide a usable cache.
    const bool usedRemote = _outcome == FetchOutcome::Remote && !answer.empty();
    if (_outcome == FetchOutcome::Remote && !usedRemote)
        SnoutlyLogger::LogWarning("Remote answer has no settings, using the cache or fallback instead.");
    const Json& settings = usedRemote ? answer : cachedSettings;

    // Set before `_frozen`, as `CompleteFetch` puts it in its message once that flag is up. A
    // timeout with a cache gives "cached_timeout".
    _bootOrigin = RemoteConfigBootPolicy::OriginLabel(_outcome, usedRemote, !cachedSettings.empty());
    _frozen = true;
    RemoteConfigSnapshot::Freeze(settings, usedRemote ? "the server's remote config"
                                           : cachedSettings.empty()
                                               ? "the built-in remote config"
                                               : std::string(Sdk::IRemoteConfigClient::CacheFileName));

    const std::string summary = Format("Session config: {0} ({1} keys), ", _bootOrigin, settings.size()) +
                                Format("budget {0:0.##} s, elapsed {1} ms.", budgetSec, ElapsedMs());
    if (usedRemote)
        SnoutlyLogger::Log(summary);
    else
        SnoutlyLogger::LogWarning(summary);
    // Raised after the freeze, so that subscribers read the session's settings, and also when the
    // fetch failed.
    ConfigsFetched().Raise();
}

} // namespace Vostrelin
