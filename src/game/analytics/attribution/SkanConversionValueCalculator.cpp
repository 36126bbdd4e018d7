/*
 * Turns an install's revenue and level progress into a fine value from 0 to 63 and a coarse low,
 * medium or high. Compute takes the revenue step that was reached, and falls back to level
 * milestones when there is none. DescribeSchema numbers its rows by the same rule for ToCsv to
 * write out, so the numbering in the two must change together. The functions keep no state and
 * work on the config and data they are given.
 */
#include "game/analytics/attribution/SkanConversionValueCalculator.h"

#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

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
    // The bounds apply on reading alone, after the line above has filled the count; writing stores
    // it as it stands.
    if (f.IsReading()) PurchaseCount = HeldToCountBounds("purchases", PurchaseCount);
    f("MaxLevelCompleted", MaxLevelCompleted);
    f("LastSentFineValue", LastSentFineValue);
    f("LastSentCoarseValue", LastSentCoarseValue);
    f("LastSentSchemaVersion", LastSentSchemaVersion);
}

namespace SkanConversionValueCalculator {

double TotalRevenueUsd(const SkanConversionConfig& config, const SkanConversionData& data) {
    return data.IapRevenueUsd + (config.CountAdRevenue ? data.AdRevenueUsd : 0);
}

int MilestoneCount(const SkanConversionConfig& config) {
    // With 63 or more milestones no number is left for revenue, and Compute gives 63 for whatever
    // step is reached.
    return std::min(static_cast<int>(config.LevelMilestones.size()), MaxFineValue);
}

std::string_view Coarse(const SkanConversionConfig& config, double revenueUsd) {
    return revenueUsd >= config.CoarseHighUsd     ? CoarseHigh
           : revenueUsd >= config.CoarseMediumUsd ? CoarseMedium
                                                  : CoarseLow;
}

// Revenue outranks levels. With the default config, 0.60 USD reaches the threshold 0.5 at index 8,
// which gives 3 + 8 + 1 = 12 and medium. With no revenue and level 2 completed, milestone index 1
// gives 2. Both lists must ascend, because the search stops at the first entry above the value.
Result Compute(const SkanConversionConfig& config, const SkanConversionData& data) {
    const double revenue = TotalRevenueUsd(config, data);
    const int milestones = MilestoneCount(config);
    const std::string coarse(Coarse(config, revenue));
    if (const int step = HighestReachedIndex(revenue, config.RevenueUsdThresholds); step >= 0)
        return {std::min(milestones + step + 1, MaxFineValue), coarse, true};
    const int milestone = HighestReachedIndex(data.MaxLevelCompleted, config.LevelMilestones);
    return {milestone < 0 ? InstallValue : std::min(milestone + 1, milestones), coarse, false};
}

std::vector<SchemaRow> DescribeSchema(const SkanConversionConfig& config) {
    const auto& milestones = config.LevelMilestones;
    const auto& thresholds = config.RevenueUsdThresholds;
    const int milestoneCount = MilestoneCount(config);
    std::vector<SchemaRow> rows;
    for (int i = 0; i < milestoneCount; ++i)
        rows.push_back({i + 1, fmt::format("level_{}_completed", milestones[i]), std::nullopt, std::nullopt});
    const int steps = static_cast<int>(thresholds.size());
    // Step k runs from its own threshold to the next one, and the last step has no upper end: by
    // default 4 covers 0.01 to 0.03, and 24 starts at 50.
    for (int k = 1; k <= steps && milestoneCount + k <= MaxFineValue; ++k)
        rows.push_back({milestoneCount + k, "total_revenue", thresholds[k - 1],
                        k < steps ? std::optional(thresholds[k]) : std::nullopt});
    return rows;
}

std::string ToCsv(const std::vector<SchemaRow>& rows) {
    // The shortest text that reads back as the same number, in the invariant form: 0.01, 7.5, 50.
    const auto number = [](std::optional<double> value) { return value ? fmt::format("{}", *value) : ""; };
    std::string csv = "conversion_value,event_name,min_range,max_range,currency\n";
    // A milestone row leaves the money columns empty, as in "1,level_1_completed,,,".
    for (const SchemaRow& row : rows)
        csv += fmt::format("{},{},{},{},{}\n", row.ConversionValue, row.EventName, number(row.MinRangeUsd),
                           number(row.MaxRangeUsd), row.MinRangeUsd ? "USD" : "");
    return csv;
}

} // namespace SkanConversionValueCalculator
} // namespace Vostrelin
