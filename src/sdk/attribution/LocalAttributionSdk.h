/*
 * Keeps the user id, store and cache setting in memory until `Connect` writes them out together.
 * Setters of that kind work without an opt-in, while what goes through `Record` needs one.
 * Attribution requests are answered on the spot and leave no entry.
 */
#pragma once

#include "sdk/EventJournal.h"
#include "sdk/attribution/IAttributionSdk.h"

namespace Sdk {

class IAdSdk;

/// Writes to "attribution.jsonl" while the player is opted in. Every install is organic.
class LocalAttributionSdk final : public IAttributionSdk {
public:
    /// The ad SDK is the consent platform.
    explicit LocalAttributionSdk(IAdSdk& adSdk) : _adSdk(adSdk) {}

    void Configure(const std::string&) override {}
    void SetAppStoreType(AppStoreType store) override { _store = store; }
    void SetCacheEventSetting(bool enabled) override { _cacheEvents = enabled; }
    void SetOptedIn(bool optedIn) override { _optedIn = optedIn; }
    bool OptInOutUsingCmp() override;
    void SetDmaParameters(bool adPersonalization, bool adUserData) override;
    void SetCustomerUserId(const std::string& userId) override { _userId = userId; }
    void Connect() override;
    void Transaction(const StoreTransaction& transaction) override;
    void Impression(const Engine::Json& impression) override { Record("impression", impression); }
    // Raised within the call, so a listener must subscribe before asking. The answer is an empty
    // object, not null, and comes whether or not the player is opted in.
    void RequestAttributionInfo() override { AttributionInfo.Raise(Engine::Json::object()); }
    void UpdatePostbackConversionValue(int conversionValue, const std::string& coarseValue, bool lockWindow) override {
        Record("postback_conversion_value",
               {{"fine", conversionValue}, {"coarse", coarseValue}, {"lockWindow", lockWindow}});
    }

private:
    void Record(std::string_view call, const Engine::Json& arguments) const;

    // Held by reference, so the ad SDK must outlive this object.
    IAdSdk& _adSdk;
    EventJournal _journal{"attribution.jsonl"};
    std::string _userId;
    std::optional<AppStoreType> _store;
    // Only reported by `Connect`; it does not make `Record` keep what it drops.
    bool _cacheEvents = false;
    bool _optedIn = false;
};

} // namespace Sdk
