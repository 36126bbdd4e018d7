#pragma once

#include "engine/content/ContentHandle.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Sums the progress of the running downloads, for the loading widget.
class DownloadProgressTracker {
public:
    /// `totalBytes` stands in until the load knows its size. A load that has ended is ignored.
    void TrackHandle(const ContentHandle& handle, int64_t totalBytes = 0);
    bool IsTracking() const { return !_loads.empty(); }

    Event<> OnDownloadStarted;
    /// Every frame, with the bytes downloaded and the total.
    Event<int64_t, int64_t> OnProgressChanged;
    Event<> OnDownloadCompleted;

private:
    struct TrackedLoad {
        ContentHandle handle;
        int64_t expectedBytes;

        DownloadStatus Status() const;
    };

    Task<> PollAsync();

    std::vector<TrackedLoad> _loads;
    bool _isPolling = false;
};

} // namespace Vostrelin
