#pragma once

#include "game/common/Game.h"
#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

/// Every paid impression passes through a file, so that one from the loading screen, or from just before a crash,
/// still reaches those who count revenue.
class AdRevenueJournal {
public:
    static constexpr char FileName[] = "ad_revenue_journal.jsonl";
    static constexpr uintmax_t MaxFileBytes = 512 * 1024;

    enum class Format { Interstitial, Rewarded, Banner };
    struct Entry {
        AdRevenueJournal::Format Format;
        Sdk::AdInfo AdInfo;
        bool FromPreviousLaunch;
    };

    /// An event in which a subscriber that throws is logged, and the others are still told.
    class Consumers {
    public:
        template <class Owner, class Handler>
        void Subscribe(Owner* owner, Handler handler) {
            _consumers.emplace_back(TypeName<Owner>()).event.Subscribe(owner, handler);
        }
        template <class Owner>
        void Unsubscribe(const Owner* owner) {
            for (Consumer& consumer : _consumers)
                consumer.event.Unsubscribe(owner);
        }
        void Raise(const Entry& entry) const;

    private:
        struct Consumer {
            explicit Consumer(std::string owner) : name(std::move(owner)) {}
            std::string name;
            Event<const Entry&> event;
        };
        std::deque<Consumer> _consumers;
    };

    AdRevenueJournal();

    void SubscribeToSdk(Sdk::IAdSdk& sdk);
    void Append(Format format, const Sdk::AdInfo& adInfo);
    /// Delivers what has gathered, and from now on each impression within a frame.
    void EnableDelivery();

    Consumers RevenuePaid;

private:
    Task<> DrainSoonAsync();
    void Drain();
    std::optional<Entry> Parse(const std::string& line) const;

    std::string _launchId;
    bool _deliveryEnabled = false;
    bool _drainPosted = false;
};

} // namespace Vostrelin
