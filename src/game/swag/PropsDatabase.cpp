/*
 * Describes a prop's fields, with a check that it has an id, and finds props by that id in a plain
 * list.
 */
#include "game/swag/PropsDatabase.h"

#include "engine/core/Strings.h"

namespace Vostrelin {

// The effect is a copy, so the stored one keeps its real value. With `ShownValue` 10 an effect of
// 4 comes back as 10; with 0 it stays 4.
LevelEffect PropConfig::Shown(LevelEffect effect) const {
    if (ShownValue != 0) effect.value = ShownValue;
    return effect;
}

void PropConfig::Describe(Fields& f) {
    f("Prop", Prop);
    f("Name", Name);
    f("Holder", Holder);
    f("Prefab", Prefab);
    f("Icon", Icon);
    f("LocalPosition", LocalPose.position);
    f("LocalEulerAngles", LocalPose.rotation);
    f("LocalScale", LocalPose.scale);
    f("Effects", Effects);
    f("ShownValue", ShownValue);
    f("ShowInEquipment", ShowInEquipment);
    f("EquipmentSlot", EquipmentSlot);
    f("IconScale", IconScale);
    f("WornAsSwagItem", WornAsSwagItem);
    f.Require(!Prop.empty(), "a prop needs an id");
}

// The first match in list order wins. The pointer leads into `Props`, so it must not outlive a
// change to that list.
const PropConfig* PropsDatabase::GetById(std::string_view prop) const {
    for (const PropConfig& config : Props)
        if (Strings::EqualsIgnoreCase(config.Prop, prop)) return &config;
    return nullptr;
}

} // namespace Vostrelin
