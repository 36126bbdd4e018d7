#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The record of "skan_conversion".
struct SkanConversionConfig {
    bool Enabled = true;
    /// A new version has the current value sent again.
    int SchemaVersion = 1;
    std::vector<int> LevelMilestones{1, 2, 3};
    std::vector<double> RevenueUsdThresholds{0.01, 0.03, 0.05, 0.08, 0.12, 0.18, 0.25, 0.35, 0.5, 0.75, 1,
                                             1.5,  2,    3,    5,    7.5,  10,   15,   20,   30,  50};
    bool CountAdRevenue = true;
    double CoarseMediumUsd = 0.5;
    double CoarseHighUsd = 3;
    bool LockWindow = false;
    OrderedMap<std::string, double> ProductUsdPrices;
    /// 0 or less is no limit.
    int MaxDaysAfterInstall = 35;

    void Describe(Fields& f);
};

struct SkanConversionData {
    std::optional<std::string> FirstLaunchUtc;
    double IapRevenueUsd = 0;
    double AdRevenueUsd = 0;
    int PurchaseCount = 0;
    int MaxLevelCompleted = 0;
    int LastSentFineValue = -1;
    std::optional<std::string> LastSentCoarseValue;
    int LastSentSchemaVersion = 0;

    void Describe(Fields& f);
};

/// Squeezes an install's worth into six bits: the low values are level milestones, those above them revenue steps.
namespace SkanConversionValueCalculator {

/// The value that registers the install before anything else is known.
inline constexpr int InstallValue = 0;
inline constexpr int MaxFineValue = 63;
inline constexpr std::string_view CoarseLow = "low";
inline constexpr std::string_view CoarseMedium = "medium";
inline constexpr std::string_view CoarseHigh = "high";

struct Result {
    int FineValue;
    std::string CoarseValue;
    bool IsRevenue;
};

/// What a value stands for, for the attribution dashboard: a level milestone, or a revenue range in US dollars.
struct SchemaRow {
    int ConversionValue;
    std::string EventName;
    std::optional<double> MinRangeUsd;
    std::optional<double> MaxRangeUsd;

    friend bool operator==(const SchemaRow&, const SchemaRow&) = default;
};

double TotalRevenueUsd(const SkanConversionConfig& config, const SkanConversionData& data);
/// The fine values that stand for level milestones; those above them are revenue steps.
int MilestoneCount(const SkanConversionConfig& config);
/// The last of the ascending thresholds that `value` reaches; -1 when it reaches none.
template <class T>
int HighestReachedIndex(T value, const std::vector<T>& thresholds) {
    return static_cast<int>(std::ranges::find_if(thresholds, [&](const T& step) { return step > value; }) -
                            thresholds.begin()) -
           1;
}
std::string_view Coarse(const SkanConversionConfig& config, double revenueUsd);
Result Compute(const SkanConversionConfig& config, const SkanConversionData& data);
/// A row for each milestone, then one for each revenue step, up to the highest value.
std::vector<SchemaRow> DescribeSchema(const SkanConversionConfig& config);
/// "conversion_value,event_name,min_range,max_range,currency" and a line for each row.
std::string ToCsv(const std::vector<SchemaRow>& rows);

} // namespace SkanConversionValueCalculator
} // namespace Vostrelin
