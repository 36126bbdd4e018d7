/*
 * Journals attribution calls through `Record`, which drops them while the player is not opted in.
 * The opt-in must therefore come before `Connect` and the rest, as nothing dropped is written
 * later. The consent is copied from the ad SDK on request.
 */
#include "sdk/attribution/LocalAttributionSdk.h"

#include "sdk/ads/IAdSdk.h"

namespace Sdk {

bool LocalAttributionSdk::OptInOutUsingCmp() {
    // A snapshot: a later change of consent counts only after another call.
    _optedIn = _adSdk.HasUserConsent();
    return _optedIn;
}

void LocalAttributionSdk::Connect() {
    Record("connect", {{"userId", _userId},
                       {"appStore", _store == AppStoreType::GooglePlay ? "googleplay" : "unspecified"},
                       {"cacheEvents", _cacheEvents}});
}

void LocalAttributionSdk::SetDmaParameters(bool adPersonalization, bool adUserData) {
    Record("dma", {{"adPersonalization", adPersonalization}, {"adUserData", adUserData}});
}

void LocalAttributionSdk::Transaction(const StoreTransaction& transaction) {
    Record("transaction", {{"productId", transaction.ProductId},
                           {"currency", transaction.CurrencyCode},
                           {"quantity", transaction.Quantity},
                           {"unitPrice", transaction.UnitPrice},
                           {"transactionId", transaction.TransactionId}});
}

void LocalAttributionSdk::Record(std::string_view call, const Engine::Json& arguments) const {
    if (_optedIn) _journal.Append(call, arguments);
}

} // namespace Sdk
