/*
 * Stores developer overrides as plain preferences and passes the reads through `Allowed`, so a
 * value saved in a development run stays stored but reads as neutral in a run without the
 * development option.
 */
#include "game/ads/pressure/AdPersonalizationCheats.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "game/common/Game.h"

namespace Vostrelin {

namespace {
constexpr char ForceOnKey[] = "cheat_ad_personalization_force_on";
constexpr char ArmKey[] = "cheat_ad_personalization_arm";
constexpr char LevelKey[] = "cheat_ad_personalization_level";
} // namespace

bool AdPersonalizationCheats::Allowed() {
    return Runtime::Current().Options().development;
}

bool AdPersonalizationCheats::ForceOn() {
    return Allowed() && Preferences::GetInt(ForceOnKey) != 0;
}
void AdPersonalizationCheats::SetForceOn(bool on) {
    Preferences::SetInt(ForceOnKey, on ? 1 : 0);
}

std::string AdPersonalizationCheats::ForcedArm() {
    return Allowed() ? Preferences::GetString(ArmKey) : std::string();
}
void AdPersonalizationCheats::SetForcedArm(const std::string& arm) {
    Preferences::SetString(ArmKey, arm);
}

int AdPersonalizationCheats::ForcedLevel() {
    // A missing key also reads as -1, because 0 is a real level and could not stand for no
    // override.
    return Allowed() ? Preferences::GetInt(LevelKey, -1) : -1;
}
void AdPersonalizationCheats::SetForcedLevel(int level) {
    Preferences::SetInt(LevelKey, level);
}

} // namespace Vostrelin
