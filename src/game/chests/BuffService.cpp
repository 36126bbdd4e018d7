/*
 * Runs the timed boosters and the chest's cooldown, and keeps both in the save. Running boosters
 * count down in their models, once a second, while the save holds their expiry as UTC time, so
 * time spent away counts when PostInitialize restores them. OnBuffActivated and OnBuffDeactivated
 * are raised only after model and save have been updated. The chest stores just the time of its
 * last opening, and its remaining wait and progress are worked out from that on request.
 */
#include "game/chests/BuffService.h"

#include "game/analytics/AnalyticsService.h"
#include "game/config/FeatureUnlocks.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

namespace Events = AnalyticsConstants::Events::Gameplay;
namespace Params = AnalyticsConstants::Properties::Gameplay;

// Expiry and opening times are written this way and read back by DateTime::TryParse, so the two
// must keep matching.
constexpr char RoundTripFormat[] = "o";

void BuffSaveData::ActiveBuff::Describe(Fields& f) {
    f("Type", Type);
    f("ExpiryUtc", ExpiryUtc);
}

void BuffSaveData::Describe(Fields& f) {
    f("ActiveBuffs", ActiveBuffs);
    f("ChestLastOpenedUtc", ChestLastOpenedUtc);
    f("HasChestPos", HasChestPos);
    f("ChestPosX", ChestPosX);
    f("ChestPosZ", ChestPosZ);
}

BuffService::BuffService(BuffConfig& config, TimeService& time, CurrencyService& currency, FragmentService& fragments,
                         Lazy<FeatureUnlocks> features, RvConfigHolder& rvConfig, AnalyticsService& analytics)
    : AbstractService("VostreBuffData"), _config(config), _time(time), _currency(currency), _fragments(fragments),
      _features(features), _rvConfig(rvConfig), _analytics(analytics) {
    // GetModel uses the type's value as an index, so the models have to stand in enum order.
    for (BuffType type : EnumValues<BuffType>())
        _models.push_back(std::make_unique<BuffModel>(type));
}

Task<> BuffService::PostInitialize(CancellationToken) {
    // Restoring before subscribing lets the first tick find the saved boosters already running.
    RestoreBuffs();
    _time.OnSecondPassed.Subscribe(this, &BuffService::TickSecond);
    _features->OnFeatureUnlocked.Subscribe(this, [this](Feature feature) {
        if (feature == Feature::BuffChest) _fragments.RegisterFragment(FragmentId::BuffChest);
    });
    _features->OnFeatureRelocked.Subscribe(this, [this](Feature feature) {
        if (feature == Feature::BuffChest) _fragments.UnregisterFragment(FragmentId::BuffChest);
    });
    // The two events report only later changes, so a chest that is unlocked by now has to be
    // registered here.
    if (_features->IsFeatureUnlocked(Feature::BuffChest)) _fragments.RegisterFragment(FragmentId::BuffChest);
    return {};
}

void BuffService::RestoreBuffs() {
    const DateTime now = _time.GetCurrentTimeUtc();
    const auto timeLeft = [now](const BuffSaveData::ActiveBuff& buff) {
        // An expiry that cannot be read counts as now, which leaves no time and gets the entry
        // dropped.
        return DateTime::TryParse(buff.ExpiryUtc).value_or(now) - now;
    };
    // Boosters that ran out while the game was closed go without OnBuffDeactivated or an expiry
    // event, as their models never started in this session.
    if (std::erase_if(Data().ActiveBuffs, [&](const auto& buff) { return timeLeft(buff) <= TimeSpan::Zero(); }) > 0)
        Save();
    // A type that this build does not know keeps its entry.
    for (const BuffSaveData::ActiveBuff& buff : Data().ActiveBuffs)
        if (BuffModel* model = GetModel(static_cast<BuffType>(buff.Type)))
            if (const TimeSpan remaining = timeLeft(buff); remaining > TimeSpan::Zero()) model->Activate(remaining);
}

void BuffService::ActivateBuff(BuffType type) {
    const BuffEntry* entry = _config.GetEntry(type);
    BuffModel* model = GetModel(type);
    if (!entry || !model) return Log::Warning("[BuffService] No entry for {}", EnumName(type));
    const TimeSpan duration = TimeSpan::FromMinutes(entry->DurationMinutes);
    // A repeat adds to the time left: 10 minutes remaining plus a 30-minute booster makes 40.
    // There is no upper limit.
    const TimeSpan remaining = model->IsActive() ? model->TimeRemaining() + duration : duration;
    model->Activate(remaining);
    const std::string expiry = (_time.GetCurrentTimeUtc() + remaining).ToString(RoundTripFormat);
    auto& saved = Data().ActiveBuffs;
    // One entry per type is kept. With two, RestoreBuffs would activate the model twice and the
    // later entry's time would win.
    if (const auto first = std::ranges::find(saved, static_cast<int>(type), &BuffSaveData::ActiveBuff::Type);
        first != saved.end())
        first->ExpiryUtc = expiry;
    else
        saved.push_back({static_cast<int>(type), expiry});
    Save();
    OnBuffActivated.Raise(type);
    // The time sent is the whole remainder after stacking, not just what this activation added.
    _analytics.TrySendEvent(Events::BoosterUnlocked, {{Params::TimeLeft, static_cast<float>(remaining.TotalSeconds())},
                                                      {Params::BoosterType, type}});
}

void BuffService::TickSecond() {
    // The IsActive test has to come first: an idle model stands at zero, so ticking it would
    // report an end every second.
    for (const std::unique_ptr<BuffModel>& model : _models)
        if (model->IsActive() && model->TickSecond()) Expire(model->Type());
}

void BuffService::Expire(BuffType type) {
    // The entry goes as soon as the model ends, whatever the saved expiry says, so that a restart
    // cannot bring the booster back.
    std::erase_if(Data().ActiveBuffs, [type](const auto& buff) { return buff.Type == static_cast<int>(type); });
    Save();
    OnBuffDeactivated.Raise(type);
    _analytics.TrySendEvent(Events::BoosterExpired, {{Params::BoosterType, type}});
}

void BuffService::ClearAllBuffs() {
    // The types are gathered first so that OnBuffDeactivated goes out when every booster is off
    // and saved; a listener that recalculates sees no half-cleared state.
    std::vector<BuffType> cleared;
    for (const std::unique_ptr<BuffModel>& model : _models)
        if (model->IsActive()) {
            cleared.push_back(model->Type());
            model->ForceDeactivate();
        }
    // This also drops entries of unknown types, which RestoreBuffs would keep.
    Data().ActiveBuffs.clear();
    Save();
    for (const BuffType type : cleared)
        OnBuffDeactivated.Raise(type);
}

bool BuffService::IsBuffTypeActive(BuffType type) const {
    const BuffModel* model = GetModel(type);
    return model && model->IsActive();
}

bool BuffService::IsBuffActive() const {
    return std::ranges::any_of(_models, &BuffModel::IsActive);
}

// The models still belong to the service, and the list is a snapshot that does not follow later
// changes.
std::vector<BuffModel*> BuffService::ActiveBuffs() const {
    std::vector<BuffModel*> active;
    for (const std::unique_ptr<BuffModel>& model : _models)
        if (model->IsActive()) active.push_back(model.get());
    return active;
}

BuffModel* BuffService::GetModel(BuffType type) const {
    const auto index = static_cast<size_t>(type);
    // Values outside the enumeration, such as an unknown type from a save, end up as null here.
    return index < _models.size() ? _models[index].get() : nullptr;
}

TimeSpan BuffService::GetBuffTimeRemaining(BuffType type) const {
    const BuffModel* model = GetModel(type);
    return model ? model->TimeRemaining() : TimeSpan::Zero();
}

float BuffService::MoneyMultiplier() const {
    return IsBuffTypeActive(BuffType::MoreMoney) ? _config.MoreMoneyConfig.CoinMultiplier : 1;
}

// The factors are multiplied into the given config, so it must hold unboosted values. A second
// call on the same one would turn a factor of 1.3 into 1.69.
void BuffService::ApplyToConfig(PigFlightRuntimeConfig& config) const {
    if (IsBuffTypeActive(BuffType::BetterFly)) {
        config.liftK *= _config.BetterFlyConfig.LiftMultiplier;
        config.liftCoef *= _config.BetterFlyConfig.LiftCoefMultiplier;
        config.maxFlightSpeed *= _config.BetterFlyConfig.MaxFlightSpeedMultiplier;
    }
    if (IsBuffTypeActive(BuffType::StrongerSlingshot)) {
        config.minLaunchForce *= _config.StrongerSlingshotConfig.MinLaunchForceMultiplier;
        config.maxLaunchForce *= _config.StrongerSlingshotConfig.MaxLaunchForceMultiplier;
    }
    if (IsBuffTypeActive(BuffType::NitroPower)) config.nitroPower *= _config.NitroPowerConfig.BoostPowerMultiplier;
    if (IsBuffTypeActive(BuffType::NitroCapacity))
        config.nitroCapacity *= _config.NitroCapacityConfig.BoostCapacityMultiplier;
}

float BuffService::ChestCooldownMinutes() const {
    const BuffChestRvConfig* remote = _rvConfig.BuffChest();
    // The remote cooldown and price are each optional, so one can be replaced without the other. A
    // remote 0 is a value too and does not fall back to the local setting.
    return remote && remote->CooldownMinutes ? *remote->CooldownMinutes : _config.ChestCooldownMinutes;
}

TimeSpan BuffService::ChestCooldownRemaining() const {
    const std::optional<DateTime> opened = DateTime::TryParse(Data().ChestLastOpenedUtc);
    // Without a readable opening time there is nothing to wait for.
    if (!opened) return TimeSpan::Zero();
    // The cooldown in force now is applied to the stored opening, so a changed setting also alters
    // a wait that has begun. Opened 30 minutes ago with a cooldown of 120, the chest has 90 left.
    return std::max(opened->AddMinutes(ChestCooldownMinutes()) - _time.GetCurrentTimeUtc(), TimeSpan::Zero());
}

float BuffService::CooldownProgress() const {
    const float minutes = ChestCooldownMinutes();
    // With 90 of 120 minutes left the progress is 0.25. A cooldown of zero counts as complete and
    // avoids the division. The clamp holds it at 0 if the clock was set back behind the opening.
    return minutes > 0 ? Clamp01(1 - static_cast<float>(ChestCooldownRemaining().TotalMinutes()) / minutes) : 1;
}

int BuffService::SkipCostAmount() const {
    const BuffChestRvConfig* remote = _rvConfig.BuffChest();
    return remote && remote->SkipCost ? *remote->SkipCost : _config.SkipCostAmount;
}

bool BuffService::CanSkipCooldown() const {
    // False for a chest that is already open to the player, whereas TrySkipCooldown reports
    // success for it without charging.
    return IsSkipEnabled() && !CanOpenChest() && _currency.GetBalance(_config.SkipCostCurrency) >= SkipCostAmount();
}

bool BuffService::TrySkipCooldown() {
    if (CanOpenChest()) return true;
    if (!IsSkipEnabled()) return false;
    return SaveAsOneAction([this] {
        // A failed payment leaves before the cooldown is touched. Payment and reset share one
        // SaveAsOneAction because they belong together.
        if (!_currency.TrySpend(_config.SkipCostCurrency, SkipCostAmount(), CurrencySource::BuffSkip)) return false;
        ResetCooldown();
        return true;
    });
}

void BuffService::ResetCooldown() {
    Data().ChestLastOpenedUtc.clear();
    Save();
}

void BuffService::RecordChestOpened() {
    Data().ChestLastOpenedUtc = _time.GetCurrentTimeUtc().ToString(RoundTripFormat);
    // Saved before the event, so listeners that ask for the cooldown already get the new one.
    Save();
    OnChestOpened.Raise();
}

void BuffService::SaveChestPosition(Vector3 position) {
    Data().HasChestPos = true;
    Data().ChestPosX = position.x;
    Data().ChestPosZ = position.z;
    Save();
}

bool BuffService::TryGetChestPosition(float& x, float& z) const {
    // Both outputs are written even when no position was saved, so the caller must check the
    // result before using them.
    x = Data().ChestPosX;
    z = Data().ChestPosZ;
    return Data().HasChestPos;
}

} // namespace Vostrelin
