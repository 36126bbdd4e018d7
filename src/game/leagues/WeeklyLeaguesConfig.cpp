/*
 * Names the fields of the league configuration and of the player's saved record for storage,
 * builds the built-in ladder of leagues and finds the rewards of a place. The configuration types
 * nest: the document holds leagues, a league holds reward ranges, and a finished week holds its
 * own reward list. The player's record goes one step further when it is read: its counters and
 * metres are brought back into range after loading, so that later additions start from sane
 * numbers.
 */
#include "game/leagues/WeeklyLeaguesConfig.h"

#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

void WeeklyLeaguePlaceRewards::Describe(Fields& f) {
    f("FromPlace", FromPlace);
    f("ToPlace", ToPlace);
    f("Title", Title);
    f("Rewards", Rewards);
}

void WeeklyLeagueConfig::Describe(Fields& f) {
    f("Name", Name);
    f("GroupSize", GroupSize);
    f("PromotionPlaces", PromotionPlaces);
    f("PromotionGuaranteed", PromotionGuaranteed);
    f("DemotionLastPlaces", DemotionLastPlaces);
    f("Rewards", Rewards);
}

// Both ends of a range count, and the scan stops at the first match, so the order of the list
// decides between overlapping ranges. With the built-in ranges place 7 falls in 4 to 7 and place 8
// in 8 to 25, while 0 and 31 fall in none.
RewardList WeeklyLeagueConfig::GetRewards(int place) const {
    for (const WeeklyLeaguePlaceRewards& range : Rewards)
        if (range.FromPlace <= place && place <= range.ToPlace) return range.Rewards;
    return {};
}

void WeeklyLeagueToastsConfig::Describe(Fields& f) {
    f("Overtaken", Overtaken);
    f("OvertakenCooldownMinutes", OvertakenCooldownMinutes);
    f("ToPromotion", ToPromotion);
    f("ToPromotionLeft", ToPromotionLeft);
    f("EndsSoonHours", EndsSoonHours);
}

void WeeklyLeaguesConfig::Describe(Fields& f) {
    f("IsEnabled", IsEnabled);
    f("AutoOpenAppStarts", AutoOpenAppStarts);
    f("AutoOpenLobbyReturns", AutoOpenLobbyReturns);
    f("LevelCompleteMultiplier", LevelCompleteMultiplier);
    f("Toasts", Toasts);
    f("Leagues", Leagues);
}

std::vector<std::optional<WeeklyLeagueConfig>> WeeklyLeaguesConfig::CreateDefaultLeagues() {
    const std::vector<std::string> names = {"Bro Hog",  "Piglet",   "Chill Pig", "Turbo Pig",
                                            "Hogzilla", "Giga Hog", "Sigma Pig", "Dominator"};
    std::vector<std::optional<WeeklyLeagueConfig>> leagues;
    for (size_t i = 0; i < names.size(); ++i) {
        // The reference is good for this pass alone: the next emplace_back may move the vector's
        // elements.
        WeeklyLeagueConfig& league = leagues.emplace_back(WeeklyLeagueConfig{.Name = names[i]}).value();
        league.PromotionGuaranteed = i == 0;
        // The first league needs no places because its guarantee makes HasPromotion true; the last
        // has neither, so HasPromotion is false there.
        league.PromotionPlaces = i == 0 || i + 1 == names.size() ? 0 : 7;
        // IsDemoted compares this with the number of players below. In a group of 30, place 26 has
        // 4 below and goes down, place 25 has 5 below and stays.
        league.DemotionLastPlaces = i >= 3 ? 5 : 0;
        // The ranges cover places 1 to 30 without gap or overlap, which matches the default
        // GroupSize; a change to one should keep the other in step.
        league.Rewards = {{.FromPlace = 1, .ToPlace = 3},
                          {.FromPlace = 4, .ToPlace = 7},
                          {.FromPlace = 8, .ToPlace = 25},
                          {.FromPlace = 26, .ToPlace = 30}};
    }
    return leagues;
}

void WeeklyLeagueResult::Describe(Fields& f) {
    f("WeekNumber", WeekNumber);
    f("LeagueIndex", LeagueIndex);
    f("NewLeagueIndex", NewLeagueIndex);
    f("Place", Place);
    f("Meters", Meters);
    f("Rewards", Rewards);
}

void WeeklyLeaguesData::Describe(Fields& f) {
    f("Unlocked", Unlocked);
    f("IntroShown", IntroShown);
    f("JoinRequested", JoinRequested);
    f("LeagueIndex", LeagueIndex);
    f("HighestLeagueIndex", HighestLeagueIndex);
    f("WeekNumber", WeekNumber);
    f("GroupSize", GroupSize);
    f("WeekStartUtc", WeekStartUtc);
    f("WeekEndUtc", WeekEndUtc);
    f("RecruitEndUtc", RecruitEndUtc);
    f("RecruitWaitWeek", RecruitWaitWeek);
    f("SeenPlaces", SeenPlaces);
    f("PendingResult", PendingResult);
    f("WeekStartPending", WeekStartPending);
    f("AppStarts", AppStarts);
    f("LobbyReturns", LobbyReturns);
    f("PendingMeters", PendingMeters);
    f("PendingFlights", PendingFlights);
    f("ServerSeq", ServerSeq);
    f("InFlightSeq", InFlightSeq);
    f("InFlightMeters", InFlightMeters);
    f("InFlightFlights", InFlightFlights);
    f("LastResultWeek", LastResultWeek);
    f("ClaimingWeek", ClaimingWeek);
    f("ClaimGranted", ClaimGranted);
    f("ToastWeek", ToastWeek);
    f("ToastAhead", ToastAhead);
    f("OvertakenToastUtc", OvertakenToastUtc);
    f("EndsSoonToastWeek", EndsSoonToastWeek);
    f("ToPromotionToastWeek", ToPromotionToastWeek);
    // Runs after the fields above have been loaded, as it corrects what they hold. The pointers
    // lead into this record, so the assignment changes the members themselves.
    if (f.IsReading())
        for (auto [name, count] : {std::pair{"league app starts", &AppStarts},
                                   {"league lobby returns", &LobbyReturns},
                                   {"league flights to send", &PendingFlights},
                                   {"league flights sent", &InFlightFlights},
                                   {"league flights confirmed", &ServerSeq}})
            *count = HeldToCountBounds(name, *count);
    if (f.IsReading())
        for (auto [name, meters] :
             {std::pair{"league metres to send", &PendingMeters}, {"league metres sent", &InFlightMeters}})
            if (*meters < 0 || *meters > MaxLeagueMeters) {
                // A stored -5 becomes 0 and anything above the limit becomes the limit; values in
                // range are neither changed nor logged.
                const int64_t held = std::clamp<int64_t>(*meters, 0, MaxLeagueMeters);
                // Logged before the assignment, while the stored value is still there to report.
                Log::Warning("[WeeklyLeagues] Stored {} of {} are out of range: {} are kept.", name, *meters, held);
                *meters = held;
            }
}

} // namespace Vostrelin
