/*
 * Turns the end of a flight into its consequences: tallies, reward, record and, where the city is
 * done, the move onward. `CompleteLevel` takes ordinary ends and `CompleteLevelForce` takes finish
 * gates, falling back to the former when the city can not be completed. Both count the flight,
 * settle its reward into `_last` and then update the record, all inside one batch.
 * `SnapshotRubiesBalance` has to run at the release for the rubies to be measured. After a
 * completion `_isCurrentLevelFinished` turns further flights away.
 */
#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/chests/RecordChest.h"
#include "game/common/GameEvents.h"
#include "game/flight/PigController.h"
#include "game/levels/FinishTimes.h"
#include "game/levels/FlightDice.h"
#include "game/levels/FlightRewarder.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/LevelStage.h"
#include "game/levels/markers/FlagRecord.h"
#include "game/levels/markers/TextRecord.h"
#include "game/levels/progress/CityEntry.h"

namespace Vostrelin {
namespace {

/// A flight this long completes the city, whether or not it met a finish gate.
constexpr float CompletingDistance = 100000;
constexpr float LabelFadeSeconds = 1;
constexpr int SecondCity = 1;
constexpr double ChestStepSeconds = 0.25;
constexpr double ChestLingerSeconds = 1;

} // namespace

void LevelController::SnapshotRubiesBalance() {
    _rewarder->NoteLaunch();
}

// Only a completion closes the level. After an ordinary end it stays open for the next attempt, so
// callers must report each flight once.
bool LevelController::AcceptsFlight() const {
    return CurrentLevel() && !_isCurrentLevelFinished;
}

void LevelController::CompleteLevel(float distanceTraveled, int diceMultiplier, bool nitroUsed) {
    if (!AcceptsFlight()) return;
    // A landing behind the start counts as 0 metres, so neither reward nor record sees a negative
    // distance.
    const float distance = std::max(0.0f, distanceTraveled);
    StopAllSpeedLines();
    // The flight's count and records, what it fills, and the pay that its results owe land in one write.
    Preferences::Batch batch;
    // The first argument decides whether the attempt tallies grow; the total of flights grows
    // regardless.
    CountFlight(CityEntry::CountsAsFrontierAttempt(GameData(), SinglePlayerMapLoaded()), nitroUsed);
    RewardFlight(distance, diceMultiplier);

    // Distance alone is not enough: 120000 metres on a tournament map or in a visited city still
    // ends as an ordinary flight.
    if (distance >= CompletingDistance && CanCompleteCity()) {
        _crossing.wasReplay = false;
        _crossing.finish = {};
        CompleteCity(distance);
    } else {
        // Set ahead of `UpdateLevelProgress`, whose `Save` then stores the debt together with the
        // record.
        GameData().flightPayOwed = _last.reward;
        GameData().flightPayOwedInTournament = _loaded.tournament;
        UpdateLevelProgress(ProgressIndex(), distance, true);
        _gameEvents.RequestLevelFailState();
    }
    batch.Commit();
}

void LevelController::CompleteLevelForce(int diceMultiplier, bool nitroUsed, bool finishLineCrossed) {
    if (!AcceptsFlight()) return;
    // The crossing is described before anything moves the save, since `CanCompleteCity` and
    // `OnPassedLastCity` would then speak of another city. A passed last city sets both flags; a
    // tournament map sets neither.
    _crossing.keepsCity = OnPassedLastCity();
    _crossing.wasReplay = SinglePlayerMapLoaded() && !CanCompleteCity();
    _crossing.finish = finishLineCrossed ? RecordFinishTime(!_crossing.wasReplay) : LevelFinishResult{};

    // A gate finish is worth the configured target distance, not the spot where the pig stopped.
    const float distance = CurrentLevel()->Config().TargetDistance();
    if (!CanCompleteCity()) {
        // A replay ends as an ordinary flight, so `AdvanceToNextCity`, which files the wallet
        // after a completion, is not reached; it is filed here instead.
        if (_crossing.wasReplay) SaveActiveCity();
        CompleteLevel(distance, diceMultiplier, nitroUsed);
        return;
    }

    if (const Ref<TextRecord> label = _actors.GetTextRecord()) {
        label->FreezeFollow();
        label->FadeOut(LabelFadeSeconds);
    }
    StopAllSpeedLines();
    Preferences::Batch batch; // as `CompleteLevel`'s
    CountFlight(true, nitroUsed);
    RewardFlight(distance, diceMultiplier);
    // Has to follow `RewardFlight`, which replaces the whole of `_last`.
    _last.rubies = _rewarder->RubiesSinceLaunch();
    // Reported before `CompleteCity`, which sets the attempt tallies in this event back to 0.
    ReportLevelFinished();
    CompleteCity(distance);
    batch.Commit();
}

bool LevelController::CanCompleteCity() const {
    return !_loaded.tournament && !GameData().IsVisitingCity() && !OnPassedLastCity();
}

// A nitro flight that is no attempt adds to `totalFlights` but to neither attempt tally.
void LevelController::CountFlight(bool isAttempt, bool nitroUsed) {
    RazUvorOziz& data = GameData();
    ++data.totalFlights;
    if (LoadedLevelIndex() == SecondCity) ++data.level2Flights;
    if (isAttempt) ++data.attemptsOnLevel;
    if (isAttempt && nitroUsed) ++data.attemptsWithNitroUse;
    OnFlightCompleted.Raise();
}

void LevelController::RewardFlight(float distance, int diceMultiplier) {
    CurrentLevel()->SetDistanceTraveled(distance);
    _last = _rewarder->Settle(distance, diceMultiplier);
    // Comes after `Settle`, which works out the metres that the event carries.
    OnPlainDistanceCommitted.Raise(_last.plainDistance);
}

void LevelController::UpdateLevelProgress(int levelIndex, float distance, bool withLine) {
    float& best = GameData().GetLevelProgress(levelIndex).bestDistance;
    // Compared before the best is raised, and strictly: with a best of 350, another 350 is no
    // record, while 420 is one and becomes the best.
    _lastWasNewRecord = distance > best;
    best = std::max(best, distance);
    if (_lastWasNewRecord && withLine) CurrentLevel()->ShowNewRecord(distance);
    Save();
}

LevelFinishResult LevelController::RecordFinishTime(bool firstCompletion) {
    // Only a city's map has a finish board, and the time is read from the pig, so without either
    // the result stays empty.
    if (!SinglePlayerMapLoaded() || LoadedLevelIndex() < 0 || !CurrentPig()) return {};
    try {
        const LevelFinishResult result =
            _leaderboards->RecordFinish(LoadedLevelIndex(), CurrentPig()->FlightTimeMs(),
                                        CurrentLevel()->Config().LeaderboardLayout(), firstCompletion);
        if (result.FlightMs > 0) _leaderboards->PrefetchFinishBoard(LoadedLevelIndex());
        return result;
    } catch (const std::exception& error) {
        // A failing leaderboard costs the player the time only; the flight is still counted and
        // rewarded by the caller.
        Log::Exception(error);
        return {};
    }
}

void LevelController::ReportLevelFinished() {
    namespace Params = AnalyticsConstants::Properties::Gameplay;
    const RazUvorOziz& data = GameData();
    _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::LevelFinished,
                            {{Params::LevelName, CurrentLevel()->Config().Name()},
                             {Params::LevelIndex, LoadedLevelIndex()},
                             {Params::Attempts, data.attemptsOnLevel},
                             {Params::AttemptsWithNitroUse, data.attemptsWithNitroUse},
                             {Params::AttemptsWithDoubleRv, data.attemptsWithDoubleRv}});
}

void LevelController::CompleteCity(float distance) {
    UpdateLevelProgress(LoadedLevelIndex(), distance, false);
    ResetPerLevelAttemptCounters();
    _gameEvents.RequestFinishLevel();
    // Set before the save moves on, so a late second end of this flight can not complete the next
    // city too.
    _isCurrentLevelFinished = true;
    RazUvorOziz& data = GameData();
    Preferences::Batch batch; // the city's box, and a finished chapter's reward, are owed from the write that moves on
    data.cityBoxOwed = true;
    // The seed is saved along with the debt, so a box opened after a restart still has the same
    // one.
    data.cityBoxSeed = static_cast<int64_t>(Random::Shared().NextBits());
    // The chapter and its key are looked up before `AdvanceToNextCity` changes the indices they
    // come from.
    const int chapterIndex = _database.ChapterOfLevel(data.currentLevel);
    const int key = _database.ChapterRewardKey(data.economyLevelIndex);
    const Chapter* chapter = _database.GetChapter(chapterIndex);
    // For a chapter that starts at 5 and has 5 levels the bound is 10, so city 9 ends it (9 + 1 >=
    // 10) and city 8 does not. No chapter means no reward.
    const bool endsChapter = chapter && data.currentLevel + 1 >= _database.FirstLevelOfChapter(chapterIndex) +
                                                                     static_cast<int>(chapter->levels.size());
    // The key follows the economy index, which goes on growing when the list is played again, and
    // a key already granted is not owed twice.
    if (endsChapter && !data.IsChapterRewardGranted(key))
        data.BeginChapterRewardGrant(key, static_cast<int64_t>(Random::Shared().NextBits()));
    AdvanceToNextCity();
    batch.Commit();
    Log::Info("Level completed! Distance: {}m, Coins: {}", distance, _last.reward);
}

void LevelController::ResetPerLevelAttemptCounters() {
    RazUvorOziz& data = GameData();
    data.attemptsOnLevel = data.attemptsWithNitroUse = data.attemptsWithDoubleRv = 0;
}

double LevelController::GrantMultipliedReward(double multiplier) {
    RazUvorOziz& data = GameData();
    if (CityEntry::CountsAsFrontierAttempt(data, SinglePlayerMapLoaded())) ++data.attemptsWithDoubleRv;
    // A multiplier of 0 or less counts as 1: a reward of 200 becomes 600 at 3 and stays 200 at 0.
    const double total = _last.reward * (multiplier > 0 ? multiplier : 1);
    // Replaces the plain debt that `CompleteLevel` left instead of adding to it, so the flight is
    // not owed twice.
    data.flightPayOwed = total;
    Save();
    return total;
}

void LevelController::StopAllSpeedLines() {
    _stage->StopSpeedLines();
}

void LevelController::SetRecordPosition() {
    if (!CurrentLevel()) return;
    _actors.GetFlagRecord()->SetCoinReward(_last.reward);
    CurrentLevel()->SetRecordPosition();
}

// Forgets the crossing but keeps `_last` and the record flag, which stand until the next flight is
// settled.
void LevelController::ResetFail() {
    _crossing = {};
    _stage->ResetAttempt();
}

bool LevelController::DiceEnabled() const {
    return _dice->IsEnabled();
}

int LevelController::PickDiceFace() {
    return _dice->PickFace();
}

void LevelController::PlaceDice() {
    _dice->Place();
}

Task<> LevelController::PlayDiceVisualAsync(CancellationToken ct) {
    return _dice->PlayAsync(_last, ct);
}

Task<> LevelController::PlayPendingChestAsync(bool petUnlocked, float recordChestChance) {
    if (!_lastWasNewRecord || !petUnlocked) co_return;
    co_await Delay(ChestStepSeconds);
    // With a chance of 0.3, a roll of 0.3 or more ends it here, before anything is shown.
    if (Random::Value() >= recordChestChance) co_return;
    co_await Delay(ChestStepSeconds);
    // Fetched after the waits, during which the level may have changed, and held so that it lasts
    // through the animations.
    const Ref<LevelHolder> level = CurrentLevel();
    if (!level || !level->GetRecordChest()) co_return;
    const Ref<RecordChest> chest = level->GetRecordChest();
    level->PlaceChestAtFlag(*chest);
    chest->PlayShowAnimation();
    co_await chest->PlayOpenAsync({});
    co_await Delay(ChestLingerSeconds);
}

} // namespace Vostrelin
