/*
 * Journals the social network's app events as they come. The consent is written down as an entry
 * of its own and holds nothing back: later events are recorded whatever it says. No state is kept
 * between calls besides the journal.
 */
#pragma once

#include "sdk/EventJournal.h"
#include "sdk/attribution/ISocialEventsSdk.h"

namespace Sdk {

/// Writes to "social_events.jsonl".
class LocalSocialEventsSdk final : public ISocialEventsSdk {
public:
    // The task is already complete when returned. An empty app id gives false, which stands for an
    // SDK that could not start; neither outcome is journaled or blocks later calls.
    Engine::Task<bool> Initialize(const std::string& appId) override { return Engine::TaskFromResult(!appId.empty()); }
    void SetConsent(const SocialConsent& consent) override {
        _journal.Append("consent", {{"advertiserTracking", consent.advertiserTracking},
                                    {"autoLogAppEvents", consent.autoLogAppEvents},
                                    {"advertiserIdCollection", consent.advertiserIdCollection},
                                    {"dataProcessingOptions", consent.dataProcessingOptions}});
    }
    void ActivateApp() override { _journal.Append("activate"); }
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const Engine::Json& parameters) override {
        // An absent value is written as 0, so the journal does not tell it from a real 0.
        _journal.Append("event", {{"name", name}, {"value", valueToSum.value_or(0)}, {"params", parameters}});
    }
    void LogPurchase(double amount, const std::string& currency, const Engine::Json& parameters) override {
        _journal.Append("purchase", {{"amount", amount}, {"currency", currency}, {"params", parameters}});
    }

private:
    EventJournal _journal{"social_events.jsonl"};
};

} // namespace Sdk
