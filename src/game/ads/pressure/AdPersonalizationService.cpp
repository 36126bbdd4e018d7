/*
 * Ties the ad-pressure arithmetic to the game: it reads the remote configuration, feeds ad,
 * flight, revenue and purchase events into the saved record, and hands the resulting pressure to
 * the ad settings. `EnsureSessionStarted` makes a session's decision once, whether `Initialize` or
 * `ApplyAudienceSegment` gets there first. `Decide` fixes the level for the session, while
 * `FsHeldReason` and `CooldownMultiplier` read the record afresh on each call. The event handlers
 * save after changing the record. The methods for cheats edit the same record, and their effect on
 * the level shows once the session is restarted.
 */
#include "game/ads/pressure/AdPersonalizationService.h"

#include "engine/core/DateTime.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/core/Strings.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/pressure/AdPersonalizationCheats.h"
#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/GameEvents.h"
#include "game/config/LenientConfigReader.h"
#include "game/device/user/UserService.h"

namespace Vostrelin {

namespace {

namespace Rules = AdPersonalizationRules;

int64_t NowUtc() {
    return DateTime::UtcNow().ToUnixSeconds();
}
// The local date, so that daily counts roll over at the player's midnight while the stored times
// stay in UTC.
std::string Today() {
    return (DateTime::UtcNow() + DateTime::LocalUtcOffset()).ToString("yyyy-MM-dd");
}

// A parsing error leaves `config` with its built-in defaults, since the assignment is not reached,
// and becomes one more logged problem.
AdPersonalizationRemoteConfig ReadConfig() {
    AdPersonalizationRemoteConfig config;
    std::vector<std::string> problems;
    try {
        const std::string text = FallbackRemoteConfigProvider::GetJson(RemoteConfigKeys::AdPersonalization);
        if (!text.empty())
            config = LenientConfigReader::Read<AdPersonalizationRemoteConfig>(
                ParseJson(text, RemoteConfigKeys::AdPersonalization), &problems);
    } catch (const std::exception& error) {
        problems.push_back(fmt::format("not JSON, defaults used: {}", error.what()));
    }
    // A level named "l3" at index 2 is still used as level 2; the mismatch is just reported.
    for (size_t i = 0; i < config.Levels.size(); ++i)
        if (const std::string& id = config.Levels[i].LevelId; !id.empty() && id != fmt::format("l{}", i))
            problems.push_back(
                fmt::format("levels[{0}].level_id is '{1}', expected 'l{0}': levels are taken by position", i, id));
    for (const std::string& problem : problems)
        Log::Warning("[AdPersonalization] 'ad_personalization': {}", problem);
    return config;
}

} // namespace

AdPersonalizationService::AdPersonalizationService(AdRemoteConfigHolder& adSettings, AnalyticsService& analytics,
                                                   AdRevenueJournal& journal, GameEvents& events, UserService& user,
                                                   Sdk::IAdSdk& sdk)
    : AbstractService("AdPersonalization"), _adSettings(adSettings), _analytics(analytics), _journal(journal),
      _events(events), _user(user), _sdk(sdk) {}

Task<> AdPersonalizationService::Initialize(CancellationToken) {
    // Comes before the subscriptions because the handlers use `_config`, and because
    // `StartSession` must close the last session's counters before new events add to them.
    EnsureSessionStarted();
    _sdk.Interstitials().Hidden.Subscribe(this, [this] {
        Rules::OnFsClosed(Data(), _config.Rules, NowUtc(), Today());
        Save();
    });
    _sdk.Rewarded().Hidden.Subscribe(this, [this] {
        Rules::OnRvClosed(Data(), _config.Rules, NowUtc());
        Save();
    });
    _events.OnPlayStateRequested.Subscribe(this, [this] {
        Rules::OnFlight(Data(), _config.Rules, NowUtc());
        Save();
    });
    _journal.RevenuePaid.Subscribe(this, [this](const AdRevenueJournal::Entry& entry) {
        // Banner impressions do not count towards the CPM tier.
        if (entry.Format == AdRevenueJournal::Format::Banner) return;
        Rules::OnImpressionRevenue(Data(), _config, entry.AdInfo.revenue);
        Save();
    });
    return {};
}

Task<> AdPersonalizationService::PostInitialize(CancellationToken) {
    if (IsOn()) SendSessionAnalytics();
    // The flag was stored at session start, which `ApplyAudienceSegment` may have triggered before
    // this service was initialised.
    if (_penaltyStarted) TryRequestNoAdsOffer();
    return {};
}

bool AdPersonalizationService::IsOn() const {
    return _config.Enabled || AdPersonalizationCheats::ForceOn();
}

// `FsHeldReason` sees the new time at once; the payer step of the level sees it when a session
// next starts.
void AdPersonalizationService::OnPurchase() {
    Data().LastPurchaseUtc = NowUtc();
    Save();
}

void AdPersonalizationService::EnsureSessionStarted() {
    // The flag is set before the work, so a failure is logged and not retried, and later calls
    // return at once.
    if (std::exchange(_sessionStarted, true)) return;
    try {
        _config = ReadConfig();
        // The record advances even with personalization off, so the history is there when it is
        // switched on.
        _penaltyStarted = Rules::StartSession(Data(), _config.Rules, NowUtc());
        Save();
        if (IsOn()) Decide();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void AdPersonalizationService::Decide() {
    const int bucket = Rules::Bucket(_user.UserId(), _config.TestId);
    const float exploreRoll = Random::Value();
    const int randomLevel = Random::Range(0, AdPersonalizationRemoteConfig::MaxLevel + 1);
    // A developer's arm comes first, and never explores.
    const AdPersonalizationArm* forced = Rules::FindArm(_config, AdPersonalizationCheats::ForcedArm());
    const AdPersonalizationArm* arm = forced ? forced : Rules::PickArm(_config, bucket);
    // A forced arm passes a roll of 1: 1 * 100 is not below the default 5 percent, so a rules arm
    // follows its rules.
    _decision = Rules::Evaluate(_config, Data(), arm, bucket, NowUtc(), forced ? 1 : exploreRoll, randomLevel);
    // Applies even when no arm was picked, turning -1 into a real level so that a pressure can be
    // built. Values above 4 are cut to 4.
    if (const int level = AdPersonalizationCheats::ForcedLevel(); level >= 0) {
        _decision.Level = std::min(level, AdPersonalizationRemoteConfig::MaxLevel);
        _decision.Explore = false;
        _decision.Reasons.emplace_back("forced");
    }
    // With `Apply` off the pressure stays empty, and the decision is still logged and sent.
    if (_config.Apply) _pressure = Rules::BuildPressure(_config, _decision);
    // The pressure points back to this service, which has to outlive its use; the pointer is set
    // before the pressure is handed over.
    if (_pressure) _pressure->Live = this;
    _adSettings.SetPressure(_pressure);
    Log::Info("[AdPersonalization] test={} bucket={} arm={} mode={} level={} applied={} reasons={} explore={}",
              _config.TestId, bucket, _decision.Arm, _decision.Mode, _decision.Level, _pressure.has_value(),
              _decision.ReasonsText(), _decision.Explore);
}

// The purchase pause depends on `AppliesRules`, while the daily cap holds for any arm whose
// applied level sets one. With a cap of 6, the sixth interstitial of the day is the last until the
// local date changes.
std::optional<std::string> AdPersonalizationService::FsHeldReason() const {
    if (AppliesRules() && Rules::PaidWithin(Data(), int64_t{60} * _config.Rules.PurchaseNoFsMinutes, NowUtc()))
        return AdPressureDecision::HeldPurchasePause;
    const int cap = _pressure ? _pressure->Overrides.DailyFsCap : 0;
    if (cap > 0 && Rules::FsToday(Data(), Today()) >= cap) return AdPressureDecision::HeldDailyCap;
    return std::nullopt;
}

// With the defaults, the eighth interstitial of the day raises the factor from 1 to 2. A factor of
// 0 or less in the configuration counts as 1.
float AdPersonalizationService::CooldownMultiplier() const {
    const AdPersonalizationRulesConfig& rules = _config.Rules;
    const bool capped =
        AppliesRules() && rules.DailySoftCap > 0 && Rules::FsToday(Data(), Today()) >= rules.DailySoftCap;
    return capped && rules.DailySoftCapCooldownMultiplier > 0 ? rules.DailySoftCapCooldownMultiplier : 1;
}

// Starts the session itself if need be, because the configuration and the decision are needed
// here. A tier not known yet gives 0 and sets no segment; "mid" gives 2.
void AdPersonalizationService::ApplyAudienceSegment() {
    EnsureSessionStarted();
    const int value = Rules::TierSegmentValue(Data().CpmTier);
    if (!AppliesRules() || _config.AudienceSegmentKey < 0 || value == 0) return;
    _sdk.SetSegment(_config.AudienceSegmentKey, value);
    Log::Info("[AdPersonalization] Segment {} = {} ({})", _config.AudienceSegmentKey, value, Data().CpmTier);
}

void AdPersonalizationService::SendSessionAnalytics() {
    _analytics.TrySendEvent("ad_test_assigned", {{"test_id", _config.TestId},
                                                 {"arm", _decision.Arm},
                                                 {"mode", _decision.Mode},
                                                 {"bucket", _decision.Bucket},
                                                 {"level", _decision.Level},
                                                 {"applied", _pressure.has_value()},
                                                 {"reasons", _decision.ReasonsText()},
                                                 {"explore", _decision.Explore},
                                                 {"cpm_tier", Data().CpmTier},
                                                 {"fs_quits", Rules::CountQuits(Data())},
                                                 {"stay_streak", Data().StayStreak},
                                                 {"rv_24h", Rules::RvInWindow(Data(), _config.Rules, NowUtc())},
                                                 {"sessions_without_rv", Data().SessionsWithoutRv}});
    _analytics.SetUserCardValue("ad_arm", _decision.Arm);
}

void AdPersonalizationService::TryRequestNoAdsOffer() {
    if (!AppliesRules() || Data().NoAdsOfferRequested || Data().LastPurchaseUtc <= 0 ||
        !_config.Rules.PurchaseNoAdsOfferWhenQuitting)
        return;
    // Saved before the event is raised, so the request is not repeated in later sessions.
    Data().NoAdsOfferRequested = true;
    Save();
    Log::Info("[AdPersonalization] No Ads offer: the player paid and leaves after FS.");
    NoAdsOfferRequested.Raise();
}

std::string AdPersonalizationService::DevReport() const {
    const auto flag = [](bool on) { return on ? "True" : "False"; };
    const AdPersonalizationData& data = Data();
    std::string text =
        fmt::format("RC: enabled={} apply={} test={}{}\nGroup: {} ({}), bucket {}", flag(_config.Enabled),
                    flag(_config.Apply), _config.TestId, AdPersonalizationCheats::ForceOn() ? " (forced on)" : "",
                    _decision.Arm, _decision.Mode, _decision.Bucket);
    // Just a rules arm sets `StartLevel`, so other arms skip this part.
    if (_decision.StartLevel >= 0) text += fmt::format(", rules start at L{}", _decision.StartLevel);
    if (_decision.Level < 0)
        text += "\nLevel: none — ad_settings as they are";
    else
        text +=
            fmt::format("\nLevel: L{}{}{}; rules: {}", _decision.Level, _pressure ? "" : " (not applied)",
                        _decision.Explore ? ", random" : "", _decision.Reasons.empty() ? "-" : _decision.ReasonsText());
    if (_pressure) {
        const std::optional<std::string> held = FsHeldReason();
        const int cap = _pressure->Overrides.DailyFsCap;
        text += fmt::format("\nFS now: {}, cooldown x{}, daily cap {}, skip FS on x2 screen {}",
                            held ? "held (" + *held + ")" : std::string("allowed"),
                            FormatNumber(CooldownMultiplier(), "0.#"), cap < 1 ? "-" : std::to_string(cap),
                            _pressure->SkipFsOnDoubleRewardScreen ? "yes" : "no");
    }
    text +=
        fmt::format("\nIn effect: cooldown {:.0f}s and {} fails, after RV {:.0f}s, first FS ever after {} fails / "
                    "{:.0f}s, in session from fail {}, tamagochi exit {}, race every {}",
                    _adSettings.InterstitialCooldownSeconds(), _adSettings.FsCooldownAttempt(),
                    _adSettings.FsCooldownAfterLastRvSec(), _adSettings.FsFirstEverFromAttempt(),
                    _adSettings.FsFirstEverDelaySeconds(), _adSettings.FsFromAttemptInSession(),
                    _adSettings.IsFsTamagochiExitEnabled() ? "on" : "off", _adSettings.FsRaceResultsMatchesBetween());
    std::string outcomes;
    // Oldest first, so outcomes 1, 0, 0 read "LSS".
    for (const int outcome : data.FsOutcomes)
        outcomes += outcome == 1 ? 'L' : 'S';
    text += fmt::format("\nHistory: FS today {}, last FS {} (L = left), streak {}, penalty sessions left {}",
                        FsTodayForCheats(), outcomes, data.StayStreak, data.QuitPenaltySessionsLeft);
    text += fmt::format("\nRV 24h {}, sessions without RV {}, this session flights {} RV {}", RvInWindowForCheats(),
                        data.SessionsWithoutRv, data.SessionFlights, data.SessionRv);
    const std::string paid =
        data.LastPurchaseUtc < 1
            ? std::string("never")
            : (DateTime::FromUnixSeconds(data.LastPurchaseUtc) + DateTime::LocalUtcOffset()).ToString("dd.MM HH:mm");
    // Until the tier is known, this shows progress instead, such as "? (1/3)".
    const std::string tier = data.CpmTier.empty()
                                 ? fmt::format("? ({}/{})", data.FirstImpressionsEcpm.size(), _config.CpmImpressions)
                                 : data.CpmTier;
    return text + fmt::format("\nPaid: {}, CPM tier: {}", paid, tier);
}

std::vector<std::string> AdPersonalizationService::DevArmChoices() const {
    std::vector<std::string> choices{"By bucket"};
    // Nameless arms are left out because `FindArm` returns null for an empty name.
    for (const AdPersonalizationArm& arm : _config.Arms)
        if (!arm.Name.empty()) choices.push_back(arm.Name);
    return choices;
}

// Clears the old decision first, since `Decide` is skipped when personalization is off and sets no
// pressure when `Apply` is off, so the old one would stay in force. To the record this is a real
// session: it settles the flight counters and uses up one penalty session if any are left.
void AdPersonalizationService::RestartSessionForCheats() {
    _sessionStarted = false;
    _decision = {};
    _pressure.reset();
    _adSettings.SetPressure(std::nullopt);
    EnsureSessionStarted();
    if (IsOn()) SendSessionAnalytics();
    if (_penaltyStarted) TryRequestNoAdsOffer();
}

// Skips the pending step, and `ResolveFsOutcome` drops an outcome that was pending. Two quits
// reach the default threshold, so a penalty can begin at the next session start.
void AdPersonalizationService::AddFsOutcomesForCheats(bool quit, int count) {
    for (int i = 0; i < count; ++i)
        Rules::ResolveFsOutcome(Data(), _config.Rules, quit);
    Save();
}

void AdPersonalizationService::AddRvForCheats(int count) {
    for (int i = 0; i < count; ++i)
        Rules::OnRvClosed(Data(), _config.Rules, NowUtc());
    Save();
}

void AdPersonalizationService::AddSessionsWithoutRvForCheats(int count) {
    Data().SessionsWithoutRv += count;
    Save();
}

void AdPersonalizationService::PurchaseForCheats() {
    OnPurchase();
}

// Clears the record alone; the level and pressure in force stay until the session restarts.
void AdPersonalizationService::ResetForCheats() {
    Data() = {};
    Save();
}

int AdPersonalizationService::FsTodayForCheats() const {
    return Rules::FsToday(Data(), Today());
}

void AdPersonalizationService::SetFsTodayForCheats(int count) {
    // The date goes with the count, because `FsToday` returns 0 for a count from another day.
    Data().FsDay = Today();
    Data().FsToday = std::max(0, count);
    Save();
}

int AdPersonalizationService::RvInWindowForCheats() const {
    return Rules::RvInWindow(Data(), _config.Rules, NowUtc());
}

} // namespace Vostrelin
