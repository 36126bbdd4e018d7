#pragma once

#include "game/states/FlightEndState.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class AnalyticsService;
class FsAttemptGate;
class IAdService;
class LevelsDatabase;
class TamagochiController;
class TournamentService;

/// The ordinary end of a flight: the dice, the ad break, the results and the way back. A replay, which crossed the
/// finish of a city that was passed before, also ends here: with its time in place of the dice.
class LevelFailState final : public FlightEndState {
public:
    LevelFailState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                   FlightEndServices& services, TamagochiController& pet, TournamentService& tournament,
                   AnalyticsService& analytics, AdRemoteConfigHolder& adConfig, IAdService& ads,
                   FsAttemptGate& attemptGate, LevelsDatabase& database);

private:
    void SwitchCamera() override;
    Task<> OnEnterAsync(CancellationToken ct) override;

    Task<> StageDiceAsync(CancellationToken ct);
    void UpdateCameraViewToCube();
    Task<> StageReplayAsync(CancellationToken ct);
    void SendReplayFinished(int level, const LevelFinishResult& finish);

    Task<> ForceReset(bool replay, CancellationToken ct);
    Task<> RunAdBreakAsync(CancellationToken ct);
    Task<> ShowResultsAsync(CancellationToken ct);
    Task<> ChooseCityAsync(CancellationToken ct);
    Task<int> PickCityAfterReplayAsync(CancellationToken ct);

    TamagochiController& _pet;
    TournamentService& _tournament;
    AnalyticsService& _analytics;
    AdRemoteConfigHolder& _adConfig;
    IAdService& _ads;
    FsAttemptGate& _attemptGate;
    LevelsDatabase& _database;
};

} // namespace Vostrelin
