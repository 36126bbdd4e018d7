#pragma once

#include "engine/platform/Preferences.h"

#include <functional>

namespace Vostrelin {

/// Runs an action that saves several records in one `Preferences::Batch`, and commits it. False when the action
/// declines (answers false) or the disk refuses it: either way nothing of it stays, in memory or on disk, and a refusal
/// was told to the player. No wait may come within the action.
inline bool SaveAsOneAction(const std::function<bool()>& action) {
    try {
        Engine::Preferences::Batch batch;
        if (!action()) return false;
        batch.Commit();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace Vostrelin
