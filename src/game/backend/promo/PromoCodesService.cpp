#include "game/backend/promo/PromoCodesService.h"

#include "engine/core/Enum.h"
#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/platform/Application.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/PlayFabSession.h"
#include "game/backend/promo/PromoAnalytics.h"
#include "game/backend/promo/PromoCodeInput.h"
#include "game/common/Collections.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {
namespace {

constexpr int RequestVersion = 1;
constexpr double DeleteAccountTimeoutSeconds = 5;

} // namespace

PromoCodesService::PromoCodesService(PlayFabSession& session, Lazy<RewardService> rewards,
                                     Lazy<RewardResolver> rewardResolver, Lazy<SwagBoxService> swagBoxes,
                                     Lazy<SkinsService> skins, Lazy<PropsService> props, PopupService& popups,
                                     AnalyticsService& analytics, IRemoteConfigProvider& remoteConfig)
    : RemoteConfigService("PromoCodes", RemoteConfigKeys::PromoCodes, remoteConfig), _session(session),
      _rewards(rewards), _rewardResolver(rewardResolver), _swagBoxes(swagBoxes), _skins(skins), _props(props),
      _popups(popups), _analytics(analytics) {
    session.LoggedIn.Subscribe(this, [this] { OnLoggedIn(); });
}

Task<> PromoCodesService::Initialize(CancellationToken) {
    LoadRemoteConfig();
    _initialized = true;
    if (_loggedIn) OnLoggedIn();
    return {};
}

void PromoCodesService::LoadRemoteConfig() {
    _configuration = _remoteConfigProvider.TryGetRemoteConfig<PromoCodesRemoteConfig>(ConfigKey())
                         .value_or(PromoCodesRemoteConfig{});
}

void PromoCodesService::OnLoggedIn() {
    _loggedIn = true;
    // Reading the record before the cloud's copy has been pulled would freeze it.
    if (_initialized && !std::exchange(Data().PlayFabAccountCreated, true)) Save();
}

BackendTransport PromoCodesService::Transport() const {
    return Strings::EqualsIgnoreCase(Strings::Trim(_configuration.Transport), "function")
               ? BackendTransport::Function
               : BackendTransport::CloudScript;
}

int PromoCodesService::PendingRewardCount() const {
    int count = 0;
    for (const PromoPendingRedemption& redemption : Data().Pending)
        count += static_cast<int>(redemption.Rewards.size());
    return count;
}

int PromoCodesService::SwagUnlockCity() const {
    return _swagBoxes->Configuration().UnlockLevel;
}

Task<PromoRedeemOutcome> PromoCodesService::RedeemAsync(std::string input, CancellationToken ct) {
    const std::string code = PromoCodeInput::Clean(input);
    if (code.empty()) co_return PromoRedeemOutcome::Of(PromoRedeemResult::Empty);

    const double start = Time::RealtimeSinceStartup();
    PromoRedeemOutcome outcome;
    const bool isLegacy = Contains(Data().UsedPromoCodes, Strings::ToUpper(code));
    if (isLegacy) {
        outcome = PromoRedeemOutcome::Of(PromoRedeemResult::AlreadyUsed);
        outcome.Kind = "legacy";
        outcome.Campaign = code;
    } else {
        try {
            outcome = PromoRedeemOutcome::From(
                co_await _session.ExecuteAsync("RedeemPromoCode", BuildRequest(code), Transport(), ct));
            Enqueue(outcome);
        } catch (const std::exception& error) {
            Log::Exception(error);
            outcome =
                PromoRedeemOutcome::Of(PromoRedeemResult::ServerError, ExceptionTypeName(std::current_exception()));
        }
    }

    // A code that older versions used up is answered here: it has no latency of its own.
    const auto latencyMs = isLegacy ? 0 : static_cast<int64_t>((Time::RealtimeSinceStartup() - start) * 1000);
    _analytics.TrySendEvent("promo_code_redeemed", PromoAnalytics::Redeemed(code, latencyMs, outcome));
    Log::Info("[PromoCodes] '{}' -> {}", code,
              Format("{0} (display {1}, kind {2}, campaign {3}, replay {4}, enqueued {5}, error {6})", outcome.Result,
                     outcome.Display, outcome.Kind, outcome.Campaign, outcome.Replay, outcome.Enqueued, outcome.Error));
    if (outcome.Display == PromoRedeemResult::Success) OnRedeemSucceeded.Raise();
    co_return outcome;
}

Json PromoCodesService::BuildRequest(const std::string& code) const {
    const Json context = {{"owned_skins", _skins->UnlockedSkinIds()},
                          {"owned_props", _props->UnlockedProps()},
                          {"app_version", Application::Version()}};
    return {{"v", RequestVersion}, {"code", code}, {"ctx", context}};
}

/// A replay whose rewards never reached this install is paid; one that was queued here before is not.
void PromoCodesService::Enqueue(PromoRedeemOutcome& outcome) {
    if (outcome.Rewards.empty()) return;
    if (!Contains(Data().GrantedRedemptions, outcome.RedemptionId)) {
        Data().GrantedRedemptions.push_back(outcome.RedemptionId);
        Data().Pending.push_back({outcome.RedemptionId, outcome.Campaign, outcome.Kind, outcome.Rewards});
        Save();
        outcome.Enqueued = true;
    } else if (std::ranges::count(Data().Pending, outcome.RedemptionId, &PromoPendingRedemption::Id) == 0) {
        return;
    }
    const bool givesNothingNew = std::ranges::all_of(outcome.Rewards, [this](const std::string& json) {
        return Decide(ParseReward(json)) == PromoRewardDecision::SkipOwned;
    });
    outcome.Display = givesNothingNew ? PromoRedeemResult::AlreadyOwned : PromoRedeemResult::Success;
}

Task<bool> PromoCodesService::TryDeletePlayFabAccountAsync(CancellationToken ct) {
    if (!Data().PlayFabAccountCreated) co_return true;
    auto limit = CancellationSource::Linked({ct});
    limit.CancelAfter(DeleteAccountTimeoutSeconds);
    const auto call =
        co_await _session.ExecuteAsync("DeleteMyAccount", Json::object(), Transport(), limit.Token()).Settled();
    if (call.Failed()) Log::Exception(call.Error());
    co_return call.Succeeded() && call.Value().IsOk();
}

std::string PromoCodesService::DevDescribe(std::string_view titleId) const {
    return fmt::format("Transport: {}\nPlayFab title {}: {}\nPending rewards: {}", EnumName(Transport()), titleId,
                       _session.IsLoggedIn() ? _session.PlayFabId() : "not logged in", PendingRewardCount());
}

void PromoCodesService::DevClearLocalData() {
    Data().UsedPromoCodes.clear();
    Data().GrantedRedemptions.clear();
    Data().Pending.clear();
    Save();
}

} // namespace Vostrelin
