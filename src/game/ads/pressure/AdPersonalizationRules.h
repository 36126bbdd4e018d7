#pragma once

#include "game/ads/pressure/AdPressure.h"

namespace Vostrelin {

/// How the player has taken ads so far. Times are Unix seconds.
struct AdPersonalizationData {
    std::vector<int> FsOutcomes; ///< oldest first: 1 quit, 0 stayed
    int StayStreak = 0;
    bool PendingFsOutcome = false;
    int64_t PendingFsClosedUtc = 0;
    int QuitPenaltySessionsLeft = 0;
    bool QuitPenaltyThisSession = false;
    std::vector<int64_t> RvTimesUtc;
    int SessionsWithoutRv = 0;
    int SessionFlights = 0;
    int SessionRv = 0;
    std::string FsDay; ///< the local date that `FsToday` counts
    int FsToday = 0;
    int64_t LastPurchaseUtc = 0;
    bool NoAdsOfferRequested = false;
    std::vector<double> FirstImpressionsEcpm;
    std::string CpmTier; ///< "low", "mid", "high", or empty until known

    void Describe(Fields& f);
};

struct AdPressureDecision {
    static constexpr char NoArm[] = "none";
    // Why the rules moved the level.
    static constexpr char ReasonFsQuit[] = "fs_quit";
    static constexpr char ReasonRvTaker[] = "rv_taker";
    static constexpr char ReasonNoRv[] = "no_rv";
    static constexpr char ReasonPayer[] = "payer";
    static constexpr char ReasonFsTolerant[] = "fs_tolerant";
    // Why no interstitial may show.
    static constexpr char HeldPurchasePause[] = "purchase_pause";
    static constexpr char HeldDailyCap[] = "daily_cap";
    // What the first impressions earned.
    static constexpr char TierLow[] = "low";
    static constexpr char TierMid[] = "mid";
    static constexpr char TierHigh[] = "high";

    std::string Arm = NoArm;
    std::string Mode = "none";
    int Bucket = -1;
    int Level = -1; ///< negative: no pressure
    int StartLevel = -1;
    bool RulesActive = false;
    bool RvTaker = false;
    bool Explore = false;
    std::vector<std::string> Reasons;

    std::string ReasonsText() const;
};

/// The arithmetic of ad pressure, over a record and the settings alone.
namespace AdPersonalizationRules {

using Record = AdPersonalizationData;
using Config = AdPersonalizationRemoteConfig;
using Rules = AdPersonalizationRulesConfig;

/// 32 bits of FNV-1a over the text's UTF-16 units, each unit taken whole.
uint32_t Fnv1a(std::string_view text);
/// From 0 to 99, the same for as long as both ids are.
int Bucket(const std::string& userId, const std::string& testId);
const AdPersonalizationArm* PickArm(const Config& config, int bucket);
/// By name, whatever its case; null for an empty name.
const AdPersonalizationArm* FindArm(const Config& config, const std::string& name);
/// How long after an interstitial a player who has not flown counts as gone.
int64_t QuitWindowSeconds(const Rules& rules);
int ClampLevel(int level);
/// The arm's own level, or the configuration's base level.
int RulesStartLevel(const Config& config, const AdPersonalizationArm& arm);

/// True when a quit penalty begins with this session.
bool StartSession(Record& record, const Rules& rules, int64_t now);
void OnFsClosed(Record& record, const Rules& rules, int64_t now, const std::string& today);
void OnFlight(Record& record, const Rules& rules, int64_t now);
void OnRvClosed(Record& record, const Rules& rules, int64_t now);
void OnImpressionRevenue(Record& record, const Config& config, double revenue);
/// Counts one interstitial outcome: the player left after it (`quit`), or kept playing.
void ResolveFsOutcome(Record& record, const Rules& rules, bool quit);

int CountQuits(const Record& record);
int RvInWindow(const Record& record, const Rules& rules, int64_t now);
int FsToday(const Record& record, const std::string& today);
int TierSegmentValue(const std::string& tier);
bool PaidWithin(const Record& record, int64_t seconds, int64_t now);

AdPressureDecision Evaluate(const Config& config, const Record& record, const AdPersonalizationArm* arm, int bucket,
                            int64_t now, double exploreRoll, int randomLevel);
std::optional<AdPressure> BuildPressure(const Config& config, const AdPressureDecision& decision);

} // namespace AdPersonalizationRules

} // namespace Vostrelin
