#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class AdType { Rewarded, Interstitial };

struct AdUnitEntry {
    Vostrelin::AdType AdType{};
    std::string IOSAdUnitID;
    std::string AndroidAdUnitID;

    void Describe(Fields& f);
};

/// The game's account with the ad-mediation service.
struct AdServiceSettings {
    static constexpr char MissingAdUnitId[] = "empty-ad-unit-id";

    /// The account's key with the service; the SDK of this build needs none.
    std::string MediationSdkKey;
    std::vector<AdUnitEntry> AdUnits;
    /// Devices that the service serves test ads to.
    std::vector<std::string> TestDeviceAdvertisingIds;

    /// `MissingAdUnitId`, and an error in the log, when there is none.
    std::string GetAdUnitId(AdType type) const;
    static bool IsUsable(std::string_view id) { return !id.empty() && id != MissingAdUnitId; }
    void Describe(Fields& f);
};

} // namespace Vostrelin
