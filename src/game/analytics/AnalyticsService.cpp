/*
 * Queues each analytics event with the default parameters of its moment and hands the queue to the
 * SDK once tracking is available. Events enter through TrySendEvent, whether they come from
 * callers, currency movements, errors or an account deletion. The queue is drained after each new
 * event and again once consent is settled, so events raised early in the boot wait their turn.
 * User properties, levels and balances skip the queue and go straight to the SDK.
 */
#include "game/analytics/AnalyticsService.h"

#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "game/analytics/AnalyticsDataGatherer.h"
#include "game/analytics/SdkKeys.h"
#include "game/common/Collections.h"
#include "game/common/CurrencyTransactions.h"
#include "game/common/SnoutlyLogger.h"
#include "game/device/consent/ConsentService.h"
#include "game/device/user/UserService.h"
#include "sdk/analytics/IAnalyticsSdk.h"
#include "sdk/analytics/ICrashReporter.h"

namespace Vostrelin {
namespace {

constexpr char ErrorEvent[] = "application_error";

Json ToSdkParameters(const AnalyticsParams& params) {
    Json converted = Json::object();
    for (const auto& [key, param] : params)
        std::visit(
            [&]<class T>(const T& value) {
                // An absent value is dropped here, so its key never reaches the SDK; the other
                // kinds become the matching JSON value.
                if constexpr (!std::is_same_v<T, std::monostate>) converted[key] = value;
            },
            param.value);
    return converted;
}

// Converts without an out-of-range cast: 12.9 becomes 12, -5 becomes 0, and 3e9 as an int becomes
// 2147483647. The int64_t limit rounds up to 2^63 as a double, so the comparison must stay strict.
// NaN fails it and gives Max.
template <class Integer>
Integer Capped(double amount) {
    constexpr Integer Max = std::numeric_limits<Integer>::max();
    return amount < static_cast<double>(Max) ? static_cast<Integer>(std::max(amount, 0.0)) : Max;
}

} // namespace

AnalyticsService::AnalyticsService(AnalyticsDataGatherer& dataGatherer, Lazy<CurrencyTransactions> currencyService,
                                   UserService& userService, Lazy<ConsentService> consentService,
                                   Sdk::IAnalyticsSdk& sdk, Sdk::ICrashReporter& crashReporter, const SdkKeys& keys)
    : _dataGatherer(dataGatherer), _currencyService(currencyService), _userService(userService),
      _consentService(consentService), _sdk(sdk), _crashReporter(crashReporter), _keys(keys) {
    // Subscribed in the constructor, so a deletion raised before Initialize is queued too.
    userService.OnUserDeleted.Subscribe(this, [this](const std::string& userId, const std::string& email) {
        TrySendEvent("account_deletion_request", {{"email", email}, {"userId", userId}});
    });
}

Task<> AnalyticsService::Initialize(CancellationToken) {
    _currencyService->OnCurrencyTransaction.Subscribe(this, &AnalyticsService::OnCurrencyTransaction);
    return {};
}

Task<> AnalyticsService::PostInitialize(CancellationToken ct) {
    _crashReporter.SetUserId(_userService.UserId());
    _sdk.Initialize({.appKey = _keys.analyticsAppKey,
                     .appVersion = Application::Version(),
                     .userId = _userService.UserId(),
                     .currentLevel = _dataGatherer.CurrentLevel()});
    // The consent agents run in a later stage of the boot, so waiting for them here would never end.
    ApplyConsentAsync(ct).Forget();
    return {};
}

Task<> AnalyticsService::ApplyConsentAsync(CancellationToken ct) {
    co_await WaitUntil([this] { return _consentService->IsConsentAgentsReady(); }, ct);
    // The drain asks the SDK whether tracking is available, so this has to be set first for the
    // waiting events to leave.
    _sdk.SetTrackingAvailability(_consentService->IsTrackingAllowed());
    co_await DrainIfAvailableAsync();
}

void AnalyticsService::TrySendEvent(std::string eventName, AnalyticsParams eventParams) {
    std::optional<AnalyticsParams> defaults;
    // The parameters are taken now, so that an event held back for consent still shows the player
    // as they were when it happened.
    try {
        defaults = _dataGatherer.GatherDefaultAnalyticsData();
    } catch (const std::exception& error) {
        Log::Warning("[AnalyticsService] Default params not ready, they will be gathered on send: {}", error.what());
    }
    _eventsQueue.push_back({std::move(eventName), std::move(eventParams), std::move(defaults)});
    DrainIfAvailableAsync().Forget();
}

// While tracking is unavailable the queue is left as it is for a later call. Several drains may be
// waiting at once: the first to resume empties the queue and the others find nothing. Nothing
// awaits inside the loop, so events leave in the order they came.
Task<> AnalyticsService::DrainIfAvailableAsync() {
    if (!co_await _sdk.GetTrackingAvailability()) co_return;
    while (!_eventsQueue.empty()) {
        const AnalyticsEventData event = std::move(_eventsQueue.front());
        // Removed before sending, so an event whose sending throws is not tried again.
        _eventsQueue.pop_front();
        Send(event);
    }
}

void AnalyticsService::Send(const AnalyticsEventData& event) {
    AnalyticsParams merged = event.defaultParams ? *event.defaultParams : _dataGatherer.GatherDefaultAnalyticsData();
    const Json parameters = ToSdkParameters(DictionaryExtensions::MergeChained(merged, event.eventParams));
    _sdk.CustomEvent(event.eventName, parameters);
    SnoutlyLogger::Log(fmt::format("[Events] {}. Params: {}", event.eventName, DumpJson(parameters)));
}

void AnalyticsService::TrackCurrencyAdded(std::string currencyId, double amount, double total, std::string source) {
    TrySendEvent(
        "add_currency",
        {{"currency_id", std::move(currencyId)}, {"amount", amount}, {"total", total}, {"source", std::move(source)}});
}

void AnalyticsService::TrackCurrencySpent(std::string currencyId, double amount, double total, std::string source) {
    TrySendEvent(
        "spent_currency",
        {{"currency_id", std::move(currencyId)}, {"amount", amount}, {"total", total}, {"source", std::move(source)}});
}

// Unlike the overload below, this one leaves the crash reporter out.
void AnalyticsService::SendErrorEvent(const std::string& error) {
    Log::Error("[Event]: {}", error);
    TrySendEvent(ErrorEvent, {{"exception", error}});
}

void AnalyticsService::SendErrorEvent(const std::string& type, const std::string& message,
                                      std::exception_ptr exception) {
    const std::string description = exception ? DescribeException(exception) : "";
    Log::Error("[Event]: {} {} {}", ErrorEvent, message, description);
    _crashReporter.Log(fmt::format("[{}] {}", type, message));
    if (exception) _crashReporter.LogException(exception);

    AnalyticsParams params;
    if (!type.empty()) params["type"] = type;
    if (!message.empty()) params["message"] = message;
    if (exception) params["exception"] = description;
    TrySendEvent(ErrorEvent, std::move(params));
}

void AnalyticsService::SetCurrentLevel(int level) {
    _sdk.SetCurrentLevel(level);
}

void AnalyticsService::SetUserCardValue(const std::string& key, const std::string& value) {
    SetUserProperty(key, value);
}

// Goes out as a JSON number, whereas an int among an event's parameters becomes text.
void AnalyticsService::SetAccumulatedIncomeLevel(int incomeLevel) {
    SetUserProperty("income_level", incomeLevel);
}

void AnalyticsService::SetBalanceInUserCartIfNeeded(const std::string& currencyId, double newBalance) {
    _sdk.SetUserProperty(currencyId, newBalance);
}

void AnalyticsService::SetUserProperty(const std::string& key, const Json& value) {
    try {
        _sdk.SetUserProperty(key, value);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// The direction comes from IsEarned, not from the sign of Amount. An exception from an SDK call is
// logged and skips the steps after it, the event included. Only the SDK's own currency calls get
// capped integers: earning 3e9 reports an accrual of 2147483647, while the event still carries
// 3e9.
void AnalyticsService::OnCurrencyTransaction(const CurrencyTransaction& transaction) {
    if (transaction.Amount == 0) return;
    const std::string id = Strings::ToLower(EnumName(transaction.Currency));
    try {
        if (transaction.IsEarned) _sdk.CurrencyAccrual(id, Capped<int>(transaction.Amount), transaction.Source);
        _sdk.CurrentBalance(id, Capped<int64_t>(transaction.NewBalance));
        SetBalanceInUserCartIfNeeded(id, transaction.NewBalance);
        if (transaction.IsEarned)
            TrackCurrencyAdded(id, transaction.Amount, transaction.NewBalance, transaction.Source);
        else
            TrackCurrencySpent(id, transaction.Amount, transaction.NewBalance, transaction.Source);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

} // namespace Vostrelin
