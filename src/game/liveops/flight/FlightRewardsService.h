#pragma once

#include "game/economy/rewards/RewardGrant.h"
#include "game/liveops/flight/FlightRewardsConfig.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class AnalyticsService;
class FeatureUnlockService;
class FragmentService;
class LevelController;
class MultiplayerMode;
class RvCardsRewardCalculator;
enum class Feature;

/// The lobby's flight-reward bar. Each finished single-player flight fills it by how far it went; a full bar pays
/// its step's free rewards and, for a video, its video rewards, once each, and starts again on the next step.
class FlightRewardsService final : public AbstractService<FlightRewardsData> {
public:
    FlightRewardsService(FlightRewardsRemoteConfigHolder& holder, Lazy<LevelController> levels,
                         AnalyticsService& analytics, FragmentService& fragments, FeatureUnlockService& features,
                         Lazy<RvCardsRewardCalculator> calculator, RewardGrant& grant, MultiplayerMode& multiplayer);
    ~FlightRewardsService() override;

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    /// The holder's document, cleaned of rewards that did not read; copied again whenever the holder reads a new one.
    const FlightRewardsRemoteConfig& Config() const;
    bool IsEnabled() const { return Config().IsEnabled && CurrentStep(); }
    bool IsUnlocked() const;
    const FlightRewardStep* CurrentStep() const { return Config().CurrentStep(Data()); }
    float Progress() const { return std::clamp(Data().Progress, 0.0f, 100.0f); }
    /// Full, with something to pay.
    bool IsReady() const;
    /// The current step's rewards at today's prices; the video part with `rv`.
    RewardList CurrentRewards(bool rv) const;
    bool HasRv() const { return !CurrentRewards(true).empty(); }
    /// As the document writes them: coin entries are still multiples of the base.
    const RewardList& CurrentStepRewards(bool rv) const;
    bool UseClassicPopup() const { return Config().ClassicPopup; }
    std::optional<float> TapToMissDelaySec() const { return Config().TapToMissDelaySec; }
    const std::string& TapToMissText() const { return Config().TapToMissText; }
    /// The gain, per cent, that the lobby has not shown yet; nothing when there is none.
    std::optional<float> PeekUnseenGain() const;
    void MarkGainShown();

    bool CanClaim(bool rv) const;
    /// Pays the free part, or the video part, of the full bar; the first claim of either also moves the bar on to the
    /// next step, in the same write. Coins and rubies fly from `spawn`, when given. False when there was nothing.
    Task<bool> Claim(bool rv, CancellationToken ct = {}, std::optional<Vector3> spawn = {});
    /// The first half of `Claim`: pays the part, and moves the bar on, in one write, at once; the counters hold until
    /// `ShowClaimAsync` flies it. Nothing when there was nothing.
    std::optional<AppliedRewards> ApplyClaim(bool rv);
    Task<> ShowClaimAsync(AppliedRewards applied, std::optional<Vector3> spawn = {}, CancellationToken ct = {});

    /// Per cent of a full bar that one flight adds.
    static float CalculateGain(const FlightRewardsRemoteConfig& config, const FlightRewardStep* step,
                               float distanceRatio);
    /// The mean of the fill curve over a city's flights spread evenly.
    static float AverageCurve(int flightsPerLevel, float halfRatio, float power);
    static bool FlightFillsBar(bool race, bool visitingPassedCity) { return !race && !visitingPassedCity; }
    /// The last flight's share of the city's target distance.
    float DistanceRatio() const;

    int StepCount() const { return Config().StepCount(); }
    int FirstStepCount() const { return Config().FirstStepCount(); }
    const FlightRewardStep* GetStep(int index) const { return Config().GetStep(index); }
    const FlightRewardStep* GetFirstStep(int index) const { return Config().GetFirstStep(index); }
    bool IsInFirstSteps() const { return Config().IsInFirstSteps(Data()); }
    int CurrentStepNumber() const { return IsInFirstSteps() ? Data().FirstStepIndex : Data().StepIndex; }
    /// The "reward" figure of the claim events: "Coinsx1500,SwagBoxx1".
    static std::string DescribeRewards(const RewardList& rewards);

    // For the developer panel.
    void ForceComplete() { SetProgressPercent(100); }
    void SetProgressPercent(float percent);
    void ResetCurrentProgress();
    void GoToStep(int index);
    void GoToFirstStep(int index);
    void SkipFirstSteps();
    void ResetProgress();

    /// After every change of the bar, once it is saved.
    Event<> OnProgressChanged;

private:
    /// Inside the write that counts the flight and owes its pay.
    void OnFlightEnded();
    void HandleFeatureChanged(Feature feature);
    void SyncFragment();
    void CloseCycle();
    void ClearBar();
    void SaveAndNotify();
    void RefreshCoinsBase(const FlightRewardStep& step) const;
    void SendClaimEvent(bool rv, const RewardList& rewards);

    Lazy<LevelController> _levels;
    AnalyticsService& _analytics;
    FragmentService& _fragments;
    FeatureUnlockService& _features;
    Lazy<RvCardsRewardCalculator> _calculator;
    RewardGrant& _grant;
    MultiplayerMode& _multiplayer;
    FlightRewardsRemoteConfigHolder& _holder;

    bool _saveExistedAtStart = false;
    bool _subscribed = false;
    mutable FlightRewardsRemoteConfig _config;
    mutable uint64_t _configRevision = 0;

    /// A collected bar whose two parts stay claimable until the next counted flight. Kept in memory only.
    struct OpenCycle {
        RewardList claim;
        RewardList rv;
        bool claimClaimed = false;
        bool rvClaimed = false;
        int stepNumber = 0;
        bool firstStep = false;
        int flights = 0;
    };
    std::optional<OpenCycle> _cycle;
};

} // namespace Vostrelin
