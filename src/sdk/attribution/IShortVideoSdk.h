#pragma once

#include "engine/async/Task.h"
#include "engine/json/Json.h"

namespace Sdk {

/// The short-video platform's app events. It takes them from the call of `Initialize` on, and none of its calls throws.
class IShortVideoSdk {
public:
    virtual ~IShortVideoSdk() = default;

    /// Fails with the SDK's code and message.
    virtual Engine::Task<> Initialize(const std::string& appId, const std::string& platformAppId,
                                      const std::string& accessToken) = 0;
    virtual void Identify(const std::string& externalId) = 0;
    virtual void TrackEvent(const std::string& name, const Engine::Json& properties, const std::string& eventId) = 0;
    /// A "Purchase" event with its value, currency, content id and content type.
    virtual void TrackPurchase(double value, const std::string& currency, const std::string& contentId,
                               const std::string& contentType, const std::string& eventId) = 0;
    virtual void TrackAdRevenue(const Engine::Json& impression, const std::string& eventId) = 0;
    /// Sends what the SDK holds now rather than with its next batch.
    virtual void Flush() = 0;
    /// The code under which the platform's event tester shows this device's events; empty when there is none.
    virtual std::string GetTestEventCode() const = 0;
};

} // namespace Sdk
