/*
 * Builds the shared league texts and looks up league art by index. The distance texts go through
 * Meters, so the number format and unit are decided in one place. The art lookups go through one
 * bounds-checked helper, so an index outside a list gives a fallback value.
 */
#include "game/leagues/ui/WeeklyLeagueVisuals.h"

#include "game/common/text/MeasurementUnits.h"
#include "game/common/text/TextExtensions.h"

#include <fmt/format.h>

namespace Vostrelin {

namespace WeeklyLeagueTexts {

std::string Meters(int64_t meters) {
    return StringExtensions::ToStringWithSpaces(meters) + " " + MeasurementUnits::DistanceShort();
}

std::string ToPromotion(int64_t meters) {
    return Meters(meters) + " to promotion zone";
}

std::string ToPromotionShort(int64_t meters) {
    return Meters(meters) + " to go up";
}

std::string EligibleToPromote(std::string_view leagueName) {
    return "Promotion zone to " + std::string(leagueName);
}

std::string PlacesToPromotion(int places) {
    // Only exactly 1 takes the singular; 0 gives "0 positions to promotion zone".
    return places == 1 ? "1 position to promotion zone" : fmt::format("{} positions to promotion zone", places);
}

std::string AboutToDemote(std::string_view leagueName) {
    // Adds the word "League" itself, so the name is passed without it; EligibleToPromote adds
    // nothing after the name.
    return "You are about to demote to " + std::string(leagueName) + " League";
}

} // namespace WeeklyLeagueTexts

namespace {
template <class T>
T At(const std::vector<T>& list, int index, T fallback = {}) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : fallback;
}
} // namespace

void WeeklyLeagueIcons::Describe(Fields& f) {
    f("_icons", _icons);
    f("_glows", _glows);
    f("_colors", _colors);
    f("_medals", _medals);
}

Sprite WeeklyLeagueIcons::Get(int league) const {
    return At(_icons, league);
}

Sprite WeeklyLeagueIcons::GetGlow(int league) const {
    return At(_glows, league);
}

Color WeeklyLeagueIcons::GetColor(int league) const {
    return At(_colors, league, Color(1, 1, 1, 1));
}

Sprite WeeklyLeagueIcons::Medal(int place) const {
    // Places count from 1: place 1 reads entry 0, while place 0, or place 4 with three medals,
    // gives an empty sprite.
    return At(_medals, place - 1);
}

const WeeklyLeagueIcons& WeeklyLeagueIcons::Shared() {
    return *Content::Load<WeeklyLeagueIcons>("config/WeeklyLeagueIcons");
}

} // namespace Vostrelin
