#pragma once

#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

/// One milestone of the bar: how long it takes to fill, and what it pays. A coin reward in either list holds a
/// multiple of the coins base, not an amount.
struct FlightRewardStep {
    static constexpr char DefaultCoinsFormula[] = "(a+b+c)/3";

    /// Relative to the other loop steps; 0 or less is an average step.
    float FlightsForFill = 0;
    std::string CoinsFormula = DefaultCoinsFormula;
    /// Prices the cards as if the coins in hand had been spent on them first.
    bool UseBalance = true;
    RewardList Claim;
    /// For watching a video.
    RewardList Rv;

    void Describe(Fields& f);
};

/// The curve that turns a flight's share of the city's target distance into a share of its maximum gain.
struct FlightRewardsFillConfig {
    /// The share of the target distance that gives half the maximum.
    float HalfRatio = 0.2f;
    float Power = 0.7f;

    void Describe(Fields& f);
};

struct FlightRewardsData {
    enum class FirstStepsState { Unknown, Playing, Done };

    /// Per cent, 0 to 100.
    float Progress = 0;
    int FlightsInCycle = 0;
    int StepIndex = 0;
    /// What the lobby's bar has not shown rising yet, per cent.
    float UnseenGain = 0;
    double CoinsBase = 0;
    FirstStepsState FirstSteps = FirstStepsState::Unknown;
    int FirstStepIndex = 0;

    void Describe(Fields& f);
};

/// The "flight_rewards" document, and the pure rules that pick, advance and size its steps.
struct FlightRewardsRemoteConfig {
    bool IsEnabled = true;
    /// The plain popup with two buttons, in place of the animated one.
    bool ClassicPopup = false;
    /// Before the animated popup lets one leave without the video; absent, its own.
    std::optional<float> TapToMissDelaySec;
    std::string TapToMissText;
    int LoopFrom = 0;
    int AvgFlightsPerLevel = 23;
    float FillsPerLevel = 4;
    FlightRewardsFillConfig Fill;
    /// Played in order, then again from `LoopFrom`, for ever.
    std::vector<FlightRewardStep> Steps;
    /// Played once before the loop, by new players only.
    std::vector<FlightRewardStep> FirstSteps;
    /// Carried along for the tools that write the document; the game reads neither.
    RewardList AvailableRewards;
    std::vector<std::string> AvailableCurrencies;

    void Describe(Fields& f);
    /// Indented, as the holder reads it: what the tools write back.
    std::string ToJson() const;

    /// Step 0 for an index out of range; null without steps.
    const FlightRewardStep* GetStep(int index) const;
    /// Null out of range.
    const FlightRewardStep* GetFirstStep(int index) const;
    int FirstStepCount() const { return static_cast<int>(FirstSteps.size()); }
    int StepCount() const { return static_cast<int>(Steps.size()); }
    bool IsInFirstSteps(const FlightRewardsData& data) const;
    const FlightRewardStep* CurrentStep(const FlightRewardsData& data) const;
    void AdvanceStep(FlightRewardsData& data) const;
    int NextStepIndex(int index) const;
    /// Whether a record takes part in the first steps: only one that never existed and shows no sign of play.
    static FlightRewardsData::FirstStepsState ResolveFirstSteps(const FlightRewardsData& data, bool saveExisted);
    /// Of the positive weights of the loop steps; 0 for none.
    float MeanStepFlights() const;
    /// Average flights that fill the bar on `step`; at least 0.01.
    float FlightsForFill(const FlightRewardStep* step) const;
    /// Drops the rewards that did not read, and the steps left empty; the number of rewards dropped.
    int DropUnknownRewards();
};

/// The "flight_rewards" document, read once for every fetch of the remote config.
class FlightRewardsRemoteConfigHolder : public RemoteConfigHolderBase<FlightRewardsRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::FlightRewards; }
    const FlightRewardsRemoteConfig& Config() const { return GetRemoteConfig(); }
};

} // namespace Vostrelin
