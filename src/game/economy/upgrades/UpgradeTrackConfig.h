#pragma once

#include "game/economy/UpgradeCategory.h"
#include "game/economy/upgrades/UpgradeEffectType.h"
#include "game/flight/presets/FlightPreset.h"

namespace Vostrelin {
struct PigFlightConfig;

struct UpgradeBlock {
    UpgradeEffectType effectType = UpgradeEffectType::LaunchForceMin;
    float effectValue = 0.1f;

    void ApplyTo(PigFlightRuntimeConfig& config) const;
    void Describe(Engine::Fields& f);
};

/// The effects that one level grants.
struct UpgradeBlocks {
    std::vector<UpgradeBlock> blocks;

    void Describe(Engine::Fields& f);
};

/// An effect that is fixed to one level. It never touches nitro.
struct UpgradeMilestone {
    int level = 0;
    UpgradeEffectType effectType = UpgradeEffectType::LaunchForceMin;
    float effectValue = 1;

    void ApplyTo(PigFlightRuntimeConfig& config) const;
    void Describe(Engine::Fields& f);
};

/// One upgrade card of a pig.
struct UpgradeTrackConfig {
    std::string trackName; ///< its id in the save
    UpgradeCategory category = UpgradeCategory::Slingshot;
    std::string vehicleName;                      ///< the noun of the heroic texts
    const PigFlightConfig* assignedPig = nullptr; ///< set, like the presets, by the pig that owns the track
    /// Pairs, one for each five levels: the first four levels, then the heroic one. The last pair repeats.
    std::vector<UpgradeBlocks> blocks;
    std::vector<UpgradeMilestone> milestones;
    std::vector<FlightPreset> physicsByMilestone;
    std::vector<SlingshotPreset> slingshotByMilestone;
    std::vector<std::string> heroicTexts;
    bool useFirstTextOnly = false;

    /// Every fifth level is heroic.
    static bool IsHeroicLevel(int level);
    static int BlockIndexForLevelInc(int blockCount, int level);

    int GetBlockIndexForLevelInc(int level) const {
        return BlockIndexForLevelInc(static_cast<int>(blocks.size()), level);
    }
    bool UsesFlightPresets() const { return !physicsByMilestone.empty(); }
    bool UsesSlingshotPresets() const { return !slingshotByMilestone.empty(); }
    /// Empty below level 1 and for a track without blocks.
    std::span<const UpgradeBlock> GetBlockForLevel(int level) const;
    /// What the blocks and milestones of levels 1 to `currentLevel` add up to; a part that is unlocked once counts
    /// once.
    float GetTotalEffect(UpgradeEffectType effect, int currentLevel) const;
    bool HasEffect(UpgradeEffectType effect, int currentLevel) const;
    void ApplyVisualLevels(PigFlightRuntimeConfig& runtime, int level) const;
    std::string GetHeroicText(int level) const;
    /// The track's name, category and block groups, for the developer panel.
    std::string GetTrackSummary() const;
    /// Logs every effect that the track has granted by `level`.
    void ShowEffectTotalsAtLevel(int level) const;

    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
