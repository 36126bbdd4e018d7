/*
 * Ranks racers and formats their results as pure functions over values. Rank separates those who
 * left, sorts both groups with ResultOrder and gives each remaining racer a place. Comparing and
 * displaying share the same rounding, Hundredths for times and ShownPercent for distances, so a
 * change to either moves the places together with the texts.
 */
#include "game/race/match/Standing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Vostrelin::MultiplayerStandings {

namespace {

bool ComparesBefore(const StandingInput& a, const StandingInput& b) {
    return ResultOrder::Instance().Compare(a, b) < 0;
}

std::vector<StandingInput> Ordered(std::vector<StandingInput> racers) {
    // Stable, so racers with equal results keep the order in which they came in.
    std::ranges::stable_sort(racers, ComparesBefore);
    return racers;
}

} // namespace

const ResultOrder& ResultOrder::Instance() {
    static const ResultOrder instance;
    return instance;
}

int64_t ResultOrder::Hundredths(float seconds) {
    // Single precision first, as the time is kept, then rounded half to even as a double.
    const float hundredths = seconds * 100.0f;
    // In the default rounding mode ties go to the even number: 65.125 s gives 6512.5, which
    // becomes 6512 and shows as 1:05.12.
    const double rounded = std::nearbyint(static_cast<double>(hundredths));
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(rounded > 0)) return 0;
    return static_cast<int64_t>(rounded);
}

int ResultOrder::Compare(const StandingInput& a, const StandingInput& b) const {
    if (a.Finished != b.Finished) return a.Finished ? -1 : 1;
    if (a.Finished) {
        const int64_t ta = Hundredths(a.FinishSeconds), tb = Hundredths(b.FinishSeconds);
        return ta < tb ? -1 : ta > tb ? 1 : 0;
    }
    // Ranked by the whole percent the player sees, so that racers shown alike share a place. Rounding down keeps
    // the order of the distances, so a racer shown farther never places behind one shown shorter.
    const int pa = ShownPercent(a.Progress), pb = ShownPercent(b.Progress);
    return pa > pb ? -1 : pa < pb ? 1 : 0;
}

std::vector<Standing> Rank(std::span<const StandingInput> inputs) {
    std::vector<StandingInput> racing, left;
    for (const StandingInput& input : inputs)
        (input.Left ? left : racing).push_back(input);
    racing = Ordered(std::move(racing));
    left = Ordered(std::move(left));

    std::vector<Standing> standings;
    standings.reserve(racing.size() + left.size());
    for (const StandingInput& racer : racing) {
        // The place is one more than the number of strictly better racers: two tied for first both
        // get 1, and the next gets 3.
        const auto before =
            std::ranges::count_if(racing, [&](const StandingInput& other) { return ComparesBefore(other, racer); });
        standings.push_back(ToStanding(racer, static_cast<int32_t>(before) + 1));
    }
    for (const StandingInput& racer : left)
        standings.push_back(ToStanding(racer, 0));
    return standings;
}

Standing ToStanding(const StandingInput& input, int32_t place) {
    // NaN is tested first because std::clamp would pass it through.
    const float progress = std::isnan(input.Progress) ? 0.0f : std::clamp(input.Progress, 0.0f, 1.0f);
    return {
        .Id = input.Id,
        .Nickname = input.Nickname,
        .IconIndex = input.IconIndex,
        .Trophies = input.Trophies,
        .Finished = input.Finished,
        .FinishSeconds = input.Finished ? input.FinishSeconds : 0.0f,
        .Progress = input.Finished ? 1.0f : progress,
        .Left = input.Left,
        .Place = place,
    };
}

int ShownPercent(float progress) {
    if (std::isnan(progress)) return 0;
    const float percent = std::clamp(progress, 0.0f, 1.0f) * 100.0f;
    return std::clamp(static_cast<int>(std::floor(percent)), 0, 100);
}

std::string ShownResult(const Standing& standing) {
    if (standing.Finished) return FormatRaceTime(standing.FinishSeconds);
    return fmt::format("{}%", ShownPercent(standing.Progress));
}

std::string FormatRaceTime(float seconds) {
    const int64_t total = ResultOrder::Hundredths(seconds);
    // For 6513 hundredths: 6513 / 6000 is 1, 65 % 60 is 5 and 6513 % 100 is 13, so "1:05.13".
    return fmt::format("{}:{:02}.{:02}", total / 6000, (total / 100) % 60, total % 100);
}

bool IsWinner(std::span<const Standing> standings, std::string_view id) {
    return std::ranges::any_of(standings, [&](const Standing& s) { return s.Id == id && !s.Left && s.Place == 1; });
}

} // namespace Vostrelin::MultiplayerStandings
