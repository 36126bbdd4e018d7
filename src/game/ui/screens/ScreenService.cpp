/*
 * Swaps full-screen interfaces as the game changes state. A show picks the template, hides the old
 * screen, then takes the new one from the kept screens, the prewarmed ones or a fresh instance,
 * and plays its entrance under an input lock. `_current` ties the parts together: a hide empties
 * it at once, and it stays empty until the next screen is ready to enter.
 */
#include "game/ui/screens/ScreenService.h"

#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/common/TournamentMode.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"
#include "game/ui/screens/ScreenInputLockerService.h"
#include "game/ui/screens/ScreenRegistry.h"

namespace Vostrelin {

ScreenService::ScreenService(UILayerProvider& uiLayerProvider, ScreenRegistry& registry, Container& resolver,
                             ScreenInputLockerService& inputLocker, Lazy<TournamentMode> tournamentService,
                             Lazy<PopupService> popups, TutorialGate& tutorialGate)
    : _uiLayerProvider(uiLayerProvider), _registry(registry), _resolver(resolver), _inputLocker(inputLocker),
      _tournamentService(tournamentService), _popups(popups), _tutorialGate(tutorialGate) {}

void ScreenService::Tick() {
    // `IsShown` holds from the end of the entrance to the start of the hide, so the key does
    // nothing during either animation.
    if (!Input::BackPressed() || !_current || !_current->IsShown() || _tutorialGate.IsRunning) return;
    // A popup, even one on its way out, and the lock of a state that is changing keep the key from the screen.
    if (_popups->IsBusy()) return;
    const Ref<Button> back = _current->BackButton();
    if (!back) return;
    // Copied before the click, which may take the screen away.
    const std::string screen = _current->GetNode().Name();
    if (!back->Click()) return;
    Input::TakeBack();
    Log::Info("[ScreenService] Back leaves '{}'.", screen);
}

Task<Ref<ScreenView>> ScreenService::ShowForStateInternalAsync(Type state, CancellationToken ct) {
    // Chosen before the hide, so a state without a screen throws while the old one is still up.
    const Template prefab = ResolvePrefab(state);
    co_await HideCurrentAsync(ct);
    // A transition superseded while the old screen went away leaves the next screen to its successor.
    ct.ThrowIfCancelled();

    const Ref<ScreenView> screen = Acquire(prefab);
    // A kept screen may still be leaving through another hide. That call had already emptied
    // `_current`, so the hide above found nothing to wait for.
    while (screen->IsHiding())
        co_await Yield(ct);
    // Must precede the visibility call, which ignores nodes outside `_current`.
    _current = screen;
    ApplyUIVisibility(screen->GetNode());
    {
        const auto locker = _inputLocker.AddScreenToLock(*screen);
        co_await screen->ShowAsync(ct);
    }
    // A hide during the entrance may have emptied `_current`.
    if (_current) OnScreenLoaded.Raise(*_current);
    co_return screen;
}

Task<> ScreenService::HideCurrentAsync(CancellationToken ct) {
    const Ref<ScreenView> previous = std::exchange(_current, nullptr);
    if (!previous) co_return;
    // Runs after a cancelled or failed exit too, so the old screen is put away even when its
    // animation is cut short.
    const ScopeExit release([&] {
        if (!previous) return;
        if (previous->Reusable())
            previous->GetNode().SetActive(false);
        else
            previous->GetNode().Destroy();
    });
    co_await previous->HideAsync(ct);
}

Template ScreenService::ResolvePrefab(Type state) const {
    const Template& usual = _registry.GetForState(state);
    // The tournament is asked about last, and only for the lobby.
    const bool inTournament =
        state == Type::Of<LobbyState>() && _registry.TournamentLobby() && _tournamentService->IsActive();
    return inTournament ? _registry.TournamentLobby() : usual;
}

Ref<Node> ScreenService::ScreenLayer() const {
    return _uiLayerProvider.GetLayer(UILayerType::Screen);
}

Ref<ScreenView> ScreenService::Acquire(const Template& prefab) {
    if (const Ref<ScreenView> kept = _reusable[prefab.Path()]) {
        kept->GetNode().SetAsLastSibling();
        return kept;
    }
    // An entry that is still empty is passed over and a fresh screen made. Taking a filled one out
    // lets its path be prewarmed again.
    if (const auto prewarmed = _prewarmed.find(prefab.Path()); prewarmed != _prewarmed.end() && prewarmed->second) {
        const Ref<ScreenView> screen = _prewarmed.extract(prewarmed).mapped();
        screen->GetNode().SetParent(ScreenLayer(), Keep::LocalPose);
        _resolver.Inject(screen->GetNode());
        return screen;
    }
    const Ref<ScreenView> screen = _resolver.Instantiate<ScreenView>(prefab, ScreenLayer());
    if (screen->Reusable()) _reusable[prefab.Path()] = screen;
    return screen;
}

Task<> ScreenService::PrewarmAsync(Type state) {
    const Template prefab = ResolvePrefab(state);
    // The entry goes in before the wait below, so a second call in that time stops here.
    if (prefab.Prototype().Require<ScreenView>().Reusable() || !_prewarmed.try_emplace(prefab.Path()).second) co_return;

    // Under an inactive parent, no hook runs until the screen is used.
    if (!_prewarmParent) {
        _prewarmParent = Node::Create("PrewarmedScreens", ScreenLayer());
        _prewarmParent->SetActive(false);
        UiRect::Of(*_prewarmParent);
    }
    co_await NextFrame();
    // Made without the container; `Acquire` injects it when the screen is used.
    _prewarmed[prefab.Path()] = Instantiate<ScreenView>(prefab, _prewarmParent);
}

void ScreenService::SetUIVisible(bool visible) {
    _uiHidden = !visible;
    if (_current) ApplyUIVisibility(_current->GetNode());
}

void ScreenService::ApplyUIVisibility(Node& spawned) const {
    if (!_current || !spawned.IsChildOf(_current->GetNode())) return;
    // Inactive nodes count because a kept screen is still inactive here, until its `ShowAsync`.
    for (Graphic* graphic : spawned.GetAllInChildren<Graphic>(Search::IncludeInactive))
        if (!graphic->GetNode().HasTag(AlwaysVisibleTag)) graphic->SetEnabled(!_uiHidden);
}

bool ScreenService::IsCurrentScreen(Type screen) const {
    if (!_current) return false;
    // Through a reference, `typeid` gives the object's own class. The match is exact: a class
    // derived from the named one does not count.
    const ScreenView& current = *_current;
    return TypeName(typeid(current)) == screen.Name();
}

} // namespace Vostrelin
