/*
 * Locks a data folder with flock on the folder itself, and shares that lock within the process
 * through a registry of weak pointers keyed by device and inode. A store also sets a flag on the
 * shared lock, which refuses a second store. One mutex guards both the registry and the flag.
 */
#include "engine/platform/DataFolderLock.h"

#include "engine/platform/Files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

namespace Engine {
namespace {

std::mutex& Guard() {
    static std::mutex guard;
    return guard;
}

} // namespace

std::shared_ptr<const DataFolderLock> DataFolderLock::Hold(const std::filesystem::path& folder,
                                                           std::string_view holder) {
    // By the folder itself, however its path is spelt.
    static std::map<std::pair<dev_t, ino_t>, std::weak_ptr<const DataFolderLock>> held;

    std::filesystem::create_directories(folder);
    FileDescriptor opened(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat status{};
    if (!opened || fstat(opened.Get(), &status) != 0) Files::ThrowError("lock", folder);

    const std::scoped_lock lock(Guard());
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<const DataFolderLock>& entry = held[{status.st_dev, status.st_ino}];
    // This comes before flock because a second open of the same folder would conflict with the
    // lock this process already has.
    if (auto shared = entry.lock()) return shared;
    auto shared = std::make_shared<const DataFolderLock>(std::move(opened), folder);
    if (flock(shared->_descriptor.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) Files::ThrowError("lock", folder);
        shared->RefuseAsTaken(holder);
    }
    // Registered only once locked; a failed try leaves an empty entry, which the next call erases.
    entry = shared;
    return shared;
}

void DataFolderLock::RefuseAsTaken(std::string_view holder) const {
    throw std::runtime_error(fmt::format(
        "Another {} is already running on the data folder {}. Close it, or choose another folder with --data-dir.",
        holder, _path.string()));
}

DataFolderLock::ForStore::ForStore(const std::filesystem::path& folder) : _folder(Hold(folder)) {
    // Hold has released this non-recursive mutex by now.
    const std::scoped_lock lock(Guard());
    if (_folder->_storeOpen) _folder->RefuseAsTaken();
    _folder->_storeOpen = true;
}

DataFolderLock::ForStore::~ForStore() {
    const std::scoped_lock lock(Guard());
    _folder->_storeOpen = false;
}

} // namespace Engine
