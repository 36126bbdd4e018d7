#pragma once

#include "engine/async/Task.h"
#include "engine/json/Json.h"

namespace Sdk {

struct SocialConsent {
    bool advertiserTracking = false;
    bool autoLogAppEvents = false;
    bool advertiserIdCollection = false;
    std::vector<std::string> dataProcessingOptions;
};

/// The social network's app events. Parameters are texts.
class ISocialEventsSdk {
public:
    virtual ~ISocialEventsSdk() = default;

    /// False when the SDK could not start.
    virtual Engine::Task<bool> Initialize(const std::string& appId) = 0;
    virtual void SetConsent(const SocialConsent& consent) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const Engine::Json& parameters) = 0;
    virtual void LogPurchase(double amount, const std::string& currency, const Engine::Json& parameters) = 0;
};

} // namespace Sdk
