/*
 * Holds the remote advertising settings, with defaults for a document that leaves them out, and
 * hands them to the rest of the game through getters. The plain getters read the current document
 * through GetRemoteConfig(), while Resolved() passes a value through the player's ad pressure if
 * SetPressure() has applied one. The pressure is kept beside the document and not written into it,
 * so removing it brings the document's own values back. The structs at the top give the document
 * its shape.
 */
#pragma once

#include "game/ads/pressure/AdPressure.h"
#include "game/common/Currency.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/rewards/IReward.h"

#include <span>

namespace Vostrelin {

// A banner rule that applies from a given city on. FromLevel defaults to the largest int, so a
// rule that does not set it starts beyond any ordinary city number.
struct BannerFrequency {
    int FromLevel = std::numeric_limits<int>::max(); ///< a city's number, from 1
    float AfterSecInSession = 0;
    int AfterAttemptsInSession = 0;

    // Both limits are inclusive and both must be met. With limits of 60 seconds and 3 flights, 60
    // s with 3 flights passes, but 200 s with 2 flights does not.
    bool Passes(float seconds, int flights) const {
        return seconds >= AfterSecInSession && flights >= AfterAttemptsInSession;
    }
    void Describe(Fields& f);
};

struct BannerRemoteConfig {
    bool IsEnabled = false;
    std::string IosAdUnitId = "house-banner";
    std::string AndroidAdUnitId = "house-banner";
    std::vector<BannerFrequency> Frequency;

    /// The unit of the platform this build is for.
    const std::string& AdUnitId() const { return AndroidAdUnitId; }
    /// The rule that starts latest but not after that city; of equals, the last. Null when there is none.
    const BannerFrequency* RuleFor(int cityNumber) const;
    bool AllowsShow(int cityNumber, float secondsInSession, int flightsInSession) const;
    void Describe(Fields& f);
};

struct NoAdsRewardEntry {
    // The type is qualified because the member bears the same name. Currency and Amount must stay
    // the first two members, since the NoAdsRewards defaults below fill them by position.
    Vostrelin::Currency Currency{};
    int Amount = 0;
    std::string Skin{};
    bool PlayOffline = false;

    void Describe(Fields& f);
};

/// "Fs" is a full-screen interstitial.
struct AdRemoteConfig {
    bool InterstitialEnabled = true;
    float FsFirstDelaySeconds = 0;
    float FsFirstEverDelaySeconds = 300;
    float InterstitialCooldownSeconds = 180;
    bool InterstitialCooldownFromClose = false;
    float FsCooldownAfterLastRvSec = 0;
    bool FsBeforeFailScreenEnabled = true;
    bool FsTapToContinueEnabled = false;
    bool FsRaceResultsEnabled = true;
    int FsRaceResultsMatchesBetween = 0;
    bool FsRaceResultsFirstMatchAd = false;
    float MpFsMinSecInterval = 120;
    bool FsFriendsRoomExitEnabled = true;
    bool FsTamagochiExitEnabled = false;
    BannerRemoteConfig BannerConfig;
    bool NoAdsPopupEnabled = false;
    int NoAdsPopupAfterInterstitialsCount = 1;
    std::string NoAdsPopupBundle = "no_ads";
    std::vector<int> NoAdsPopupShowAfterFlights;
    // The default entries are 10 Nitro and 50 Food, with an empty Skin and PlayOffline false.
    std::vector<NoAdsRewardEntry> NoAdsRewards{{Currency::Nitro, 10}, {Currency::Food, 50}};
    bool CoffeeBreakEnabled = true;
    // CoffeeBreakPopupController waits only for a value above zero, so the default asks for the ad
    // at once.
    float CoffeeBreakInterstitialDelaySec = 0;
    int FsCooldownAttempt = 0;
    int FsFromAttemptInSession = 0;
    int FsFirstEverFromAttempt = 0;
    // Null by default; the coffee-break popup then pays nothing.
    RewardPtr CoffeeBreakReward;

    void Describe(Fields& f);
};

/// The remote advertising settings, with the pacing passed through the player's ad pressure.
class AdRemoteConfigHolder final : public RemoteConfigHolderBase<AdRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::AdSettings; }

    /// Null while no pressure is applied.
    const AdPressure* Pressure() const { return _pressure ? &*_pressure : nullptr; }
    /// Empty removes the applied pressure.
    void SetPressure(const std::optional<AdPressure>& pressure) { _pressure = pressure; }
    // Empty in two cases: no pressure is applied, or the applied one gives no reason.
    std::optional<std::string> FsHeldByPressureReason() const {
        return _pressure ? _pressure->FsHeldReason() : std::nullopt;
    }
    bool SkipFsOnDoubleRewardScreen() const { return _pressure && _pressure->SkipFsOnDoubleRewardScreen; }

    // The getters from here to BannerConfig() return the document's value as it is; the pressure
    // does not touch them.
    bool IsInterstitialEnabled() const { return GetRemoteConfig().InterstitialEnabled; }
    bool IsInterstitialCooldownFromClose() const { return GetRemoteConfig().InterstitialCooldownFromClose; }
    bool IsFsBeforeFailScreenEnabled() const { return GetRemoteConfig().FsBeforeFailScreenEnabled; }
    bool IsFsTapToContinueEnabled() const { return GetRemoteConfig().FsTapToContinueEnabled; }
    bool IsFsRaceResultsEnabled() const { return GetRemoteConfig().FsRaceResultsEnabled; }
    bool FsRaceResultsFirstMatchAd() const { return GetRemoteConfig().FsRaceResultsFirstMatchAd; }
    float MpFsMinSecInterval() const { return GetRemoteConfig().MpFsMinSecInterval; }
    bool IsFsFriendsRoomExitEnabled() const { return GetRemoteConfig().FsFriendsRoomExitEnabled; }
    bool IsNoAdsPopupEnabled() const { return GetRemoteConfig().NoAdsPopupEnabled; }
    int NoAdsPopupAfterInterstitialsCount() const { return GetRemoteConfig().NoAdsPopupAfterInterstitialsCount; }
    const std::string& NoAdsPopupBundle() const { return GetRemoteConfig().NoAdsPopupBundle; }
    // The span looks into the document's own vector and owns nothing, so it must not be kept
    // beyond the life of that vector.
    std::span<const int> NoAdsPopupShowAfterFlights() const { return GetRemoteConfig().NoAdsPopupShowAfterFlights; }
    std::span<const NoAdsRewardEntry> NoAdsRewards() const { return GetRemoteConfig().NoAdsRewards; }
    bool IsCoffeeBreakEnabled() const { return GetRemoteConfig().CoffeeBreakEnabled; }
    float CoffeeBreakInterstitialDelaySec() const { return GetRemoteConfig().CoffeeBreakInterstitialDelaySec; }
    const RewardPtr& CoffeeBreakReward() const { return GetRemoteConfig().CoffeeBreakReward; }
    const BannerRemoteConfig& BannerConfig() const { return GetRemoteConfig().BannerConfig; }
    /// Empty when the offer has none.
    std::string NoAdsPopupSkin() const;
    bool NoAdsPlayOffline() const;

    float FsFirstDelaySeconds() const;
    float FsFirstEverDelaySeconds() const;
    float InterstitialCooldownSeconds() const;
    float FsCooldownAfterLastRvSec() const;
    int FsRaceResultsMatchesBetween() const;
    int FsCooldownAttempt() const;
    int FsFromAttemptInSession() const;
    int FsFirstEverFromAttempt() const;
    bool IsFsTamagochiExitEnabled() const;

private:
    /// The document's value unchanged while no pressure is applied, else the pressure's resolution of it.
    template <class T>
    T Resolved(T value, T (AdPressure::*resolve)(T) const) const {
        // The value, the parameter and the result share one type, so an int setting needs an int
        // resolver. A cooldown of 180 comes back as 180 without a pressure, and as 360 under a
        // resolver that doubles it.
        return _pressure ? ((*_pressure).*resolve)(value) : value;
    }

    // Pressure() returns a pointer into this optional, so a caller must not hold that pointer
    // across SetPressure().
    std::optional<AdPressure> _pressure;
};

} // namespace Vostrelin
