#pragma once

#include "engine/async/Task.h"
#include "engine/platform/Preferences.h"

#include <optional>

namespace Vostrelin {

/// A Skipit stands in for a video at once, without a wait, so the flow that spends it can pay for it before any wait
/// of its own. Held over that stretch, this makes the Skipit and the pay land in one write. A video holds nothing: no
/// batch may be held across a wait.
///
///     SkipitWrite write(ads.HasSkipits());
///     const Task<bool> shown = ads.ShowRvAsync(placement);
///     write.Started(shown);  // a video still running lets go
///     if (co_await shown) Pay();
///     write.Commit();
class SkipitWrite {
public:
    explicit SkipitWrite(bool skipit) {
        if (skipit) _batch.emplace();
    }

    /// After the show was asked for: one that still runs is a video, or waits first, and what it wrote lands alone.
    void Started(const auto& shown) {
        if (!shown.IsDone()) Commit();
    }

    void Commit() {
        if (!_batch) return;
        _batch->Commit();
        _batch.reset();
    }

private:
    std::optional<Engine::Preferences::Batch> _batch;
};

} // namespace Vostrelin
