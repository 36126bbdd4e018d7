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

    std::vector<AdUnitEntry> AdUnits;

    /// `MissingAdUnitId`, and an error in the log, when there is none.
    std::string GetAdUnitId(AdType type) const;
    static bool IsUsable(std::string_view id) { return !id.empty() && id != MissingAdUnitId; }
    void Describe(Fields& f);
};

} // namespace Vostrelin
