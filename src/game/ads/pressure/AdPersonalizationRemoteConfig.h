#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct AdPersonalizationArm {
    static constexpr char ModeFixed[] = "fixed";
    static constexpr char ModeRules[] = "rules";
    static constexpr char ModeRandom[] = "random";

    std::string Name;
    int Percent = 0;
    std::string Mode = ModeFixed;
    std::optional<int> Level{};

    void Describe(Fields& f);
};

/// What is present replaces the value of the same name in the ad settings.
struct AdPressureLevelSettings {
    std::string LevelId;
    std::optional<int> FsFirstEverFromAttempt;
    std::optional<float> FsFirstEverDelaySeconds;
    std::optional<float> FsFirstDelaySeconds;
    std::optional<int> FsFromAttemptInSession;
    std::optional<int> FsCooldownAttempt;
    std::optional<float> InterstitialCooldownSeconds;
    std::optional<float> FsCooldownAfterLastRvSec;
    std::optional<bool> FsTamagochiExitEnabled;
    std::optional<int> FsRaceResultsMatchesBetween;
    int DailyFsCap = 0; ///< 0 is none

    void Describe(Fields& f);
};

/// A threshold of 0 switches its rule off.
struct AdPersonalizationRulesConfig {
    int QuitAfterFsMinutes = 30;
    int QuitWindow = 5;
    int QuitThreshold = 2;
    int QuitPenaltySessions = 3;
    int TolerantStreak = 10;
    int TolerantMaxLevel = 3;
    int RvTakerCount = 3;
    int RvTakerHours = 24;
    float RvTakerFsAfterRvSec = 120;
    bool RvTakerSkipFsOnDoubleReward = true;
    int NoRvSessions = 2;
    int NoRvMinFlights = 3;
    int DailySoftCap = 8;
    float DailySoftCapCooldownMultiplier = 2;
    int PurchaseNoFsMinutes = 10;
    int PurchaseMinusLevelHours = 24;
    bool PurchaseNoAdsOfferWhenQuitting = true;
    int RandomLevelPercent = 5;

    void Describe(Fields& f);
};

/// An A/B test of how many interstitials a player gets, from level 0 (fewest) to `MaxLevel`.
struct AdPersonalizationRemoteConfig {
    static constexpr int MinLevel = 0;
    static constexpr int MaxLevel = 4;
    static constexpr int ProdLevel = 2;
    /// Of every default level, before the first interstitial of a session.
    static constexpr float FirstDelaySeconds = 120;
    static std::vector<AdPersonalizationArm> DefaultArms();
    static std::vector<AdPressureLevelSettings> DefaultLevels();

    bool Enabled = false;
    bool Apply = true; ///< false only reports the decision
    std::string TestId = "ad_pressure_1";
    int BaseLevel = ProdLevel;
    std::vector<AdPersonalizationArm> Arms = DefaultArms();
    std::vector<AdPressureLevelSettings> Levels = DefaultLevels();
    AdPersonalizationRulesConfig Rules;
    float MinCooldownSeconds = 30;
    int MinFirstEverFromAttempt = 6;
    float MinFirstEverDelaySeconds = 90;
    int CpmImpressions = 3;
    double CpmHighEcpm = 10;
    double CpmLowEcpm = 2;
    int AudienceSegmentKey = -1;

    void Describe(Fields& f);
};

} // namespace Vostrelin
