#include "game/analytics/attribution/FacebookAdRevenueTracker.h"

#include "engine/core/Strings.h"

namespace Vostrelin {

FacebookAdRevenueTracker::FacebookAdRevenueTracker(AdRevenueJournal& journal) {
    journal.RevenuePaid.Subscribe(this, &FacebookAdRevenueTracker::OnRevenuePaid);
}

void FacebookAdRevenueTracker::SetSink(Sink sink) {
    _sink = std::move(sink);
    for (const auto& [format, ad] : std::exchange(_pending, {})) {
        try {
            _sink(format, ad);
        } catch (const std::exception& error) {
            Log::Error("[FB] AdRevenue sink threw: {}", error.what()); // and the next one follows
        }
    }
}

void FacebookAdRevenueTracker::OnRevenuePaid(const AdRevenueJournal::Entry& entry) {
    try {
        Take(entry);
    } catch (const std::exception& error) {
        Log::Error("[FB] AdRevenue handler threw: {}", error.what());
    }
}

void FacebookAdRevenueTracker::Take(const AdRevenueJournal::Entry& entry) {
    const std::string format = Strings::ToLower(EnumName(entry.Format));
    const double revenue = entry.AdInfo.revenue;
    if (revenue <= 0) {
        Log::Info("[FB] AdImpression not sent: no revenue (format={}, revenue={})", format, revenue);
    } else if (_sink) {
        _sink(format, entry.AdInfo);
    } else {
        _pending.emplace_back(format, entry.AdInfo);
        Log::Info("[FB] AdImpression buffered until FB init: format={} revenue={}", format, revenue);
    }
}

} // namespace Vostrelin
