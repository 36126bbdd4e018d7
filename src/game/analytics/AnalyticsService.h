#pragma once

#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsParams.h"
#include "game/common/Game.h"
#include "game/common/IService.h"

#include <deque>

namespace Sdk {
class IAnalyticsSdk;
class ICrashReporter;
} // namespace Sdk

namespace Vostrelin {

class ConsentService;
class CurrencyTransactions;
class AnalyticsDataGatherer;
class UserService;
struct CurrencyTransaction;
struct SdkKeys;

/// The one gateway to the analytics SDK: adds the default parameters to every event, and holds events back until
/// tracking is allowed.
class AnalyticsService : public IService, public IEssentialService {
public:
    AnalyticsService(AnalyticsDataGatherer& dataGatherer, Lazy<CurrencyTransactions> currencyService,
                     UserService& userService, Lazy<ConsentService> consentService, Sdk::IAnalyticsSdk& sdk,
                     Sdk::ICrashReporter& crashReporter, const SdkKeys& keys);

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    /// Never throws.
    void TrySendEvent(std::string eventName, AnalyticsParams eventParams = {});
    /// A movement of a currency that the wallet does not hold, such as race tickets: "add_currency" or
    /// "spent_currency" with the total after it.
    void TrackCurrencyAdded(std::string currencyId, double amount, double total, std::string source);
    void TrackCurrencySpent(std::string currencyId, double amount, double total, std::string source);
    /// These also write an error to the log.
    void SendErrorEvent(const std::string& error);
    void SendErrorEvent(const std::string& type, const std::string& message, std::exception_ptr exception);

    void SetCurrentLevel(int level);
    void SetUserCardValue(const std::string& key, const std::string& value);
    void SetAccumulatedIncomeLevel(int incomeLevel);
    /// The user property named by the currency; the SDK's failures reach the caller.
    void SetBalanceInUserCartIfNeeded(const std::string& currencyId, double newBalance);

private:
    struct AnalyticsEventData {
        std::string eventName;
        AnalyticsParams eventParams;
        /// Of the moment when it was queued; absent when they could not be gathered then.
        std::optional<AnalyticsParams> defaultParams;
    };

    Task<> ApplyConsentAsync(CancellationToken ct);
    Task<> DrainIfAvailableAsync();
    void Send(const AnalyticsEventData& event);
    void SetUserProperty(const std::string& key, const Json& value);
    void OnCurrencyTransaction(const CurrencyTransaction& transaction);

    AnalyticsDataGatherer& _dataGatherer;
    Lazy<CurrencyTransactions> _currencyService;
    UserService& _userService;
    Lazy<ConsentService> _consentService;
    Sdk::IAnalyticsSdk& _sdk;
    Sdk::ICrashReporter& _crashReporter;
    const SdkKeys& _keys;
    std::deque<AnalyticsEventData> _eventsQueue;
};

} // namespace Vostrelin
