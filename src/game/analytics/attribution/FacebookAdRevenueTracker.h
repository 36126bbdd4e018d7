#pragma once

#include "game/ads/revenue/AdRevenueJournal.h"

namespace Vostrelin {

/// Collects the paid impressions from the start of the run, and holds them until there is someone to take them.
class FacebookAdRevenueTracker {
public:
    using Sink = std::function<void(const std::string& format, const Sdk::AdInfo& ad)>;

    explicit FacebookAdRevenueTracker(AdRevenueJournal& journal);

    void SetSink(Sink sink);

private:
    void OnRevenuePaid(const AdRevenueJournal::Entry& entry);
    void Take(const AdRevenueJournal::Entry& entry);

    Sink _sink;
    std::vector<std::pair<std::string, Sdk::AdInfo>> _pending;
};

} // namespace Vostrelin
