/*
 * Paid impressions go from the SDK's callbacks into a file, one JSON object a line, and from there
 * to the consumers. `Append` writes the line and, once delivery is enabled, posts one `Drain`,
 * which takes the whole file, removes it and raises each readable entry. Until `EnableDelivery`
 * runs, lines only gather, including those a previous launch left. The launch id stored in a line
 * tells the two kinds apart.
 */
#include "game/ads/revenue/AdRevenueJournal.h"

#include "engine/platform/Files.h"
#include "game/common/SnoutlyLogger.h"
#include "game/common/ads/LaunchId.h"

#include <sstream>

namespace Vostrelin {

namespace {

struct Record {
    std::string LaunchId;
    AdRevenueJournal::Format Format{};
    OrderedMap<std::string, std::string> AdInfo;

    // These names are the keys of a stored line. A later launch may read it, so changing one
    // breaks the match with lines already on disk.
    void Describe(Fields& f) {
        f("launch", LaunchId);
        f("format", Format);
        f("adInfo", AdInfo);
    }
};

OrderedMap<std::string, std::string> ToDictionary(const Sdk::AdInfo& ad) {
    return {{"adUnitId", ad.adUnitId},
            {"adFormat", ad.adFormat},
            {"networkName", ad.networkName},
            {"networkPlacement", ad.networkPlacement},
            {"creativeId", ad.creativeId},
            {"placement", ad.placement},
            {"revenue", fmt::to_string(ad.revenue)},
            {"revenuePrecision", ad.revenuePrecision},
            {"latencyMillis", fmt::to_string(ad.latencyMillis)},
            {"dspName", ad.dspName}};
}

// The values go in by position, so their order must follow the fields of `Sdk::AdInfo`, and the
// keys must match those of `ToDictionary`.
Sdk::AdInfo FromDictionary(OrderedMap<std::string, std::string> ad) {
    return {ad["adUnitId"],
            ad["adFormat"],
            ad["networkName"],
            ad["networkPlacement"],
            ad["creativeId"],
            ad["placement"],
            FromJsonText<double>(ad["revenue"]),
            ad["revenuePrecision"],
            FromJsonText<int64_t>(ad["latencyMillis"]),
            ad["dspName"]};
}

} // namespace

void AdRevenueJournal::Consumers::Raise(const Entry& entry) const {
    // The count is taken first, so a consumer that subscribes while an entry is raised hears only
    // later entries. Adding to the end of a deque leaves references to its elements valid, so the
    // event being raised stays in place.
    for (size_t i = 0, count = _consumers.size(); i < count; ++i) {
        try {
            _consumers[i].event.Raise(entry);
        } catch (const std::exception& error) {
            SnoutlyLogger::LogError(fmt::format("Revenue consumer {} threw: {}", _consumers[i].name, error.what()));
        }
    }
}

AdRevenueJournal::AdRevenueJournal() : _launchId(NewLaunchId()) {}

void AdRevenueJournal::SubscribeToSdk(Sdk::IAdSdk& sdk) {
    sdk.Interstitials().RevenuePaid.Subscribe(this,
                                              [this](const Sdk::AdInfo& ad) { Append(Format::Interstitial, ad); });
    sdk.Rewarded().RevenuePaid.Subscribe(this, [this](const Sdk::AdInfo& ad) { Append(Format::Rewarded, ad); });
    sdk.Banner().RevenuePaid.Subscribe(this, [this](const Sdk::AdInfo& ad) { Append(Format::Banner, ad); });
}

void AdRevenueJournal::Append(Format format, const Sdk::AdInfo& adInfo) {
    try {
        const std::filesystem::path path = Files::DataPath(FileName);
        // The size is checked before writing, so the last accepted record may carry the file past
        // the limit.
        if (std::filesystem::exists(path) && std::filesystem::file_size(path) > MaxFileBytes)
            return SnoutlyLogger::LogError(
                fmt::format("Revenue journal is full, dropping a {} impression", EnumName(format)));
        Files::Append(path, ToJsonText(Record{_launchId, format, ToDictionary(adInfo)}) + "\n");
    } catch (const std::exception& error) {
        return SnoutlyLogger::LogError(
            fmt::format("Failed to journal a {} impression: {}", EnumName(format), error.what()));
    }
    SnoutlyLogger::Log(
        fmt::format("Journaled {}: network={} revenue={}", EnumName(format), adInfo.networkName, adInfo.revenue));
    // The flag lets many impressions share one drain: three in the same frame write three lines
    // but post once.
    if (_deliveryEnabled && !std::exchange(_drainPosted, true)) DrainSoonAsync().Forget();
}

// Consumers should have subscribed by now, because the first drain runs inside this call and
// removes the file it reads.
void AdRevenueJournal::EnableDelivery() {
    _deliveryEnabled = true;
    Drain();
}

Task<> AdRevenueJournal::DrainSoonAsync() {
    co_await Yield();
    Drain();
}

void AdRevenueJournal::Drain() {
    // Cleared before anything is raised, so an impression appended during delivery can post a
    // drain of its own.
    _drainPosted = false;
    if (!_deliveryEnabled) return;
    std::istringstream lines;
    try {
        const std::filesystem::path path = Files::DataPath(FileName);
        lines.str(Files::Read(path).value_or(""));
        // Removing comes before delivering, so no line is raised twice. If it throws, nothing is
        // delivered and the lines wait for a later drain.
        std::filesystem::remove(path);
    } catch (const std::exception& error) {
        return SnoutlyLogger::LogError(fmt::format("Failed to read the revenue journal: {}", error.what()));
    }
    // `std::ws` skips blank lines and, at the end of the text, leaves nothing for `getline`, which
    // ends the loop.
    for (std::string line; std::getline(lines >> std::ws, line);) {
        const std::optional<Entry> entry = Parse(line);
        if (!entry) continue;
        SnoutlyLogger::Log(fmt::format("Delivering {}: network={} revenue={} fromPreviousLaunch={}",
                                       EnumName(entry->Format), entry->AdInfo.networkName, entry->AdInfo.revenue,
                                       entry->FromPreviousLaunch));
        RevenuePaid.Raise(*entry);
    }
}

std::optional<AdRevenueJournal::Entry> AdRevenueJournal::Parse(const std::string& line) const {
    try {
        const auto record = FromJsonText<Record>(line);
        return Entry{record.Format, FromDictionary(record.AdInfo), record.LaunchId != _launchId};
    } catch (const std::exception& error) {
        SnoutlyLogger::LogWarning(fmt::format("Skipping an unreadable revenue journal line: {}", error.what()));
        return std::nullopt;
    }
}

} // namespace Vostrelin
