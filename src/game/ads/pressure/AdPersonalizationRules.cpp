/*
 * Keeps the history of how a player takes ads and turns it into an interstitial level. Closed ads,
 * flights and revenue change the record as they happen; `StartSession` then settles the previous
 * session and decides on a quit penalty. `PickArm` selects the arm for a bucket, `Evaluate`
 * derives the level from arm and record, and `BuildPressure` turns that into setting overrides.
 * The session has to be started before `Evaluate`, which reads the penalty flag and the count of
 * sessions without a rewarded ad. Time, dates and random rolls are passed in, so the functions
 * read no clock.
 */
#include "game/ads/pressure/AdPersonalizationRules.h"

#include "engine/core/Strings.h"

#include <fmt/ranges.h>

#include <numeric>

namespace Vostrelin {

void AdPersonalizationData::Describe(Fields& f) {
    f("FsOutcomes", FsOutcomes);
    f("StayStreak", StayStreak);
    f("PendingFsOutcome", PendingFsOutcome);
    f("PendingFsClosedUtc", PendingFsClosedUtc);
    f("QuitPenaltySessionsLeft", QuitPenaltySessionsLeft);
    f("QuitPenaltyThisSession", QuitPenaltyThisSession);
    f("RvTimesUtc", RvTimesUtc);
    f("SessionsWithoutRv", SessionsWithoutRv);
    f("SessionFlights", SessionFlights);
    f("SessionRv", SessionRv);
    f("FsDay", FsDay);
    f("FsToday", FsToday);
    f("LastPurchaseUtc", LastPurchaseUtc);
    f("NoAdsOfferRequested", NoAdsOfferRequested);
    f("FirstImpressionsEcpm", FirstImpressionsEcpm);
    f("CpmTier", CpmTier);
}

std::string AdPressureDecision::ReasonsText() const {
    return fmt::format("{}", fmt::join(Reasons, "|"));
}

namespace AdPersonalizationRules {
namespace {

constexpr int64_t Minute = 60, Hour = 3600;

int64_t RvWindowStart(const Rules& rules, int64_t now) {
    return now - std::max(1, rules.RvTakerHours) * Hour;
}

bool QuitWindowPassed(const Record& record, const Rules& rules, int64_t now) {
    return now - record.PendingFsClosedUtc > QuitWindowSeconds(rules);
}

// Drops times at or before the window start, the exact complement of what `RvInWindow` counts, so
// trimming does not change that count.
void TrimRv(Record& record, const Rules& rules, int64_t now) {
    std::erase_if(record.RvTimesUtc, [&](int64_t time) { return time <= RvWindowStart(rules, now); });
}

// The first four steps add up unclamped, so opposite ones cancel out even at the ends: from level
// 0, a quit penalty and no rewarded ads give 0 - 1 + 1 = 0. The tolerance step comes after the
// clamp, raises by one at most and does not go past `TolerantMaxLevel`.
int RulesLevel(const Rules& rules, const Record& record, AdPressureDecision& decision, int64_t now) {
    int level = decision.StartLevel;
    const auto step = [&](bool applies, int change, const char* reason) {
        if (!applies) return;
        level += change;
        decision.Reasons.emplace_back(reason);
    };
    using Decision = AdPressureDecision;
    step(record.QuitPenaltyThisSession, -1, Decision::ReasonFsQuit);
    step(decision.RvTaker, -1, Decision::ReasonRvTaker);
    step(rules.NoRvSessions > 0 && record.SessionsWithoutRv >= rules.NoRvSessions, +1, Decision::ReasonNoRv);
    step(PaidWithin(record, rules.PurchaseMinusLevelHours * Hour, now), -1, Decision::ReasonPayer);
    level = ClampLevel(level);
    if (rules.TolerantStreak > 0 && record.StayStreak >= rules.TolerantStreak && level < rules.TolerantMaxLevel) {
        level = std::min(level + 1, ClampLevel(rules.TolerantMaxLevel));
        decision.Reasons.emplace_back(Decision::ReasonFsTolerant);
    }
    return level;
}

} // namespace

int64_t QuitWindowSeconds(const Rules& rules) {
    return std::max(1, rules.QuitAfterFsMinutes) * Minute;
}

int ClampLevel(int level) {
    return std::clamp(level, Config::MinLevel, Config::MaxLevel);
}

int RulesStartLevel(const Config& config, const AdPersonalizationArm& arm) {
    return arm.Level.value_or(config.BaseLevel);
}

// The unsigned product wraps at 32 bits, which the hash relies on. A change to the result would
// move players to other buckets in a running test.
uint32_t Fnv1a(std::string_view text) {
    uint32_t hash = 2166136261;
    for (const char16_t unit : Strings::ToUtf16(text))
        hash = (hash ^ unit) * 16777619;
    return hash;
}

int Bucket(const std::string& userId, const std::string& testId) {
    return static_cast<int>(Fnv1a(userId + ":" + testId) % 100);
}

const AdPersonalizationArm* FindArm(const Config& config, const std::string& name) {
    if (name.empty()) return nullptr;
    const auto arm = std::ranges::find_if(config.Arms, [&](const AdPersonalizationArm& candidate) {
        return Strings::EqualsIgnoreCase(candidate.Name, name);
    });
    return arm != config.Arms.end() ? &*arm : nullptr;
}

// Takes the first arm whose running sum exceeds the bucket: with four arms of 25, bucket 25 fails
// 25 > 25 and gets the second. Negative percents count as 0, and percents that sum to less than
// 100 leave the top buckets with no arm.
const AdPersonalizationArm* PickArm(const Config& config, int bucket) {
    int64_t sum = 0;
    for (const AdPersonalizationArm& arm : config.Arms)
        if ((sum += std::max(0, arm.Percent)) > bucket) return &arm;
    return nullptr;
}

void ResolveFsOutcome(Record& record, const Rules& rules, bool quit) {
    record.PendingFsOutcome = false;
    record.FsOutcomes.push_back(quit);
    while (std::ssize(record.FsOutcomes) > std::max(1, rules.QuitWindow))
        record.FsOutcomes.erase(record.FsOutcomes.begin());
    record.StayStreak = quit ? 0 : record.StayStreak + 1;
}

// The order matters: the last session's counters are judged before they are zeroed, and an outcome
// that ran out its window is counted before the quits are. A session with no rewarded ad and too
// few flights leaves `SessionsWithoutRv` as it was.
bool StartSession(Record& record, const Rules& rules, int64_t now) {
    if (record.SessionRv > 0)
        record.SessionsWithoutRv = 0;
    else if (record.SessionFlights >= std::max(1, rules.NoRvMinFlights))
        ++record.SessionsWithoutRv;
    record.SessionFlights = record.SessionRv = 0;
    // An outcome still inside the window stays pending, so a flight soon after a relaunch can
    // still count as staying.
    if (record.PendingFsOutcome && QuitWindowPassed(record, rules, now)) ResolveFsOutcome(record, rules, true);
    TrimRv(record, rules, now);

    const bool starts =
        record.QuitPenaltySessionsLeft <= 0 && rules.QuitThreshold > 0 && CountQuits(record) >= rules.QuitThreshold;
    if (starts) {
        // This session is the first of the penalty: by default 3 is set here and falls to 2 below.
        // Clearing the outcomes keeps the same quits from starting another penalty once this one
        // ends.
        record.QuitPenaltySessionsLeft = std::max(1, rules.QuitPenaltySessions);
        record.FsOutcomes.clear();
    }
    record.QuitPenaltyThisSession = record.QuitPenaltySessionsLeft > 0;
    if (record.QuitPenaltyThisSession) --record.QuitPenaltySessionsLeft;
    return starts;
}

void OnFsClosed(Record& record, const Rules& rules, int64_t now, const std::string& today) {
    // A second interstitial before any flight shows that the player stayed after the first.
    if (record.PendingFsOutcome) ResolveFsOutcome(record, rules, false);
    record.PendingFsOutcome = true;
    record.PendingFsClosedUtc = now;
    record.FsToday = FsToday(record, today) + 1;
    record.FsDay = today;
}

void OnFlight(Record& record, const Rules& rules, int64_t now) {
    ++record.SessionFlights;
    if (record.PendingFsOutcome) ResolveFsOutcome(record, rules, QuitWindowPassed(record, rules, now));
}

void OnRvClosed(Record& record, const Rules& rules, int64_t now) {
    ++record.SessionRv;
    record.RvTimesUtc.push_back(now);
    TrimRv(record, rules, now);
}

// Revenue per impression becomes revenue per thousand: 0.012, 0.006 and 0.003 give 12, 6 and 3,
// whose mean of 7 is "mid" between the default bounds 2 and 10. Once the tier is set, later
// revenue is ignored.
void OnImpressionRevenue(Record& record, const Config& config, double revenue) {
    if (!record.CpmTier.empty() || revenue < 0) return;
    std::vector<double>& ecpms = record.FirstImpressionsEcpm;
    ecpms.push_back(revenue * 1000);
    if (std::ssize(ecpms) < config.CpmImpressions) return;
    const double mean = std::accumulate(ecpms.begin(), ecpms.end(), 0.0) / static_cast<double>(ecpms.size());
    using Decision = AdPressureDecision;
    record.CpmTier = mean >= config.CpmHighEcpm ? Decision::TierHigh
                     : mean < config.CpmLowEcpm ? Decision::TierLow
                                                : Decision::TierMid;
    Log::Info("[AdPersonalization] CPM tier: {}", record.CpmTier);
}

int CountQuits(const Record& record) {
    return static_cast<int>(std::ranges::count(record.FsOutcomes, 1));
}

int RvInWindow(const Record& record, const Rules& rules, int64_t now) {
    return static_cast<int>(
        std::ranges::count_if(record.RvTimesUtc, [&](int64_t time) { return time > RvWindowStart(rules, now); }));
}

int FsToday(const Record& record, const std::string& today) {
    return record.FsDay == today ? record.FsToday : 0;
}
int TierSegmentValue(const std::string& tier) {
    using Decision = AdPressureDecision;
    return tier == Decision::TierLow ? 1 : tier == Decision::TierMid ? 2 : tier == Decision::TierHigh ? 3 : 0;
}

bool PaidWithin(const Record& record, int64_t seconds, int64_t now) {
    return seconds > 0 && record.LastPurchaseUtc > 0 && now - record.LastPurchaseUtc < seconds;
}

AdPressureDecision Evaluate(const Config& config, const Record& record, const AdPersonalizationArm* arm, int bucket,
                            int64_t now, double exploreRoll, int randomLevel) {
    AdPressureDecision decision;
    decision.Bucket = bucket;
    // Without an arm the level stays -1, and `BuildPressure` then returns nothing. An unknown mode
    // ends the same way.
    if (!arm) return decision;
    if (!arm->Name.empty()) decision.Arm = arm->Name;
    decision.Mode = arm->Mode;
    decision.RulesActive = arm->Mode == AdPersonalizationArm::ModeRules;
    if (decision.RulesActive) {
        const Rules& rules = config.Rules;
        decision.StartLevel = RulesStartLevel(config, *arm);
        // Set before `RulesLevel` runs, which reads it, and kept when exploring, so the
        // rewarded-ad relief in `BuildPressure` still applies.
        decision.RvTaker = rules.RvTakerCount > 0 && RvInWindow(record, rules, now) >= rules.RvTakerCount;
        decision.Explore = exploreRoll * 100 < rules.RandomLevelPercent;
        decision.Level = decision.Explore ? randomLevel : RulesLevel(rules, record, decision, now);
    } else if (arm->Mode == AdPersonalizationArm::ModeFixed) {
        // A fixed arm without a level falls back to `ProdLevel`, not to `BaseLevel` as a rules arm
        // does.
        decision.Level = ClampLevel(arm->Level.value_or(Config::ProdLevel));
    } else if (arm->Mode == AdPersonalizationArm::ModeRandom) {
        decision.Level = randomLevel;
        decision.Explore = true;
    }
    return decision;
}

std::optional<AdPressure> BuildPressure(const Config& config, const AdPressureDecision& decision) {
    if (decision.Level < 0) return std::nullopt;
    AdPressure pressure;
    pressure.Level = decision.Level;
    // Levels are matched by position; a list too short for the level leaves the overrides at their
    // defaults, while the floors below still apply.
    if (decision.Level < std::ssize(config.Levels)) pressure.Overrides = config.Levels[decision.Level];
    pressure.MinFirstEverFromAttempt = std::max(0, config.MinFirstEverFromAttempt);
    pressure.MinFirstEverDelaySeconds = std::max(0.0f, config.MinFirstEverDelaySeconds);
    pressure.MinInterstitialCooldownSeconds = std::max(0.0f, config.MinCooldownSeconds);
    if (decision.RvTaker) {
        pressure.MinFsCooldownAfterLastRvSec = std::max(0.0f, config.Rules.RvTakerFsAfterRvSec);
        pressure.SkipFsOnDoubleRewardScreen = config.Rules.RvTakerSkipFsOnDoubleReward;
    }
    return pressure;
}

} // namespace AdPersonalizationRules

} // namespace Vostrelin
