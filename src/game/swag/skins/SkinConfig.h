#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/economy/rewards/SkinCharacter.h"

namespace Vostrelin {

enum class Currency;

/// One whole-character look, with its price or the pet level that unlocks it.
struct SkinConfig {
    static constexpr int MaxSkinLevel = 5;

    std::string skinId;
    std::string displayName;
    SkinCharacter character = SkinCharacter::Pig;
    std::string description;
    Sprite preview;
    Currency currency{};
    uint64_t cost = 0;
    int unlockTamagochiLevel = 0; ///< As authored; 0 for a skin that the pet does not unlock.
    Template skinPrefab;          ///< Its root has a `SkinReferences`.
    Vector3 skinPosition = VectorZero;

    /// The remote configuration may move it.
    int UnlockTamagochiLevel() const;
    /// How far the skin has grown with the pet, from 0 to `MaxSkinLevel`.
    int GetSkinLevel(int tamagochiLevel) const;

    void Describe(Fields& f);
};

} // namespace Vostrelin
