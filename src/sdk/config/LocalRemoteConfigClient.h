/*
 * Holds the ids that go out with the next fetch and the latest accepted settings. Set both ids
 * before fetching, as a request already built does not pick them up.
 */
#pragma once

#include "engine/core/Runtime.h"
#include "sdk/config/IRemoteConfigClient.h"

namespace Sdk {

/// Fetches the settings from the game's own server.
class LocalRemoteConfigClient final : public IRemoteConfigClient, public Engine::System {
public:
    Engine::Task<> InitializeAsync() override;
    void SetEnvironmentId(std::string id) override { _environmentId = std::move(id); }
    void SetCustomUserId(std::string id) override { _userId = std::move(id); }
    Engine::Task<> FetchConfigsAsync(Engine::Json userAttributes, Engine::Json appAttributes) override;
    const Engine::Json& Settings() const override { return _settings; }

private:
    // Replaces the settings only once the answer has proved to hold an object; a bad answer throws
    // and leaves the earlier ones.
    void Accept(const std::string& answer);
    void WriteCache() const;

    std::string _environmentId;
    std::string _userId;
    Engine::Json _settings = Engine::Json::object();
};

} // namespace Sdk
