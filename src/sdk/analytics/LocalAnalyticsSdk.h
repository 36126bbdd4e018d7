#pragma once

#include "sdk/EventJournal.h"
#include "sdk/analytics/IAnalyticsSdk.h"

namespace Sdk {

/// Writes to "analytics.jsonl", and only while tracking is available.
class LocalAnalyticsSdk final : public IAnalyticsSdk {
public:
    void Initialize(const AnalyticsSetup& setup) override { _setup = setup; }
    void SetTrackingAvailability(bool available) override;
    Engine::Task<bool> GetTrackingAvailability() override;

    void CustomEvent(const std::string& name, const Engine::Json& parameters) override;
    void CurrencyAccrual(const std::string& currencyId, int amount, const std::string& source) override;
    void CurrentBalance(const std::string& currencyId, int64_t balance) override;
    void SetUserProperty(const std::string& key, const Engine::Json& value) override;
    void SetCurrentLevel(int level) override;

private:
    void Record(std::string_view call, const Engine::Json& arguments) const;

    EventJournal _journal{"analytics.jsonl"};
    AnalyticsSetup _setup;
    /// Kept, so that what was set before tracking began goes out with the session's start.
    Engine::Json _userCard = Engine::Json::object();
    bool _tracking = false;
};

} // namespace Sdk
