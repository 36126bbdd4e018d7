#pragma once

#include "game/common/IService.h"
#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {
class PopupService;
class ScreenInputLockerService;
class ScreenRegistry;
class TournamentMode;
class UILayerProvider;
struct TutorialGate;

/// Shows the one screen of the current state. Shows and hides must not overlap. The back key takes the current
/// screen's way back when nothing is in front of it: no popup, no lesson, no lock.
class ScreenService : public IService, public ITickable {
public:
    /// Graphics on a node with this tag are left alone by `SetUIVisible`.
    static constexpr std::string_view AlwaysVisibleTag = "UI_AlwaysVisible";

    ScreenService(UILayerProvider& uiLayerProvider, ScreenRegistry& registry, Container& resolver,
                  ScreenInputLockerService& inputLocker, Lazy<TournamentMode> tournamentService,
                  Lazy<PopupService> popups, TutorialGate& tutorialGate);

    /// Hides the current screen and shows that state's; ends with its enter animation.
    template <class TState>
    Task<> ShowForStateAsync(CancellationToken ct) {
        return ShowForStateInternalAsync(Type::Of<TState>(), ct);
    }

    /// The same for the state that `TScreen` belongs to: `co_await screens.ShowAndGetAsync<LobbyScreen>(ct)`.
    template <class TScreen>
    Task<Ref<TScreen>> ShowAndGetAsync(CancellationToken ct) {
        co_return (co_await ShowForStateInternalAsync(Type::Of<typename TScreen::State>(), ct)).template As<TScreen>();
    }

    Task<> HideCurrentAsync(CancellationToken ct);

    /// Makes that state's screen ahead of its use.
    template <class TState>
    Task<> PrewarmAsync() {
        return PrewarmAsync(Type::Of<TState>());
    }

    /// Whether the current screen is of that class, for a caller that names it without knowing it.
    bool IsCurrentScreen(Type screen) const;

    /// Empty unless the current screen is a `TScreen`.
    template <class TScreen>
    Ref<TScreen> TryGetCurrentScreen() const {
        return _current.As<TScreen>();
    }

    /// Empty when no such screen became current in time.
    template <class TScreen>
    Task<Ref<TScreen>> WaitForScreenAsync(CancellationToken ct, int timeoutFrames = 300) {
        for (int frame = 0; frame < timeoutFrames; ++frame) {
            if (const Ref<TScreen> screen = TryGetCurrentScreen<TScreen>()) co_return screen;
            co_await NextFrame(ct);
        }
        co_return nullptr;
    }

    /// Switches every graphic of the current screen, and of those shown later.
    void SetUIVisible(bool visible);
    bool IsUIEnabled() const { return !_uiHidden; }
    /// For something that has just been placed under the current screen.
    void ApplyUIVisibility(Node& spawned) const;

    Event<ScreenView&> OnScreenLoaded;

    void Tick() override;

private:
    Task<Ref<ScreenView>> ShowForStateInternalAsync(Type state, CancellationToken ct);
    Task<> PrewarmAsync(Type state);
    Template ResolvePrefab(Type state) const;
    Ref<ScreenView> Acquire(const Template& prefab);
    Ref<Node> ScreenLayer() const;

    UILayerProvider& _uiLayerProvider;
    ScreenRegistry& _registry;
    Container& _resolver;
    ScreenInputLockerService& _inputLocker;
    Lazy<TournamentMode> _tournamentService;
    Lazy<PopupService> _popups;
    TutorialGate& _tutorialGate;

    Ref<ScreenView> _current;
    // By template path. An empty prewarmed entry reserves its place while the instance is made.
    std::map<std::string, Ref<ScreenView>> _reusable;
    std::map<std::string, Ref<ScreenView>> _prewarmed;
    Ref<Node> _prewarmParent;
    bool _uiHidden = false;
};

} // namespace Vostrelin
