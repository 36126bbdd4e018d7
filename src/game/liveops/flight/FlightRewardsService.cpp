/*
 * Turns a finished flight's share of the target distance into per cent on a saved bar, and pays
 * the bar's current step when it is claimed. The distance event hooked in PostInitialize leads
 * through DistanceRatio and CalculateGain to progress that is saved first and announced after. The
 * first claim copies both reward parts into the in-memory _cycle and moves the saved record on, so
 * the other part is later paid from that copy. The next flight that adds gain drops the copy.
 */
#include "game/liveops/flight/FlightRewardsService.h"

#include "engine/platform/Preferences.h"
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/GameEvents.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/economy/rewards/Rewards.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/fragments/FragmentService.h"

#include <cmath>

namespace Vostrelin {

namespace {

constexpr char RecordKey[] = "FlightRewards";
constexpr float FullBar = 100;
// These floors keep the curve's exponent, its half point and the mean above zero, so that no
// config value makes them a zero divisor.
constexpr float MinPower = 0.01f;
constexpr float MinHalfRatio = 0.0001f;
constexpr float MinCurveMean = 0.0001f;

/// S(x) = x^p / (x^p + h), 0.5 at the half ratio, rising towards 1.
float Curve(float x, float h, float p) {
    // A negative base with a fractional exponent would give NaN, hence the floor at 0. With h =
    // 0.5 and p = 1, x = 0.5 gives 0.5 and x = 1 gives 0.667.
    const float xp = std::pow(std::max(0.0f, x), p);
    return xp / (xp + h);
}

bool HasCoins(const RewardList& rewards) {
    return std::ranges::any_of(rewards, [](const RewardPtr& reward) {
        const CurrencyReward* currency = reward ? reward->As<CurrencyReward>() : nullptr;
        return currency && currency->Currency == Currency::Coins;
    });
}

// A static list, so that CurrentStepRewards can return a reference even when there is no step.
const RewardList& NoRewards() {
    static const RewardList none;
    return none;
}

} // namespace

// Whether a record was already stored is read here, before Initialize can write one under the same
// key.
FlightRewardsService::FlightRewardsService(FlightRewardsRemoteConfigHolder& holder, Lazy<LevelController> levels,
                                           AnalyticsService& analytics, FragmentService& fragments,
                                           FeatureUnlockService& features, Lazy<RvCardsRewardCalculator> calculator,
                                           RewardGrant& grant, MultiplayerMode& multiplayer)
    : AbstractService(RecordKey), _levels(levels), _analytics(analytics), _fragments(fragments), _features(features),
      _calculator(calculator), _grant(grant), _multiplayer(multiplayer), _holder(holder),
      _saveExistedAtStart(Preferences::HasKey(RecordKey)) {
    _features.OnFeatureUnlocked.Subscribe(this, &FlightRewardsService::HandleFeatureChanged);
    _features.OnFeatureRelocked.Subscribe(this, &FlightRewardsService::HandleFeatureChanged);
}

// The flag guards the lazy level controller: it is touched only if PostInitialize subscribed to
// it.
FlightRewardsService::~FlightRewardsService() {
    if (_subscribed) _levels->OnPlainDistanceCommitted.Unsubscribe(this);
    _features.OnFeatureUnlocked.Unsubscribe(this);
    _features.OnFeatureRelocked.Unsubscribe(this);
}

Task<> FlightRewardsService::Initialize(CancellationToken) {
    Config();

    // A new record is written once, already resolved: a kill between its creation and the choice would read as an
    // old record next time, and lose the first steps.
    Preferences::Batch batch;
    FlightRewardsData& data = Data();
    const auto resolved = FlightRewardsRemoteConfig::ResolveFirstSteps(data, _saveExistedAtStart);
    // The exchange stores the resolved state and yields the old one, so a record that already
    // holds it is not written again.
    if (std::exchange(data.FirstSteps, resolved) != resolved) Save();
    batch.Commit();
    return {};
}

Task<> FlightRewardsService::PostInitialize(CancellationToken) {
    _levels->OnPlainDistanceCommitted.Subscribe(this, [this](uint64_t) { OnFlightEnded(); });
    _subscribed = true;
    SyncFragment();
    return {};
}

// The copy is renewed only when the holder's revision differs from the remembered one. Renewal
// overwrites _config, so a step pointer or reward reference taken earlier must not be kept across
// it.
const FlightRewardsRemoteConfig& FlightRewardsService::Config() const {
    // A document that does not read leaves the feature off, not the game.
    const FlightRewardsRemoteConfig& document = _holder.Config();
    if (_configRevision == _holder.Revision()) return _config;
    // Remembered before the cleaning and the event, so a nested call gets the cached copy, and
    // dropped rewards are reported once per revision.
    _configRevision = _holder.Revision();
    _config = document;
    if (const int dropped = _config.DropUnknownRewards(); dropped > 0)
        _analytics.TrySendEvent("flight_rewards_unknown_sku", {{"count", dropped}});
    return _config;
}

bool FlightRewardsService::IsUnlocked() const {
    return IsEnabled() && _features.IsFeatureUnlocked(Feature::FlightRewards);
}

void FlightRewardsService::HandleFeatureChanged(Feature feature) {
    if (feature == Feature::FlightRewards) SyncFragment();
}

void FlightRewardsService::SyncFragment() {
    if (IsUnlocked())
        _fragments.RegisterFragment(FragmentId::FlightRewards);
    else
        _fragments.UnregisterFragment(FragmentId::FlightRewards);
}

bool FlightRewardsService::IsReady() const {
    // Progress is tested first, so rewards are priced only for a full bar. A full bar whose step
    // has neither part to pay does not count as ready.
    return IsEnabled() && Data().Progress >= FullBar && (!CurrentRewards(false).empty() || HasRv());
}

const RewardList& FlightRewardsService::CurrentStepRewards(bool rv) const {
    const FlightRewardStep* step = CurrentStep();
    if (!step) return NoRewards();
    return rv ? step->Rv : step->Claim;
}

RewardList FlightRewardsService::CurrentRewards(bool rv) const {
    const FlightRewardStep* step = CurrentStep();
    if (!step) return {};
    // Both parts are checked whichever one is asked for, so free and video coins are resolved from
    // the same base. Though const, this can change CoinsBase in the record.
    if (HasCoins(step->Claim) || HasCoins(step->Rv)) RefreshCoinsBase(*step);
    return RvCardsRewardCalculator::ResolveCoins(rv ? step->Rv : step->Claim, Data().CoinsBase);
}

void FlightRewardsService::RefreshCoinsBase(const FlightRewardStep& step) const {
    // Saved with the next save; without a price the last base stands.
    if (const std::optional<double> base =
            _calculator->TryCalculate(step.CoinsFormula, FlightRewardStep::DefaultCoinsFormula, step.UseBalance))
        Data().CoinsBase = *base;
}

// Reading does not clear the gain; it stays pending, across restarts too once saved, until
// MarkGainShown.
std::optional<float> FlightRewardsService::PeekUnseenGain() const {
    const float gain = std::clamp(Data().UnseenGain, 0.0f, FullBar);
    return gain > 0 ? std::optional(gain) : std::nullopt;
}

void FlightRewardsService::MarkGainShown() {
    if (std::exchange(Data().UnseenGain, 0.0f) != 0) Save();
}

float FlightRewardsService::AverageCurve(int flightsPerLevel, float halfRatio, float power) {
    const float p = std::max(power, MinPower);
    const float h = std::pow(std::max(halfRatio, MinHalfRatio), p);
    const int n = std::max(flightsPerLevel, 1);
    float sum = 0;
    for (int i = 1; i <= n; ++i)
        sum += Curve(static_cast<float>(i) / static_cast<float>(n), h, p);
    return std::max(MinCurveMean, sum / static_cast<float>(n));
}

// Dividing by the mean makes evenly spread flights fill the bar in the number FlightsForFill
// gives. With 4 flights and a mean of 0.583, half the distance adds 100 * 0.5 / 2.333 = 21.4 and
// the whole distance 28.6, so two such pairs make 100.
float FlightRewardsService::CalculateGain(const FlightRewardsRemoteConfig& config, const FlightRewardStep* step,
                                          float distanceRatio) {
    const float p = std::max(config.Fill.Power, MinPower);
    const float h = std::pow(std::max(config.Fill.HalfRatio, MinHalfRatio), p);
    const float mean = AverageCurve(config.AvgFlightsPerLevel, config.Fill.HalfRatio, config.Fill.Power);
    const float flights = config.FlightsForFill(step);
    return std::clamp(FullBar * Curve(distanceRatio, h, p) / (flights * mean), 0.0f, FullBar);
}

// No level, or a target that is not positive, gives 0, which OnFlightEnded treats as no gain. The
// ratio may exceed 1; the curve flattens it.
float FlightRewardsService::DistanceRatio() const {
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    if (!level) return 0;
    const float target = level->Config().TargetDistance();
    return target > 0 ? static_cast<float>(_levels->LastDistance()) / target : 0;
}

void FlightRewardsService::OnFlightEnded() {
    // A full bar waits for its claim.
    if (!IsUnlocked() || IsReady()) return;
    if (!FlightFillsBar(_multiplayer.IsActive() || _levels->IsMultiplayerLevel(), _levels->IsVisitingPassedCity()))
        return;
    const float gain = CalculateGain(Config(), CurrentStep(), DistanceRatio());
    if (gain <= 0) return;

    // Whatever of the last full bar was not claimed is gone.
    CloseCycle();
    FlightRewardsData& data = Data();
    // What the bar really takes after the cap: at 90 with a gain of 28 it is 10, and the same 10
    // is added to the unseen gain.
    const float delta = std::min(FullBar, Progress() + gain) - Progress();
    data.Progress = Progress() + delta;
    ++data.FlightsInCycle;
    data.UnseenGain = std::clamp(data.UnseenGain + delta, 0.0f, FullBar);
    // Dereferencing is sound because IsUnlocked above requires a current step. The price goes into
    // the save that follows.
    RefreshCoinsBase(*CurrentStep());
    SaveAndNotify();
    if (IsReady())
        _analytics.TrySendEvent("flight_rewards_completed", {{"step", CurrentStepNumber()},
                                                             {"list", IsInFirstSteps() ? "first" : "loop"},
                                                             {"flights", data.FlightsInCycle}});
}

// An open cycle decides alone, from its own copies and flags, since the saved bar has by then
// moved to the next step.
bool FlightRewardsService::CanClaim(bool rv) const {
    if (_cycle) return rv ? !_cycle->rvClaimed && !_cycle->rv.empty() : !_cycle->claimClaimed && !_cycle->claim.empty();
    return IsReady() && !CurrentRewards(rv).empty();
}

// The token reaches only the showing; the payment has been applied by then, so cancelling does not
// take it back.
Task<bool> FlightRewardsService::Claim(bool rv, CancellationToken ct, std::optional<Vector3> spawn) {
    std::optional<AppliedRewards> applied = ApplyClaim(rv);
    if (!applied) co_return false;
    co_await ShowClaimAsync(std::move(*applied), spawn, ct);
    co_return true;
}

std::optional<AppliedRewards> FlightRewardsService::ApplyClaim(bool rv) {
    if (!CanClaim(rv)) return std::nullopt;
    const bool opening = !_cycle;
    // Taken before the step advances: afterwards CurrentRewards, the step number and the flight
    // count would describe the next bar.
    if (opening)
        _cycle = OpenCycle{.claim = CurrentRewards(false),
                           .rv = CurrentRewards(true),
                           .stepNumber = CurrentStepNumber(),
                           .firstStep = IsInFirstSteps(),
                           .flights = Data().FlightsInCycle};
    // Marked before anything is paid, so that a second call returns at once.
    (rv ? _cycle->rvClaimed : _cycle->claimClaimed) = true;
    // A copy, so the list does not depend on _cycle staying open during the grant.
    const RewardList rewards = rv ? _cycle->rv : _cycle->claim;
    SendClaimEvent(rv, rewards);

    // The bar moves on in the same write as the first part is paid: a kill keeps both or neither.
    const auto advance = [this, opening] {
        // Claiming the second part must not advance again, or a step would be skipped.
        if (!opening) return;
        FlightRewardsData& data = Data();
        data.Progress = 0;
        data.FlightsInCycle = 0;
        Config().AdvanceStep(data);
        data.UnseenGain = 0;
        Save();
    };
    // Boxes, nitro and the like come from the bar as well.
    AppliedRewards applied = _grant.Apply(rewards, CurrencySource::FlightReward, advance, CurrencySource::FlightReward);
    // Raised after the grant has run the advance and its save. The second part leaves the bar as
    // it is, so it raises nothing.
    if (opening) OnProgressChanged.Raise();
    return applied;
}

Task<> FlightRewardsService::ShowClaimAsync(AppliedRewards applied, std::optional<Vector3> spawn,
                                            CancellationToken ct) {
    return _grant.ShowAsync(std::move(applied),
                            {.spawn = spawn, .currencySource = CurrencySource::FlightReward, .ct = ct});
}

// Needs an open _cycle. Reading from it makes both parts report the step that was filled, even
// after the bar has moved on.
void FlightRewardsService::SendClaimEvent(bool rv, const RewardList& rewards) {
    _analytics.TrySendEvent(rv ? "flight_rewards_claim_rv" : "flight_rewards_claim",
                            {{"step", _cycle->stepNumber},
                             {"list", _cycle->firstStep ? "first" : "loop"},
                             {"flights", _cycle->flights},
                             {"reward", DescribeRewards(rewards)}});
}

// Rounding first matters at halves: 2.5 is written as 3, where the format alone would give 2. A
// null entry becomes "unknown", so the parts still match the list one for one.
std::string FlightRewardsService::DescribeRewards(const RewardList& rewards) {
    std::vector<std::string> parts;
    for (const RewardPtr& reward : rewards) {
        if (const CurrencyReward* currency = reward ? reward->As<CurrencyReward>() : nullptr)
            // Whole, halves away from zero, never in exponent form.
            parts.push_back(fmt::format("{}x{:.0f}", EnumName(currency->Currency), std::round(currency->Amount)));
        else if (const SwagBoxReward* box = reward ? reward->As<SwagBoxReward>() : nullptr)
            parts.push_back(fmt::format("{}Boxx{}", EnumName(box->BoxType), box->Count));
        else if (reward && reward->As<NoAdsReward>())
            parts.emplace_back("NoAds");
        else
            parts.emplace_back("unknown");
    }
    return fmt::format("{}", fmt::join(parts, ","));
}

void FlightRewardsService::CloseCycle() {
    _cycle.reset();
}

// Does not save, and leaves the step alone; callers set their step and then call SaveAndNotify,
// which makes one write of it all.
void FlightRewardsService::ClearBar() {
    CloseCycle();
    FlightRewardsData& data = Data();
    data.Progress = 0;
    data.FlightsInCycle = 0;
    data.UnseenGain = 0;
}

void FlightRewardsService::SaveAndNotify() {
    Save();
    OnProgressChanged.Raise();
}

// The unseen gain is dropped, so the lobby has no flight gain left to show for a value set by
// hand. The flight count stays.
void FlightRewardsService::SetProgressPercent(float percent) {
    CloseCycle();
    Data().Progress = std::clamp(percent, 0.0f, FullBar);
    Data().UnseenGain = 0;
    SaveAndNotify();
}

void FlightRewardsService::ResetCurrentProgress() {
    ClearBar();
    SaveAndNotify();
}

void FlightRewardsService::GoToStep(int index) {
    // Must precede the clamp, whose upper bound would be -1, below its lower one.
    if (StepCount() == 0) return;
    ClearBar();
    Data().FirstSteps = FlightRewardsData::FirstStepsState::Done;
    Data().StepIndex = std::clamp(index, 0, StepCount() - 1);
    SaveAndNotify();
}

void FlightRewardsService::GoToFirstStep(int index) {
    if (FirstStepCount() == 0) return;
    ClearBar();
    Data().FirstSteps = FlightRewardsData::FirstStepsState::Playing;
    Data().FirstStepIndex = std::clamp(index, 0, FirstStepCount() - 1);
    SaveAndNotify();
}

// StepIndex is kept, so the loop goes on from where the record stood.
void FlightRewardsService::SkipFirstSteps() {
    ClearBar();
    Data().FirstSteps = FlightRewardsData::FirstStepsState::Done;
    SaveAndNotify();
}

// Sets the first steps to Playing directly, so a record that had finished them starts over as
// well.
void FlightRewardsService::ResetProgress() {
    ClearBar();
    Data().StepIndex = 0;
    Data().FirstStepIndex = 0;
    Data().FirstSteps = FlightRewardsData::FirstStepsState::Playing;
    SaveAndNotify();
}

} // namespace Vostrelin
