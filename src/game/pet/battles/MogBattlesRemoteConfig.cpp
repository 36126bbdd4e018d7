/*
 * Checks the saved battle record as it is read and does the arithmetic of free battles, video
 * battles and the win chance. The configuration's methods keep no state of their own and work on
 * the record passed in. There, `rvSinceTicks` of 0 means that free battles are being spent;
 * another value is the start of the cooldown. An expired cooldown stays in the record until the
 * next CountStart, and until then the readers count it as a full set of free battles.
 */
#include "game/pet/battles/MogBattlesRemoteConfig.h"

#include "game/saving/ProgressRecords.h"

#include <algorithm>
#include <limits>

namespace Vostrelin {
namespace {

/// The configuration may name any number of battles; their sum with those in hand stops at the top of an int.
int SaturatedSum(int a, int b) {
    // Added in 64 bits, because an int sum past the maximum would be undefined before it could be
    // capped.
    return static_cast<int>(std::min<int64_t>(int64_t{a} + b, std::numeric_limits<int>::max()));
}

} // namespace

void MogBattleData::Describe(Fields& f) {
    f("battles", battles);
    f("wins", wins);
    f("streak", streak);
    f("bestStreak", bestStreak);
    f("draws", draws);
    f("recent", recent);
    f("freeUsed", freeUsed);
    f("rvSinceTicks", rvSinceTicks);
    f("rvBattles", rvBattles);
    if (f.IsReading())
        for (auto [name, count] : {std::pair{"battles", &battles},
                                   {"battles won", &wins},
                                   {"battles in a winning streak", &streak},
                                   {"battles in the best streak", &bestStreak},
                                   {"battles drawn", &draws},
                                   {"free battles", &freeUsed},
                                   {"video battles", &rvBattles}})
            *count = HeldToCountBounds(name, *count);
    // Losses are what the battles leave beside the wins and draws, so a damaged record that counts fewer battles than
    // those would show a negative number of them: the battles are raised to the wins and draws that it holds.
    if (f.IsReading() && battles < wins + draws) {
        Log::Warning("[Progress] A stored count of battles of {} is below its {} wins and {} draws: {} is kept.",
                     battles, wins, draws, wins + draws);
        // With 3 battles, 4 wins and 2 draws stored, 6 battles are kept and the losses come to 0.
        battles = wins + draws;
    }
}

void MogBattlesRemoteConfig::Describe(Fields& f) {
    f("Enabled", Enabled);
    f("UnlockTamagochiLevel", UnlockTamagochiLevel);
    f("LockedPreviewLevel", LockedPreviewLevel);
    f("TargetWinRate", TargetWinRate);
    f("History", History);
    f("Steer", Steer);
    f("WinChanceMin", WinChanceMin);
    f("WinChanceMax", WinChanceMax);
    f("ScoreGapMin", ScoreGapMin);
    f("ScoreGapMax", ScoreGapMax);
    f("Candidates", Candidates);
    f("RvEnabled", RvEnabled);
    f("FreeBattles", FreeBattles);
    f("RvCooldownHours", RvCooldownHours);
    f("BattleCountForRv", BattleCountForRv);
    f("InterstitialEnabled", InterstitialEnabled);
    f("InterstitialEvery", InterstitialEvery);
}

// Has meaning only once a cooldown has begun, so `rvSinceTicks` must not be 0.
DateTime MogBattlesRemoteConfig::FreeAgainAt(const MogBattleData& data) const {
    return DateTime(data.rvSinceTicks).AddHours(RvCooldownHours);
}

int MogBattlesRemoteConfig::BattlesLeft(const MogBattleData& data, DateTime nowUtc) const {
    if (Unlimited()) return -1;
    int free = 0;
    if (data.rvSinceTicks == 0)
        free = std::max(1, FreeBattles - data.freeUsed);
    else if (nowUtc >= FreeAgainAt(data))
        free = FreeBattles;
    return SaturatedSum(free, std::max(0, data.rvBattles));
}

int MogBattlesRemoteConfig::BattlesTotal(const MogBattleData& data, DateTime nowUtc) const {
    const int left = BattlesLeft(data, nowUtc);
    const bool cooling = data.rvSinceTicks != 0 && nowUtc < FreeAgainAt(data);
    // Never below what is left: 5 free and 3 video battles in hand read 8/8, not 8/5.
    return std::max(cooling ? std::max(1, BattleCountForRv) : FreeBattles, left);
}

void MogBattlesRemoteConfig::CountStart(MogBattleData& data, bool viaRv, DateTime nowUtc) const {
    if (Unlimited()) return;
    // An expired cooldown is closed first, so this start already counts against the new set of
    // free battles.
    if (data.rvSinceTicks != 0 && nowUtc >= FreeAgainAt(data)) {
        data.rvSinceTicks = 0;
        data.freeUsed = 0;
    }
    if (viaRv) data.rvBattles = std::min(SaturatedSum(data.rvBattles, std::max(1, BattleCountForRv)), MaxStoredCount);
    // Video battles are spent during a cooldown only; outside it they are kept and a free one
    // goes. A video worth 3 adds 3 and this start takes 1, leaving 2.
    if (data.rvSinceTicks != 0) {
        if (data.rvBattles > 0) --data.rvBattles;
        return;
    }
    // The start that uses up the last free battle begins the cooldown: with 3 free, the third.
    if (++data.freeUsed >= FreeBattles) data.rvSinceTicks = nowUtc.Ticks();
}

void MogBattlesRemoteConfig::RefundStart(MogBattleData& data) const {
    // Returned as a video battle whichever kind was spent, so a cooldown that this start began
    // goes on, with one battle in hand.
    if (!Unlimited()) ++data.rvBattles;
}

float MogBattlesRemoteConfig::WinChance(std::string_view recent) const {
    const int history = std::max(History, 1);
    float chance = TargetWinRate;
    if (!recent.empty()) {
        const int n = std::min(history, static_cast<int>(recent.size()));
        const auto last = recent.substr(recent.size() - n);
        const auto won = static_cast<float>(std::ranges::count(last, 'W'));
        // Steers against the recent results, less strongly while they are few. With a target of
        // 0.6, a steer of 0.5 and 4 wins in 5 of a history of 10, the chance is 0.6 + 0.5 * -0.2 *
        // 0.5 = 0.55. Draws count as battles not won.
        chance = TargetWinRate + Steer * (TargetWinRate - won / static_cast<float>(n)) * static_cast<float>(n) /
                                     static_cast<float>(history);
    }
    // The minimum is applied last and wins if the limits are crossed, a case std::clamp does not
    // allow.
    return std::max(std::min(chance, WinChanceMax), WinChanceMin);
}

std::string MogBattlesRemoteConfig::Ordinal(int n) {
    const char* suffix = "th";
    // 11 to 13 keep "th" in every hundred: 21st, but 11th and 112th. Negative numbers keep it as
    // well.
    if (n >= 0 && !(n % 100 >= 11 && n % 100 <= 13)) {
        if (n % 10 == 1)
            suffix = "st";
        else if (n % 10 == 2)
            suffix = "nd";
        else if (n % 10 == 3)
            suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

} // namespace Vostrelin
