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

std::vector<SchemaRow> DescribeSchema(const SkanConversionConfig& config) {
    const auto& milestones = config.LevelMilestones;
    const auto& thresholds = config.RevenueUsdThresholds;
    const int milestoneCount = std::min(static_cast<int>(milestones.size()), MaxFineValue);
    std::vector<SchemaRow> rows;
    for (int i = 0; i < milestoneCount; ++i)
        rows.push_back({i + 1, fmt::format("level_{}_completed", milestones[i]), std::nullopt, std::nullopt});
    const int steps = static_cast<int>(thresholds.size());
    for (int k = 1; k <= steps && milestoneCount + k <= MaxFineValue; ++k)
        rows.push_back({milestoneCount + k, "total_revenue", thresholds[k - 1],
                        k < steps ? std::optional(thresholds[k]) : std::nullopt});
    return rows;
}

std::string ToCsv(const std::vector<SchemaRow>& rows) {
    // The shortest text that reads back as the same number, in the invariant form: 0.01, 7.5, 50.
    const auto number = [](std::optional<double> value) { return value ? fmt::format("{}", *value) : ""; };
    std::string csv = "conversion_value,event_name,min_range,max_range,currency\n";
    for (const SchemaRow& row : rows)
        csv += fmt::format("{},{},{},{},{}\n", row.ConversionValue, row.EventName, number(row.MinRangeUsd),
                           number(row.MaxRangeUsd), row.MinRangeUsd ? "USD" : "");
    return csv;
}

} // namespace SkanConversionValueCalculator
} // namespace Vostrelin
