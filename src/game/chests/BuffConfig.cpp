/*
 * Binds the booster and chest settings to their field names and finds a booster's entry by its
 * type. The lookup rests on one order shared by BuffType and GetAllEntries, so a new booster has
 * to take the same place in both.
 */
#include "game/chests/BuffConfig.h"

#include "game/device/light/LightOverride.h"

namespace Vostrelin {

void BuffEntry::Describe(Fields& f) {
    f("Chance", Chance);
    f("DurationMinutes", DurationMinutes);
    f("Name", Name);
    f("Icon", Icon);
    f.Optional("WidgetPrefab", WidgetPrefab);
}

void BetterFlyBuffConfig::Describe(Fields& f) {
    // Describe is not virtual and this one hides the base's, so the common fields are bound only
    // through this explicit call.
    BuffEntry::Describe(f);
    f("LiftMultiplier", LiftMultiplier);
    f("LiftCoefMultiplier", LiftCoefMultiplier);
    f("MaxFlightSpeedMultiplier", MaxFlightSpeedMultiplier);
    f("WingScaleMultiplier", WingScaleMultiplier);
}

void StrongerSlingshotBuffConfig::Describe(Fields& f) {
    BuffEntry::Describe(f);
    f("MinLaunchForceMultiplier", MinLaunchForceMultiplier);
    f("MaxLaunchForceMultiplier", MaxLaunchForceMultiplier);
    f("StretchVisualMultiplier", StretchVisualMultiplier);
}

void MoreMoneyBuffConfig::Describe(Fields& f) {
    BuffEntry::Describe(f);
    f("CoinMultiplier", CoinMultiplier);
}

void NitroPowerBuffConfig::Describe(Fields& f) {
    BuffEntry::Describe(f);
    f("BoostPowerMultiplier", BoostPowerMultiplier);
}

void NitroCapacityBuffConfig::Describe(Fields& f) {
    BuffEntry::Describe(f);
    f("BoostCapacityMultiplier", BoostCapacityMultiplier);
}

void BuffConfig::Describe(Fields& f) {
    f("ChestCooldownMinutes", ChestCooldownMinutes);
    f("SkipCostCurrency", SkipCostCurrency);
    f("SkipCostAmount", SkipCostAmount);
    f.Optional("Actors", Actors);
    f.Optional("LightOverrides", LightOverrides);
    f("BetterFlyConfig", BetterFlyConfig);
    f("StrongerSlingshotConfig", StrongerSlingshotConfig);
    f("MoreMoneyConfig", MoreMoneyConfig);
    f("NitroPowerConfig", NitroPowerConfig);
    f("NitroCapacityConfig", NitroCapacityConfig);
}

const BuffEntry* BuffConfig::GetEntry(BuffType type) const {
    const auto entries = GetAllEntries();
    const auto index = static_cast<size_t>(type);
    // NitroPower has the value 3 and gives the fourth entry. A negative value turns into a huge
    // index in the cast, so this one comparison covers both ends.
    return index < entries.size() ? entries[index] : nullptr;
}

std::array<const BuffEntry*, 5> BuffConfig::GetAllEntries() const {
    // The pointers lead into this object's own members and hold only as long as it lives.
    return {&BetterFlyConfig, &StrongerSlingshotConfig, &MoreMoneyConfig, &NitroPowerConfig, &NitroCapacityConfig};
}

} // namespace Vostrelin
