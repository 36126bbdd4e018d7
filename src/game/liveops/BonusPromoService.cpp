/*
 * Runs a timed promo whose state lives in the saved data, with one unsaved flag for whether it is
 * running now. At start-up it resumes a saved activation or else tests whether a new one may
 * begin. While active, a per-second event watches for the expiry, and each recorded purchase
 * lowers the remaining count; either one can end the promo. Listeners hear of a start only after
 * the data and the flag are set, and of an end only after they are cleared.
 */
#include "game/liveops/BonusPromoService.h"

#include "game/device/time/TimeService.h"
#include "game/device/user/UserService.h"
#include "game/economy/rewards/RewardService.h"
#include "game/liveops/BonusPromoPopupController.h"
#include "game/liveops/UserActivityTrackService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

// Needed only as the template argument that names the state in which the popup may appear.
class LobbyState;

namespace {

constexpr char RoundTrip[] = "o";

// Missing, empty and unreadable text all come out as nothing, so callers need only one test.
std::optional<DateTime> ReadTime(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return DateTime::TryParse(*text);
}

} // namespace

void BonusPromoConfig::Describe(Fields& f) {
    f("SessionsWithoutPurchase", SessionsWithoutPurchase);
    f("HoursBetweenActivations", HoursBetweenActivations);
    f("SessionsBetweenActivations", SessionsBetweenActivations);
    f("ActiveDurationMinutes", ActiveDurationMinutes);
    f("MaxPurchases", MaxPurchases);
    f("PromoRewards", PromoRewards);
    f("SpenderPromoRewards", SpenderPromoRewards);
}

std::string BonusPromoConfig::ToJson() const {
    return Engine::ToJson(*this).dump(2);
}

void BonusPromoData::Describe(Fields& f) {
    f("RemainingPurchases", RemainingPurchases);
    f("LastActivationTimeUtc", LastActivationTimeUtc);
    f("ExpirationTimeUtc", ExpirationTimeUtc);
    f("SessionIndexAtLastActivation", SessionIndexAtLastActivation);
    f("PopupShownInCurrentCycle", PopupShownInCurrentCycle);
    f("WasSpenderAtActivation", WasSpenderAtActivation);
}

BonusPromoService::BonusPromoService(RewardService& rewards, TimeService& time, UserActivityTrackService& activity,
                                     UserService& user, PopupService& popups,
                                     IRemoteConfigProvider& remoteConfigProvider)
    : RemoteConfigService("BonusPromo", RemoteConfigKeys::BonusPromo, remoteConfigProvider), _rewards(rewards),
      _time(time), _activity(activity), _user(user), _popups(popups) {}

Task<> BonusPromoService::PostInitialize(CancellationToken) {
    // Resuming comes first, so that a running activation is not replaced by a new one. One that
    // expired offline is cleared and then goes through the activation tests in the same start-up.
    if (!TryResume()) TryActivate();
    return {};
}

DateTime BonusPromoService::ExpirationTimeUtc() const {
    // The minimum instant stands for "no expiry", and TryResume tests for exactly that value.
    return ReadTime(Data().ExpirationTimeUtc).value_or(DateTime::MinValue());
}

TimeSpan BonusPromoService::RemainingTime() const {
    if (!_isActive) return TimeSpan::Zero();
    const TimeSpan left = ExpirationTimeUtc() - _time.GetCurrentTimeUtc();
    // Never negative: between the expiry and the next tick the promo is still flagged active, and
    // the countdown then reads zero.
    return left > TimeSpan::Zero() ? left : TimeSpan::Zero();
}

RewardList BonusPromoService::ResolvePromoRewards() const {
    const std::optional<BonusPromoConfig>& config = Configuration();
    if (!config) return {};
    // Uses the spender flag saved at activation, so a player who becomes a spender during the
    // promo keeps the rewards that were announced.
    if (Data().WasSpenderAtActivation && !config->SpenderPromoRewards.empty()) return config->SpenderPromoRewards;
    return config->PromoRewards;
}

bool BonusPromoService::TryResume() {
    BonusPromoData& data = Data();
    if (data.RemainingPurchases <= 0) return false;
    const DateTime expiration = ExpirationTimeUtc();
    if (expiration == DateTime::MinValue()) return false;
    // The exact moment of expiry already counts as expired, in line with HandleSecondsPassed.
    if (_time.GetCurrentTimeUtc() >= expiration) {
        // Deactivate would do nothing here, because the active flag is not yet set after a start.
        ClearActivation();
        Log::Info("[BonusPromo] Previous activation expired while offline.");
        return false;
    }
    SetActive();
    Log::Info("[BonusPromo] Resumed! Expires at {}, remaining purchases: {}", expiration.ToString("u"),
              data.RemainingPurchases);
    OnActiveStateChanged.Raise(true);
    return true;
}

void BonusPromoService::TryActivate() {
    const std::optional<BonusPromoConfig>& config = Configuration();
    if (!config) {
        Log::Warning("[BonusPromo] No config loaded. Cannot activate.");
        return;
    }
    const DateTime now = _time.GetCurrentTimeUtc();
    const BonusPromoData& data = Data();
    const int session = _activity.SessionIndex();
    const int lastPaid = _activity.LastSessionWithPaidShopPurchase();
    // A negative last session means no paid purchase, and then all sessions count. With a
    // threshold of 10 in session 12, a purchase in session 4 gives 8 and stops here, while no
    // purchase at all gives 12 and goes on.
    const int withoutPurchase = lastPaid < 0 ? session : session - lastPaid;
    if (withoutPurchase < config->SessionsWithoutPurchase) {
        Log::Info("[BonusPromo] Not enough sessions without purchase: {}/{}. Skipping.", withoutPurchase,
                  config->SessionsWithoutPurchase);
        return;
    }
    // Without a readable last time there is no gap to keep, so the test is passed over. With a gap
    // of 24 hours, 23.5 hours is too early and exactly 24 is enough.
    if (const auto last = ReadTime(data.LastActivationTimeUtc)) {
        const double hours = (now - *last).TotalHours();
        if (hours < config->HoursBetweenActivations) {
            Log::Info("[BonusPromo] Not enough time since last activation: {:.1f}/{}h. Skipping.", hours,
                      config->HoursBetweenActivations);
            return;
        }
    }
    // The default of -1 marks a promo that never ran. After an activation in session 20 with a
    // spacing of 10, session 29 gives 9 and is refused, and session 30 passes.
    if (data.SessionIndexAtLastActivation >= 0) {
        const int since = session - data.SessionIndexAtLastActivation;
        if (since < config->SessionsBetweenActivations) {
            Log::Info("[BonusPromo] Not enough sessions since last activation: {}/{}. Skipping.", since,
                      config->SessionsBetweenActivations);
            return;
        }
    }
    Activate(*config, now);
}

// Writes the whole new cycle in one save before anything is switched on, so a restart finds either
// the old state or a complete one that TryResume can read. The popup flag is reset here alone,
// which gives each activation its own popup.
void BonusPromoService::Activate(const BonusPromoConfig& config, DateTime now) {
    const DateTime expiration = now.AddMinutes(config.ActiveDurationMinutes);
    BonusPromoData& data = Data();
    data.LastActivationTimeUtc = now.ToString(RoundTrip);
    data.ExpirationTimeUtc = expiration.ToString(RoundTrip);
    data.SessionIndexAtLastActivation = _activity.SessionIndex();
    data.RemainingPurchases = config.MaxPurchases;
    data.PopupShownInCurrentCycle = false;
    // Freezes the spender status for this cycle; ResolvePromoRewards reads it from here.
    data.WasSpenderAtActivation = _user.Data().IsSpender;
    Save();
    SetActive();
    Log::Info("[BonusPromo] Activated! Expires at {}, purchases allowed: {}", expiration.ToString("u"),
              config.MaxPurchases);
    OnActiveStateChanged.Raise(true);
}

// Shared by a resume and a fresh activation. The subscription it makes is removed in Deactivate.
void BonusPromoService::SetActive() {
    _isActive = true;
    _time.OnSecondsPassed.Subscribe(this, &BonusPromoService::HandleSecondsPassed);
}

void BonusPromoService::HandleSecondsPassed(int) {
    // Time is compared with the clock on each tick rather than counted down, so missed ticks do
    // not lengthen the promo.
    if (!_isActive || RemainingTime() > TimeSpan::Zero()) return;
    Log::Info("[BonusPromo] Timer expired.");
    Deactivate();
}

void BonusPromoService::Deactivate() {
    // Makes a second call harmless: the expiry and the last purchase can both lead here, but the
    // event is raised once.
    if (!_isActive) return;
    _isActive = false;
    _time.OnSecondsPassed.Unsubscribe(this);
    ClearActivation();
    Log::Info("[BonusPromo] Deactivated.");
    OnActiveStateChanged.Raise(false);
}

// Keeps the last activation's time and session, since TryActivate needs them to space the next
// one. Zero purchases and no expiry each make TryResume refuse.
void BonusPromoService::ClearActivation() {
    Data().ExpirationTimeUtc.reset();
    Data().RemainingPurchases = 0;
    Save();
}

Task<> BonusPromoService::RecordPurchaseAndGrantReward(CancellationToken ct) {
    if (!_isActive) co_return;
    // Counted and saved before the wait for the grant, so the purchase stays recorded even if the
    // app stops during it.
    --Data().RemainingPurchases;
    Save();
    Log::Info("[BonusPromo] Purchase recorded. Remaining: {}", Data().RemainingPurchases);
    if (RewardList rewards = ResolvePromoRewards(); !rewards.empty()) {
        co_await _rewards.AcquireRewards(std::move(rewards), ct);
        Log::Info("[BonusPromo] Promo rewards granted.");
    }
    // Read afresh after the wait. If the timer ran out meanwhile, the count is already 0 and
    // Deactivate returns at once.
    if (Data().RemainingPurchases < 1) {
        Log::Info("[BonusPromo] Purchase limit reached.");
        Deactivate();
    }
}

std::optional<PopupHandle> BonusPromoService::OpenPopupIfNeeded() {
    if (!_isActive || Data().PopupShownInCurrentCycle) return std::nullopt;
    // Saved before the popup is scheduled, so a promo resumed after a restart does not announce
    // itself again.
    Data().PopupShownInCurrentCycle = true;
    Save();
    return _popups.ShowScheduled<BonusPromoPopupController>(PopupShowData().AddAllowedState<LobbyState>());
}

} // namespace Vostrelin
