#pragma once

#include "engine/core/Event.h"
#include "engine/json/Json.h"

namespace Sdk {

struct StoreTransaction {
    std::string ProductId;
    std::string CurrencyCode;
    int Quantity = 1;
    double UnitPrice = 0;
    std::string TransactionId{};
    std::string Receipt{};
    std::string Signature{};
    std::string OrderId{};
};

/// The store that the installs come from.
enum class AppStoreType { GooglePlay };

/// The vendor that tells which campaign an install came from.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;

    virtual void Configure(const std::string& apiKey) = 0;
    virtual void SetAppStoreType(AppStoreType store) = 0;
    /// Whether events that cannot go out at once are kept until they can.
    virtual void SetCacheEventSetting(bool enabled) = 0;
    virtual void SetOptedIn(bool optedIn) = 0;
    /// Follows the choice that the consent platform has stored, and returns it. Throws when it cannot be read.
    virtual bool OptInOutUsingCmp() = 0;
    virtual void SetDmaParameters(bool adPersonalization, bool adUserData) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void Connect() = 0;
    virtual void Transaction(const StoreTransaction& transaction) = 0;
    virtual void Impression(const Engine::Json& impression) = 0;
    /// Answered through `AttributionInfo`, perhaps more than once.
    virtual void RequestAttributionInfo() = 0;
    /// SKAdNetwork's postback value: fine, coarse, and whether the window closes with it.
    virtual void UpdatePostbackConversionValue(int conversionValue, const std::string& coarseValue,
                                               bool lockWindow) = 0;

    /// With an object of texts, or null.
    Engine::Event<const Engine::Json&> AttributionInfo;
};

} // namespace Sdk
