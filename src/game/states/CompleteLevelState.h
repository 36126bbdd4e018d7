#pragma once

#include "game/states/FlightEndState.h"

namespace Vostrelin {

class CompleteScreen;
class LevelsDatabase;
class SwagBoxService;

/// A flight has completed its city: the celebration, the best times, a swag box, and the map's way to the next one.
class CompleteLevelState final : public FlightEndState {
public:
    CompleteLevelState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                       FlightEndServices& services, SwagBoxService& swagBoxes, LevelsDatabase& database);

private:
    /// The flight camera stays.
    void SwitchCamera() override {}
    Task<> OnEnterAsync(CancellationToken ct) override;

    Task<> CelebrateAsync(CancellationToken ct);
    Task<> TryGiveSwagBoxAsync(CancellationToken ct);
    /// False when there is no map to show; a shown map leaves the loading clouds up.
    Task<bool> TryShowChapterMapAsync(CancellationToken ct);

    SwagBoxService& _swagBoxes;
    LevelsDatabase& _database;
    /// Taken at each visit; without it the visit goes straight back to the lobby.
    Ref<CompleteScreen> _completeScreen;
};

} // namespace Vostrelin
