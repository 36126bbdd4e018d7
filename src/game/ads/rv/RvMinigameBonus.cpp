/*
 * Decides when the multiplier bar gets a bonus round and which multipliers it then has. The
 * functions work on the config and on the miss count their caller passes in, and keep no state.
 * BonusValueAt holds the test of what counts as a bigger value, and the zones and the enabled
 * check are built on it.
 */
#include "game/ads/rv/RvMinigameBonus.h"

#include "game/common/Collections.h"

namespace Vostrelin::RvMinigameBonus {

float BonusValueAt(const LevelFinishRvConfig& config, size_t index, float normal) {
    if (index >= config.BonusMultiplierValues.size()) return normal;
    const float bonus = config.BonusMultiplierValues[index];
    // A bonus value can raise a zone but not lower it; NaN and infinity fall back to the normal
    // value.
    return bonus > 1 && std::isfinite(bonus) && bonus > normal ? bonus : normal;
}

bool HasBiggerValue(const LevelFinishRvConfig& config) {
    // The zones are built without a fallback factor here, so a difference comes from a configured
    // value.
    return !std::ranges::equal(config.MultiplierZones, BuildBonusZones(config), {}, &MultiplierZone::Value,
                               &MultiplierZone::Value);
}

bool IsEnabled(const LevelFinishRvConfig& config) {
    return config.BonusMultiplierAfterMisses > 0 && HasBiggerValue(config);
}

bool DiceAllows(const LevelFinishRvConfig& config, int diceFace) {
    const std::vector<int>& faces = config.AppropriateBoostDiceValues;
    return faces.empty() || diceFace <= NoDice || Contains(faces, diceFace);
}

bool IsBonusRound(const LevelFinishRvConfig& config, int missesInRow, int diceFace) {
    return IsEnabled(config) && missesInRow >= config.BonusMultiplierAfterMisses && DiceAllows(config, diceFace);
}

int MissesAfterShown(int missesInRow, bool bonusRound) {
    // With a threshold of 3, three ordinary showings lift the count from 0 to 3. If the dice then
    // refuse the bonus, the count keeps rising and the chance stays open.
    return bonusRound ? 0 : std::max(0, missesInRow) + 1;
}

std::vector<MultiplierZone> BuildBonusZones(const LevelFinishRvConfig& config, float fallbackFactor) {
    std::vector<MultiplierZone> zones = config.MultiplierZones;
    for (size_t i = 0; i < zones.size(); ++i) {
        const float normal = zones[i].Value;
        const float bonus = BonusValueAt(config, i, normal);
        // Zones 2 and 3 with bonus values 5 and 1 and a factor of 2 become 5 and 6.
        zones[i].Value = bonus <= normal && fallbackFactor > 1 ? normal * fallbackFactor : bonus;
    }
    return zones;
}

float MaxValue(const std::vector<MultiplierZone>& zones) {
    return zones.empty() ? 0 : std::ranges::max(zones, {}, &MultiplierZone::Value).Value;
}

float BoostFactor(const std::vector<MultiplierZone>& zones, const std::vector<MultiplierZone>& bonusZones) {
    const float normal = MaxValue(zones);
    // Best zones of 5 and 10 give 2; without zones the maximum is 0 and the division is skipped.
    return normal > 0 ? std::max(1.0f, MaxValue(bonusZones) / normal) : 1;
}

} // namespace Vostrelin::RvMinigameBonus
