#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Currency.h"
#include "game/common/Game.h"
#include "game/economy/upgrades/legacy/LegacyCityPhysics.h"
#include "game/flight/PigFlightConfig.h"
#include "game/flight/presets/FlightPresetOverrides.h"
#include "game/flight/presets/LaunchAssistConfigs.h"
#include "game/saving/ProgressRecords.h"

namespace Engine {
class MessageBus;
}

namespace Vostrelin {
class AnalyticsService;
class CameraController;
class CurrencyService;
class EconomyService;
class IRemoteConfigProvider;
class LegacyCityService;
class LevelController;
class MultiplayerMode;
class PiggyBankShare;
class PigController;
class PropsService;
class SaveController;
class SwagBoxService;
class PetBonus;
class TimeService;
class TournamentMode;
class TutorialProgress;
class UiInteractionLock;
class UpgradeCard;
struct FlightPresetsDatabase;
struct RazUvorOziz;

/// Owns the current pig's upgrade cards: their levels, prices and purchase, and the flight numbers that follow.
/// A `card` is the view through which a purchase was made, and may be null.
class UpgradeController {
public:
    using Track = UpgradeTrackConfig;
    using LevelOf = std::function<int(const Track&)>;

    static constexpr std::string_view TournamentPigSuffix = "#tournament";
    /// None of these may run far ahead of both others.
    static constexpr std::array DeltaLimitedCards{UpgradeCategory::Slingshot, UpgradeCategory::Pig,
                                                  UpgradeCategory::Income};

    UpgradeController(SaveController& save, CurrencyService& currency, AnalyticsService& analytics,
                      EconomyService& economy, PetBonus* pet, SwagBoxService* swag, PropsService* props,
                      FlightPresetsDatabase& presets, IRemoteConfigProvider& remoteConfig,
                      LegacyCityService& legacyCity, TimeService& time, MessageBus& bus, Container& services);

    // The pig and its levels

    /// Loads the pig's saved levels.
    void SetCurrentPig(Asset<PigFlightConfig> pigConfig);
    const Asset<PigFlightConfig>& CurrentPigConfig() const { return _currentPigConfig; }
    /// The pig of the scene, which plays the heroic effects.
    void RegisterPig(PigController& pig);
    /// A track that is not listed goes to level 0.
    void SetPigLevels(const std::vector<PigTrackLevel>& levels);
    void ResetPerLevelUpgrades() { SetPigLevels({}); }
    /// Forgets every pig and card level saved for the tournament.
    void ResetTournamentProgress();
    std::vector<PigTrackLevel> GetPigLevels() const;
    int GetPigLevel(const Track& track) const;
    /// Null without a pig or such a track.
    const Track* GetTrackByCategory(UpgradeCategory category) const;
    /// 0 without such a track.
    int GetCardLevel(UpgradeCategory category) const;
    int GetIncomeLevel() const { return GetCardLevel(UpgradeCategory::Income); }
    int TotalPigLevels() const;
    /// Purchases of the track's category over all cities.
    int GetGlobalLevel(const Track& track) const;
    bool HasEffect(UpgradeEffectType effect) const { return FindTrackWith(effect) != nullptr; }
    /// The level of the first track that has the effect by now; 0 when none has.
    int GetEffectLevel(UpgradeEffectType effect) const {
        const Track* track = FindTrackWith(effect);
        return track ? GetPigLevel(*track) : 0;
    }
    RazUvorOziz& GameData() const;

    // Prices

    double GetUpgradeCostAtLevel(int level) const;
    /// Each card asks for its own price; today all three follow one curve.
    double GetUpgradeCostAtLevel(const Track& track, int level) const;
    double GetUpgradeCost(const Track& track) const { return GetUpgradeCostAtLevel(track, GetPigLevel(track)); }
    /// The next `count` prices of the highest card.
    double ComputeNextUpgradesCostSum(int count) const;
    bool CanAfford(const Track& track) const;
    /// Rises with each ruby purchase until the next flight.
    uint64_t GetRubyUpgradeCost() const;
    bool CanAffordRubies() const;
    void ReloadEconomy();

    // Buying

    bool CanUpgradeByDelta(const Track& track) const;
    bool CanStartUpgrade(const Track& track) const;
    bool TryUpgrade(const Track& track, UpgradeCard* card = nullptr);
    bool TryUpgradeWithRubies(const Track& track, UpgradeCard* card = nullptr);
    void PlayHeroicEffect(UpgradeCategory category) const;
    Task<> WaitForHeroicAnimationAsync() const;

    // Upgrades for rewarded videos

    int RvUpgradeLimit() const;
    bool IsRvUnlimited() const { return RvUpgradeLimit() < 0; }
    int RvUpgradesRemaining() const;
    /// Zero when no restore is pending, negative once it is due.
    TimeSpan RvRestoreRemaining() const;
    bool IsRvOnCooldown() const { return RvRestoreRemaining().Ticks() > 0; }
    bool CanRvUpgrade() const;
    bool ApplyRvUpgrade(const Track& track, UpgradeCard* card = nullptr);
    void TryRestoreRvSlots();

    // The flight numbers

    /// Null until a pig is set. Each rebuild makes a new one.
    const std::shared_ptr<PigFlightRuntimeConfig>& CurrentPigRuntime() const { return _currentPigRuntime; }
    void ApplyAllUpgradesToRuntime();
    /// Any pig at any levels, without bonuses or launch arc.
    PigFlightRuntimeConfig CardsRuntime(const PigFlightConfig& pig, const LevelOf& levelOf);
    std::optional<PigFlightRuntimeConfig> BuildPresetRuntime(const PigFlightConfig& pig, const LevelOf& levelOf);
    static PigFlightRuntimeConfig BuildDefaultRuntime();
    /// Read anew at every call until the session's settings freeze.
    const FlightPresetOverrides& PresetOverrides();
    const FlightPresetOverrides& ActivePresetOverrides();
    void ReloadFlightPresetOverrides();
    /// No launch assist runs while the first city still has to teach stall recovery.
    bool LaunchArcWaitsForStallTutorial() const;
    std::optional<LaunchTrimRemoteConfig::Settings> GetLaunchTrim(bool legacyPhysics) const;
    /// The current level config's name; empty without one.
    std::string CurrentCityName() const;

    // Developer tools

    void SetAllUpgradeLevels(int level);
    bool SetUpgradeLevel(UpgradeCategory category, int level);
    /// Uses up every video upgrade.
    void ResetRvUpgradeLimit();
    void RestoreRvUpgradeLimit();

    /// The track, its global level and its new level.
    Event<const Track&, int, int> OnUpgradeApplied;
    Event<std::shared_ptr<PigFlightRuntimeConfig>> OnPigRuntimeConfigUpdated;
    Event<> OnPigSet;
    /// The ruby price or the offer of a video may have changed.
    Event<> OnPremiumChanged;

private:
    using LegacyPig = LegacyCityPhysicsData::Pig;

    std::span<const Asset<Track>> Tracks() const;
    const Track* FindTrackWith(UpgradeEffectType effect) const;
    int EconomyGameLevel() const;
    std::string SaveId(std::string name) const;
    void FillLevelTable(const std::vector<PigTrackLevel>& levels);
    void LoadUpgrades();
    void SaveUpgrades();
    bool HasPigToCheat() const;

    /// False, with nothing changed, when the balance is short or the disk refuses.
    /// `alongside` saves with the purchase, as one.
    bool PayAndRaiseLevel(const Track& track, Currency currency, double cost,
                          const std::function<void()>& alongside = {});
    void RaiseLevel(const Track& track);
    /// Tells of a level that was raised and saved.
    void CommitUpgrade(const Track& track, UpgradeCard* card, double executedCost, std::string_view currencyType,
                       CompletionSource<> animation);
    Task<> HoldUiLockUntil(Task<> animation);
    void EvaluateCardLockStates(bool fireEvents);
    int64_t RvRestoreTicksAfter(DateTime moment) const;

    const LegacyPig* CityPhysicsPig();
    std::optional<PigFlightRuntimeConfig> BuildCityRuntime(const LegacyPig& cityPig, const PigFlightConfig& pig,
                                                           const LevelOf& levelOf);
    void ApplyBonuses(PigFlightRuntimeConfig& config) const;
    void ApplyLaunchArc(PigFlightRuntimeConfig& config) const;
    FlightPresetOverrides LoadPresetOverrides() const;
    void ReportOverrideMistakes(const FlightPresetOverrides& overrides) const;

    SaveController& _save;
    CurrencyService& _currency;
    AnalyticsService& _analytics;
    EconomyService& _economy;
    PetBonus* _pet;
    SwagBoxService* _swag;
    PropsService* _props;
    FlightPresetsDatabase& _presets;
    IRemoteConfigProvider& _remoteConfig;
    LegacyCityService& _legacyCity;
    TimeService& _time;
    Lazy<PiggyBankShare> _piggyBank;
    Lazy<LevelController> _levels;
    Lazy<CameraController> _camera;
    Lazy<UiInteractionLock> _uiLock;
    Lazy<TournamentMode> _tournament;
    Lazy<MultiplayerMode> _multiplayer;
    Lazy<TutorialProgress> _tutorial;

    Asset<PigFlightConfig> _currentPigConfig;
    Ref<PigController> _activePig;
    OrderedMap<std::string, int> _pigLevels; ///< by track name
    int _rubyUpgradeCount = 0;
    OrderedMap<UpgradeCategory, bool> _cardLockStates; ///< as analytics last heard them
    std::shared_ptr<PigFlightRuntimeConfig> _currentPigRuntime;
    FlightPresetOverrides _presetOverrides;
    bool _presetOverridesFinal = false;
};

} // namespace Vostrelin
