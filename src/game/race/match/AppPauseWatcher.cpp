/*
 * Passes the application's pause signal on through a component's own event, so that users
 * subscribe here and not to the application.
 */
#include "game/race/match/AppPauseWatcher.h"

#include "engine/platform/Application.h"

namespace Vostrelin {

REGISTER_COMPONENT(AppPauseWatcher);

Ref<AppPauseWatcher> AppPauseWatcher::Create() {
    return Node::Create("[AppPauseWatcher]")->Add<AppPauseWatcher>();
}

void AppPauseWatcher::OnCreate() {
    Application::Current().OnPause.Subscribe(this, [this](bool paused) { OnPause.Raise(paused); });
}

} // namespace Vostrelin
