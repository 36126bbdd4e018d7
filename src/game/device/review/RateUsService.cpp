/*
 * Decides when to ask the player for a store rating, and remembers having asked. The config picks
 * one moment, and an upgrade, a flight result or a ready lobby leads to a request only when that
 * moment is its own and CanRequest agrees. For the lobby moment, OnFlightResultShown only saves a
 * pending mark, which OnLobbyReady picks up later. The requests meet in RequestAsync, which saves
 * the state, calls the store and reports both ends to analytics.
 */
#include "game/device/review/RateUsService.h"

#include "engine/core/ScopeExit.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/review/NativeStoreReview.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

constexpr double PigUpdateTimeoutSeconds = 3;
constexpr float LobbyFreeSettleSeconds = 0.5f;

// Checks a range, so a moment added to the enum outside these two ends stays off until the range
// is widened.
bool IsKnownMoment(int moment) {
    return moment >= static_cast<int>(RateUsMoment::AfterCardUpgrade) &&
           moment <= static_cast<int>(RateUsMoment::LobbyAfterFlight);
}

} // namespace

void RateUsConfig::Describe(Fields& f) {
    f("Enabled", Enabled);
    f("OnPigCardLevelAchieved", OnPigCardLevelAchieved);
    f("Moment", Moment);
}

void RateUsData::Describe(Fields& f) {
    f("Requested", Requested);
    f("LobbyPromptPending", LobbyPromptPending);
    f("LobbyPromptCardLevel", LobbyPromptCardLevel);
}

RateUsService::RateUsService(IRemoteConfigProvider& remoteConfig, UpgradeController& upgradeController,
                             PopupService& popupService, AnalyticsService& analytics, NativeStoreReview& storeReview,
                             Container& resolver)
    : RemoteConfigService("RateUs", RemoteConfigKeys::RateUs, remoteConfig), _upgradeController(upgradeController),
      _popupService(popupService), _analytics(analytics), _storeReview(storeReview), _lobby(resolver, popupService) {}

void RateUsService::LoadRemoteConfig() {
    // A missing config falls back to the defaults. An unknown moment is only logged here;
    // CanRequest is what keeps the prompt off.
    _configuration = _remoteConfigProvider.TryGetRemoteConfig<RateUsConfig>(ConfigKey()).value_or(RateUsConfig{});
    if (!IsKnownMoment(_configuration.Moment))
        Log::Error("[RateUs] Unknown rateUsMoment {} — the prompt is off.", _configuration.Moment);
}

Task<> RateUsService::PostInitialize(CancellationToken) {
    _upgradeController.OnUpgradeApplied.Subscribe(this, [this](const UpgradeTrackConfig& track, int, int pigLevel) {
        if (&track != _upgradeController.GetTrackByCategory(UpgradeCategory::Pig) || !CanRequest()) return;
        // At least, not exactly: with a card level of 3, an upgrade to 4 still asks if the one to
        // 3 came to nothing.
        if (Moment() == RateUsMoment::AfterCardUpgrade && pigLevel >= _configuration.OnPigCardLevelAchieved)
            RequestAfterUpgradeFeedbackAsync(pigLevel).Forget();
    });
    _upgradeController.OnPigRuntimeConfigUpdated.Subscribe(this, [this] { _pigUpdatedSinceUpgrade = true; });
    return {};
}

void RateUsService::OnFlightResultShown() {
    if (!CanRequest()) return;
    const int level = CurrentPigCardLevel();
    if (level < _configuration.OnPigCardLevelAchieved) return;
    if (Moment() == RateUsMoment::LobbyAfterFlight) {
        Data().LobbyPromptPending = true;
        // Kept with the mark, so that the lobby prompt reports the level at the flight, not the
        // one at the time of asking.
        Data().LobbyPromptCardLevel = level;
        Save();
    } else if (Moment() == RateUsMoment::FlightResult) {
        RequestAsync(RateUsMoment::FlightResult, level).Forget();
    }
}

void RateUsService::OnLobbyReady() {
    if (CanRequest() && Moment() == RateUsMoment::LobbyAfterFlight && Data().LobbyPromptPending)
        RequestWhenLobbyFreeAsync(Data().LobbyPromptCardLevel).Forget();
}

// The saved flag stops repeats for good, while _requestInProgress covers the waits before it is
// set.
bool RateUsService::CanRequest() const {
    return _configuration.Enabled && IsKnownMoment(_configuration.Moment) && !Data().Requested && !_requestInProgress;
}

std::string RateUsService::DevDescribe() const {
    const RateUsData& data = Data();
    return fmt::format("Enabled: {} | Card level: {} | Moment: {} | Requested: {} | Lobby prompt pending: {} | "
                       "Pig card now: {}",
                       _configuration.Enabled ? "True" : "False", _configuration.OnPigCardLevelAchieved,
                       _configuration.Moment, data.Requested ? "True" : "False",
                       data.LobbyPromptPending ? fmt::format("yes (card {})", data.LobbyPromptCardLevel) : "no",
                       CurrentPigCardLevel());
}

// Skips CanRequest, so it asks even when the prompt is disabled or was already requested.
void RateUsService::DevRequestNow() {
    RequestAsync(Moment(), CurrentPigCardLevel()).Forget();
}

void RateUsService::DevResetState() {
    Data().Requested = false;
    Data().LobbyPromptPending = false;
    Data().LobbyPromptCardLevel = 0;
    Save();
}

AnalyticsParams RateUsService::EventParams(RateUsMoment moment, int cardLevel) {
    return {{"rateUsMoment", static_cast<int>(moment)}, {"cardLevel", cardLevel}};
}

int RateUsService::CurrentPigCardLevel() const {
    const auto* track = _upgradeController.GetTrackByCategory(UpgradeCategory::Pig);
    // Without a track the level is 0, which falls short of any positive card level.
    return track ? _upgradeController.GetPigLevel(*track) : 0;
}

Task<> RateUsService::RequestAfterUpgradeFeedbackAsync(int cardLevel) {
    _requestInProgress = true;
    // Runs however the coroutine ends, an exception included; otherwise one failed wait would
    // block requests for the rest of the run.
    const ScopeExit done([this] { _requestInProgress = false; });
    // Cleared before waiting, or an update from an earlier upgrade would end the wait at once.
    _pigUpdatedSinceUpgrade = false;
    co_await WaitUntilOrTimeout([this] { return _pigUpdatedSinceUpgrade; }, PigUpdateTimeoutSeconds);
    // Ends when the popups are done or when the player leaves the lobby, which is why the lobby is
    // checked again below.
    co_await WaitWhile([this] { return _popupService.IsBusy() && _lobby.IsInLobby(); });
    if (_lobby.IsInLobby())
        co_await RequestAsync(RateUsMoment::AfterCardUpgrade, cardLevel);
    else
        Log::Info("[RateUs] Left the lobby before the upgrade feedback ended — the next pig upgrade retries.");
}

Task<> RateUsService::RequestWhenLobbyFreeAsync(int cardLevel) {
    _requestInProgress = true;
    const ScopeExit done([this] { _requestInProgress = false; });
    // If the wait gives false, nothing has been saved: the pending mark stays, and the next ready
    // lobby tries again.
    if (co_await _lobby.WaitAsync(LobbyFreeSettleSeconds))
        co_await RequestAsync(RateUsMoment::LobbyAfterFlight, cardLevel);
}

Task<> RateUsService::RequestAsync(RateUsMoment moment, int cardLevel) {
    // Saved first: a game that is killed under the prompt must not ask again.
    Data().Requested = true;
    // Cleared in the same save as the flag is set, so no mark outlives the request it stood for.
    Data().LobbyPromptPending = false;
    Save();

    Log::Info("[RateUs] Requesting the store rating prompt (moment {}, pig card level {}).", EnumName(moment),
              cardLevel);
    _analytics.TrySendEvent("rate_us_requested", EventParams(moment, cardLevel));

    const StoreReviewResult result = co_await _storeReview.RequestAsync();
    AnalyticsParams params = EventParams(moment, cardLevel);
    params["result"] = result.IsSuccess ? "completed" : "error";
    // Sent on success too, where it holds the store's code for no error.
    params["errorCode"] = result.ErrorCode;
    _analytics.TrySendEvent("rate_us_closed", params);
}

} // namespace Vostrelin
