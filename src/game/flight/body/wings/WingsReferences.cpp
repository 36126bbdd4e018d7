/*
 * Reads a wing rig's settings, shows the look that belongs to a level, and answers which animation
 * trigger replaces the usual one. A short list of models in a template is expanded into a full rig
 * with one pair of looks for each level. SetWingVariant remembers the shown pair in
 * `_currentWingVariant`, and the animation override methods read it, so their answers change with
 * the look.
 */
#include "game/flight/body/wings/WingsReferences.h"

#include "game/common/scene/SceneNodeExtensions.h"
#include "game/flight/body/wings/FlapsRotation.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/body/wings/SpeedRotation.h"
#include "game/flight/body/wings/WingVariantPoseOverride.h"

namespace Vostrelin {
namespace {
// The first filled entry for the trigger wins. One with an empty override is passed over, so a
// later entry for the same trigger can still answer.
std::string FindOverride(const std::vector<AnimationOverride>& overrides, PigAnimationTriggerType triggerType) {
    for (const AnimationOverride& entry : overrides)
        if (entry.triggerType == triggerType && !entry.overrideTrigger.empty()) return entry.overrideTrigger;
    return {};
}

/// `"wings": [MODEL, ...]` makes a node the whole rig, with those models as its looks from level 1 up.
Json ExpandWings(const Reader& models) {
    Json rig{{"use", "actors/parts/wing_rig"}};
    rig["WingsReferences"]["_useDifferentWingsUpgrade"] = true;
    // Levels count from 1 and the list from 0, so level 1 takes element 0.
    for (size_t level = 1; level <= models.Size(); ++level) {
        Json pair{{"index", level}};
        for (const auto& [side, bone] : {std::pair{"Left", "leftWing"}, std::pair{"Right", "rightWing"}}) {
            // The pair finds its nodes by this name, so the node and the pair must carry the same
            // one. At level 2 the left side gets `LeftLook2`, placed under `LeftPart` and named
            // again as `wingLeft`.
            const std::string name = fmt::format("{}Look{}", side, level);
            const std::string model = fmt::format("{} part={}", models.Element(level - 1).AsString(), bone);
            rig["set"][fmt::format("{}Part", side)]["children"].push_back(
                {{"name", name}, {"active", level == 1}, {"model", model}});
            pair[fmt::format("wing{}", side)] = name;
        }
        rig["WingsReferences"]["_wingVariants"].push_back(std::move(pair));
    }
    return rig;
}

} // namespace

REGISTER_COMPONENT(WingsReferences);
REGISTER_TEMPLATE_EXPANDER("wings", ExpandWings);

void AnimationOverride::Describe(Fields& f) {
    f("triggerType", triggerType);
    f("overrideTrigger", overrideTrigger);
}

void WingVariantPair::Describe(Fields& f) {
    f("index", index);
    f.Optional("wingLeft", wingLeft);
    f.Optional("wingRight", wingRight);
    f("useAnimationOverrides", useAnimationOverrides);
    f("animationOverrides", animationOverrides);
}

void PropellerVariant::Describe(Fields& f) {
    f("index", index);
    f("propeller", propeller);
}

void WingsReferences::Describe(Fields& f) {
    f("_wingType", _wingType);
    f.Optional("_pigWingLeft", _pigWingLeft);
    f.Optional("_pigWingRight", _pigWingRight);
    f("_wingCameraDistance", _wingCameraDistance);
    f("_flaps", _flaps);
    f("_windBreakers", _windBreakers);
    f("_tail", _tail);
    f("_propellers", _propellers);
    f("_sideWings", _sideWings);
    f("_speedRotationsSimpleSimple", _speedRotationsSimpleSimple);
    f("_useDifferentWingsUpgrade", _useDifferentWingsUpgrade);
    f("_wingVariants", _wingVariants);
    f("_useDifferentPropellersUpgrade", _useDifferentPropellersUpgrade);
    f("_propellerVariants", _propellerVariants);
    f("_animationOverrides", _animationOverrides);
    f("_useAnimationOverrides", _useAnimationOverrides);
    _windTrails.Describe(f);
}

void WingsReferences::SetWingVariant(int index) {
    if (!_useDifferentWingsUpgrade) return;
    // Cleared first, so an index without a pair leaves no look whose overrides would still count.
    _currentWingVariant = nullptr;
    for (const WingVariantPair& pair : _wingVariants) {
        // Zero and below hide everything, even a pair whose index was left at its default of 0.
        const bool shown = index > 0 && index == pair.index;
        // This points into `_wingVariants`, so that list must not grow or shrink while a look is
        // shown. When two pairs share an index, the later one is kept.
        if (shown) _currentWingVariant = &pair;
        SceneNodeExtensions::SetActive({pair.wingLeft, pair.wingRight}, shown);
    }
}

void WingsReferences::SetPropellerVariant(int index) {
    if (!_useDifferentPropellersUpgrade) return;
    for (const PropellerVariant& variant : _propellerVariants)
        if (variant.propeller) variant.propeller->SetActive(index > 0 && index == variant.index);
}

bool WingsReferences::UseAnimationOverrides() const {
    return _useAnimationOverrides || (_currentWingVariant && _currentWingVariant->useAnimationOverrides);
}

std::string WingsReferences::GetAnimationOverride(PigAnimationTriggerType triggerType) const {
    // The pair's own list is asked before the switch is checked, so it counts even when
    // `useAnimationOverrides` is off.
    if (_currentWingVariant)
        if (std::string own = FindOverride(_currentWingVariant->animationOverrides, triggerType); !own.empty())
            return own;
    if (!UseAnimationOverrides()) return {};
    // The owner's list replaces the rig's as a whole: a trigger that it lacks gets no override,
    // even if the rig's list has one.
    return FindOverride(_overridesOwner ? _overridesOwner->OwnOverrides() : _animationOverrides, triggerType);
}

} // namespace Vostrelin
