/*
 * Turns analytics calls into journal entries that pass through one gate, `Record`, which drops
 * them while tracking is off. Dropped events are not replayed. User properties and the level are
 * still remembered, and the "session" entry carries them when tracking turns on.
 */
#include "sdk/analytics/LocalAnalyticsSdk.h"

#include "engine/async/Waits.h"

namespace Sdk {

using namespace Engine;

void LocalAnalyticsSdk::SetTrackingAvailability(bool available) {
    // Goes on only if tracking was off before: off to on writes a session, on to on writes no
    // second one, and off to off is dropped by `Record`.
    if (std::exchange(_tracking, available)) return;
    Record("session", {{"appKey", _setup.appKey},
                       {"appVersion", _setup.appVersion},
                       {"userId", _setup.userId},
                       {"level", _setup.currentLevel},
                       {"userCard", _userCard}});
}

Task<bool> LocalAnalyticsSdk::GetTrackingAvailability() {
    // Gives up control first, so that the caller does not get its answer within the call.
    co_await Yield();
    co_return _tracking;
}

void LocalAnalyticsSdk::CustomEvent(const std::string& name, const Json& parameters) {
    Record("event", {{"name", name}, {"params", parameters}});
}

void LocalAnalyticsSdk::CurrencyAccrual(const std::string& currencyId, int amount, const std::string& source) {
    Record("accrual", {{"currency", currencyId}, {"amount", amount}, {"source", source}});
}

void LocalAnalyticsSdk::CurrentBalance(const std::string& currencyId, int64_t balance) {
    Record("balance", {{"currency", currencyId}, {"balance", balance}});
}

void LocalAnalyticsSdk::SetUserProperty(const std::string& key, const Json& value) {
    _userCard[key] = value;
    Record("property", {{"key", key}, {"value", value}});
}

void LocalAnalyticsSdk::SetCurrentLevel(int level) {
    _setup.currentLevel = level;
    Record("level", {{"level", level}});
}

void LocalAnalyticsSdk::Record(std::string_view call, const Json& arguments) const {
    if (_tracking) _journal.Append(call, arguments);
}

} // namespace Sdk
