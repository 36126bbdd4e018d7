#include "sdk/config/LocalRemoteConfigClient.h"

#include "engine/net/Http.h"
#include "engine/net/Network.h"
#include "engine/platform/Files.h"

namespace Sdk {

using namespace Engine;

/// Well beyond the time that boot waits, so that a late answer still serves the next launch.
constexpr double FetchTimeoutSeconds = 30;

IRemoteConfigClient& RemoteConfig() {
    return GetSystem<LocalRemoteConfigClient>();
}

Task<> LocalRemoteConfigClient::InitializeAsync() {
    if (Network::ServerUrl().empty()) throw std::runtime_error("No server is configured for remote config.");
    co_return;
}

Task<> LocalRemoteConfigClient::FetchConfigsAsync(Json userAttributes, Json appAttributes) {
    const Json body{
        {"environmentId", _environmentId}, {"userId", _userId}, {"user", userAttributes}, {"app", appAttributes}};
    const HttpResponse response =
        co_await Http::PostJson(Network::ServerUrl() + "/remote-config", DumpJson(body), FetchTimeoutSeconds);

    ConfigResponse result{ConfigOrigin::Remote, ConfigRequestStatus::Success};
    try {
        response.ThrowIfFailed();
        Accept(response.body);
    } catch (const std::exception& error) {
        Log::Warning("[RemoteConfig] No answer from the server: {}", error.what());
        result = {ConfigOrigin::Default, ConfigRequestStatus::Failed};
    }
    FetchCompleted.Raise(result);
}

void LocalRemoteConfigClient::Accept(const std::string& answer) {
    Json settings = ParseJson(answer, "the answer").at("configs").at("settings");
    if (!settings.is_object()) throw JsonError("the answer holds no settings");
    _settings = std::move(settings);
    // The game falls back on the cache when an answer is empty, so such an answer must not replace it.
    if (!_settings.empty()) WriteCache();
}

void LocalRemoteConfigClient::WriteCache() const {
    Json cache;
    cache["settings"]["body"]["configs"]["settings"] = _settings;
    try {
        Files::Write(Files::DataPath(CacheFileName), DumpJson(cache));
    } catch (const std::system_error& error) {
        Log::Warning("[RemoteConfig] The answer was not cached: {}", error.what());
    }
}

} // namespace Sdk
