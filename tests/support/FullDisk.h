#pragma once

#include "engine/platform/PreferenceStore.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>

namespace Vostrelin {

/// Until its end, the journal cannot grow: the disk is as good as full.
class FullDisk {
public:
    explicit FullDisk(const std::filesystem::path& dataDir)
        : FullDisk(std::filesystem::file_size(dataDir / Engine::PreferenceStore::FileName) + 8) {}
    /// No file may grow past that many bytes.
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_original);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{bytes, _original.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &_original); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _original{};
};

} // namespace Vostrelin
