#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Tells its users when the game goes to the background and comes back. Each user makes its own.
class AppPauseWatcher : public Component {
public:
    /// A new root node, "[AppPauseWatcher]", that outlives every scene load.
    static Ref<AppPauseWatcher> Create();

    Event<bool> OnPause;

private:
    void OnCreate() override;
};

} // namespace Vostrelin
