/*
 * Carries the player's league record through repeated seasons. The configs are loaded first, then
 * _activity is handed the record and from there drives everything through SwitchActivity: true
 * leads to StartIterationAsync, false to FinishLeague. Between the two, scored flights raise
 * UserBalance, and GetUpdatedLeaderboard either simulates the bots again or only moves the
 * player's row. FinishLeague fixes the place and leaves the promotion or demotion flags in the
 * record, and the next start turns them into a change of league. The table and the rank status
 * live in memory only, while places, flags, seed and waiting rewards are saved.
 */
#include "game/arena/leagues/ArenaLeagueService.h"

#include "engine/core/Random.h"
#include "engine/core/ScopeExit.h"
#include "engine/core/Strings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/levels/LevelController.h"
#include "game/saving/ProgressRecords.h"
#include "game/swag/skins/SkinsService.h"
#include "game/tutorial/FeatureUnlockService.h"

#include <cmath>

namespace Vostrelin {

namespace {

constexpr const char* ArenaKey = RemoteConfigKeys::ArenaSettings;
constexpr const char* LeaguesKey = RemoteConfigKeys::ArenaLeagues;
constexpr const char* RewardsKey = RemoteConfigKeys::ArenaLeaguesRewards;
constexpr const char* BotsKey = RemoteConfigKeys::ArenaLeaguesBots;
// One below the largest int, so that MaxSeed + 1, given to Random::Range as the upper argument,
// still fits in an int.
constexpr int MaxSeed = 2'147'483'646; // 2^31 - 2

// Gives -1 for an id outside the tier order. Callers must test for it before they cast the index
// to size_t.
int TierIndex(const std::vector<std::string>& order, std::string_view id) {
    const auto found = std::ranges::find(order, id);
    return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

} // namespace

// One list of keys serves the whole record, so a field that is left out here does not outlive the
// session. Renaming a key separates the field from values saved under the old one.
void ArenaLeaguesData::Describe(Fields& f) {
    f("FeatureUnlocked", FeatureUnlocked);
    f("UserBalance", UserBalance);
    f("UserLeagueRating", UserLeagueRating);
    f("UserPrevLeagueRating", UserPrevLeagueRating);
    f("UserPrevLeagueId", UserPrevLeagueId);
    f("PromotionAvailable", PromotionAvailable);
    f("DemotionAvailable", DemotionAvailable);
    f("WelcomeMessageShown", WelcomeMessageShown);
    f("CurrentLeagueSeed", CurrentLeagueSeed);
    f("CurrentLeagueId", CurrentLeagueId);
    f("UnAcquiredRewards", UnAcquiredRewards);
    f("LastBotProgressUpdateTimeLeftTicks", LastBotProgressUpdateTimeLeftTicks);
    f("LastUserLevelSimulationGenerated", LastUserLevelSimulationGenerated);
    f("TargetMultiplier", TargetMultiplier);
    f("LevelOnIterationStart", LevelOnIterationStart);
    f("PrevLevelOnIterationStart", PrevLevelOnIterationStart);
    f("IterationsStarted", IterationsStarted);
    // Applied only on reading and after the raw value has been filled in, so a stored count
    // outside the bounds is corrected before StartIterationAsync increments it.
    if (f.IsReading()) IterationsStarted = HeldToCountBounds("arena iterations", IterationsStarted);
    f("EventFinishTimeUtc", EventFinishTimeUtc);
    f("CurrentEventDurationTicks", CurrentEventDurationTicks);
}

// The handlers are subscribed here, before ActivateSeasons can run, so that a season which ends or
// starts inside Activate already reaches them.
ArenaLeagueService::ArenaLeagueService(IRemoteConfigProvider& remoteConfig, ArenaLeagueSettings& settings,
                                       Lazy<FeatureUnlockService> features, Lazy<LevelController> levels,
                                       SkinsService& skins, AnalyticsService& analytics, TimeService& time,
                                       BotStrategyCurves& curves)
    : AbstractService(PrefsKeyName), _remoteConfig(remoteConfig), _settings(settings), _features(features),
      _levels(levels), _skins(skins), _analytics(analytics), _generator(&curves), _activity(time), _rewards(settings) {
    _activity.SwitchActivity.Subscribe(this, &ArenaLeagueService::OnSwitchActivity);
    _activity.InitialIterationStarted.Subscribe(this, &ArenaLeagueService::OnInitialIterationStarted);
}

// A config that throws while being read is treated like a missing one: the result is empty, a
// warning is logged, and the caller picks the default. One bad config therefore does not stop the
// others from loading.
template <class T>
std::optional<T> ArenaLeagueService::TryGetConfig(std::string_view key) const {
    std::optional<T> config;
    try {
        config = _remoteConfig.TryGetRemoteConfig<T>(key);
    } catch (const std::exception&) {
        config.reset();
    }
    if (!config) Log::Warning("{} Remote config '{}' is missing or invalid", LogTag, key);
    return config;
}

void ArenaLeagueService::LoadRemoteConfigs() {
    _arenaSettings = TryGetConfig<ArenaSettingsConfig>(ArenaKey).value_or(ArenaSettingsConfig());
    _settings.LoadArenaLeagueConfig(
        TryGetConfig<ArenaLeaguesConfig>(LeaguesKey).value_or(ArenaLeaguesConfig()).Leagues);
    _settings.LoadArenaLeagueRewardsConfig(
        TryGetConfig<ArenaLeagueRewardsConfig>(RewardsKey).value_or(ArenaLeagueRewardsConfig()));
    // Kept as an optional instead of being replaced by a default, because the generator is
    // configured with the absence itself and the targets below have their own fallback.
    const std::optional<BotsConfig> bots = TryGetConfig<BotsConfig>(BotsKey);
    _generator.Configure(bots);
    // Both nested optionals are checked before BotStrategyTarget is dereferenced. If either is
    // empty, the built-in fallback targets are used.
    _targets = bots && bots->BotStrategyTarget && bots->BotStrategyTarget->BotStrategyEntries
                   ? BotStrategyTargetConfig::CreateFromDto(*bots->BotStrategyTarget)
                   : BotStrategyTargetConfig::Fallback();
}

// Must finish before PostInitialize, since ActivateSeasons does nothing until _configsLoaded is
// set.
Task<> ArenaLeagueService::Initialize(CancellationToken) {
    LoadRemoteConfigs();
    _configsLoaded = true;
    // A saved league id that the loaded settings do not know, for example after a tier was removed
    // from the config, is replaced by the first tier. If there is no first tier with an id, the
    // record stays as it is.
    if (!_settings.FindLeague(Data().CurrentLeagueId)) {
        if (const ArenaLeague* first = _settings.GetFirstTier(); first && first->Id) {
            Data().CurrentLeagueId = first->Id->id;
            Save();
        }
    }
    Log::Info("{} Current league [{}] seed: {}", LogTag, Data().CurrentLeagueId, Data().CurrentLeagueSeed);
    return {};
}

Task<> ArenaLeagueService::PostInitialize(CancellationToken) {
    _features->OnFeatureUnlocked.Subscribe(this, &ArenaLeagueService::HandleFeatureUnlocked);
    _levels->OnPlainDistanceCommitted.Subscribe(this, &ArenaLeagueService::HandleFlightDistance);
    // Covers a player who has the feature already and for whom no unlock event may come in this
    // session. Everyone else reaches ActivateSeasons through HandleFeatureUnlocked.
    if (FeatureUnlocked()) ActivateSeasons();
    return {};
}

// Resolves the lazy services again to unsubscribe, so they must still exist at this point. The
// handlers are detached before _activity is disposed, so nothing it might raise then comes back
// here.
void ArenaLeagueService::Dispose() {
    _features->OnFeatureUnlocked.Unsubscribe(this);
    _levels->OnPlainDistanceCommitted.Unsubscribe(this);
    _activity.SwitchActivity.Unsubscribe(this);
    _activity.InitialIterationStarted.Unsubscribe(this);
    _activity.Dispose();
}

// The first status wins until it is cleared with None. While RankUp is pending, a later RankDown
// is dropped, and Unchanged counts as pending too.
void ArenaLeagueService::SetRankStatus(RankStatus status) {
    if (status == RankStatus::None || _rankStatus == RankStatus::None) _rankStatus = status;
}

// Cut to whole hours, not rounded: a season of 47.9 hours counts as 47.
int ArenaLeagueService::TotalTimeHours() const {
    return static_cast<int>(_activity.CurrentEventDuration().TotalHours());
}

// With a duration of 48 hours and 45.5 left, 2.5 hours have passed and the result is 2. The inner
// max keeps the upper bound at 0 or more, because std::clamp is undefined when its upper bound
// lies below the lower one.
int ArenaLeagueService::PassedTimeHours() const {
    const TimeSpan passed = _activity.CurrentEventDuration() - _activity.TimeLeft();
    return std::clamp(static_cast<int>(passed.TotalHours()), 0, std::max(0, TotalTimeHours()));
}

// Turns the zero-based progress index into a level from 1 upwards. A negative index also gives 1.
int ArenaLeagueService::UserLevel() const {
    return std::max(1, _levels->ProgressLevelIndex() + 1);
}

// Not a plain getter: the first call that finds the feature unlocked latches it, puts the player
// into the first tier and saves. The rating of -1 means no table yet, which makes UserPlace 0.
// Later calls return at the first line and leave the league alone.
bool ArenaLeagueService::FeatureUnlocked() {
    if (Data().FeatureUnlocked) return true;
    if (!_features->IsFeatureUnlocked(Feature::Leagues)) return false;
    Data().FeatureUnlocked = true;
    Data().UserLeagueRating = -1;
    if (const ArenaLeague* first = _settings.GetFirstTier(); first && first->Id) Data().CurrentLeagueId = first->Id->id;
    Save();
    return true;
}

void ArenaLeagueService::HandleFeatureUnlocked(Feature feature) {
    if (feature != Feature::Leagues) return;
    // Read before FeatureUnlocked(), which may set the same flag. Only the call that sees the
    // change from false to true raises the event, so repeated notifications do not announce the
    // unlock twice.
    const bool before = Data().FeatureUnlocked;
    if (!FeatureUnlocked()) return;
    if (!before) {
        Log::Info("{} Feature unlocked", LogTag);
        FeatureUnlockedEvent.Raise();
    }
    ActivateSeasons();
}

void ArenaLeagueService::ActivateSeasons() {
    if (!_configsLoaded || _activity.IsActivated()) return;
    // The activity receives the addresses of the settings and of the record and works on them
    // directly. Both must stay where they are, so later changes have to be assigned into them.
    _activity.Activate(&_arenaSettings, &Data(), [this] { Save(); });
}

void ArenaLeagueService::HandleFlightDistance(uint64_t plainDistance) {
    // Distance counts only on a tournament level that is not a visit to a passed city. It must
    // also fall inside a running season, as checked below; otherwise it is dropped and not kept
    // for the next one.
    if (plainDistance == 0 || !FlightScores(_levels->IsTournamentLevel(), _levels->IsVisitingPassedCity())) return;
    if (!FeatureUnlocked() || !_activity.IsEventActive()) return;
    AddToUserBalance(plainDistance);
    Log::Info("{} +{} points for the flight, season total {}", LogTag, plainDistance, Data().UserBalance);
}

// The new balance is saved before the event is raised, so listeners see a total that is already
// stored. The table is not touched here; the player's row catches up in UpdateUserPosition or at
// the next rebuild.
void ArenaLeagueService::AddToUserBalance(uint64_t points) {
    if (points == 0) return;
    Data().UserBalance += points;
    Save();
    BalanceChanged.Raise();
}

const ArenaLeague* ArenaLeagueService::GetCurrentLeague() const {
    return _settings.FindLeague(Data().CurrentLeagueId);
}

// Reads the flags left by ParseLeagueResult and looks one step along the tier order. In an order
// of A, B, C with the player in B, promotion gives C and demotion gives A. Without a flag, at the
// end of the order, or when the neighbour is not found, the current league is returned, which may
// be null.
const ArenaLeague* ArenaLeagueService::GetNextLeague() const {
    const ArenaLeaguesData& data = Data();
    const ArenaLeague* current = GetCurrentLeague();
    const std::vector<std::string>& order = _settings.TierIdsOrder();
    const int index = TierIndex(order, data.CurrentLeagueId);
    if (data.PromotionAvailable && index >= 0 && index < static_cast<int>(order.size()) - 1) {
        const ArenaLeague* up = _settings.FindLeague(order[static_cast<size_t>(index + 1)]);
        return up ? up : current;
    }
    if (data.DemotionAvailable && index > 0)
        if (const ArenaLeague* down = _settings.FindLeague(order[static_cast<size_t>(index - 1)])) return down;
    return current;
}

void ArenaLeagueService::OnSwitchActivity(bool active) {
    if (active) {
        StartIterationAsync().Forget();
        return;
    }
    // FinishLeague has to come first: the event sent next reads the previous league, its place and
    // the last score, which are all written there.
    FinishLeague(Data().CurrentLeagueId);
    SendIterationCompleted();
}

void ArenaLeagueService::OnInitialIterationStarted() {
    InitialSeasonStarted.Raise();
}

Task<> ArenaLeagueService::StartIterationAsync() {
    // Empty when no season has finished since the program started, and then there is nothing to
    // wait for. Otherwise the promotion flags read below must come from the completed finish.
    if (_finishCompletionSource) co_await _finishCompletionSource->GetTask();
    const ArenaLeague* previous = GetCurrentLeague();
    const ArenaLeague* next = GetNextLeague();
    // Sent before UpdateArenaLeagueState, which overwrites CurrentLeagueId. Afterwards the old
    // league could no longer be read from the record, and GetNextLeague would count its step from
    // the new one.
    if (previous && next && previous != next) SendRankUpdated(*previous, *next);
    UpdateArenaLeagueState();
    _users.clear();
    _botSimulations.clear();
    _leaderboardNeedsFullUpdate = true;

    ArenaLeaguesData& data = Data();
    data.LevelOnIterationStart = UserLevel();
    // Zero means that no season has finished yet, so the first season uses its own starting level
    // as the previous one. Later FinishLeague supplies the value.
    if (data.PrevLevelOnIterationStart == 0) data.PrevLevelOnIterationStart = data.LevelOnIterationStart;
    data.TargetMultiplier = 1;
    // Makes the unforced UpdateLeaderboard call below rebuild the table whatever time is left,
    // since the old mark belongs to the last season's countdown.
    data.LastBotProgressUpdateTimeLeftTicks = ArenaLeaguesData::Never;
    ++data.IterationsStarted;
    Save();
    UpdateLeaderboard(false, false);
    // The rebuild has just compared the new place with the last season's and set a status.
    // Clearing it lets the new season begin with no rank change pending.
    _rankStatus = RankStatus::None;
    Log::Info("{} Season started in {}, ends in {}", LogTag, data.CurrentLeagueId,
              ArenaTimeFormatter::Format(_activity.TimeLeft()));
    SendIterationStarted();
    SeasonStarted.Raise();
}

// Run once per season start. The promotion and demotion flags stay set until the next finish, so a
// second call would move the player another tier.
void ArenaLeagueService::UpdateArenaLeagueState() {
    ArenaLeaguesData& data = Data();
    data.WelcomeMessageShown = true;
    // Chosen once per season and saved, because every table of the season is simulated from this
    // seed.
    data.CurrentLeagueSeed = Engine::Random::Range(1, MaxSeed + 1);
    if (const ArenaLeague* next = GetNextLeague(); next && next->Id) data.CurrentLeagueId = next->Id->id;
}

// Expects a place counted from 1. Promotion is tested first, so it wins where both conditions
// hold: with a promotion Max of 5, places 1 to 5 promote whatever the demotion range says.
ArenaLeagueResult ArenaLeagueService::GetResultForLeague(const ArenaLeague& league, int place) {
    if (league.PromotionPlaceRange && place <= league.PromotionPlaceRange->Max) return ArenaLeagueResult::Promote;
    if (league.DemotionPlaceRange && league.DemotionPlaceRange->Max >= 1)
        return place > league.DemotionPlaceRange->Max ? ArenaLeagueResult::Demote : ArenaLeagueResult::Stand;
    const int promoted = league.PromotionPlaceRange ? league.PromotionPlaceRange->Max : 0;
    return place >= league.ParticipantsCount - promoted ? ArenaLeagueResult::Demote : ArenaLeagueResult::Stand;
}

// Turns a result into flags only where a neighbouring tier exists. With three tiers, Promote at
// index 2 and Demote at index 0 both leave the flags false, and so does a league outside the
// order. Both flags are cleared first, so nothing remains from an earlier season.
void ArenaLeagueService::ParseLeagueResult(ArenaLeagueResult result, const ArenaLeague& league) {
    ArenaLeaguesData& data = Data();
    data.PromotionAvailable = data.DemotionAvailable = false;
    const std::vector<std::string>& order = _settings.TierIdsOrder();
    const int index = league.Id ? TierIndex(order, league.Id->id) : -1;
    const int count = static_cast<int>(order.size());
    if (result == ArenaLeagueResult::Promote) data.PromotionAvailable = count >= 2 && index >= 0 && index < count - 1;
    if (result == ArenaLeagueResult::Demote) data.DemotionAvailable = count >= 2 && index > 0;
}

// OnSwitchActivity passes a reference to CurrentLeagueId itself, so that field must not be written
// here while leagueId is still in use. The league changes only at the next start.
void ArenaLeagueService::FinishLeague(const std::string& leagueId) {
    const CompletionSource<> finished;
    _finishCompletionSource = finished;
    // Completes the source on every way out, exceptions included. Without it a start that waits in
    // StartIterationAsync would never resume.
    const ScopeExit done([finished] { finished.TrySetResult(); });
    // The final ranking takes the bots at the full season length and must run before UserBalance
    // is set to zero below; otherwise the player would be ranked with no points.
    UpdateLeaderboard(false, true);
    ArenaLeaguesData& data = Data();
    const int place = data.UserLeagueRating + 1;
    _rankStatus = RankStatus::None;
    data.UserPrevLeagueId = leagueId;
    data.UserPrevLeagueRating = place;
    // Takes the score and empties the balance in one step. The score is kept in memory for the
    // completion event, while the next season counts from 0.
    _lastSeasonScore = std::exchange(data.UserBalance, 0);
    // Added to what waits, so that a season that was never looked at still pays.
    for (LeagueReward& reward : _rewards.GetRewardsForLeague(leagueId, place))
        data.UnAcquiredRewards.push_back(std::move(reward));
    if (const ArenaLeague* league = _settings.FindLeague(leagueId))
        ParseLeagueResult(GetResultForLeague(*league, place), *league);
    // Saves the starting level of the finished season before the next start overwrites
    // LevelOnIterationStart.
    data.PrevLevelOnIterationStart = data.LevelOnIterationStart;
    Save();
    Log::Info("{} Season finished in {}: place {}, score {}, promotion={} demotion={} rewards={}", LogTag, leagueId,
              place, _lastSeasonScore, data.PromotionAvailable, data.DemotionAvailable, data.UnAcquiredRewards.size());
    SeasonFinished.Raise();
}

// Also records the level used for this simulation. UpdateLeaderboard compares it with the current
// level and rebuilds the table once the player has risen above it.
const std::vector<ArenaBotData>& ArenaLeagueService::GetUpdatedSimulations(const ArenaLeague& league, int passedHours) {
    ArenaLeaguesData& data = Data();
    data.LastUserLevelSimulationGenerated = UserLevel();
    const float scale = static_cast<float>(league.TargetCoins) * data.TargetMultiplier;
    std::optional<BotSimulationConfig> distribution;
    // Anything other than a JSON object leaves the distribution empty, and the builder is then
    // given no league-specific one.
    if (league.BotDistribution.is_object())
        distribution = FromJson<BotSimulationConfig>(league.BotDistribution, JsonForm::General, LeaguesKey);
    _botSimulations = _generator.CreateBuilder()
                          .WithBotSimulationConfig(distribution)
                          .WithMaxCoins(CoinCount(std::floor(static_cast<double>(scale))))
                          .WithPassedTimeHours(passedHours)
                          .WithTotalTimeHours(TotalTimeHours())
                          .WithSeed(data.CurrentLeagueSeed)
                          .WithBotsCount(league.ParticipantsCount)
                          .WithUserLevel(UserLevel())
                          .WithBotStrategyTargetConfig(&_targets)
                          .WithSettings(&_settings)
                          .Build(_generator);
    return _botSimulations;
}

std::vector<LeagueUser> ArenaLeagueService::BuildRows(const ArenaLeague& league, int hours) {
    GetUpdatedSimulations(league, hours);
    // At least one row is made, so that rows.back() is valid even when the simulation gives no
    // bots. With 30 bots, 29 keep their rows and the player takes the last; with none, the player
    // stands alone.
    std::vector<LeagueUser> rows(std::max<size_t>(1, _botSimulations.size()));
    for (size_t i = 0; i < _botSimulations.size(); ++i) {
        const ArenaBotData& bot = _botSimulations[i];
        rows[i] = {bot.Nickname, bot.Coins, bot.TotalExperience, bot.Avatar, false};
    }
    rows.back() = CreatePlayerUser(); // the last bot gives up its seat
    return rows;
}

// Highest coins first. The sort is stable, so equal scores keep their earlier order: in a fresh
// table the player comes from the last row and therefore stands below bots with the same score.
void ArenaLeagueService::SortUsers() {
    std::ranges::stable_sort(_users, std::greater<>(), &LeagueUser::Coins);
}

int ArenaLeagueService::PlayerIndex() const {
    const auto found = std::ranges::find_if(_users, &LeagueUser::IsUser);
    return found == _users.end() ? -1 : static_cast<int>(found - _users.begin());
}

// With isEnd the check for a due update is skipped and the bots are taken at the full season
// length. Otherwise the call may return without touching the table, as it does when the current
// league is unknown.
void ArenaLeagueService::UpdateLeaderboard(bool forced, bool isEnd) {
    const ArenaLeague* league = GetCurrentLeague();
    if (!league) return;
    ArenaLeaguesData& data = Data();
    int hours = TotalTimeHours();
    if (!isEnd) {
        const int64_t timeLeft = _activity.TimeLeft().Ticks();
        // Time left counts down, so stored minus current is the time since the last rebuild: 60
        // minutes stored and 50 left gives 10, which is due, while 55 left is not. The Never mark
        // is tested first, so it does not enter the subtraction.
        const bool due = data.LastBotProgressUpdateTimeLeftTicks == ArenaLeaguesData::Never || forced ||
                         data.LastBotProgressUpdateTimeLeftTicks - timeLeft >= BotProgressUpdateThreshold.Ticks() ||
                         UserLevel() > data.LastUserLevelSimulationGenerated;
        if (!due) return;
        data.LastBotProgressUpdateTimeLeftTicks = timeLeft;
        hours = PassedTimeHours();
    }
    _users = BuildRows(*league, hours);
    SortUsers();
    const int old = data.UserLeagueRating;
    data.UserLeagueRating = PlayerIndex();
    // A pending status is kept. Otherwise a smaller index is a better place: from 4 to 2 is
    // RankUp, from 2 to 4 RankDown. A first table, where old is -1, and a season's end count as
    // Unchanged.
    if (_rankStatus == RankStatus::None) {
        if (!isEnd && old >= 0 && old != data.UserLeagueRating)
            _rankStatus = data.UserLeagueRating > old ? RankStatus::RankDown : RankStatus::RankUp;
        else
            _rankStatus = RankStatus::Unchanged;
    }
    _leaderboardNeedsFullUpdate = false;
    Save();
}

// The cheap path between rebuilds: only the player's row is replaced and the bots keep their last
// simulated scores. Without a player row, as before the first table, it does nothing.
void ArenaLeagueService::UpdateUserPosition() {
    const int index = PlayerIndex();
    if (index < 0) return;
    // The place, the rating and the shown score are all read before the row and the record are
    // overwritten, since the comparison and the analytics event below need the old values.
    const int previousPlace = UserPlace();
    const int old = Data().UserLeagueRating;
    const uint64_t shown = _users[static_cast<size_t>(index)].Coins;
    _users[static_cast<size_t>(index)] = CreatePlayerUser();
    // Tested after the row was replaced, so a newly selected skin or a new level shows even when
    // the score, and with it the order, has not changed.
    if (shown == Data().UserBalance) return;
    SortUsers();
    Data().UserLeagueRating = PlayerIndex();
    Save();
    if (Data().UserLeagueRating == old) return;
    if (_rankStatus == RankStatus::None)
        _rankStatus = Data().UserLeagueRating > old ? RankStatus::RankDown : RankStatus::RankUp;
    SendUserPositionUpdate(previousPlace, UserPlace());
}

const std::vector<LeagueUser>& ArenaLeagueService::GetUpdatedLeaderboard() {
    // _users is not saved, so the first request after a launch may find it empty and forces a
    // rebuild. The returned reference is to the member itself, and its rows change with the next
    // update.
    if (_leaderboardNeedsFullUpdate || _users.empty())
        UpdateLeaderboard(true, false);
    else
        UpdateUserPosition();
    return _users;
}

// A skin with a blank name or without a preview picture falls back to the default nickname or
// avatar from the settings, each on its own.
LeagueUser ArenaLeagueService::CreatePlayerUser() const {
    LeagueUser user{.Coins = Data().UserBalance, .Experience = static_cast<uint64_t>(UserLevel()), .IsUser = true};
    const SkinConfig& skin = _skins.GetSelectedSkin();
    const std::string name = Strings::Trim(skin.displayName);
    user.Name = name.empty() ? _settings.DefaultPlayerNickname() : name;
    user.Avatar = skin.preview ? skin.preview : _settings.DefaultPlayerAvatar();
    return user;
}

// Falls back to the id itself when the league is unknown or has no name, so the analytics rank is
// not left blank for a known id.
std::string ArenaLeagueService::LeagueName(std::string_view leagueId) const {
    const ArenaLeague* league = _settings.FindLeague(leagueId);
    if (!league || !league->Id || league->Id->name.empty()) return std::string(leagueId);
    return league->Id->name;
}

void ArenaLeagueService::Send(const char* name, AnalyticsParams parameters) {
    _analytics.TrySendEvent(name, std::move(parameters));
}

void ArenaLeagueService::SendIterationStarted() {
    Send(ArenaLeaguesAnalytics::IterationStarted, {{"iterationId", int64_t{Data().IterationsStarted}},
                                                   {"rank", LeagueName(Data().CurrentLeagueId)},
                                                   {"position", int64_t{UserPlace()}}});
}

// Uses the previous-league fields and _lastSeasonScore because FinishLeague has already emptied
// the balance by the time this is sent.
void ArenaLeagueService::SendIterationCompleted() {
    Send(ArenaLeaguesAnalytics::IterationCompleted, {{"iterationId", int64_t{Data().IterationsStarted}},
                                                     {"rank", LeagueName(Data().UserPrevLeagueId)},
                                                     {"position", int64_t{Data().UserPrevLeagueRating}},
                                                     {"score", static_cast<double>(_lastSeasonScore)}});
}

void ArenaLeagueService::SendRankUpdated(const ArenaLeague& previous, const ArenaLeague& next) {
    Send(ArenaLeaguesAnalytics::RankUpdated, {{"prevRank", previous.Id ? previous.Id->name : std::string()},
                                              {"newRank", next.Id ? next.Id->name : std::string()},
                                              {"prevRankFinalPosition", int64_t{Data().UserPrevLeagueRating}}});
}

void ArenaLeagueService::SendUserPositionUpdate(int previousPlace, int newPlace) {
    Send(ArenaLeaguesAnalytics::UserPositionUpdate, {{"iterationId", int64_t{Data().IterationsStarted}},
                                                     {"prevPosition", int64_t{previousPlace}},
                                                     {"newPosition", int64_t{newPlace}},
                                                     {"coinsScore", static_cast<double>(Data().UserBalance)}});
}

void ArenaLeagueService::SendMainPopupOpen() {
    Send(ArenaLeaguesAnalytics::MainPopupOpen, {{"iterationId", int64_t{Data().IterationsStarted}},
                                                {"rank", LeagueName(Data().CurrentLeagueId)},
                                                {"position", int64_t{UserPlace()}}});
}

void ArenaLeagueService::SendRewardPopupShown(int place, const RewardList& rewards) {
    // Adds up all entries of one currency: coin rewards of 100 and 50 report 150. Null entries and
    // rewards of other kinds are skipped, and a currency that does not occur reports 0.
    const auto sum = [&rewards](Currency currency) {
        double total = 0;
        for (const RewardPtr& reward : rewards)
            if (const auto* coins = reward ? reward->As<CurrencyReward>() : nullptr;
                coins && coins->Currency == currency)
                total += coins->Amount;
        return total;
    };
    Send(ArenaLeaguesAnalytics::RewardPopupShown, {{"iterationId", int64_t{Data().IterationsStarted}},
                                                   {"rank", LeagueName(Data().UserPrevLeagueId)},
                                                   {"position", int64_t{place}},
                                                   {"coinsReward", sum(Currency::Coins)},
                                                   {"rubiesReward", sum(Currency::Rubies)},
                                                   {"ticketsReward", sum(Currency::Tickets)},
                                                   {"nitroReward", sum(Currency::Nitro)},
                                                   {"skipitsReward", sum(Currency::Skipits)}});
}

void ArenaLeagueService::DevForceUnlock() {
    _features->ForceUnlock(Feature::Leagues);
    // Called directly, so the unlock does not depend on ForceUnlock raising its event. If that
    // event has already come through, the latch is set and FeatureUnlockedEvent is not raised a
    // second time.
    HandleFeatureUnlocked(Feature::Leagues);
}

void ArenaLeagueService::DevAddPoints(uint64_t points) {
    if (!FeatureUnlocked()) DevForceUnlock();
    if (!_activity.IsEventActive()) {
        Log::Warning("{} No active season: points are not counted", LogTag);
        return;
    }
    AddToUserBalance(points);
    // Moves the player's row at once, without waiting for the next request for the table.
    UpdateUserPosition();
}

void ArenaLeagueService::DevSkipHours(double hours) {
    _activity.DevShiftHours(hours);
    // Bots depend on the hours passed, so after a shift of the clock the next request must
    // simulate them again, not just move the player's row.
    _leaderboardNeedsFullUpdate = true;
    Log::Info("{} Skipped {}h. {}", LogTag, hours, DevDescribe());
}

void ArenaLeagueService::DevFinishSeasonNow() {
    _activity.DevFinishNow();
}

// Clears progress but keeps the unlock and the season's end and length, so a running season goes
// on with the player back in the first tier and without points.
void ArenaLeagueService::DevReset() {
    const bool unlocked = Data().FeatureUnlocked;
    ArenaLeaguesData fresh;
    fresh.FeatureUnlocked = unlocked;
    if (const ArenaLeague* first = _settings.GetFirstTier(); first && first->Id) fresh.CurrentLeagueId = first->Id->id;
    if (unlocked) fresh.UserLeagueRating = -1;
    fresh.EventFinishTimeUtc = Data().EventFinishTimeUtc;
    fresh.CurrentEventDurationTicks = Data().CurrentEventDurationTicks;
    // Assigned into the existing record, because the activity holds its address from
    // ActivateSeasons.
    Data() = fresh;
    Save();
    _users.clear();
    _leaderboardNeedsFullUpdate = true;
}

// Returns early while locked. An unknown current league is printed with 0 players and 0 promotion
// places, so the null pointer is not dereferenced.
std::string ArenaLeagueService::DevDescribe() {
    if (!Data().FeatureUnlocked) return "Leagues: locked";
    const ArenaLeaguesData& data = Data();
    const ArenaLeague* league = GetCurrentLeague();
    return fmt::format("League {} ({} players, top {} go up)\nPoints {}, place {}\nSeason {}: {} left, hour {} of {}\n"
                       "Last season: {} place {}, {} rewards to show\nPromotion {}, demotion {}, welcome {}, seed {}",
                       _settings.GetLeagueName(data.CurrentLeagueId), league ? league->ParticipantsCount : 0,
                       league && league->PromotionPlaceRange ? league->PromotionPlaceRange->Max : 0, data.UserBalance,
                       UserPlace(), _activity.IsEventActive() ? "running" : "not running",
                       ArenaTimeFormatter::Format(_activity.TimeLeft()), PassedTimeHours(), TotalTimeHours(),
                       data.UserPrevLeagueId, data.UserPrevLeagueRating, data.UnAcquiredRewards.size(),
                       data.PromotionAvailable, data.DemotionAvailable, data.WelcomeMessageShown,
                       data.CurrentLeagueSeed);
}

} // namespace Vostrelin
