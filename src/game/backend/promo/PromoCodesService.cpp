/*
 * Redeems promo codes through the PlayFab session and keeps the player's promo record.
 * `RedeemAsync` cleans the code, answers codes used up in older versions locally, sends the others
 * to the backend, and lets `PromoOutcomeMapper` turn the reply into an outcome and work on the
 * pending queue. The service also remembers that a PlayFab account exists, which decides whether
 * there is one to delete. `Initialize` must have finished before a login may write to that record.
 */
#include "game/backend/promo/PromoCodesService.h"

#include "engine/core/Enum.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/PlayFabSession.h"
#include "game/backend/promo/PromoAnalytics.h"
#include "game/backend/promo/PromoCodeInput.h"
#include "game/backend/promo/PromoOutcomeMapper.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {
namespace {

constexpr char RedeemFunction[] = "RedeemPromoCode";
constexpr char DeleteAccountFunction[] = "DeleteMyAccount";
constexpr int RequestVersion = 1;
constexpr double DeleteAccountTimeout = 5;

} // namespace

PromoCodesService::PromoCodesService(PlayFabSession& session, Lazy<RewardService> rewards,
                                     Lazy<RewardResolver> rewardResolver, Lazy<SwagBoxService> swagBoxes,
                                     Lazy<SkinsService> skins, Lazy<PropsService> props, PopupService& popups,
                                     AnalyticsService& analytics, IRemoteConfigProvider& remoteConfig)
    : RemoteConfigService("PromoCodes", RemoteConfigKeys::PromoCodes, remoteConfig), _session(session),
      _rewards(rewards), _rewardResolver(rewardResolver), _swagBoxes(swagBoxes), _skins(skins), _props(props),
      _popups(popups), _analytics(analytics) {
    // Subscribed in the constructor because the login can come before `Initialize` has run.
    session.LoggedIn.Subscribe(this, [this] { OnLoggedIn(); });
}

Task<> PromoCodesService::Initialize(CancellationToken ct) {
    co_await RemoteConfigService::Initialize(ct);
    _initialized = true;
    // Makes up for a login that `OnLoggedIn` could only note at the time.
    if (_loggedInBeforeInitialize) MarkAccountCreated();
}

// Without a remote record the defaults apply: enabled, and the cloud script as transport.
void PromoCodesService::LoadRemoteConfig() {
    _configuration = _remoteConfigProvider.TryGetRemoteConfig<PromoCodesRemoteConfig>(ConfigKey())
                         .value_or(PromoCodesRemoteConfig{});
}

void PromoCodesService::OnLoggedIn() {
    // Reading the record before the cloud's copy has been pulled would freeze it.
    if (_initialized)
        MarkAccountCreated();
    else
        _loggedInBeforeInitialize = true;
}

void PromoCodesService::MarkAccountCreated() {
    // Saves only when the flag changes, so later logins write nothing.
    if (!std::exchange(Data().PlayFabAccountCreated, true)) Save();
}

bool PromoCodesService::IsKnownSkin(const std::string& skinId) const {
    return _skins->FindSkin(skinId) != nullptr;
}

bool PromoCodesService::OwnsSkin(const std::string& skinId) const {
    return _skins->IsUnlocked(skinId);
}

bool PromoCodesService::IsKnownProp(const std::string& propId) const {
    return _props->GetPropConfig(propId) != nullptr;
}

// An unknown id counts as not owned. Ownership is looked up by the `Prop` of the configuration,
// not by the id itself.
bool PromoCodesService::OwnsProp(const std::string& propId) const {
    const PropConfig* config = _props->GetPropConfig(propId);
    return config && _props->IsUnlocked(config->Prop);
}

BackendTransport PromoCodesService::Transport() const {
    return BackendTransportParser::Parse(_configuration.Transport);
}

const std::string& PromoCodesService::PlayFabId() const {
    return _session.PlayFabId();
}

int PromoCodesService::SwagUnlockCity() const {
    return _swagBoxes->Configuration().UnlockLevel;
}

Task<PromoRedeemOutcome> PromoCodesService::RedeemAsync(std::string input, CancellationToken ct) {
    const std::string code = PromoCodeInput::Clean(input);
    // Input made only of spaces or invisible characters ends here, without a backend call or an
    // analytics event.
    if (code.empty()) co_return PromoRedeemOutcome::Of(PromoRedeemResult::Empty);

    const double start = Time::RealtimeSinceStartup();
    PromoRedeemOutcome outcome;
    const bool isLegacy = PromoOutcomeMapper::IsLegacyUsed(Data(), code);
    // The outcome is filled in by hand, as no backend reply supplies a kind or a campaign for such
    // a code.
    if (isLegacy) {
        outcome = PromoRedeemOutcome::Of(PromoRedeemResult::AlreadyUsed);
        outcome.Kind = "legacy";
        outcome.Campaign = code;
    } else {
        try {
            const BackendCallResult call =
                co_await _session.ExecuteAsync(RedeemFunction, BuildRequest(code), Transport(), ct);
            // The queue is fetched after the wait, not before it, so it is not held across the
            // call. The mapper gets `Save` as a callback and so can store its changes itself.
            PromoPendingQueue queue = Queue();
            outcome = PromoOutcomeMapper::Map(call, queue, *this, [this] { Save(); });
        } catch (const std::exception& error) {
            // A failed call becomes a `ServerError` outcome carrying the exception's type name.
            // That way the failure still reaches the analytics event and the log below, and the
            // popup gets a status to show.
            Log::Exception(error);
            outcome =
                PromoRedeemOutcome::Of(PromoRedeemResult::ServerError, ExceptionTypeName(std::current_exception()));
        }
    }

    // A code that older versions used up is answered here: it has no latency of its own.
    const auto latencyMs = isLegacy ? 0 : static_cast<int64_t>((Time::RealtimeSinceStartup() - start) * 1000);
    _analytics.TrySendEvent("promo_code_redeemed", PromoAnalytics::Redeemed(code, latencyMs, outcome));
    Log::Info("[PromoCodes] '{}' -> {}", code, outcome.ToString());
    // Raised before the caller gets the outcome, so listeners run ahead of the popup's success
    // message.
    if (outcome.Display == PromoRedeemResult::Success) OnRedeemSucceeded.Raise();
    co_return outcome;
}

Json PromoCodesService::BuildRequest(const std::string& code) const {
    const Json context = {{"owned_skins", _skins->UnlockedSkinIds()},
                          {"owned_props", _props->UnlockedProps()},
                          {"app_version", Application::Version()}};
    return {{"v", RequestVersion}, {"code", code}, {"ctx", context}};
}

Task<bool> PromoCodesService::TryDeletePlayFabAccountAsync(CancellationToken ct) {
    // With no account on record there is nothing to delete, which counts as success.
    if (!Data().PlayFabAccountCreated) co_return true;
    // The linked token ends the call at whichever comes first, the caller's cancellation or the
    // time limit.
    auto limit = CancellationSource::Linked({ct});
    limit.CancelAfter(DeleteAccountTimeout);
    // `Settled` hands a failure back as a value instead of throwing it. An error is therefore
    // logged and answered with false.
    const auto call =
        co_await _session.ExecuteAsync(DeleteAccountFunction, Json::object(), Transport(), limit.Token()).Settled();
    if (call.Failed()) Log::Exception(call.Error());
    // The order matters: the value is read only when the call succeeded, and the backend's own
    // answer must be OK as well.
    co_return call.Succeeded() && call.Value().IsOk();
}

std::string PromoCodesService::DevDescribe(std::string_view titleId) const {
    return fmt::format("Transport: {}\nPlayFab title {}: {}\nPending rewards: {}", EnumName(Transport()), titleId,
                       _session.IsLoggedIn() ? PlayFabId() : "not logged in", PendingRewardCount());
}

// Leaves `PlayFabAccountCreated` as it is, so `TryDeletePlayFabAccountAsync` still knows about the
// account afterwards.
void PromoCodesService::ClearLocalData() {
    Data().UsedPromoCodes.clear();
    Data().GrantedRedemptions.clear();
    Data().Pending.clear();
    Save();
}

void PromoCodesService::ResetSession() {
    _session.Reset();
}

} // namespace Vostrelin
