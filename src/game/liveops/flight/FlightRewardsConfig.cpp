/*
 * Describes the milestone bar's remote document and its saved state, and picks, advances and
 * weighs the steps. The player's record comes in as an argument: `CurrentStep` reads where it
 * stands, and `AdvanceStep` moves it, through the one-time first steps and then along the loop.
 * Sizing a fill sets the step's weight against the mean of the loop steps. `DropUnknownRewards`
 * reshapes both lists and `LoopFrom`, so a step index or pointer taken before it may no longer
 * fit.
 */
#include "game/liveops/flight/FlightRewardsConfig.h"

#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

namespace {

// Keeps the result of `FlightsForFill` above zero even if the document gives an average of 0 or
// less.
constexpr float MinFlightsForFill = 0.01f;

/// Removes the rewards that did not read; how many there were.
int DropNulls(RewardList& rewards) {
    return static_cast<int>(std::erase(rewards, nullptr));
}

} // namespace

void FlightRewardStep::Describe(Fields& f) {
    f("flights_for_fill", FlightsForFill);
    f("coins_formula", CoinsFormula);
    f("use_balance", UseBalance);
    f("claim", Claim);
    f("rv", Rv);
}

void FlightRewardsFillConfig::Describe(Fields& f) {
    f("half_ratio", HalfRatio);
    f("power", Power);
}

void FlightRewardsData::Describe(Fields& f) {
    f("Progress", Progress);
    f("FlightsInCycle", FlightsInCycle);
    // Applied only while reading, so writing a record leaves the one in memory as it is.
    if (f.IsReading()) FlightsInCycle = HeldToCountBounds("flights in the reward cycle", FlightsInCycle);
    f("StepIndex", StepIndex);
    f("UnseenGain", UnseenGain);
    f("CoinsBase", CoinsBase);
    f("FirstSteps", FirstSteps);
    f("FirstStepIndex", FirstStepIndex);
}

void FlightRewardsRemoteConfig::Describe(Fields& f) {
    f("is_enabled", IsEnabled);
    f("classic_popup", ClassicPopup);
    f.Optional("tap_to_miss_delay_sec", TapToMissDelaySec);
    f.Optional("tap_to_miss_text", TapToMissText);
    f("loop_from", LoopFrom);
    f("avg_flights_per_level", AvgFlightsPerLevel);
    f("fills_per_level", FillsPerLevel);
    f("fill", Fill);
    f("steps", Steps);
    f("first_steps", FirstSteps);
    f.Optional("available_rewards", AvailableRewards);
    f.Optional("available_currencies", AvailableCurrencies);
}

std::string FlightRewardsRemoteConfig::ToJson() const {
    return Engine::ToJson(*this).dump(2);
}

const FlightRewardStep* FlightRewardsRemoteConfig::GetStep(int index) const {
    if (Steps.empty()) return nullptr;
    return index >= 0 && index < StepCount() ? &Steps[index] : &Steps.front();
}

const FlightRewardStep* FlightRewardsRemoteConfig::GetFirstStep(int index) const {
    return index >= 0 && index < FirstStepCount() ? &FirstSteps[index] : nullptr;
}

bool FlightRewardsRemoteConfig::IsInFirstSteps(const FlightRewardsData& data) const {
    // Playing with no step at the index counts as being in the loop, so an empty list of first
    // steps needs no case of its own.
    return data.FirstSteps == FlightRewardsData::FirstStepsState::Playing && GetFirstStep(data.FirstStepIndex);
}

const FlightRewardStep* FlightRewardsRemoteConfig::CurrentStep(const FlightRewardsData& data) const {
    return IsInFirstSteps(data) ? GetFirstStep(data.FirstStepIndex) : GetStep(data.StepIndex);
}

void FlightRewardsRemoteConfig::AdvanceStep(FlightRewardsData& data) const {
    using State = FlightRewardsData::FirstStepsState;
    if (IsInFirstSteps(data)) {
        // The loop then begins at the step it already points to.
        if (++data.FirstStepIndex >= FirstStepCount()) data.FirstSteps = State::Done;
        return;
    }
    // Also reached in the Playing state with no first step left, so first steps added to the
    // document later do not pull the player out of the loop.
    data.FirstSteps = State::Done;
    data.StepIndex = NextStepIndex(data.StepIndex);
}

int FlightRewardsRemoteConfig::NextStepIndex(int index) const {
    if (Steps.empty()) return 0;
    if (index + 1 < StepCount()) return index + 1;
    // With 3 steps and `LoopFrom` 1 the order is 0, 1, 2, 1, 2; a `LoopFrom` out of range restarts
    // at 0.
    return LoopFrom >= 0 && LoopFrom < StepCount() ? LoopFrom : 0;
}

FlightRewardsData::FirstStepsState FlightRewardsRemoteConfig::ResolveFirstSteps(const FlightRewardsData& data,
                                                                                bool saveExisted) {
    using State = FlightRewardsData::FirstStepsState;
    // A state once settled stands; the signs of play below are weighed only for an unknown one.
    if (data.FirstSteps != State::Unknown) return data.FirstSteps;
    const bool played = data.StepIndex != 0 || data.Progress > 0 || data.FlightsInCycle > 0 || data.UnseenGain > 0;
    if (played || saveExisted || data.CoinsBase > 0) return State::Done;
    return State::Playing;
}

float FlightRewardsRemoteConfig::MeanStepFlights() const {
    float sum = 0;
    int count = 0;
    for (const FlightRewardStep& step : Steps)
        if (step.FlightsForFill > 0) {
            sum += step.FlightsForFill;
            ++count;
        }
    return count > 0 ? sum / static_cast<float>(count) : 0;
}

float FlightRewardsRemoteConfig::FlightsForFill(const FlightRewardStep* step) const {
    // With 23 flights and 4 fills per level an average step takes 5.75. If the loop steps weigh 2
    // and 4, the mean is 3, so they take about 3.83 and 7.67, which still average 5.75. A first
    // step is weighed against the same loop mean.
    float flights = static_cast<float>(AvgFlightsPerLevel) / (FillsPerLevel > 0 ? FillsPerLevel : 1);
    if (const float mean = MeanStepFlights(); mean > 0) {
        const float weight = step && step->FlightsForFill > 0 ? step->FlightsForFill : mean;
        flights = flights * weight / mean;
    }
    return std::max(MinFlightsForFill, flights);
}

int FlightRewardsRemoteConfig::DropUnknownRewards() {
    int dropped = 0;
    const auto clean = [&](std::vector<FlightRewardStep>& steps, bool keepsLoopStart) {
        // Backwards, so that an erase does not shift the steps still to be checked.
        for (int index = static_cast<int>(steps.size()) - 1; index >= 0; --index) {
            FlightRewardStep& step = steps[index];
            dropped += DropNulls(step.Claim) + DropNulls(step.Rv);
            if (!step.Claim.empty() || !step.Rv.empty()) continue;
            steps.erase(steps.begin() + index);
            // Keeps the loop starting at the same step: with `LoopFrom` 2, erasing step 0 makes it
            // 1. If the start itself is erased, the index stays and the next step takes its place.
            if (keepsLoopStart && index < LoopFrom) --LoopFrom;
        }
    };
    clean(FirstSteps, false);
    clean(Steps, true);
    return dropped;
}

} // namespace Vostrelin
