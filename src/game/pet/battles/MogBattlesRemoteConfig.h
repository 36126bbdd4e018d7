#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/tutorial/FeaturePreview.h"

#include <string>

namespace Vostrelin {

/// The player's looks-battle results and allowance, saved as one record.
struct MogBattleData {
    int battles = 0;
    int wins = 0;
    int streak = 0;
    int bestStreak = 0;
    int draws = 0;
    /// One letter a finished battle, oldest first: W, D or L.
    std::string recent;
    /// Free battles started in the current cycle.
    int freeUsed = 0;
    /// When the running cooldown began; 0 while none runs.
    int64_t rvSinceTicks = 0;
    /// Battles earned with videos, or given back, and not yet used.
    int rvBattles = 0;

    void Describe(Fields& f);
};

/// The numbers of "mog_battles". Its rules are pure over the record passed in, except the two that book a start.
struct MogBattlesRemoteConfig {
    static constexpr int RecentKept = 50;

    bool Enabled = true;
    int UnlockTamagochiLevel = 5;
    /// Negative: never a preview.
    int LockedPreviewLevel = 3;
    float TargetWinRate = 0.65f;
    int History = 20;
    float Steer = 1;
    float WinChanceMin = 0.35f;
    float WinChanceMax = 0.9f;
    float ScoreGapMin = 0.15f;
    float ScoreGapMax = 1.2f;
    int Candidates = 48;
    bool RvEnabled = true;
    int FreeBattles = 2;
    float RvCooldownHours = 12;
    int BattleCountForRv = 2;
    bool InterstitialEnabled = true;
    int InterstitialEvery = 1;

    bool IsOpen(int tamagochiLevel) const { return Enabled && tamagochiLevel >= UnlockTamagochiLevel; }
    FeatureWidgetState WidgetState(int tamagochiLevel) const {
        return FeaturePreview::Resolve(Enabled, IsOpen(tamagochiLevel), LockedPreviewLevel, tamagochiLevel);
    }
    bool Unlimited() const { return !RvEnabled || FreeBattles <= 0; }
    DateTime FreeAgainAt(const MogBattleData& data) const;
    /// -1 when unlimited.
    int BattlesLeft(const MogBattleData& data, DateTime nowUtc) const;
    int BattlesTotal(const MogBattleData& data, DateTime nowUtc) const;
    bool NeedsRv(const MogBattleData& data, DateTime nowUtc) const { return BattlesLeft(data, nowUtc) == 0; }
    void CountStart(MogBattleData& data, bool viaRv, DateTime nowUtc) const;
    void RefundStart(MogBattleData& data) const;
    bool InterstitialDue(int battlesSinceAd) const {
        return InterstitialEnabled && InterstitialEvery > 0 && battlesSinceAd >= InterstitialEvery;
    }
    /// The chance of a win, steered toward the target rate by the recent results.
    float WinChance(std::string_view recent) const;
    std::string LockedMessage() const { return "Unlocks from " + Ordinal(UnlockTamagochiLevel) + " Pig level"; }
    static std::string Ordinal(int n);

    void Describe(Fields& f);
};

} // namespace Vostrelin
