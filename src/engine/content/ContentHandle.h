#pragma once

#include "engine/async/Task.h"

namespace Engine {

/// Both are 0 when nothing had to be downloaded.
struct DownloadStatus {
    int64_t downloadedBytes = 0;
    int64_t totalBytes = 0;
};

/// One load of on-demand content. Copies share it, and it is released with the last of them. Once it has succeeded,
/// the key reads like any content path: `Instantiate(Template(handle.Key()))`.
class ContentHandle {
public:
    ContentHandle() = default;

    /// False for an empty or released handle, whose other members throw.
    bool IsValid() const { return _load != nullptr; }
    void Release() { _load.reset(); }

    const std::string& Key() const { return Get().key; }
    DownloadStatus GetDownloadStatus() const { return Get().status; }
    /// Fails with an `HttpError` when a download did, and with another exception for damaged or missing content.
    Task<> Completion() const { return Get().completion; }
    bool IsDone() const { return Completion().IsDone(); }

private:
    friend class OnDemandContent;

    struct Load {
        std::string key;
        DownloadStatus status;
        Task<> completion;
    };

    explicit ContentHandle(std::shared_ptr<Load> load) : _load(std::move(load)) {}

    const Load& Get() const {
        if (!_load) throw std::logic_error("The content handle is empty or was released");
        return *_load;
    }

    std::shared_ptr<Load> _load;
};

} // namespace Engine
