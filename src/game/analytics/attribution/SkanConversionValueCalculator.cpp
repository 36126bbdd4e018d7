#include "game/analytics/attribution/SkanConversionValueCalculator.h"

namespace Vostrelin {
namespace {

constexpr int MaxFineValue = 63;

template <class T>
int StepsReached(T value, const std::vector<T>& thresholds) {
    return static_cast<int>(std::ranges::find_if(thresholds, [&](T step) { return step > value; }) -
                            thresholds.begin());
}

} // namespace

void SkanConversionConfig::Describe(Fields& f) {
    f("Enabled", Enabled);
    f("SchemaVersion", SchemaVersion);
    f("LevelMilestones", LevelMilestones);
    f("RevenueUsdThresholds", RevenueUsdThresholds);
    f("CountAdRevenue", CountAdRevenue);
    f("CoarseMediumUsd", CoarseMediumUsd);
    f("CoarseHighUsd", CoarseHighUsd);
    f("LockWindow", LockWindow);
    f("ProductUsdPrices", ProductUsdPrices);
    f("MaxDaysAfterInstall", MaxDaysAfterInstall);
}

void SkanConversionData::Describe(Fields& f) {
    f("FirstLaunchUtc", FirstLaunchUtc);
    f("IapRevenueUsd", IapRevenueUsd);
    f("AdRevenueUsd", AdRevenueUsd);
    f("PurchaseCount", PurchaseCount);
    f("MaxLevelCompleted", MaxLevelCompleted);
    f("LastSentFineValue", LastSentFineValue);
    f("LastSentCoarseValue", LastSentCoarseValue);
    f("LastSentSchemaVersion", LastSentSchemaVersion);
}

namespace SkanConversionValueCalculator {

double TotalRevenueUsd(const SkanConversionConfig& config, const SkanConversionData& data) {
    return data.IapRevenueUsd + (config.CountAdRevenue ? data.AdRevenueUsd : 0);
}

Result Compute(const SkanConversionConfig& config, const SkanConversionData& data) {
    const double revenue = TotalRevenueUsd(config, data);
    const char* coarse = revenue >= config.CoarseHighUsd     ? "high"
                         : revenue >= config.CoarseMediumUsd ? "medium"
                                                             : "low";
    const int revenueSteps = StepsReached(revenue, config.RevenueUsdThresholds);
    const int fine = revenueSteps > 0 ? static_cast<int>(config.LevelMilestones.size()) + revenueSteps
                                      : StepsReached(data.MaxLevelCompleted, config.LevelMilestones);
    return {std::min(fine, MaxFineValue), coarse, revenueSteps > 0};
}

} // namespace SkanConversionValueCalculator
} // namespace Vostrelin
