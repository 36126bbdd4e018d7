#pragma once

#include "engine/async/Task.h"
#include "engine/json/Json.h"

namespace Sdk {

struct AnalyticsSetup {
    std::string appKey;
    std::string appVersion;
    std::string userId;
    int currentLevel = 0;
};

/// The analytics vendor. Values are texts, booleans, 64-bit integers or doubles.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    /// Tracking stays off until it is made available.
    virtual void Initialize(const AnalyticsSetup& setup) = 0;
    virtual void SetTrackingAvailability(bool available) = 0;
    /// Never answers within the call.
    virtual Engine::Task<bool> GetTrackingAvailability() = 0;

    virtual void CustomEvent(const std::string& name, const Engine::Json& parameters) = 0;
    virtual void CurrencyAccrual(const std::string& currencyId, int amount, const std::string& source) = 0;
    virtual void CurrentBalance(const std::string& currencyId, int64_t balance) = 0;
    virtual void SetUserProperty(const std::string& key, const Engine::Json& value) = 0;
    virtual void SetCurrentLevel(int level) = 0;
};

} // namespace Sdk
