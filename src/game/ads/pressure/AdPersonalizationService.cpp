#include "game/ads/pressure/AdPersonalizationService.h"

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/revenue/AdRevenueJournal.h"
#include "game/analytics/AnalyticsService.h"
#include "game/config/LenientConfigReader.h"
#include "game/device/user/UserService.h"
#include "game/states/GameEvents.h"

namespace Vostrelin {

namespace {

namespace Rules = AdPersonalizationRules;

int64_t NowUtc() {
    return DateTime::UtcNow().ToUnixSeconds();
}
std::string Today() {
    return (DateTime::UtcNow() + DateTime::LocalUtcOffset()).ToString("yyyy-MM-dd");
}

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
        if (entry.Format == AdRevenueJournal::Format::Banner) return;
        Rules::OnImpressionRevenue(Data(), _config, entry.AdInfo.revenue);
        Save();
    });
    return {};
}

Task<> AdPersonalizationService::PostInitialize(CancellationToken) {
    if (_config.Enabled) SendSessionAnalytics();
    if (_penaltyStarted) TryRequestNoAdsOffer();
    return {};
}

void AdPersonalizationService::OnPurchase() {
    Data().LastPurchaseUtc = NowUtc();
    Save();
}

void AdPersonalizationService::EnsureSessionStarted() {
    if (std::exchange(_sessionStarted, true)) return;
    try {
        _config = ReadConfig();
        _penaltyStarted = Rules::StartSession(Data(), _config.Rules, NowUtc());
        Save();
        if (_config.Enabled) Decide();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void AdPersonalizationService::Decide() {
    const int bucket = Rules::Bucket(_user.UserId(), _config.TestId);
    const float exploreRoll = Random::Value();
    const int randomLevel = Random::Range(0, AdPersonalizationRemoteConfig::MaxLevel + 1);
    _decision =
        Rules::Evaluate(_config, Data(), Rules::PickArm(_config, bucket), bucket, NowUtc(), exploreRoll, randomLevel);
    if (_config.Apply) _pressure = Rules::BuildPressure(_config, _decision);
    if (_pressure) _pressure->Live = this;
    _adSettings.SetPressure(_pressure);
    Log::Info("[AdPersonalization] test={} bucket={} arm={} mode={} level={} applied={} reasons={} explore={}",
              _config.TestId, bucket, _decision.Arm, _decision.Mode, _decision.Level, _pressure.has_value(),
              _decision.ReasonsText(), _decision.Explore);
}

std::optional<std::string> AdPersonalizationService::FsHeldReason() const {
    if (AppliesRules() && Rules::PaidWithin(Data(), int64_t{60} * _config.Rules.PurchaseNoFsMinutes, NowUtc()))
        return "purchase_pause";
    const int cap = _pressure ? _pressure->Overrides.DailyFsCap : 0;
    if (cap > 0 && Rules::FsToday(Data(), Today()) >= cap) return "daily_cap";
    return std::nullopt;
}

float AdPersonalizationService::CooldownMultiplier() const {
    const AdPersonalizationRulesConfig& rules = _config.Rules;
    const bool capped =
        AppliesRules() && rules.DailySoftCap > 0 && Rules::FsToday(Data(), Today()) >= rules.DailySoftCap;
    return capped && rules.DailySoftCapCooldownMultiplier > 0 ? rules.DailySoftCapCooldownMultiplier : 1;
}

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
    Data().NoAdsOfferRequested = true;
    Save();
    Log::Info("[AdPersonalization] No Ads offer: the player paid and leaves after FS.");
    NoAdsOfferRequested.Raise();
}

std::string AdPersonalizationService::DevReport() const {
    const auto flag = [](bool on) { return on ? "True" : "False"; };
    std::string text =
        fmt::format("RC: enabled={} apply={} test={}\nGroup: {} ({}), bucket {}", flag(_config.Enabled),
                    flag(_config.Apply), _config.TestId, _decision.Arm, _decision.Mode, _decision.Bucket);
    if (_decision.StartLevel >= 0) text += fmt::format(", rules start at L{}", _decision.StartLevel);
    if (_decision.Level < 0) return text + "\nLevel: none — ad_settings as they are";
    text += fmt::format("\nLevel: L{}{}{}; rules: {}", _decision.Level, _pressure ? "" : " (not applied)",
                        _decision.Explore ? ", random" : "", _decision.Reasons.empty() ? "-" : _decision.ReasonsText());
    return text;
}

} // namespace Vostrelin
