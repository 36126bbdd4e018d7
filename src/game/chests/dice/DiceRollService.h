#pragma once

#include "game/common/Game.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"

namespace Vostrelin {

class SaveController;

inline constexpr int DiceFaces = 6;

struct DiceRemoteConfig {
    std::vector<int> ForcedRolls; ///< the faces of a player's first rolls
    std::vector<float> Weights{0.4f, 0.25f, 0.15f, 0.1f, 0.06f, 0.04f};

    void Describe(Fields& f);
};

class DiceRemoteConfigHolder : public RemoteConfigHolderBase<DiceRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::Dice; }
};

/// Picks the faces of the dice, and counts the player's rolls.
class DiceRollService {
public:
    DiceRollService(DiceRemoteConfigHolder& config, SaveController& save) : _config(config), _save(save) {}

    int NextFace();

    /// Negative weights count as 0; without a positive one, all faces are alike.
    static int PickWeightedFace(std::span<const float> weights);
    static std::string FormatWeights(std::span<const float> weights);

private:
    DiceRemoteConfigHolder& _config;
    SaveController& _save;
};

} // namespace Vostrelin
