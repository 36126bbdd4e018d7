#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

/// The texts that every weekly-league screen and toast shares.
namespace Vostrelin::WeeklyLeagueTexts {

inline constexpr char TopLeague[] = "You're in the top league. Hold your place!";

/// "12 345 m", or "ft" with imperial units; the number is not converted.
std::string Meters(int64_t meters);
std::string ToPromotion(int64_t meters);
std::string ToPromotionShort(int64_t meters);
std::string EligibleToPromote(std::string_view leagueName);
std::string PlacesToPromotion(int places);
std::string AboutToDemote(std::string_view leagueName);

} // namespace Vostrelin::WeeklyLeagueTexts

namespace Vostrelin {

/// Each league's shield, glow and colour, by league index.
struct WeeklyLeagueIcons {
    std::vector<Sprite> _icons;
    std::vector<Sprite> _glows;
    std::vector<Color> _colors;
    /// The first three places' medals.
    std::vector<Sprite> _medals;

    void Describe(Fields& f);
    /// Empty outside the list.
    Sprite Get(int league) const;
    Sprite GetGlow(int league) const;
    /// White outside the list.
    Color GetColor(int league) const;
    Sprite Medal(int place) const;
    /// The shared set of the content.
    static const WeeklyLeagueIcons& Shared();
};

} // namespace Vostrelin
