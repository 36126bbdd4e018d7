/*
 * Finds the ad unit for a type of ad, and names the settings' fields for Describe().
 */
#include "game/ads/AdServiceSettings.h"

namespace Vostrelin {

void AdUnitEntry::Describe(Fields& f) {
    f("AdType", AdType);
    f("IOSAdUnitID", IOSAdUnitID);
    f("AndroidAdUnitID", AndroidAdUnitID);
}

void AdServiceSettings::Describe(Fields& f) {
    f("MediationSdkKey", MediationSdkKey);
    f("AdUnits", AdUnits);
    f("TestDeviceAdvertisingIds", TestDeviceAdvertisingIds);
}

std::string AdServiceSettings::GetAdUnitId(AdType type) const {
    // The first entry of the type wins, so a second one for the same type is never used.
    const auto unit = std::ranges::find(AdUnits, type, &AdUnitEntry::AdType);
    if (unit != AdUnits.end()) return unit->AndroidAdUnitID;
    Log::Error("[AdServiceSettings] {} not found in ad units.", EnumName(type));
    return MissingAdUnitId;
}

} // namespace Vostrelin
