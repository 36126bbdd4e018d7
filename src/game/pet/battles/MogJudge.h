#pragma once

#include "game/swag/SwagBoxesConfig.h"

#include <array>
#include <functional>
#include <optional>

namespace Vostrelin {

struct PigLook;
struct SkinConfig;

/// One judgement of a look: three categories from 0 to 10, their mean, its rank and the judge's two lines.
struct MogScore {
    static constexpr std::array<const char*, 3> CategoryNames{"RARITY", "LEVEL", "COMBO"};
    static constexpr int Rarity = 0;
    static constexpr int Level = 1;
    static constexpr int Combo = 2;

    std::array<float, 3> Values{};
    std::array<std::string, 3> Details;
    float Total = 0;
    std::string Rank;
    std::string Comment;
};

using SkinLookup = std::function<const SkinConfig*(std::string_view skinId)>;

/// Scores a pig's look: how rare its pieces are, how grown the pet is and how well the pieces match. Stateless; only
/// the comment lines are drawn at random.
namespace MogJudge {

inline constexpr int PieceSlots = 4;
inline constexpr int MaxRarityPoints = 15;

struct Match {
    int count = 0;
    std::string theme;
    bool fromSet = false;
};

MogScore Evaluate(const PigLook& look, int pigLevel, int maxLevel, const SwagBoxesConfig& catalog,
                  const SkinLookup& findSkin);
MogScore Evaluate(const SkinConfig* skin, const SwagBoxItemConfig* skinItem, int pigLevel, int maxLevel,
                  const SwagItems& items, const std::vector<SwagSetConfig>& sets);
/// 1, 0 or -1 as `a`'s total is above, equal to or below `b`'s.
int Compare(const MogScore& a, const MogScore& b);

const SwagBoxItemConfig* SkinItemOf(const SkinConfig* skin, const SwagBoxesConfig& catalog);
SwagRarity SkinRarity(const SkinConfig* skin, const SwagBoxItemConfig* skinItem);
int Points(SwagRarity rarity);
std::string SkinName(const SkinConfig* skin, const SwagBoxItemConfig* skinItem);
/// The longest common beginning of the set's ids, when it has at least three letters.
std::optional<std::string> ThemeOf(const SwagSetConfig& set);
bool Mentions(const SwagBoxItemConfig& item, std::string_view token);
Match BiggestMatch(const SwagItems& pieces, const SwagBoxItemConfig* skinItem, std::string_view skinKey,
                   const std::vector<SwagSetConfig>& sets);
std::string RankOf(float total);

} // namespace MogJudge
} // namespace Vostrelin
