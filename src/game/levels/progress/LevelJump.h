#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct RazUvorOziz;

/// The two numbers that say where a player is.
struct LevelPair {
    /// Counted over every pass through the cities.
    int Economy = 0;
    int City = 0;

    static LevelPair Of(const RazUvorOziz& data);
    void Describe(Fields& f);
};

/// An operator who moves a player changes one of the two numbers. These make the rest of the record agree.
namespace LevelJump {

/// The economy level that the edit meant; nothing when neither number has changed. Nothing either when both have:
/// that is progress made on another device, and a jump would cost the player their cards.
std::optional<int> TargetLevelId(LevelPair base, LevelPair server);
void MoveTo(RazUvorOziz& data, int levelId, int cityCount);
void ApplyServerEdit(RazUvorOziz& data, int levelId, int previousEconomyIndex, int cityCount, int chapterRewardKey,
                     float baselineIncomeBase);
/// A developer's jump: chapter rewards from the level's key on are dropped, and the level gets the baseline income.
void ApplyCheat(RazUvorOziz& data, int levelId, int cityCount, int chapterRewardKey, float baselineIncomeBase);

} // namespace LevelJump
} // namespace Vostrelin
