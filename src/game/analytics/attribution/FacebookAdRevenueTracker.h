#pragma once

#include "game/ads/revenue/AdRevenueJournal.h"

#include <deque>

namespace Vostrelin {

/// Collects the paid impressions from the start of the run, and holds them until there is someone to take them.
class FacebookAdRevenueTracker final {
public:
    /// One paid impression, as the social network is told of it.
    struct AdRevenueRecord {
        std::string AdFormat;
        double Revenue = 0;
        std::string AdSource;
        std::string AdUnitId;
        std::string Placement;
    };
    using Sink = std::function<void(const AdRevenueRecord& record)>;

    explicit FacebookAdRevenueTracker(AdRevenueJournal& journal) : _revenueJournal(journal) {}

    /// Listens to the journal, once.
    void Start();
    /// Hands it every record held so far, oldest first, then each as it comes.
    void SetSink(Sink sink);
    /// Stops listening, and drops the consumer and whatever was held for it.
    void Dispose();

private:
    void OnRevenuePaid(const AdRevenueJournal::Entry& entry);
    void Take(const AdRevenueJournal::Entry& entry);

    AdRevenueJournal& _revenueJournal;
    Sink _sink;
    std::deque<AdRevenueRecord> _pending;
    bool _subscribed = false;
};

} // namespace Vostrelin
