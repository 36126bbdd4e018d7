/*
 * Passes paid ad impressions from the revenue journal to a single consumer that may arrive late.
 * Start subscribes to the journal; until SetSink supplies a consumer, Take queues the records, and
 * afterwards it hands them straight over. Dispose undoes both and empties the queue, after which
 * Start can subscribe again.
 */
#include "game/analytics/attribution/FacebookAdRevenueTracker.h"

#include "game/analytics/attribution/FacebookEventConstants.h"

namespace Vostrelin {
namespace {

std::string FormatName(AdRevenueJournal::Format format) {
    using namespace FacebookEventConstants::ParameterValues;
    switch (format) {
    case AdRevenueJournal::Format::Interstitial: return AdFormatInterstitial;
    case AdRevenueJournal::Format::Rewarded: return AdFormatRewarded;
    // A format other than the two above is reported as a banner.
    default: return AdFormatBanner;
    }
}

} // namespace

void FacebookAdRevenueTracker::Start() {
    if (std::exchange(_subscribed, true)) return;
    _revenueJournal.RevenuePaid.Subscribe(this, &FacebookAdRevenueTracker::OnRevenuePaid);
}

void FacebookAdRevenueTracker::SetSink(Sink sink) {
    _sink = std::move(sink);
    while (!_pending.empty()) {
        // Out of the queue before the call: a record whose sink throws is logged and not offered
        // again.
        const AdRevenueRecord record = std::move(_pending.front());
        _pending.pop_front();
        try {
            _sink(record);
        } catch (const std::exception& error) {
            Log::Error("[FB] AdRevenue sink threw: {}", error.what()); // and the next one follows
        }
    }
}

void FacebookAdRevenueTracker::Dispose() {
    _revenueJournal.RevenuePaid.Unsubscribe(this);
    _subscribed = false;
    _sink = nullptr;
    _pending.clear();
}

void FacebookAdRevenueTracker::OnRevenuePaid(const AdRevenueJournal::Entry& entry) {
    // An exception stops here, so that it does not travel back into the journal that raised the
    // event.
    try {
        Take(entry);
    } catch (const std::exception& error) {
        Log::Error("[FB] AdRevenue handler threw: {}", error.what());
    }
}

void FacebookAdRevenueTracker::Take(const AdRevenueJournal::Entry& entry) {
    const std::string format = FormatName(entry.Format);
    const Sdk::AdInfo& ad = entry.AdInfo;
    // Zero or negative revenue is dropped before the queue, so it is not replayed to a later sink
    // either.
    if (ad.revenue <= 0)
        return Log::Info("[FB] AdImpression not sent: no revenue (format={}, revenue={})", format, ad.revenue);
    AdRevenueRecord record{.AdFormat = format,
                           .Revenue = ad.revenue,
                           .AdSource = ad.networkName,
                           .AdUnitId = ad.adUnitId,
                           .Placement = ad.placement};
    if (_sink) return _sink(record);
    Log::Info("[FB] AdImpression buffered until FB init: format={} revenue={}", format, record.Revenue);
    _pending.push_back(std::move(record));
}

} // namespace Vostrelin
