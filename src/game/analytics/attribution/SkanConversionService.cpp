/*
 * Keeps a running record of levels, purchases and ad revenue, and turns it into a conversion value
 * that is sent when it changes. Initialize must come first, as it stores the first launch and
 * loads the configuration that the later steps read. PostInitialize then subscribes to the
 * sources; their handlers update the record, save it and call TrySend, the one place that decides
 * whether a value goes out. The calculator derives the value from the configuration and the whole
 * record, so a missed attempt is made good by the next one.
 */
#include "game/analytics/attribution/SkanConversionService.h"

#include "engine/core/DateTime.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/platform/Files.h"
#include "game/analytics/AnalyticsService.h"
#include "game/analytics/attribution/TenjinService.h"
#include "game/common/GameEvents.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/levels/LevelController.h"
#include "game/shop/PurchaseService.h"

namespace Vostrelin {

SkanConversionService::SkanConversionService(IRemoteConfigProvider& remoteConfig, TenjinService& tenjin,
                                             PurchaseService& purchases, LevelController& levels,
                                             GameEvents& gameEvents, AnalyticsService& analytics,
                                             AdRevenueJournal& journal)
    : RemoteConfigService("SkanConversion", RemoteConfigKeys::SkanConversion, remoteConfig), _tenjin(tenjin),
      _purchases(purchases), _levels(levels), _gameEvents(gameEvents), _analytics(analytics), _journal(journal) {}

Task<> SkanConversionService::Initialize(CancellationToken) {
    // Written once and then kept, since IsPastSkanWindow measures the reporting period from it.
    if (Data().FirstLaunchUtc.value_or("").empty()) {
        Data().FirstLaunchUtc = DateTime::UtcNow().ToString("o");
        Save();
    }
    LoadRemoteConfig();
    return {};
}

void SkanConversionService::LoadRemoteConfig() {
    if (const auto config = _remoteConfigProvider.TryGetRemoteConfig<SkanConversionConfig>(ConfigKey())) {
        _configuration = *config;
        return;
    }
    // Back to the defaults, so that values from an earlier load do not linger, and the failure is
    // reported to analytics.
    _configuration = {};
    _analytics.SendErrorEvent("SkanConversionService", "remote config unreadable, using defaults", nullptr);
}

Task<> SkanConversionService::PostInitialize(CancellationToken) {
    if (std::exchange(_subscribed, true)) return {};
    // The levels completed before this record was kept.
    if (const int seed = std::max(0, _levels.ProgressLevelIndex() - 1); Data().MaxLevelCompleted < seed) {
        // Progress at index 7 gives a seed of 6. The record is only ever raised, so a higher
        // stored level stays.
        Data().MaxLevelCompleted = seed;
        Save();
    }

    _gameEvents.OnLevelCompleted.Subscribe(this, &SkanConversionService::OnLevelCompleted);
    _purchases.OnPurchaseRevenueReported.Subscribe(this, &SkanConversionService::OnProductPurchased);
    // If Tenjin becomes ready only later, this makes up for the attempt at the end of this method,
    // which then returns without sending.
    _tenjin.OnSdkInitialized.Subscribe(this, [this] { TrySend("tenjin_connected"); });
    _journal.RevenuePaid.Subscribe(this, [this](const AdRevenueJournal::Entry& entry) {
        // Impressions without revenue cannot change the total, so they cost neither a save nor an
        // attempt to send.
        if (entry.AdInfo.revenue <= 0) return;
        Data().AdRevenueUsd += entry.AdInfo.revenue;
        Save();
        TrySend("ad_revenue");
    });
    // Covers the case that Tenjin is ready already, and a record or configuration that has changed
    // since the last value was sent.
    TrySend("post_initialize");
    return {};
}

void SkanConversionService::OnLevelCompleted(int levelIndex) {
    // Only a new highest level counts; a replay of an earlier one changes nothing.
    if (levelIndex <= Data().MaxLevelCompleted) return;
    Data().MaxLevelCompleted = levelIndex;
    Save();
    TrySend("level_completed");
}

void SkanConversionService::OnProductPurchased(const StorePurchase& purchase) {
    // The purchase's other listeners, and the purchase itself, go on whatever befalls the value here.
    try {
        // The price is worked out before the record is touched, so that a failure here leaves
        // count and revenue as they were.
        const double price = UsdPriceOf(purchase);
        ++Data().PurchaseCount;
        Data().IapRevenueUsd += price;
        Save();
        Log::Info("{}", Format("{0} purchase {1} → +{2:F2} USD (total IAP {3:F2})", "[SKAN]", purchase.productId, price,
                               Data().IapRevenueUsd));
        TrySend("purchase");
    } catch (const std::exception&) {
        _analytics.SendErrorEvent("SkanConversionService", "OnProductPurchased threw", std::current_exception());
    }
}

double SkanConversionService::UsdPriceOf(const StorePurchase& purchase) {
    // The configured price wins even for a purchase made in USD. After it comes the store's own
    // price, if that is in USD; no exchange rate is applied to other currencies.
    if (const double* listed = _configuration.ProductUsdPrices.Find(purchase.productId)) return *listed;
    if (Strings::EqualsIgnoreCase(purchase.currencyCode, "USD")) return purchase.price;
    _analytics.TrySendEvent("skan_purchase_usd_unknown",
                            {{"productId", purchase.productId}, {"currency", purchase.currencyCode}});
    // The purchase still raises PurchaseCount but adds nothing to the revenue.
    return 0;
}

void SkanConversionService::TrySend(std::string_view reason) {
    // Nothing is marked as sent on this path, so the next event tries again with the full record.
    if (!_configuration.Enabled || !_tenjin.IsSDKInitialized() || IsPastSkanWindow()) return;
    SkanConversionData& data = Data();
    const auto value = SkanConversionValueCalculator::Compute(_configuration, data);
    // The schema version is compared too, so that a new schema sends its value even when the
    // numbers happen to be the same.
    if (value.FineValue == data.LastSentFineValue && value.CoarseValue == data.LastSentCoarseValue &&
        _configuration.SchemaVersion == data.LastSentSchemaVersion)
        return;

    // The first value of all registers the install.
    if (data.LastSentFineValue < 0 && value.FineValue != SkanConversionValueCalculator::InstallValue)
        Send(SkanConversionValueCalculator::InstallValue, SkanConversionValueCalculator::CoarseLow,
             _configuration.LockWindow);
    // A first value other than the install value therefore makes two sends, the install value and
    // then this one; a first value equal to it makes one.
    Send(value.FineValue, value.CoarseValue, _configuration.LockWindow);
    // Noted after the send and saved, so that the next run compares with what went out last.
    data.LastSentFineValue = value.FineValue;
    data.LastSentCoarseValue = value.CoarseValue;
    data.LastSentSchemaVersion = _configuration.SchemaVersion;
    Save();
    _analytics.TrySendEvent("skan_conversion_value_sent",
                            {{"fine", value.FineValue},
                             {"coarse", value.CoarseValue},
                             {"isRevenue", value.IsRevenue},
                             {"revenueUsd", SkanConversionValueCalculator::TotalRevenueUsd(_configuration, data)},
                             {"maxLevel", data.MaxLevelCompleted},
                             {"schema", _configuration.SchemaVersion},
                             {"reason", reason}});
}

bool SkanConversionService::Send(int fine, std::string_view coarse, bool lockWindow) const {
    // Here a send is no more than this log line, and TrySend does not read the result.
    Log::Info("[SKAN] (non-iOS) would send fine={} coarse={} lock={}", fine, coarse, lockWindow ? "True" : "False");
    return true;
}

std::string SkanConversionService::DevDescribe() const {
    const SkanConversionData& data = Data();
    // Computed afresh to stand beside the last sent value; nothing is sent or stored.
    const auto value = SkanConversionValueCalculator::Compute(_configuration, data);
    return fmt::format("last sent: fine={} coarse={} schema={}\n", data.LastSentFineValue,
                       data.LastSentCoarseValue.value_or("-"), data.LastSentSchemaVersion) +
           fmt::format("now: fine={} coarse={} schema={}{}\n", value.FineValue, value.CoarseValue,
                       _configuration.SchemaVersion, IsPastSkanWindow() ? ", past the window" : "") +
           fmt::format("revenue: store {:.2f} USD in {} purchases, ads {:.2f} USD; max level {}\n", data.IapRevenueUsd,
                       data.PurchaseCount, data.AdRevenueUsd, data.MaxLevelCompleted) +
           fmt::format("first launch: {}", data.FirstLaunchUtc.value_or("-"));
}

std::filesystem::path SkanConversionService::DevWriteSchema() const {
    const std::filesystem::path path = Files::DataPath("skan_schema.csv");
    // Built from the configuration in force, so the table matches the values that TrySend would
    // compute now.
    Files::Write(path,
                 SkanConversionValueCalculator::ToCsv(SkanConversionValueCalculator::DescribeSchema(_configuration)));
    Log::Info("[SKAN] schema {} written to {}", _configuration.SchemaVersion, path.string());
    return path;
}

bool SkanConversionService::IsPastSkanWindow() const {
    const auto firstLaunch = DateTime::TryParse(Data().FirstLaunchUtc.value_or(""));
    // A limit of zero or less means no limit, and a first launch that cannot be parsed counts as
    // inside the window. Days are fractional: with a limit of 30, 30.5 days is past it and exactly
    // 30 is not.
    return _configuration.MaxDaysAfterInstall > 0 && firstLaunch &&
           (DateTime::UtcNow() - *firstLaunch).TotalDays() > _configuration.MaxDaysAfterInstall;
}

} // namespace Vostrelin
