#pragma once

#include "game/pet/battles/MogJudge.h"
#include "game/race/protocol/RaceRoomData.h"

namespace Engine {
class RandomGenerator;
}

namespace Vostrelin {

struct MogBattlesRemoteConfig;

/// Makes the opponent of a looks battle: random looks at levels near the player's, judged, and the one that goes the
/// drawn way closest to a target a little off the player's total. Stateless; every draw comes from the caller's
/// generator.
namespace MogOpponents {

inline constexpr double ThemedChance = 0.3;
inline constexpr double SetSkinChance = 0.5;
inline constexpr double ModifierChance = 0.15;
inline constexpr double LevelSpread = 0.3;

PigLook Pick(Engine::RandomGenerator& random, const PigLook& playerLook, int playerLevel, int maxLevel,
             const MogScore& player, bool playerWins, const MogBattlesRemoteConfig& config,
             const SwagBoxesConfig& catalog, const SkinLookup& findSkin,
             const std::optional<std::string>& fallbackSkinId, int& botLevel);
int BotLevel(Engine::RandomGenerator& random, int playerLevel, int minLevel, int maxLevel);
PigLook RandomLook(Engine::RandomGenerator& random, int pigLevel, const SwagBoxesConfig& catalog,
                   const SkinLookup& findSkin, const std::optional<std::string>& fallbackSkinId);

} // namespace MogOpponents
} // namespace Vostrelin
