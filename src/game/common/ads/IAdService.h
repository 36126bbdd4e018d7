#pragma once

#include "game/common/Game.h"
#include "game/common/ads/RVPlacement.h"
#include "game/common/ads/RvRestoreInfo.h"

namespace Vostrelin {

/// Where an interstitial is shown.
namespace AdPlacement {
/// Kept for a break on the way back to the lobby; nothing shows one there yet.
inline constexpr char InterstitialPlacementReturnToMain[] = "return_to_main";
inline constexpr char InterstitialPlacementCoffeeBreak[] = "coffee_break";
inline constexpr char InterstitialPlacementTapToContinue[] = "tap_to_continue";
inline constexpr char InterstitialPlacementRaceResults[] = "race_results";
inline constexpr char InterstitialPlacementFriendsRoomExit[] = "friends_room_exit";
inline constexpr char InterstitialPlacementMogBattle[] = "mog_battle";
inline constexpr char InterstitialPlacementTamagochiExit[] = "tamagochi_exit";
inline constexpr char InterstitialPlacementDebug[] = "debug";
} // namespace AdPlacement

/// Rewarded videos and interstitials, as features see them.
class IAdService {
public:
    virtual ~IAdService() = default;

    virtual bool IsRVAvailable() const = 0;
    /// Spends a Skipit, or else shows a video. True when the reward was earned; granting it is up to the caller.
    /// With `restore`, a reward that was earned is granted at the next launch if this one dies first. `earn`, when
    /// given, pays the reward: in the write that spends a Skipit, or after a video while its marker still stands, so
    /// that a kill before its write leaves the reward to the next launch.
    virtual Task<bool> ShowRvAsync(RVPlacement placement, std::optional<RvRestoreInfo> restore = std::nullopt,
                                   std::function<void()> earn = {}) = 0;
    virtual uint64_t SkipitBalance() const = 0;
    bool HasSkipits() const { return SkipitBalance() > 0; }
    bool CanShowRv() const { return HasSkipits() || IsRVAvailable(); }

    virtual bool IsInterstitialEnabled() const = 0;
    virtual bool HasEverShownInterstitial() const = 0;
    /// One is loaded, and the pacing allows it.
    virtual bool IsInterstitialAvailable() const = 0;
    /// True when it was displayed; false at once when none is available.
    virtual Task<bool> ShowInterstitialAsync(std::string placement) = 0;
    /// For a caller that wanted one and got none.
    virtual void ReportInterstitialNotReady(const std::string& placement) = 0;
};

} // namespace Vostrelin
