#pragma once

#include "game/common/Game.h"
#include "game/levels/FlightResult.h"
#include "game/levels/LevelFinishResult.h"
#include "game/levels/LevelIdentity.h"

namespace Vostrelin {

class AnalyticsService;
class CityAdvance;
class CityWallets;
class FlightDice;
class FlightRewarder;
class GameEvents;
class GameStateMachine;
class IRemoteConfigProvider;
class LevelActors;
class LevelHolder;
class FinishTimes;
class LevelsDatabase;
class LevelStage;
class MultiplayerMode;
class PigController;
class PigOutfitter;
class SaveController;
class SlingshotController;
class TournamentMode;
struct RazUvorOziz;
struct SkinConfig;

/// Where the player is: the loaded level, the indices that every feature keys its rules on, the last flight's
/// result, and the moves between cities.
///
/// A level (or city) index is a position in the play order. The frontier is the furthest city reached. The economy
/// index counts completed cities, and keeps growing when the list is played again.
class LevelController {
public:
    static constexpr int TournamentProgressIndex = LevelIdentity::TournamentProgressIndex;
    static constexpr int MultiplayerProgressIndex = LevelIdentity::MultiplayerProgressIndex;

    LevelController(SaveController& save, GameEvents& gameEvents, LevelsDatabase& database, LevelActors& actors,
                    AnalyticsService& analytics, MultiplayerMode& multiplayer, IRemoteConfigProvider& remoteConfig,
                    Container& services);

    // The loaded level. The handles are empty while there is none.

    Ref<LevelHolder> CurrentLevel() const;
    Ref<PigController> CurrentPig() const;
    Ref<SlingshotController> CurrentSlingshot() const;
    LevelActors& Actors() const { return _actors; }
    bool IsLoadingLevel() const { return _isLoadingLevel; }
    bool IsLevelReady() const;
    /// The last flight completed the loaded city; it takes no other completion until the next load.
    bool IsCurrentLevelFinished() const { return _isCurrentLevelFinished; }
    bool IsTournamentLevel() const { return _loaded.tournament; }
    bool IsMultiplayerLevel() const { return _loaded.multiplayer; }
    bool SinglePlayerMapLoaded() const { return _loaded.IsSinglePlayer(); }
    std::string CurrentLevelDisplayName() const;

    // Indices and saved progress

    RazUvorOziz& GameData() const;
    /// The city that the save is on. It runs ahead of `LoadedLevelIndex` from a completion to the next load.
    int CurrentLevelIndex() const;
    /// -1 before the first load.
    int LoadedLevelIndex() const { return _loaded.index; }
    /// The key of the loaded map's best distance and collectibles.
    int ProgressIndex() const { return _loaded.ProgressIndex(); }
    /// The frontier.
    int ProgressLevelIndex() const;
    int EconomyLevelIndex() const;
    /// The index that upgrade prices use.
    int EconomyGameLevel() const;
    int TotalFlights() const;
    int Level2Flights() const;
    bool IsLevelUnlocked(int levelIndex) const;
    float GetLevelBestDistance(int levelIndex) const;
    /// A new tournament season starts from no record.
    void ResetTournamentRecord();
    std::string CurrentCityName() const;
    std::string LatestCityName() const;
    bool AllCitiesPassed() const;
    /// On a city that is done but has no next one to go to, for now.
    bool OnPassedLastCity() const;
    bool IsVisitingPassedCity() const;

    // Loading

    /// Settles which city the player is on, loads it, and moves on if the save says so.
    Task<> LoadLevel();
    /// Does nothing when that map is loaded already.
    Task<> LoadLevel(int levelIndex, bool tournament, bool multiplayer);

    // Dressing the pig

    void OnSkinChanged(const SkinConfig& skin);
    void ApplySelectedSkin();
    void ApplySkinToPig(PigController& pig, const SkinConfig& skin);
    void SpawnLevelWings(PigController& pig);

    // A flight, in calling order

    /// At the release.
    void SnapshotRubiesBalance();
    bool DiceEnabled() const;
    int PickDiceFace();
    /// The ordinary end of a flight, in metres. Works out the reward; the result screen pays it.
    void CompleteLevel(float distanceTraveled, int diceMultiplier, bool nitroUsed);
    /// The end of a flight at the finish gate.
    void CompleteLevelForce(int diceMultiplier, bool nitroUsed, bool finishLineCrossed = true);
    void StopAllSpeedLines();
    void PlaceDice();
    void SetRecordPosition();
    Task<> PlayDiceVisualAsync(CancellationToken ct);
    /// Counts the attempt as multiplied and makes the multiplied coins the flight's debt, in one write; returns them,
    /// for the results to pay.
    double GrantMultipliedReward(double multiplier);
    /// Readies the level for the next attempt.
    void ResetFail();

    // The last flight

    double LastReward() const { return _last.reward; }
    double LastBonuses() const { return _last.bonuses; }
    /// Rubies gained between the release and the end of the last flight.
    double LastRubiesReward() const { return _last.rubies; }
    /// The whole valuation, with the bonuses by source.
    const FlightResult& LastFlight() const { return _last; }
    /// Metres times the dice.
    uint64_t LastDistance() const { return _last.distance; }
    uint64_t LastPlainDistance() const { return _last.plainDistance; }
    int LastDiceMultiplier() const { return _last.diceMultiplier; }
    bool LastWasNewRecord() const { return _lastWasNewRecord; }
    const LevelFinishResult& LastFinish() const { return _crossing.finish; }
    bool LastFinishWasReplay() const { return _crossing.wasReplay; }
    bool LastFinishKeepsCity() const { return _crossing.keepsCity; }
    /// No flight drops a record chest.
    bool HasRecordChestReward() const { return false; }
    /// After a new best, while the pet may eat: with that chance the record chest stands up by the flag, opens and
    /// hands out one food. No flight runs it; the developer panel does.
    Task<> PlayPendingChestAsync(bool petUnlocked, float recordChestChance);
    bool BurgerCollectedThisRun() const;
    /// The food picked in the loaded level's record chest; 0 for none.
    uint64_t LastChestFoodReward() const;
    void SetLastChestFoodReward(uint64_t foodType);

    // Revisiting passed cities

    bool CityRevisitEnabled() const;
    bool CanSwitchToCity(int cityIndex) const;
    bool IsSwitchingCity() const { return _switchingCity || _isLoadingLevel; }
    /// Moves the save to the city, which the next `LoadLevel` enters. The caller has checked `CanSwitchToCity`.
    void PrepareCitySwitch(int cityIndex);
    /// Switches, if that is allowed, and goes to the lobby.
    Task<> SwitchToCityAsync(int cityIndex, GameStateMachine& stateMachine, CancellationToken ct);
    /// Takes effect at the next `LoadLevel`. -1 is the frontier.
    void SelectCityAfterReplay(int cityIndex);

    // Arriving in a city

    double PendingCityStartGrant() const;
    void MarkCityStartGrantClaimed();
    /// Pays whatever the welcome popup has not.
    void ClaimCityStartGrantDirect();
    /// The coins of the last flight that did not complete its city are owed from the write that counts it, until its
    /// results pay them and end the debt with this, in the batch of their credit.
    void SettleFlightPay();
    /// What a kill left owed of a flight's pay, paid in one write with the end of the debt.
    void PayOwedFlight();
    /// A completed city's box, owed until `SettleCityBox`: a kill before it is opened leaves it owed.
    bool CityBoxOwed() const;
    int64_t CityBoxSeed() const;
    void SettleCityBox();
    std::string CurrentLevelIntroKey() const;
    bool IsLevelIntroShown() const;
    void MarkLevelIntroShown();
    void ResetLevelIntro();

    // Developer jumps

    /// Moves the save to a level id, which counts through the circles of the list, and enters the lobby there; with
    /// no state machine it loads the city itself.
    Task<> JumpToCityCheatAsync(int levelId, GameStateMachine* stateMachine, CancellationToken ct);
    /// Completes the current city as a finish would, once it is loaded and no state change runs.
    Task<> SkipLevelCheatAsync(GameStateMachine* stateMachine, CancellationToken ct);

    /// With `CurrentLevelIndex`, after an advance or a switch. The city is not loaded yet.
    Event<int> OnLevelChanged;
    /// After the flight is counted, before its reward is known.
    Event<> OnFlightCompleted;
    /// With the flight's metres, without the dice.
    Event<uint64_t> OnPlainDistanceCommitted;

private:
    /// What the last crossing of a finish gate came to.
    struct Crossing {
        LevelFinishResult finish;
        bool wasReplay = false;
        bool keepsCity = false;
    };

    bool IsSpecialModeActive() const;
    void Save() const;

    int SettleCity();
    Task<> MoveOnAfterLoadAsync();
    Task<> AdvanceAndLoadAsync();
    Task<> BuildLevelAsync(LevelIdentity level);
    void AnnounceLoadedLevel();

    bool AcceptsFlight() const;
    bool CanCompleteCity() const;
    void CountFlight(bool isAttempt, bool nitroUsed);
    void RewardFlight(float distance, int diceMultiplier);
    void UpdateLevelProgress(int levelIndex, float distance, bool withLine);
    LevelFinishResult RecordFinishTime(bool firstCompletion);
    void ReportLevelFinished();
    /// The city's tallies of attempts start again; the write that moves on keeps them.
    void ResetPerLevelAttemptCounters();
    void CompleteCity(float distance);

    void SaveActiveCity();
    void AdvanceToNextCity();
    void AnnounceCityChange();
    void ApplyPendingCityChoice();

    SaveController& _save;
    GameEvents& _gameEvents;
    LevelsDatabase& _database;
    LevelActors& _actors;
    AnalyticsService& _analytics;
    MultiplayerMode& _multiplayer;
    IRemoteConfigProvider& _remoteConfig;
    // Most of the game knows this class, so what it builds on is looked up late.
    Lazy<TournamentMode> _tournament;
    Lazy<FinishTimes> _leaderboards;
    Lazy<LevelStage> _stage;
    Lazy<PigOutfitter> _outfitter;
    Lazy<FlightRewarder> _rewarder;
    Lazy<CityWallets> _wallets;
    Lazy<CityAdvance> _advance;
    Lazy<FlightDice> _dice;

    /// Names the previous level until a new one is fully set up.
    LevelIdentity _loaded;
    /// The level being set up: the pig, its cards and its wallet are already priced by it.
    LevelIdentity _building;
    bool _isLoadingLevel = false;
    bool _isCurrentLevelFinished = false;
    bool _reloadCurrentCity = false;
    /// Set by a developer's jump: the city it builds is entered as one whose intro was seen.
    bool _jumpSkipsIntro = false;
    bool _switchingCity = false;

    FlightResult _last;
    bool _lastWasNewRecord = false;
    Crossing _crossing;
};

} // namespace Vostrelin
