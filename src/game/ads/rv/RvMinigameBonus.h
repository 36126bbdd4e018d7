#pragma once

#include "game/economy/rewards/rv/RvConfigHolder.h"

namespace Vostrelin {

/// The multiplier bar's bonus round, which comes after several videos were passed over.
namespace RvMinigameBonus {

inline constexpr float DevFallbackFactor = 2;
inline constexpr int NoDice = 0;

float BonusValueAt(const LevelFinishRvConfig& config, size_t index, float normal);
bool HasBiggerValue(const LevelFinishRvConfig& config);
bool IsEnabled(const LevelFinishRvConfig& config);
bool DiceAllows(const LevelFinishRvConfig& config, int diceFace);
bool IsBonusRound(const LevelFinishRvConfig& config, int missesInRow, int diceFace);
int MissesAfterShown(int missesInRow, bool bonusRound);
/// A zone without a bigger bonus value is multiplied by `fallbackFactor`, when that is above 1.
std::vector<MultiplierZone> BuildBonusZones(const LevelFinishRvConfig& config, float fallbackFactor = 0);
float MaxValue(const std::vector<MultiplierZone>& zones);
float BoostFactor(const std::vector<MultiplierZone>& zones, const std::vector<MultiplierZone>& bonusZones);

} // namespace RvMinigameBonus

} // namespace Vostrelin
