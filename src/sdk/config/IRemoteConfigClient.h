#pragma once

#include "engine/async/Task.h"
#include "engine/core/Event.h"
#include "engine/json/Json.h"

namespace Sdk {

enum class ConfigOrigin { Default, Cached, Remote };
enum class ConfigRequestStatus { None, Failed, Success, Pending };

struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::None;
};

/// A remote-config service. It keeps its last good answer in `CacheFileName` in the data folder, with the settings at
/// settings.body.configs.settings.
class IRemoteConfigClient {
public:
    static constexpr std::string_view CacheFileName = "RemoteConfigCache.json";

    virtual ~IRemoteConfigClient() = default;

    /// Fails when the service cannot be used at all.
    virtual Engine::Task<> InitializeAsync() = 0;
    virtual void SetEnvironmentId(std::string id) = 0;
    virtual void SetCustomUserId(std::string id) = 0;
    /// Raises `FetchCompleted` before it ends.
    virtual Engine::Task<> FetchConfigsAsync(Engine::Json userAttributes, Engine::Json appAttributes) = 0;
    /// The latest answer of this launch, one document for each key; empty until there is one.
    virtual const Engine::Json& Settings() const = 0;

    Engine::Event<ConfigResponse> FetchCompleted;
};

/// The running game's client.
IRemoteConfigClient& RemoteConfig();

} // namespace Sdk
