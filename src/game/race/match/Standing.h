#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vostrelin {

/// One racer at the moment of ranking: a plain value, copied, never shared.
struct StandingInput {
    std::string Id;
    std::string Nickname;
    int32_t IconIndex = 0;
    int32_t Trophies = 0;
    /// Crossed the finish line at least once in the round.
    bool Finished = false;
    /// The best finishing flight; meaningful only when `Finished`.
    float FinishSeconds = 0;
    /// Best progress along the track, nominally 0..1.
    float Progress = 0;
    bool Left = false;
};

/// The ranked form of one input: the same fields, then the place. A value of its own rather than a derived one, so
/// that a standing is written out field by field wherever it is made.
struct Standing {
    std::string Id;
    std::string Nickname;
    int32_t IconIndex = 0;
    int32_t Trophies = 0;
    bool Finished = false;
    float FinishSeconds = 0;
    float Progress = 0;
    bool Left = false;
    /// 1 for the best; equal results share a place; 0 for every racer who left.
    int32_t Place = 0;
};

/// The ranking of one round's racers. Finishers first by the time the player sees (times shown alike rank alike),
/// then the others by the distance they flew. No state, no network, no log.
namespace MultiplayerStandings {

/// Best first; those who left come last with place 0.
std::vector<Standing> Rank(std::span<const StandingInput> inputs);
/// A finished input gets progress 1; an unfinished one time 0 and its progress clamped to 0..1.
Standing ToStanding(const StandingInput& input, int32_t place);
/// The whole percent that the player sees: 0..100, 0 for not a number.
int ShownPercent(float progress);
/// "1:05.13" for a finisher, "57%" for any other.
std::string ShownResult(const Standing& standing);
/// "{minutes}:{seconds:00}.{hundredths:00}", never negative, minutes not capped.
std::string FormatRaceTime(float seconds);
/// Not left and in first place; with a shared first place, several are.
bool IsWinner(std::span<const Standing> standings, std::string_view id);

/// The order of two racers still in the race: negative when `a` ranks first.
struct ResultOrder {
    static const ResultOrder& Instance();
    int Compare(const StandingInput& a, const StandingInput& b) const;
    /// The time key: hundredths as `FormatRaceTime` shows them, so that times shown alike compare equal.
    static int64_t Hundredths(float seconds);
};

} // namespace MultiplayerStandings

} // namespace Vostrelin
