/*
 * Adds up the bytes of the tracked loads once a frame and reports the sums until none is left. The
 * first load starts a polling loop, and later ones join it.
 */
#include "game/levels/loading/DownloadProgressTracker.h"

namespace Vostrelin {

DownloadStatus DownloadProgressTracker::TrackedLoad::Status() const {
    // A finished load counts as complete at its expected size.
    if (handle.IsDone()) return {expectedBytes, expectedBytes};
    const DownloadStatus status = handle.GetDownloadStatus();
    return {status.downloadedBytes, status.totalBytes > 0 ? status.totalBytes : expectedBytes};
}

void DownloadProgressTracker::TrackHandle(const ContentHandle& handle, int64_t totalBytes) {
    if (!handle.IsValid() || handle.IsDone()) return;
    _loads.push_back({handle, totalBytes});
    if (_loads.size() == 1) OnDownloadStarted.Raise();
    if (!_isPolling) PollAsync().Forget();
}

Task<> DownloadProgressTracker::PollAsync() {
    _isPolling = true;
    // Clears the flag even if a listener throws, so a later load can start polling again.
    ScopeExit stopped([this] { _isPolling = false; });
    while (IsTracking()) {
        DownloadStatus sum;
        for (const TrackedLoad& load : _loads) {
            sum.downloadedBytes += load.Status().downloadedBytes;
            sum.totalBytes += load.Status().totalBytes;
        }
        // Removed only after summing, so a finished load is still counted once in full.
        std::erase_if(_loads, [](const TrackedLoad& load) { return load.handle.IsDone(); });
        OnProgressChanged.Raise(sum.downloadedBytes, sum.totalBytes);
        co_await NextFrame();
    }
    OnDownloadCompleted.Raise();
}

} // namespace Vostrelin
