/*
 * Runs the pet's feeding, hunger and growth, and turns its level and satiety into flight and money
 * bonuses. Feeding adds progress and queues burgers that burn one after another; when the last
 * ends, hunger starts to eat the progress away. Enough progress allows an upgrade, which starts a
 * sleep, and its end raises the level. The timers are stored as absolute UTC ticks, with 0 for
 * none, so time away from the game counts when the once-a-second handler catches up. Changes are
 * made on a working copy of the saved record, and Save writes it back.
 */
#include "game/pet/TamagochiController.h"

#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigSnapshot.h"
#include "game/device/light/LightOverride.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

namespace {

// Effect values are percentages: 15 becomes 0.15, and the callers multiply by 1.15.
constexpr float PercentToFactor = 0.01f;

// Returns a pointer into the given config, so the caller scales the field in place, or null for an
// effect that has no flight field. AdditionalMoney is one of those; GetAdditionalMoney applies it
// instead.
float* EatingBonusField(PigFlightRuntimeConfig& config, UpgradeEffectType type) {
    using enum UpgradeEffectType;
    switch (type) {
    case LaunchForceMin: return &config.minLaunchForce;
    case LaunchForceMax: return &config.maxLaunchForce;
    case LaunchForceMultiplier: return &config.launchForceMultiplier;
    case BaseLift: return &config.liftK;
    case FlightDragMin: return &config.dragMinK;
    case FlightDragMax: return &config.dragMaxK;
    case GravityScale: return &config.gravityScale;
    case BaseControl: return &config.angleKp;
    case PitchTorque: return &config.maxPitchDeg;
    case YawTorque: return &config.yawSpeed;
    case MaxFlightSpeed: return &config.maxFlightSpeed;
    case ForwardThrust: return &config.propThrust;
    case StabilityStrength: return &config.angleKd;
    case BoostCapacity: return &config.nitroCapacity;
    case BoostPower: return &config.nitroPower;
    default: return nullptr;
    }
}

} // namespace

void TamagotchiConfig::Describe(Fields& f) {
    f("RoomPrefab", RoomPrefab);
    f.Optional("LightOverrides", LightOverrides);
}

TamagochiController::TamagochiController(TamagotchiConfig& roomConfig, FoodController& food, SaveController& save,
                                         TimeService& time, IRemoteConfigProvider& remoteConfig,
                                         RvConfigHolder& rvConfig)
    : _roomConfig(roomConfig), _food(food), _save(save), _time(time), _remoteConfig(remoteConfig), _rvConfig(rvConfig) {
    _time.OnSecondsPassed.Subscribe(this, &TamagochiController::HandleSecondsPassed);
    Log::Info("[TAMAGOCHI] Constructor");
    Load();
}

// Falls back to a default-built config when there is no remote document. A change of the frozen
// state replaces the cached object, so callers should not hold the reference across calls.
const TamagochiRemoteConfig& TamagochiController::Remote() const {
    // Read again once remote config is frozen: what was read during boot, before it, was the built-in document.
    const bool frozen = RemoteConfigSnapshot::IsFrozen();
    if (std::exchange(_configFrozen, frozen) != frozen) _config.reset();
    if (!_config)
        _config = _remoteConfig.TryGetRemoteConfig<TamagochiRemoteConfig>(RemoteConfigKeys::Tamagochi)
                      .value_or(TamagochiRemoteConfig());
    return *_config;
}

DateTime TamagochiController::CurrentTime() const {
    return _time.GetCurrentTimeUtc();
}

// A level without a row costs 0, which GetCurrentProgress shows as a full bar.
uint64_t TamagochiController::GetUpgradeCost() const {
    const TamagochiLevel* row = Remote().GetLevel(CurrentLevel());
    return row ? row->foodCost : 0;
}

float TamagochiController::GetCurrentProgress() const {
    const uint64_t cost = GetUpgradeCost();
    if (IsMaxLevel() || cost == 0) return 1;
    return std::clamp(static_cast<float>(_data.foodProgress) / static_cast<float>(cost), 0.0f, 1.0f);
}

uint64_t TamagochiController::GetFoodNeededToLevelUp() const {
    const uint64_t cost = GetUpgradeCost();
    if (IsMaxLevel() || _data.foodProgress >= cost) return 0;
    return cost - _data.foodProgress;
}

// A stored value of 1 or less, which includes nothing stored, gives the cheeseburger.
FoodType TamagochiController::DefaultFood() const {
    return _data.currentChestFoodType > 1 ? static_cast<FoodType>(_data.currentChestFoodType) : FoodType::CheeseBurger;
}

// All three conditions matter: once an end time has passed, this is false until the tick has
// started the next burger, even with burgers left.
bool TamagochiController::IsSatiated() const {
    return _data.burgersRemaining > 0 && _data.currentBurgerEndTimeTicks != 0 &&
           NowTicks() < _data.currentBurgerEndTimeTicks;
}

// Several traces are checked because each one alone can go back to zero: hunger drains the
// progress, and feeding clears the hunger start.
bool TamagochiController::HasEverEaten() const {
    return _data.burgersTotal > 0 || _data.hungerStartTimeTicks != 0 || _data.foodProgress > 0 || CurrentLevel() > 0;
}

bool TamagochiController::IsGrowing() const {
    return _data.growEndTimeTicks != 0 && NowTicks() < _data.growEndTimeTicks;
}

TimeSpan TamagochiController::GetGrowTimeRemaining() const {
    if (!IsGrowing()) return TimeSpan::Zero();
    return TimeSpan(_data.growEndTimeTicks - NowTicks());
}

// Runs from 0 to 1: with 15 minutes left of 60 it is 0.75. It is 0 when the pet is not growing.
float TamagochiController::GetGrowProgress01() const {
    const TamagochiLevel* row = Remote().GetLevel(CurrentLevel());
    if (!row || !IsGrowing()) return 0;
    if (row->growDurationMinutes <= 0) return 1;
    const double remaining = GetGrowTimeRemaining().TotalMinutes();
    return static_cast<float>(1 - remaining / row->growDurationMinutes);
}

TimeSpan TamagochiController::GetSatietyTimeRemaining() const {
    if (_data.currentBurgerEndTimeTicks == 0 || NowTicks() >= _data.currentBurgerEndTimeTicks) return TimeSpan::Zero();
    return TimeSpan(_data.currentBurgerEndTimeTicks - NowTicks());
}

// Runs down from 1 to 0 for the current burger alone: 4 minutes left of 10 give 0.4, however many
// more are queued.
float TamagochiController::GetSatietyProgress01() const {
    if (!IsSatiated()) return 0;
    const float minutes = Remote().BurgerSatietyMinutes;
    if (minutes <= 0) return 1;
    return std::clamp(static_cast<float>(GetSatietyTimeRemaining().TotalMinutes() / minutes), 0.0f, 1.0f);
}

bool TamagochiController::CanSkipGrowWithRv() const {
    return _rvConfig.GetRemoteConfig().Tamagochi.SkipSleepEnabled;
}

// This bonus and the two below grow linearly and give their base value at level 0; none of them
// checks whether the feature is unlocked.
float TamagochiController::GetNitroCapacityBonus() const {
    return Remote().NitroCapacityBase + Remote().NitroCapacityPerLevel * static_cast<float>(CurrentLevel());
}

float TamagochiController::GetNitroPowerBonus() const {
    return Remote().NitroPowerBase + Remote().NitroPowerPerLevel * static_cast<float>(CurrentLevel());
}

float TamagochiController::GetMaxSpeedBonus() const {
    return Remote().MaxSpeedBase + Remote().MaxSpeedPerLevel * static_cast<float>(CurrentLevel());
}

// The eating bonus multiplies the level's amount: 200 with a bonus of 25 gives 250. Only the first
// matching bonus counts.
float TamagochiController::GetAdditionalMoney() const {
    if (!_featureUnlocked) return 0;
    float money = Remote().AdditionalMoney(CurrentLevel());
    if (IsSatiated())
        for (const LevelEffect& bonus : EatingBonuses())
            if (bonus.effectType == UpgradeEffectType::AdditionalMoney) {
                money *= 1 + bonus.value * PercentToFactor;
                break;
            }
    return money;
}

int TamagochiController::GetPigAgeDays() const {
    const int64_t installed = _save.GameData().installDateTicks;
    if (installed == 0) return 0;
    // A clock set to before the install date would give a negative age, so the result stops at 0.
    return std::max(0, static_cast<int>((CurrentTime() - DateTime(installed)).TotalDays()));
}

bool TamagochiController::AddProgress(FoodType foodType) {
    if (foodType == FoodType::None) foodType = DefaultFood();
    const auto points = static_cast<uint64_t>(foodType);
    // A cheap check before the batch is opened; the spending inside it can still refuse.
    if (_food.TotalScore() < points) {
        OnUpgradeFailed.Raise(UpgradeFailReason::NotEnoughFood);
        return false;
    }
    // The food leaves the stock and reaches the pet in one write: a kill between them would lose it.
    bool startsEating = false;
    const bool fed = SaveAsOneAction([&] {
        if (!_food.TrySpendFood(points)) return false;
        _data.foodProgress += points;
        startsEating = AddBurger();
        Save();
        return true;
    });
    if (!fed) {
        // The working copy may already hold the feeding that did not go through, so it is read
        // back from the record.
        _data = _save.GameData().tamagotchi;
        OnUpgradeFailed.Raise(UpgradeFailReason::NotEnoughFood);
        return false;
    }
    // Events go out after the write, so listeners see the stored state.
    if (startsEating) OnEatingStarted.Raise();
    OnProgressChanged.Raise(GetCurrentProgress());
    return true;
}

// Returns true only when this burger starts the eating. Added to a queue, it restarts the total
// from what is left: with 2 remaining of 5, both counts become 3.
bool TamagochiController::AddBurger() {
    _data.hungerStartTimeTicks = 0;
    if (_data.burgersRemaining > 0) {
        _data.burgersTotal = ++_data.burgersRemaining;
        return false;
    }
    _data.burgersRemaining = _data.burgersTotal = 1;
    StartNextBurgerTimer();
    return true;
}

void TamagochiController::StartNextBurgerTimer() {
    const TimeSpan length = TimeSpan::FromMinutes(Remote().BurgerSatietyMinutes);
    // The next burger follows on from the end of the last, not from now, so late ticks add no free
    // time. The first one finds 0 here and starts now.
    const int64_t from = _data.currentBurgerEndTimeTicks != 0 ? _data.currentBurgerEndTimeTicks : NowTicks();
    _data.currentBurgerEndTimeTicks = DateTime(from).AddTicks(length.Ticks()).Ticks();
}

// Catches up on every burger that ran out since the last tick. With three burgers of 10 minutes
// and 25 minutes away, two are used up and the third ends at minute 30. Each pass lowers the
// count, so the loop ends even when a burger lasts no time.
void TamagochiController::TickBurgerTimers() {
    while (_data.burgersRemaining > 0 && _data.currentBurgerEndTimeTicks != 0 &&
           _data.currentBurgerEndTimeTicks <= NowTicks()) {
        if (--_data.burgersRemaining <= 0) {
            _data.burgersRemaining = 0;
            // Hunger is dated from the moment the last burger ended, so hours spent away count in
            // full. Clearing the end time also lets the next first burger start from now.
            _data.hungerStartTimeTicks = std::exchange(_data.currentBurgerEndTimeTicks, 0);
            Save();
            OnHungerStarted.Raise();
            return;
        }
        StartNextBurgerTimer();
        Save();
        OnBurgerConsumed.Raise(_data.burgersRemaining, _data.burgersTotal);
    }
}

// The order of the checks decides which reason is reported. Success only starts the sleep: the
// progress stays until CompleteGrow sets it to 0, and the level rises there too.
bool TamagochiController::TryUpgrade() {
    if (IsMaxLevel()) {
        OnUpgradeFailed.Raise(UpgradeFailReason::MaxLevel);
        return false;
    }
    if (IsGrowing()) {
        OnUpgradeFailed.Raise(UpgradeFailReason::GrowCooldownActive);
        return false;
    }
    // A cost of 0 passes even with no progress.
    if (_data.foodProgress < GetUpgradeCost()) {
        OnUpgradeFailed.Raise(UpgradeFailReason::NotEnoughFood);
        return false;
    }
    const TamagochiLevel* row = Remote().GetLevel(CurrentLevel());
    if (!row) return false;
    const TimeSpan duration = TimeSpan::FromMinutes(row->growDurationMinutes);
    _data.growEndTimeTicks = (CurrentTime() + duration).Ticks();
    Save();
    OnGrowStarted.Raise(duration);
    return true;
}

// Does nothing unless a sleep is running. Nothing is charged here, so payment is up to the caller.
void TamagochiController::SkipGrow() {
    if (_data.growEndTimeTicks != 0) CompleteGrow();
}

// Also finishes a sleep that ran out while the game was closed, on the first tick after the start.
void TamagochiController::CheckGrowTimer() {
    if (_data.growEndTimeTicks == 0) return;
    if (NowTicks() >= _data.growEndTimeTicks) return CompleteGrow();
    OnGrowTick.Raise(GetGrowTimeRemaining());
}

void TamagochiController::CompleteGrow() {
    // The new level and the skins that it unlocks land in one write, with whatever paid for the wake-up when a caller's
    // batch holds it: a kill leaves the pet asleep, with none of them.
    const bool grown = SaveAsOneAction([&] {
        // Run after the record is read back, so that the pet follows it.
        Preferences::Batch::OnUndone([this] { _data = _save.GameData().tamagotchi; });
        _data.foodProgress = 0;
        _data.growEndTimeTicks = 0;
        _data.pendingGrowReveal = true;
        // Raised inside the batch, so that what the listeners save joins the same write. At the
        // top level the sleep still ends, but no level is added.
        if (!IsMaxLevel()) OnLevelUp.Raise(++_data.currentLevel);
        Save();
        return true;
    });
    // After an undone batch nobody is told of a growth.
    if (!grown) return;
    OnGrowCompleted.Raise();
    OnConfigChanged.Raise();
}

// A saved one-time flag: it outlasts a restart until the reveal is taken, and then returns true
// just once.
bool TamagochiController::ConsumePendingGrowReveal() {
    if (!_data.pendingGrowReveal) return false;
    _data.pendingGrowReveal = false;
    Save();
    return true;
}

// The level is applied first, because the eating bonuses multiply the values found in the config.
// Two bonuses of 10 on one field compound to 1.21.
void TamagochiController::ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const {
    if (!_featureUnlocked || CurrentLevel() <= 0) return;
    Remote().ApplyLevelTo(config, CurrentLevel());
    if (!IsSatiated()) return;
    for (const LevelEffect& bonus : EatingBonuses())
        if (float* field = EatingBonusField(config, bonus.effectType)) *field *= 1 + bonus.value * PercentToFactor;
}

void TamagochiController::AddPendingChestFood(FoodType foodType) {
    ++_pendingChestFoods[foodType];
    // The latest chest food is kept as the default for feeding; clearing the pending list does not
    // reset it.
    _data.currentChestFoodType = static_cast<int>(foodType);
    Save();
}

void TamagochiController::ClearPendingChestFoods() {
    _pendingChestFoods.clear();
    Save();
}

void TamagochiController::CheatAddFood(FoodType foodType, int count) {
    for (int i = 0; i < count; ++i) {
        _food.CollectFoodFromChest(foodType);
        AddPendingChestFood(foodType);
    }
}

void TamagochiController::CheatSetLevel(int level) {
    // A running sleep is dropped, or its end would raise the chosen level by one more.
    _data.growEndTimeTicks = 0;
    _data.currentLevel = std::clamp(level, 0, MaxLevel());
    Save();
    OnConfigChanged.Raise(); // what counts by the level sees the new one at once
}

// The burgers are ticked before the drain, so hunger that begins in this tick is charged at once,
// including hours already past.
void TamagochiController::HandleSecondsPassed(int) {
    CheckGrowTimer();
    TickBurgerTimers();
    if (DrainHunger()) OnProgressChanged.Raise(GetCurrentProgress());
}

bool TamagochiController::DrainHunger() {
    // Before the session's config is settled the numbers are the built-in ones: the debt waits for the real ones.
    if (!RemoteConfigSnapshot::IsFrozen()) return false;
    const uint64_t cost = GetUpgradeCost();
    const double hours = Remote().FullHungerDurationHours;
    // No drain while burgers last, before the first hunger, with no progress to take, or where
    // cost or duration would make the division meaningless.
    if (_data.burgersRemaining > 0 || _data.hungerStartTimeTicks == 0 || _data.foodProgress == 0 || cost == 0 ||
        hours <= 0)
        return false;
    // What the hours since the start owe, whole points only: the start moves on by the time of the points taken,
    // so the fraction stays owed and nothing is taken twice, however often the game restarts.
    const TimeSpan hungry = CurrentTime() - DateTime(_data.hungerStartTimeTicks);
    // With a cost of 100 and 10 hours to full hunger, 2.55 hours owe 25.5, so 25 points are taken
    // and the start moves on by 2.5 hours. A clock set back gives a negative span, which has to
    // become 0 before the unsigned cast.
    const auto owed = static_cast<uint64_t>(std::max(0.0, hungry.TotalHours() / hours * static_cast<double>(cost)));
    if (owed == 0) return false;
    // Never takes more than there is, as the unsigned progress would wrap around.
    const uint64_t taken = std::min(owed, _data.foodProgress);
    _data.foodProgress -= taken;
    _data.hungerStartTimeTicks +=
        TimeSpan::FromHours(static_cast<double>(taken) * hours / static_cast<double>(cost)).Ticks();
    Save();
    return true;
}

// Replaces the working copy and rebuilds the map of pending food from the saved list. A drain made
// here raises no event.
void TamagochiController::Load() {
    _data = _save.GameData().tamagotchi;
    _pendingChestFoods.clear();
    for (const PendingFoodEntry& entry : _data.pendingChestFoods)
        _pendingChestFoods[static_cast<FoodType>(entry.foodType)] = entry.count;
    DrainHunger();
}

void TamagochiController::Save() {
    // The map is the source for pending food, so the list is rebuilt on each save; an edit made to
    // the list alone would be lost.
    _data.pendingChestFoods.clear();
    for (const auto& [type, count] : _pendingChestFoods)
        _data.pendingChestFoods.push_back({.foodType = static_cast<int>(type), .count = count});
    // The food left and the hunger's start go in one write, so that no restart counts the same hours twice.
    _save.GameData().tamagotchi = _data;
    _save.SaveGame();
}

} // namespace Vostrelin
