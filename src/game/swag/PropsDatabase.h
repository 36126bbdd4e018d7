#pragma once

#include "engine/ui/Sprite.h"
#include "game/economy/rewards/SwagTypes.h"
#include "game/economy/upgrades/LevelEffect.h"
#include "game/swag/NodePose.h"

namespace Vostrelin {

/// An accessory that, once owned, shows on every skin that has its holder.
struct PropConfig {
    std::string Prop;
    std::string Name;
    /// Empty for the skin's root.
    std::string Holder;
    Template Prefab;
    Sprite Icon;
    NodePose LocalPose;
    std::vector<LevelEffect> Effects;
    /// Shown in place of each effect's value, unless 0.
    float ShownValue = 0;
    bool ShowInEquipment = false;
    EquipSlot EquipmentSlot = EquipSlot::Paw;
    float IconScale = 1;
    /// Its swag item is worn, and gives the bonus, in its place.
    bool WornAsSwagItem = false;

    LevelEffect Shown(LevelEffect effect) const;
    void Describe(Fields& f);
};

struct PropsDatabase {
    std::vector<PropConfig> Props;

    /// Ignores case.
    const PropConfig* GetById(std::string_view prop) const;
    void Describe(Fields& f) { f("_props", Props); }
};

} // namespace Vostrelin
