#pragma once

#include "game/config/IRemoteConfigProvider.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

/// A service with a saved record that is also driven by one remote document, read once at `Initialize`.
template <class TConfiguration, class TData>
class RemoteConfigService : public AbstractService<TData> {
public:
    const std::string& ConfigKey() const { return _configKey; }
    /// Holds its defaults until `Initialize`.
    const TConfiguration& Configuration() const { return _configuration; }

    Task<> Initialize(CancellationToken) override {
        LoadRemoteConfig();
        return {};
    }

protected:
    RemoteConfigService(std::string prefsKey, std::string configKey, IRemoteConfigProvider& provider)
        : AbstractService<TData>(std::move(prefsKey)), _remoteConfigProvider(provider),
          _configKey(std::move(configKey)) {}

    /// A document that does not parse stops the boot. A service that must survive one overrides this.
    virtual void LoadRemoteConfig() {
        _configuration = _remoteConfigProvider.GetRemoteConfig<TConfiguration>(_configKey);
    }

    IRemoteConfigProvider& _remoteConfigProvider;
    TConfiguration _configuration{};

private:
    std::string _configKey;
};

} // namespace Vostrelin
