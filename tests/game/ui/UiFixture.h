/*
 * Gives tests a working UI without a game: the constructor puts the main canvas template's layer
 * provider and the services for popups and states into one container, and the helpers resolve them
 * from there, so a test acts on the same objects.
 */
#pragma once

#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/popups/TutorialGate.h"
#include "game/ui/states/GameStateMachine.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {

/// The main canvas with the popup service and the state machine, and no game around them.
class UiFixture : public EngineTest {
protected:
    UiFixture() {
        services.SceneComponent(*Instantiate<UILayerProvider>(Template("scenes/main/ui")));
        services.Singleton<PopupRegistry>();
        services.Singleton<TutorialGate>();
        services.Singleton<UiInteractionLock>();
        services.Singleton<PopupService>();
        // Bound to its interface as well; Machine() resolves it by class.
        services.Singleton<GameStateMachine>().As<IStateTransitionContext>();
    }

    PopupService& Service() { return services.Resolve<PopupService>(); }
    GameStateMachine& Machine() { return services.Resolve<GameStateMachine>(); }
    bool IsLocked() { return services.Resolve<UiInteractionLock>().IsLocked(); }

    Container services;
};

} // namespace Vostrelin
