#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"
#include "game/economy/upgrades/PetBonus.h"
#include "game/levels/food/FoodController.h"
#include "game/pet/TamagochiRemoteConfig.h"
#include "game/pet/TamagotchiConfig.h"
#include "game/saving/ProgressRecords.h"

namespace Vostrelin {

class IRemoteConfigProvider;
struct PigFlightRuntimeConfig;
class RvConfigHolder;
class SaveController;
class TimeService;

enum class UpgradeFailReason { None, NotEnoughFood, MaxLevel, GrowCooldownActive };

/// The pet: its level, the food fed towards the next one, the grow that turns it into a level-up, the burgers it
/// digests one after the other, the hunger that eats fed food back, and what all of it does for a flight. Its
/// instants are on the trusted clock, so it grows, digests and starves while the game is closed.
class TamagochiController final : public PetBonus {
public:
    TamagochiController(TamagotchiConfig& roomConfig, FoodController& food, SaveController& save, TimeService& time,
                        IRemoteConfigProvider& remoteConfig, RvConfigHolder& rvConfig);

    int CurrentLevel() const override { return _data.currentLevel; }
    int MaxLevel() const { return Remote().MaxLevel; }
    bool IsMaxLevel() const { return CurrentLevel() >= MaxLevel(); }
    uint64_t GetUpgradeCost() const;
    bool CanUpgrade() const { return !IsMaxLevel() && _data.foodProgress >= GetUpgradeCost(); }
    float GetCurrentProgress() const;
    uint64_t GetFoodNeededToLevelUp() const;
    uint64_t FoodProgress() const { return _data.foodProgress; }
    /// The points of the next feed when the caller names no food.
    uint64_t GetEatCost() const { return static_cast<uint64_t>(DefaultFood()); }

    bool IsSatiated() const;
    bool IsEating() const { return IsSatiated(); }
    bool IsHungry() const { return _data.burgersRemaining <= 0 && _data.hungerStartTimeTicks != 0; }
    bool IsStarving() const { return IsHungry(); }
    bool HasEverEaten() const;
    int BurgersRemaining() const { return _data.burgersRemaining; }
    int BurgersTotal() const { return _data.burgersTotal; }

    bool IsGrowing() const;
    TimeSpan GetGrowTimeRemaining() const;
    float GetGrowProgress01() const;
    TimeSpan GetSatietyTimeRemaining() const;
    float GetSatietyProgress01() const;
    bool PendingGrowReveal() const { return _data.pendingGrowReveal; }
    DateTime CurrentTime() const;
    bool CanSkipGrowWithRv() const;
    float RecordChestChance() const { return Remote().RecordChestChance; }
    const std::vector<LevelEffect>& EatingBonuses() const { return Remote().EatingBonuses; }
    /// The numbers of "tamagochi", read once.
    const TamagochiRemoteConfig& Remote() const;
    const TamagotchiConfig& Config() const { return _roomConfig; }

    float GetNitroCapacityBonus() const;
    float GetNitroPowerBonus() const;
    float GetMaxSpeedBonus() const;
    float GetTotalStatValue(UpgradeEffectType effectType) const {
        return Remote().GetTotalStatValue(effectType, CurrentLevel());
    }
    /// Bonus coins for each flight.
    float GetAdditionalMoney() const override;
    int GetPigAgeDays() const;

    bool HasPendingChestFoods() const { return !_pendingChestFoods.empty(); }
    const std::map<FoodType, int>& GetPendingChestFoods() const { return _pendingChestFoods; }
    FoodType CurrentChestFoodType() const { return static_cast<FoodType>(_data.currentChestFoodType); }

    bool IsFeatureUnlocked() const { return _featureUnlocked; }
    void SetFeatureUnlocked(bool unlocked) { _featureUnlocked = unlocked; }

    /// Feeds one food, `None` for the default one. False, with `OnUpgradeFailed`, when the food is short.
    bool AddProgress(FoodType foodType = FoodType::None);
    /// Starts a grow; the fed food is used up by the level-up at its end.
    bool TryUpgrade();
    void SkipGrow();
    void CheckGrowTimer();
    void TickBurgerTimers();
    bool ConsumePendingGrowReveal();
    void ApplyToRuntimeConfig(PigFlightRuntimeConfig& config) const override;
    void AddPendingChestFood(FoodType foodType);
    void ClearPendingChestFoods();

    // For developers
    void CheatAddFood(FoodType foodType, int count);
    void CheatSetLevel(int level);

    Event<float> OnProgressChanged;
    Event<UpgradeFailReason> OnUpgradeFailed;
    Event<TimeSpan> OnGrowStarted;
    Event<TimeSpan> OnGrowTick;
    Event<> OnGrowCompleted;
    Event<> OnConfigChanged;
    /// Burgers left and the chain's length.
    Event<int, int> OnBurgerConsumed;

private:
    FoodType DefaultFood() const;
    int64_t NowTicks() const { return CurrentTime().Ticks(); }
    /// True when it starts a chain, which then eats.
    bool AddBurger();
    void StartNextBurgerTimer();
    void CompleteGrow();
    void HandleSecondsPassed(int seconds);
    /// Takes the fed food that the hunger since its start has eaten, at launch and every second. True when any.
    bool DrainHunger();
    void Load();
    void Save();

    TamagotchiConfig& _roomConfig;
    FoodController& _food;
    SaveController& _save;
    TimeService& _time;
    IRemoteConfigProvider& _remoteConfig;
    RvConfigHolder& _rvConfig;

    TamagotchiSaveData _data;
    std::map<FoodType, int> _pendingChestFoods;
    mutable std::optional<TamagochiRemoteConfig> _config;
    mutable bool _configFrozen = false;
    bool _featureUnlocked = false;
};

} // namespace Vostrelin
