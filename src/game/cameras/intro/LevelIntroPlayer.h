#pragma once

#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class CameraController;
class GameStateMachine;
class LevelController;
class ScreenService;
class TutorialProgress;
class UiInteractionLock;

/// Plays a city's intro the first time that the city is seen, with the interface hidden and locked.
class LevelIntroPlayer final : public IPopupBlocker, public IInitializable {
public:
    /// The developer's switch that plays the intro on every visit, kept in the preferences as 1.
    static constexpr char AlwaysReplayKey[] = "LevelIntro.AlwaysReplayInEditor";
    /// Only in a development run: a player's game never replays an intro.
    static bool AlwaysReplayInEditor();
    static void SetAlwaysReplay(bool on);

    LevelIntroPlayer(Lazy<LevelController> levels, Lazy<TutorialProgress> tutorial, Lazy<ScreenService> screens,
                     Lazy<GameStateMachine> states, UiInteractionLock& uiLock, CameraController& camera)
        : _levels(levels), _tutorial(tutorial), _screens(screens), _states(states), _uiLock(uiLock), _camera(camera) {}

    bool IsEnabled() const;
    bool WillPlay() const;
    bool IsPlaying() const { return _isPlaying; }

    /// Takes the screen at once, and starts the action when `preloaderGone` ends. Ends with the game's camera back.
    Task<> TryPlayAsync(Task<> preloaderGone, CancellationToken ct);
    /// Draws the path once behind the loading screen, and leaves the intro's first shot showing.
    Task<> TryWarmupAsync(CancellationToken ct);

    bool BlocksPopup(Type) const override { return _isPlaying; }
    void OnInitialize() override;

private:
    void LogWhySkipped() const;
    /// A slow frame then slows the intro down, and skips none of it.
    void ClampPhysicsCatchUp();
    void RestorePhysicsCatchUp();
    Task<> RestorePhysicsCatchUpDelayedAsync();

    Lazy<LevelController> _levels;
    Lazy<TutorialProgress> _tutorial;
    Lazy<ScreenService> _screens;
    Lazy<GameStateMachine> _states;
    UiInteractionLock& _uiLock;
    CameraController& _camera;
    bool _isPlaying = false;
    std::optional<float> _savedCatchUp;
};

} // namespace Vostrelin
